// test_layout_fits.cpp: what the game itself places on the display keeps clear of what it must not cover, at
// desktop sizes and on dense phone displays: the menu's credits line and its buttons, the dialog's text and
// the player, a film's card and the controls.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/string_wrap.hpp"
#include "support.hpp"
#include "ui/dialog.hpp"

namespace tess {
namespace {

struct Display {
    int w, h;
    double density;
};
constexpr Display kDisplays[] = {{1280, 720, 1}, {960, 540, 1}, {640, 360, 1}, {2532, 1170, 3}, {2340, 1080, 3}};

// A game on a display of that size and density, opened on `screen` (served from `layout` when given).
struct SizedRun {
    Catalogue cat = testing::real_catalogue();
    KindRegistry kinds = make_game_kinds();
    HeadlessPlatform hp;
    std::unique_ptr<Game> game;
    SizedRun(const Display& d, const std::string& screen, const std::string& layout = {}) : hp(cat, d.w, d.h) {
        hp.platform().pixel_density = d.density;
        GameOptions o;
        o.start_screen = "";
        game = std::make_unique<Game>(kinds, cat, hp.platform(), o);
        if (!layout.empty())
            game->set_layout_source([layout](const std::string&) -> std::optional<std::string> { return layout; });
        game->start_screen(screen);
    }
    std::string at(const Display& d) const {
        return std::to_string(d.w) + "x" + std::to_string(d.h) + "@" + std::to_string(int(d.density));
    }
};

TEST(LayoutFits, TheMenusCreditsRunBelowItsButtonsAndStartOnTheDisplay) {
    for (const Display& d : kDisplays) {
        SizedRun run(d, "mainmenu");
        SCOPED_TRACE(run.at(d));
        Game& g = *run.game;
        for (int i = 0; i < 60; ++i) g.frame({});
        double buttons_bottom = 0;
        for (const KeyRegion& r : g.key_regions())
            if (r.key == 81 || r.key == 87 || r.key == 69 || r.key == 82)
                buttons_bottom = std::max(buttons_bottom, r.y + r.h);
        ASSERT_GT(buttons_bottom, 0);
        const double letter_h = g.canvas().text_height("levels", "T");
        auto letters = g.all(KindName("credits_letter"));
        ASSERT_FALSE(letters.empty());
        for (Piece* l : letters) {
            EXPECT_GE(l->y(), buttons_bottom) << "a letter runs through the buttons";
            EXPECT_LE(l->y() + letter_h, g.overlay_h) << "a letter runs below the display";
            EXPECT_LT(l->x(), g.overlay_w) << "a letter starts off the display";
        }
    }
}

// Whether the dialog's whole current line, as laid out now, meets the player's picture (overlay units).
bool text_meets_player(Game& g) {
    Piece* d = g.first(KindName("dialog"));
    Piece* p = g.first(KindName("player"));
    if (!d || !p) return false;
    const DialogText t = dialog_text_layout(g, *d);
    const double sx = g.overlay_w / g.view.w, sy = g.overlay_h / g.view.h;
    const double l = (t.x - g.view.x) * sx, top = (t.y - g.view.y) * sy;
    const double r = l + widest_line(g.canvas(), "11", t.line) * sx,
                 b = top + g.canvas().text_height("11", t.line) * sy;
    const Box pb = p->box();
    const double pl = (pb.left - g.view.x) * sx, pr = (pb.right - g.view.x) * sx;
    const double pt = (pb.top - g.view.y) * sy, pbm = (pb.bottom - g.view.y) * sy;
    return l < pr && pl < r && top < pbm && pt < b;
}

TEST(LayoutFits, TheDialogsTextStaysOnTheDisplayAndOffThePlayerWhereverTheViewIs) {
    // The marker stands right on the player: in the world, the text would cover it.
    const std::string level =
        "tessarine-level 1\npiece variable_exchange 0 0\nmap\n####################\n"
        "#........P.........#\n####################\nend\npiece dialog_position 288 40\n";
    for (const Display& d : kDisplays) {
        SizedRun run(d, "level1", level);
        SCOPED_TRACE(run.at(d));
        Game& g = *run.game;
        for (int i = 0; i < 200; ++i) g.frame({});
        Piece* p = g.first(KindName("player"));
        ASSERT_TRUE(p);
        ASSERT_TRUE(g.first(KindName("dialog")));
        EXPECT_FALSE(text_meets_player(g)) << "centred on the player";
        // The view panned so the player stands high, under the text's band, then low: the text moves
        // out of its way, and always stays on the display.
        (*p)["cam_is_follow"] = 1;
        for (double share : {0.08, 0.12, 0.2, 0.85, 0.95}) {
            g.view.y = p->y() - g.view.h * share;
            g.frame({});
            EXPECT_FALSE(text_meets_player(g)) << "player at " << share << " of the view's height";
            Piece* dialog = g.first(KindName("dialog"));
            const DialogText t = dialog_text_layout(g, *dialog);
            const double sy = g.overlay_h / g.view.h;
            EXPECT_GE((t.y - g.view.y) * sy, 0);
            EXPECT_LE((t.y - g.view.y + g.canvas().text_height("11", t.line)) * sy, g.overlay_h);
        }
    }
}

struct Area {
    double l, t, r, b;
    bool meets(const Area& o) const { return l < o.r && o.l < r && t < o.b && o.t < b; }
};

// A piece's box in overlay units, as the view shows it now.
Area on_overlay(const Game& g, const Box& b) {
    const double sx = g.overlay_w / g.view.w, sy = g.overlay_h / g.view.h;
    return {(b.left - g.view.x) * sx, (b.top - g.view.y) * sy, (b.right - g.view.x) * sx, (b.bottom - g.view.y) * sy};
}

// The film's card lies wholly on the display, and on none of the controls nor the joystick.
void expect_card_shows_whole(Game& g, const Piece& film, const std::string& when) {
    const Area card = on_overlay(g, film.box());
    constexpr double e = 1e-6;  // the way back from world units
    EXPECT_TRUE(card.l >= -e && card.t >= -e && card.r <= g.overlay_w + e && card.b <= g.overlay_h + e)
        << when << ": the card (" << card.l << ", " << card.t << ")-(" << card.r << ", " << card.b << ") is cut";
    for (const KeyRegion& k : g.key_regions())
        if (k.shown) {
            EXPECT_FALSE(card.meets({k.x, k.y, k.x + k.w, k.y + k.h})) << when << ": the card meets key " << k.key;
        }
    if (const Piece* p = g.first(KindName("player"))) {
        const double x = p->get("joystickStableX"), y = p->get("joystickStableY"), r = p->get("joystickWidth", 150);
        const double nx = std::clamp(x, card.l, card.r), ny = std::clamp(y, card.t, card.b);
        EXPECT_GE(std::hypot(nx - x, ny - y), r) << when << ": the card meets the joystick";
    }
}

// Films placed where the view does not reach (below a room the player already stands in, as the
// first level has it), and one at rest in plain view: the first shows whole, clear of the controls,
// at every size; the second stays exactly where it was placed.
TEST(LayoutFits, AFilmsCardShowsWholeAndClearOfTheControlsWhereverTheLevelPlacedIt) {
    const std::string room =
        "tessarine-level 1\npiece variable_exchange 0 0\nmap\n###########\n#.........#\n#.........#\n"
        "#.........#\n#....P....#\n#.........#\n#.......FF#\n###########\nend\n";
    struct Case {
        const char* what;
        std::string layout;
        double x, y;  // where the film is placed
        bool stays;
    } cases[] = {
        {"below the room's left end", room + "piece tut1_move -168 384 xscale=0.75 yscale=0.75\n", -168, 384, false},
        {"far off to the right", room + "piece tut1_move 2000 64\n", 2000, 64, false},
        {"in the room, in plain view", room + "piece tut1_move 112 112 xscale=0.5 yscale=0.5\n", 112, 112, true},
    };
    for (const Case& c : cases)
        for (const Display& d : kDisplays) {
            SizedRun run(d, "level1", c.layout);
            const std::string when = std::string(c.what) + " at " + run.at(d);
            Game& g = *run.game;
            for (int i = 0; i < 120; ++i) g.frame({});
            Piece* film = g.first(KindName("tutorials"));
            ASSERT_TRUE(film) << when;
            expect_card_shows_whole(g, *film, when);
            if (c.stays) {
                EXPECT_EQ(film->x(), c.x) << when;
                EXPECT_EQ(film->y(), c.y) << when;
            }
        }
}

// A card shown away from its place still brings the player to the spot the level chose, measured from
// where the film was placed.
TEST(LayoutFits, AFilmShownAwayFromItsPlaceBringsThePlayerWhereTheLevelMeantIt) {
    const std::string level =
        "tessarine-level 1\npiece variable_exchange 0 0\nmap\n####################\n#..................#\n"
        "#..................#\n#..................#\n#..................#\n#................FF#\n"
        "####################\nend\npiece tut1_move 400 64 player_dx=-300 player_dy=48\n";
    SizedRun run(kDisplays[3], "level1", level);
    Game& g = *run.game;
    for (int i = 0; i < 200; ++i) g.frame({});
    Piece* film = g.first(KindName("tutorials"));
    ASSERT_TRUE(film);
    ASSERT_FALSE(g.first(KindName("player")));
    // The view pulled far away: the card follows it into sight.
    g.view.x += 3000;
    g.frame({});
    ASSERT_NE(film->x(), 400) << "the card should have moved into the view";
    film->frame = film->frame_count() - 1;
    g.frame({});
    Piece* player = g.first(KindName("player"));
    ASSERT_TRUE(player);
    EXPECT_DOUBLE_EQ(player->x(), 100);
    EXPECT_DOUBLE_EQ(player->y(), 112);
}

}  // namespace
}  // namespace tess
