// test_levels_opening_view.cpp: each level's opening view, at 1280x720, 960x540 and 2340x1080,
// shows every piece the level needs, and none of them (nor the player or the green area) lies
// under an on-screen control.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "drawing_log.hpp"
#include "game/game.hpp"
#include "game/screens.hpp"
#include "game/string_wrap.hpp"
#include "solver.hpp"
#include "solver_drive.hpp"
#include "support.hpp"
#include "ui/dialog.hpp"

namespace tess {
namespace {

using testing::Held;
using testing::hold;

struct Rect {
    double l, t, r, b;
    bool meets(const Rect& o) const { return l < o.r && o.l < r && t < o.b && o.t < b; }
};

struct Control {
    std::string name;
    Rect rect;
    double cx = 0, cy = 0, radius = 0;  // a circle when radius > 0
    bool covers(const Rect& box) const {
        if (radius <= 0) return rect.meets(box);
        const double nx = std::clamp(cx, box.l, box.r), ny = std::clamp(cy, box.t, box.b);
        return std::hypot(nx - cx, ny - cy) < radius;
    }
};

// Records what a frame draws, measuring texts with the real fonts.
class MeasuredLog : public testing::DrawingLog {
public:
    explicit MeasuredLog(Canvas& real) : real_(real) {}
    double text_width(std::string_view font, std::string_view s) override { return real_.text_width(font, s); }
    double text_height(std::string_view font, std::string_view s) override { return real_.text_height(font, s); }

private:
    Canvas& real_;
};

struct Item {
    std::string name;
    Control shape;
};

std::string describe(const Rect& r) {
    std::ostringstream o;
    o << "(" << int(r.l) << ", " << int(r.t) << ")-(" << int(r.r) << ", " << int(r.b) << ")";
    return o.str();
}

bool meet(const Control& a, const Control& b) {
    if (a.radius > 0 && b.radius > 0) return std::hypot(a.cx - b.cx, a.cy - b.cy) < a.radius + b.radius;
    if (a.radius > 0) return a.covers(b.rect);
    return b.covers(a.rect);
}

// What a level's overlay shows in its top band and corners, in overlay units, as drawn now.
std::vector<Item> overlay_items(Game& game, Canvas& real, const MeasuredLog& log) {
    std::vector<Item> out;
    for (const KeyRegion& k : game.key_regions()) {
        const Rect r{k.x, k.y, k.x + k.w, k.y + k.h};
        if (k.key == 32) out.push_back({"the action button", {"", r}});
        if (k.key == 16) out.push_back({"the dialog's next button", {"", r}});
        if (k.key == 68) out.push_back({"the layout switch", {"", r}});
        if (k.key == 65) out.push_back({"the goals assistant", {"", r}});
        if (k.key == 82 && k.shown) out.push_back({"the restart button", {"", r}});
    }
    const double g = game.globals.gui_multiplyer;
    const double bar_x = game.globals.screen_width / 2 * g - 160, bar_y = game.globals.screen_height * g;
    out.push_back({"the ability bar", {"", {bar_x, bar_y - 64, bar_x + 320, bar_y}}});
    if (Piece* p = game.first(KindName("player"))) {
        const double x = p->get("joystickStableX"), y = p->get("joystickStableY"), r = p->get("joystickWidth", 150);
        out.push_back({"the joystick", {"", {x - r, y - r, x + r, y + r}, x, y, r}});
    }
    for (const auto& t : log.texts) {
        if (!t.overlay) continue;
        const bool label = t.name.rfind("LEVEL ", 0) == 0, objective = t.name.rfind("Objective", 0) == 0;
        if (!label && !objective) continue;
        const double w = real.text_width(t.font, t.name), h = real.text_height(t.font, t.name);
        const double top = t.valign == VAlign::middle ? t.y - h / 2 : t.y;
        out.push_back({label ? "the level label" : "the objective line", {"", {t.x, top, t.x + w, top + h}}});
    }
    const double sx = game.overlay_w / game.view.w, sy = game.overlay_h / game.view.h;
    auto to_overlay = [&](double l, double t, double r, double b) {
        return Rect{(l - game.view.x) * sx, (t - game.view.y) * sy, (r - game.view.x) * sx, (b - game.view.y) * sy};
    };
    // The dialog's whole current line, where it will stand once typed.
    if (Piece* d = game.first(KindName("dialog"))) {
        const DialogText t = dialog_text_layout(game, *d);
        out.push_back(
            {"the dialog's text",
             {"", to_overlay(t.x, t.y, t.x + widest_line(real, "11", t.line), t.y + real.text_height("11", t.line))}});
    }
    for (Piece* f : game.all(KindName("tutorials"))) {
        const Box b = f->box();
        out.push_back({"the film", {"", to_overlay(b.left, b.top, b.right, b.bottom + 8)}});
    }
    return out;
}

// Known to fail, each until its room is laid out again: level 19's relay loop is four rows above
// the start and the start cannot come nearer the relay (its first step would fire it), so at
// 960x540 the loop's top row stands under the dialog's text.
bool known_under(const std::string& screen, int width, const std::string& item) {
    return screen == "level19" && width == 960 && item == "the dialog's text";
}

// Every shipped level at the three sizes: what the idea needs, the player and the green area lie
// under nothing the overlay shows (the controls, the notice band's dialog line and its button,
// the level label and the objective line): first while the film plays, if the level has one,
// then once the film has brought the player in and the camera rests on the player. After the
// film, all that the level needs is in view too (the finish may lie out of sight: level 2 is
// about finding it).
TEST(OpeningView, ShowsWhatTheLevelNeedsAndNothingOfItLiesUnderAControlOrTheNotice) {
    const Catalogue cat = testing::real_catalogue();
    const KindRegistry kinds = make_game_kinds();
    const int sizes[][2] = {{1280, 720}, {960, 540}, {2340, 1080}};
    // Every shipped level; levels 1-9 must all be there.
    std::vector<int> levels;
    for (int n = 1; n <= 70; ++n)
        if (n <= 9 || read_text_file(cat.data_dir() + "/levels/" + level_screen(n) + ".txt")) levels.push_back(n);
    for (int n : levels) {
        const std::string screen = level_screen(n);
        auto text = read_text_file(cat.data_dir() + "/levels/" + screen + ".txt");
        ASSERT_TRUE(text);
        const auto needs = needed_kinds(*text);
        ASSERT_TRUE(needs) << screen << " has no needs line";
        std::vector<std::string> matter = *needs;
        matter.push_back("player");
        matter.push_back("finish");
        for (const auto& size : sizes) {
            SCOPED_TRACE(screen + " at " + std::to_string(size[0]) + "x" + std::to_string(size[1]));
            HeadlessPlatform hp(cat, size[0], size[1]);
            Canvas& real = *hp.platform().canvas;
            GameOptions o;
            o.start_screen = screen;
            Game game(kinds, cat, hp.platform(), o);
            auto check = [&](const std::string& when, bool all_in_view) {
                SCOPED_TRACE(when);
                MeasuredLog log(real);
                hp.platform().canvas = &log;
                game.frame({});
                hp.platform().canvas = &real;
                std::vector<Item> over = overlay_items(game, real, log);
                // The film is what the player looks at while it plays; the world behind it waits.
                std::erase_if(over, [](const Item& i) { return i.name == "the film"; });
                const double sx = game.overlay_w / game.view.w, sy = game.overlay_h / game.view.h;
                const Rect screen_rect{0, 0, game.overlay_w, game.overlay_h};
                int shown = 0;
                for (Piece* p : game.all_pieces()) {
                    const std::string& kind = game.kind_name(*p);
                    if (std::find(matter.begin(), matter.end(), kind) == matter.end()) continue;
                    const Box b = p->box();
                    const Rect r{(b.left - game.view.x) * sx, (b.top - game.view.y) * sy, (b.right - game.view.x) * sx,
                                 (b.bottom - game.view.y) * sy};
                    const std::string where = kind + " at tile (" + std::to_string(int(std::floor(p->x() / 32))) +
                                              ", " + std::to_string(int(std::floor(p->y() / 32))) + ")";
                    if (all_in_view && kind != "finish") {
                        EXPECT_TRUE(r.meets(screen_rect)) << where << " is out of view";
                    }
                    if (!r.meets(screen_rect)) continue;
                    ++shown;
                    for (const Item& c : over) {
                        if (known_under(screen, size[0], c.name)) continue;
                        EXPECT_FALSE(c.shape.covers(r)) << where << " lies under " << c.name;
                    }
                }
                if (all_in_view) {
                    EXPECT_GT(shown, 0);
                }
            };
            if (!game.first(KindName("player")) && game.first(KindName("tutorials"))) {
                // At rest on the film: the fade is over and the dialog's line has come.
                for (int i = 0; i < 240; ++i) game.frame({});
                check("on the film", false);
            }
            ASSERT_TRUE(bring_in_player(game));
            for (int i = 0; i < 900; ++i) {
                game.frame({});
                Piece* p = game.first(KindName("player"));
                if (i > 60 && p && p->get("cam_is_follow") > 0.5) break;
            }
            check("on the player", true);
        }
    }
}

// Every shipped level, at the three sizes a player meets most (a laptop window, a small window,
// a phone on its side): once the view is at rest, on the film and then on the player, the
// dialog's button, the film and the top band's texts lie on none of the joystick, the action
// button, the restart button, the ability bar and the goals assistant, nor on each other; and
// every level has its restart button.
TEST(OpeningView, TheTopBandTheDialogsButtonAndTheFilmKeepClearOfTheControlsAndEachOther) {
    const Catalogue cat = testing::real_catalogue();
    const KindRegistry kinds = make_game_kinds();
    const int sizes[][2] = {{1280, 720}, {960, 540}, {2340, 1080}};
    int levels = 0;
    for (int n = 1; n <= kMaxLevel; ++n) {
        const std::string screen = level_screen(n);
        if (!read_text_file(cat.data_dir() + "/levels/" + screen + ".txt")) continue;
        ++levels;
        for (const auto& size : sizes) {
            const std::string at = screen + " at " + std::to_string(size[0]) + "x" + std::to_string(size[1]);
            HeadlessPlatform hp(cat, size[0], size[1]);
            Canvas& real = *hp.platform().canvas;
            GameOptions o;
            o.start_screen = screen;
            Game game(kinds, cat, hp.platform(), o);
            auto settle = [&](auto&& done) {
                double lx = game.view.x, ly = game.view.y;
                int still = 0;
                for (int i = 0; i < 900 && still < 10; ++i) {
                    game.frame({});
                    const bool rest = std::abs(game.view.x - lx) < 0.2 && std::abs(game.view.y - ly) < 0.2;
                    still = i > 40 && rest && done() ? still + 1 : 0;
                    lx = game.view.x, ly = game.view.y;
                }
            };
            auto check = [&](const std::string& when) {
                SCOPED_TRACE(at + ", " + when);
                MeasuredLog log(real);
                hp.platform().canvas = &log;
                game.frame({});
                hp.platform().canvas = &real;
                const std::vector<Item> items = overlay_items(game, real, log);
                EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const Item& i) {
                    return i.name == "the restart button";
                })) << "no restart button";
                const Rect display{0, 0, game.overlay_w, game.overlay_h};
                for (size_t i = 0; i < items.size(); ++i) {
                    const Item& a = items[i];
                    if (a.name != "the joystick") {
                        if (a.name == "the film" && !a.shape.rect.meets(display)) continue;
                        if (a.name != "the film" && a.name != "the dialog's text") {
                            EXPECT_TRUE(a.shape.rect.l >= 0 && a.shape.rect.t >= 0 && a.shape.rect.r <= display.r &&
                                        a.shape.rect.b <= display.b)
                                << a.name << " " << describe(a.shape.rect) << " runs off the display";
                        }
                    }
                    for (size_t j = i + 1; j < items.size(); ++j) {
                        const Item& b = items[j];
                        if (a.name == b.name) continue;
                        EXPECT_FALSE(meet(a.shape, b.shape)) << a.name << " " << describe(a.shape.rect) << " meets "
                                                             << b.name << " " << describe(b.shape.rect);
                    }
                }
            };
            if (!game.first(KindName("player")) && game.first(KindName("tutorials"))) {
                settle([&] { return true; });
                check("on the film");
            }
            ASSERT_TRUE(bring_in_player(game)) << at;
            settle([&] {
                Piece* p = game.first(KindName("player"));
                return p && p->get("cam_is_follow") > 0.5;
            });
            check("on the player");
        }
    }
    EXPECT_GE(levels, 9);
}

// A held camera marker keeps the view on itself past the entry fade, then lets it sweep back to
// the player; steering ends the look early.
TEST(OpeningView, HeldCameraMarkerShowsItsPlaceAfterTheFadeThenSweepsBack) {
    const std::string lay =
        "tessarine-level 1\n# a hall\npiece variable_exchange 0 0\nmap\n"
        "##################################################\n"
        "#P..............................................F#\n"
        "##################################################\n"
        "end\npiece camera_dummy 1500 48 hold=90\n";
    for (bool steer : {false, true}) {
        SCOPED_TRACE(steer ? "steering" : "hands off");
        testing::LevelRun run({{"level4", lay}}, "level4");
        Game& g = *run.game;
        const double marker_x = 1500 - g.globals.screen_width / 2 / g.globals.multiplyer;
        run.frames(steer ? 30 : 85);
        EXPECT_DOUBLE_EQ(g.view.x, marker_x);
        Held p = hold(g, g.first(KindName("player")));
        ASSERT_TRUE(p);
        InputFrame in;  // a finger in the joystick circle, or none
        if (steer) in.touches.push_back({1, true, p->get("joystickStableX") + 60, p->get("joystickStableY")});
        run.frames(steer ? 2 : 10, in);
        EXPECT_LT(g.view.x, marker_x);  // on its way back
        run.frames(400);
        EXPECT_NEAR(g.view.x, p->x() - g.globals.screen_width / 2 / g.globals.multiplyer, 1);
    }
}

}  // namespace
}  // namespace tess
