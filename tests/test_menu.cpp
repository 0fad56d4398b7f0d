// test_menu.cpp: the main menu's box, buttons and credits, and the level select's grid, taps and scrolling.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "flow/save.hpp"
#include "test_flow_support.hpp"

namespace tess {
namespace {

using hubtest::HubRun;
using hubtest::TempDir;
using testing::Held;
using testing::hold;

// Runs the main menu, the level select and the settings screen without a window, and checks their
// layout, taps, keys and scrolling. A test first writes the save or settings file it needs into
// the fixture's directory, then calls run, which starts a game on that directory at a chosen
// screen and display size. From there it steps frames, presses keys or moves touches, and reads
// the pieces, key regions and recorded drawing. Most expected numbers come from the zoom: world
// units times zoom give display pixels, while overlay pieces are placed in overlay units. All runs
// made within one test share the directory, so a file left by one is there for the next.
struct Hub : ::testing::Test {
    Catalogue cat = hubtest::real_catalogue();
    KindRegistry kinds = hubtest::hub_kinds();
    TempDir dir;
    std::unique_ptr<HubRun> run(const std::string& start = "mainmenu", std::map<std::string, std::string> screens = {},
                                int w = 1280, int h = 720) {
        return std::make_unique<HubRun>(cat, kinds, dir.path.string(), std::move(screens), start, w, h);
    }
    // Gathers the places of one kind as whole units. Two pieces on the same spot count once, so
    // this compares coverage and not the number of pieces.
    static std::set<std::pair<int, int>> positions(Game& game, const char* kind) {
        std::set<std::pair<int, int>> out;
        for (Piece* p : game.all(KindName(kind))) out.emplace(int(p->x()), int(p->y()));
        return out;
    }
    // Finds a button by its level number, so tests don't depend on creation order. It gives
    // nullptr when there is none, so callers check before using it.
    static Piece* level_button(Game& game, int n) {
        for (Piece* b : game.all(KindName("goto_room")))
            if (b->get("room_nr") == n) return b;
        return nullptr;
    }
};

TEST_F(Hub, MenuBoxIsSizedToTheDisplay) {
    // 960 x 540 at zoom 1.5 and overlay scale 1 (a small window's default scale is larger): 21 tiles
    // across, 11 down.
    std::ofstream(dir.file("tessarine_settings.sav")) << "1.5\n1\n200\n240\n240\n660\n140\n1\n1\n";
    // The settings file has to exist before this call, as the menu is laid out from its zoom
    // during the start.
    auto r = run("mainmenu", {}, 960, 540);
    Piece* menu = r->game->first(KindName("menu_buttons"));
    ASSERT_TRUE(menu);
    // At zoom 1.5 the display shows 640 by 360 world units. That is 20 tiles across, of which the
    // menu counts one more, and 11.25 down, counted as 11.
    EXPECT_EQ(menu->get("nr_of_walls_x"), 21);
    EXPECT_EQ(menu->get("nr_of_walls_y"), 11);
    EXPECT_EQ(menu->get("blocks_on_x"), 16);
    EXPECT_EQ(menu->get("blocks_on_y"), 7);
    std::set<std::pair<int, int>> walls;
    // The rows at y 32 and 288 include the corners, and the next loop adds the sides at x 64 and
    // 544. The ring is 16 tiles wide, with 7 rows between top and bottom, matching blocks_on_x and
    // blocks_on_y.
    for (int x = 64; x <= 544; x += 32) walls.insert({x, 32}), walls.insert({x, 288});
    for (int y = 64; y <= 256; y += 32) walls.insert({64, y}), walls.insert({544, y});
    EXPECT_EQ(positions(*r->game, "obstacle"), walls);
    std::set<std::pair<int, int>> floor;
    // The floor runs to x 544, so its last column lies under the right wall, while the left wall
    // at x 64 has no floor beneath it.
    for (int x = 96; x <= 544; x += 32)
        for (int y = 64; y <= 256; y += 32) floor.insert({x, y});
    EXPECT_EQ(positions(*r->game, "empty_forever"), floor);
    // The title is centred at half the width, 480, and a third of the height, 180. Both are
    // shifted by 16 pixels and then divided by the zoom to give world units.
    EXPECT_EQ(menu->get("title_x"), (480 - 16) / 1.5);
    EXPECT_EQ(menu->get("title_y"), (180 - 16) / 1.5);
    // The button row: overlay (144, 264), 96 units square, 192 apart; it ends at world x 544.
    std::vector<std::tuple<double, double, double, int>> regions;
    for (const KeyRegion& k : r->game->key_regions()) regions.emplace_back(k.x, k.y, k.w, k.key);
    EXPECT_EQ(regions, (std::vector<std::tuple<double, double, double, int>>{
                           {144, 264, 96, 81}, {336, 264, 96, 87}, {528, 264, 96, 69}, {720, 264, 96, 82}}));
    // Ties the two layouts together: the last button's right edge, 816 in the overlay, falls on
    // world x 544, where the right wall begins.
    EXPECT_EQ((720 + 96) / 1.5, 544);
}

TEST_F(Hub, MenuDotsNeverStartInsideAWall) {
    for (uint64_t seed : {1u, 2u, 3u}) {
        auto r = run();
        // Starting the run has already built one menu with another seed, so the new generator only
        // takes effect in the rebuild below.
        r->game->rng = Random(seed);
        // Build once more with this seed, as a zoom change would.
        r->game->remove(*r->game->first(KindName("menu_buttons")));
        // The first menu's walls, floor and dots are cleared too; otherwise the old dots would be
        // counted along with the new ones.
        for (const char* k : {"obstacle", "empty_forever", "enemy_dot"})
            for (Piece* p : r->game->all(KindName(k))) r->game->remove(*p);
        r->game->create(KindName("menu_buttons"), 0, 0);
        const auto dots = r->game->all(KindName("enemy_dot"));
        EXPECT_GT(dots.size(), 50u);
        EXPECT_LE(dots.size(), 150u);
        for (Piece* d : dots) {
            // Asks for the kind "wall" at the dot's own place, so it tests the dot's whole shape
            // against the walls and not just its origin.
            EXPECT_EQ(r->game->collide_at(*d, d->x(), d->y(), KindName("wall")), nullptr) << d->x() << "," << d->y();
            EXPECT_GE(d->x(), 96);
            EXPECT_GE(d->y(), 96);
        }
        EXPECT_EQ(r->game->key_regions().size(), 4u) << "the rebuilt menu replaced its buttons";
    }
}

TEST_F(Hub, MenuButtonsWaitThirtyFramesThenLeadOn) {
    struct Case {
        int key;
        const char* screen;  // nullptr: the game ends
    } cases[] = {{81, "level1"}, {87, "levels"}, {69, "settings"}, {82, nullptr}};
    for (const Case& c : cases) {
        auto r = run();
        r->frames(10);
        r->press(c.key);  // within the guard: ignored
        // Passes the end of the guard without another press, which also shows that the early key
        // was dropped and not kept for later.
        r->frames(20);
        EXPECT_EQ(r->game->screen(), "mainmenu") << c.key;
        EXPECT_FALSE(r->game->ended());
        r->press(c.key);
        if (c.screen) EXPECT_EQ(r->game->screen(), c.screen) << c.key;
        else EXPECT_TRUE(r->game->ended());
    }
    // Start opens level 1 whatever has been finished.
    std::ofstream(dir.file(kSaveFile)) << "1\n1\n1\n";
    auto r = run();
    r->frames(31);
    // The region is looked up by its key, 81, so that the tap follows the button wherever the
    // layout puts it.
    const KeyRegion* start = nullptr;
    for (const KeyRegion& k : r->game->key_regions())
        if (k.key == 81) start = &k;
    ASSERT_TRUE(start);
    r->tap(start->x + 10, start->y + 10);  // overlay units are display pixels at scale 1
    EXPECT_EQ(r->game->screen(), "level1");
}

TEST_F(Hub, MenuDrawsTitleButtonsAndScrollsTheCredits) {
    auto r = run("mainmenu", {}, 1280, 720);  // zoom 1.5
    r->frames(1);
    const auto* title = r->canvas.find_text("TESSARINE");
    ASSERT_TRUE(title);
    EXPECT_FALSE(title->overlay);
    EXPECT_EQ(title->font, "title");
    EXPECT_EQ(title->colour, kBlack);
    EXPECT_EQ(title->alpha, 0.5) << "the shadow comes first";
    // The shadow is drawn 5 units to the right of the title's own x, (640 - 16) / 1.5.
    EXPECT_EQ(title->x, (640 - 16) / 1.5 + 5);
    int buttons = 0;
    for (const auto& p : r->canvas.pics)
        if (p.overlay && p.name == "button") {
            // The picture frame doubles as the button's number, so the four have to be drawn in
            // the order 0, 1, 2, 3.
            EXPECT_EQ(p.frame, buttons++);
            EXPECT_EQ(p.xscale, 1.5);
        }
    EXPECT_EQ(buttons, 4);
    // The first letter comes on the 11th frame at (W - 232, H * 3/4), then one every 11 frames.
    r->frames(9);
    // Ten frames have run by now, so the next one is the eleventh.
    EXPECT_EQ(r->game->count("credits_letter"), 0);
    r->frames(1);
    auto letters = r->game->all(KindName("credits_letter"));
    ASSERT_EQ(letters.size(), 1u);
    EXPECT_EQ(letters[0]->text("letter"), "T");
    EXPECT_EQ(letters[0]->x(), 1280 - 232);
    EXPECT_EQ(letters[0]->y(), 540);
    r->frames(11);
    letters = r->game->all(KindName("credits_letter"));
    ASSERT_EQ(letters.size(), 2u);
    EXPECT_EQ(letters[1]->text("letter"), "E");
    // Letters move 5 units a frame and come 11 frames apart, which puts 55 units between them.
    EXPECT_EQ(letters[1]->x() - letters[0]->x(), 55);
    // A letter goes once it passes x = 128 * zoom: (1048 - 192) / 5 = 171.2 frames of travel.
    const PieceId first = letters[0]->id;
    // The first letter has already travelled 11 frames. After 171 it stands at 1048 - 855 = 193,
    // just right of the limit of 192; one frame later it is at 188 and is removed.
    r->frames(171 - 11);
    EXPECT_TRUE(r->game->find(first));
    r->frames(1);
    EXPECT_FALSE(r->game->find(first));
    const auto* drawn = r->canvas.find_text("E");
    ASSERT_TRUE(drawn);
    EXPECT_TRUE(drawn->overlay);
    EXPECT_EQ(drawn->font, "levels");
    // After the whole line and 1000 frames it starts again from the first letter.
    Held menu = hold(*r->game, r->game->first(KindName("menu_buttons")));
    // Steps until the credits are back at their first letter. The limit of 3000 turns a line that
    // never restarts into a failure instead of an endless loop.
    int frames = 0;
    while (menu->get("_credits_next") > 0 && frames < 3000) r->frames(1), ++frames;
    EXPECT_LT(frames, 3000);
    r->frames(11);
    bool restarted = false;
    for (Piece* l : r->game->all(KindName("credits_letter"))) restarted |= l->text("letter") == "T";
    EXPECT_TRUE(restarted);
}

TEST_F(Hub, LevelSelectShowsSeventyButtonsInTenRowsWithFinishedMarks) {
    // Line n of the save file belongs to level n, so the 1 on the twelfth line marks level 12 as
    // finished.
    std::ofstream(dir.file(kSaveFile)) << "0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n1\n";
    auto r = run("levels");
    ASSERT_EQ(r->game->count("goto_room"), 70);
    struct Case {
        int n;
        double x, y;
    } cases[] = {{1, 130, 130}, {7, 610, 130}, {8, 130, 210}, {12, 450, 210}, {70, 610, 850}};
    for (const Case& c : cases) {
        Piece* b = level_button(*r->game, c.n);
        ASSERT_TRUE(b) << c.n;
        EXPECT_EQ(b->x(), c.x) << c.n;
        EXPECT_EQ(b->y(), c.y) << c.n;
    }
    for (Piece* b : r->game->all(KindName("goto_room"))) EXPECT_EQ(b->frame, b->get("room_nr") == 12 ? 1 : 2);
    // The marks are checked again after some frames, since they must be right from the start and
    // also survive the buttons' own updates.
    r->frames(5);
    for (Piece* b : r->game->all(KindName("goto_room"))) EXPECT_EQ(b->frame, b->get("room_nr") == 12 ? 1 : 2);
    const auto* heading = r->canvas.find_text("LEVEL SELECT - swipe down for more");
    ASSERT_TRUE(heading);
    EXPECT_EQ(std::make_pair(heading->x, heading->y), std::make_pair(146.0, 50.0));
    EXPECT_EQ(heading->colour, kWhite);
    const auto* seventy = r->canvas.find_text("70");
    ASSERT_TRUE(seventy);
    // The number is drawn 32 right of and 48 below its button's corner: 610 + 32 and 850 + 48.
    EXPECT_EQ(std::make_pair(seventy->x, seventy->y), std::make_pair(642.0, 898.0));
}

TEST_F(Hub, LevelButtonsOpenTheirLevelUnlessItIsNotWrittenYet) {
    const std::string plain = "tessarine-level 1\npiece variable_exchange 0 0\n";
    // Zoom 1.5 at 1280 x 720: display = world * 1.5.
    auto at = [](double wx, double wy) { return std::make_pair(wx * 1.5, wy * 1.5); };
    struct Case {
        int n;
        double wx, wy;
        bool written;
    } cases[] = {{1, 140, 140, true}, {8, 180, 250, true}, {9, 220, 220, false}, {70, 620, 860, false}};
    for (const Case& c : cases) {
        // A screen whose text is "-" stands for a level that isn't written yet. Its button exists
        // but has "available" at 0.
        std::map<std::string, std::string> screens = {
            {"level1", plain}, {"level8", plain}, {"level9", "-"}, {"level70", "-"}};
        auto r = run("levels", screens);
        Piece* b = level_button(*r->game, c.n);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->get("available"), c.written ? 1 : 0);
        r->frames(2);  // a tap in the first frames still opens a level
        // Level 70 lies below the display: scroll the view down to it first.
        if (c.wy * 1.5 > 720) r->game->view.y = 400;
        // The view's offset is taken off before scaling. Level 70 at y 860 with the view at 400 is
        // tapped at 460 * 1.5 = 690, inside the 720 pixels of the display.
        auto [x, y] = at(c.wx - r->game->view.x, c.wy - r->game->view.y);
        r->tap(x, y);
        EXPECT_EQ(r->game->screen(), c.written ? "level" + std::to_string(c.n) : "levels") << c.n;
        if (!c.written) {
            r->frames(3);
            const auto* label = r->canvas.find_text(std::to_string(c.n));
            ASSERT_TRUE(label);
            EXPECT_LT(label->alpha, 0.5) << "shown as not yet available";
        }
    }
}

TEST_F(Hub, LevelSelectCentresItsGridWithAllSevenColumnsInTheView) {
    struct Case {
        // The last two displays are wider than 16:9, so a layout made for one fixed shape would
        // leave the grid off centre there.
        int w, h;
    } cases[] = {{1280, 720}, {960, 540}, {2340, 1080}, {2560, 1080}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        auto r = run("levels", {}, c.w, c.h);
        r->frames(2);
        Game& g = *r->game;
        double left = 1e9, right = -1e9;
        // The outermost button edges give the grid's extent, which is then compared with the
        // view's two sides.
        for (Piece* b : g.all(KindName("goto_room")))
            left = std::min(left, b->box().left), right = std::max(right, b->box().right);
        const double space_left = left - g.view.x, space_right = g.view.x + g.view.w - right;
        EXPECT_NEAR(space_left, space_right, 1);
        EXPECT_GT(space_left, 0) << "no column is cut";
        // Level 1 still opens from where it is drawn.
        Held one = hold(g, level_button(g, 1));
        ASSERT_TRUE(one);
        // Display pixels per world unit, taken from the view itself, so the tap is right at
        // whatever zoom each display size leads to.
        const double k = g.globals.screen_width / g.view.w;
        r->tap((one->x() - g.view.x + 10) * k, (one->y() - g.view.y + 10) * k);
        EXPECT_EQ(g.screen(), "level1");
    }
}

TEST_F(Hub, LevelSelectScrollsOnlyWithAFingerThatCameAfterTheGuard) {
    auto r = run("levels");
    // A finger already down in the first 30 frames starts nothing, even when held on.
    r->input.touches = {Touch{.id = 1, .held = true, .x = 60, .y = 600}};
    // Runs past the 30 guarded frames with the finger still down: what counts is when the touch
    // began, not that it is held now.
    r->frames(45);
    EXPECT_EQ(r->game->count("cam_pan_finger"), 0);
    r->input.touches.clear();
    // One frame without touches lets the game see the finger lifted, so the next touch counts as a
    // new one.
    r->frames(1);
    // Beside the buttons, after the guard: one pan piece at the touch's place in the view.
    r->input.touches = {Touch{.id = 2, .held = true, .x = 60, .y = 600}};
    r->frames(1);
    auto pans = r->game->all(KindName("cam_pan_finger"));
    ASSERT_EQ(pans.size(), 1u);
    EXPECT_EQ(r->game->count("goto_room"), 70);
    r->frames(5);
    EXPECT_EQ(r->game->count("cam_pan_finger"), 1) << "one pan piece at a time";
    // A diagonal drag upward scrolls the grid down the list, never sideways.
    r->input.touches = {Touch{.id = 2, .held = true, .x = 260, .y = 300}};
    const double start_x = r->game->view.x;
    // The finger has gone 200 right and 300 up. Only the vertical part may move the view, and
    // crossing the buttons must not open a level.
    r->frames(30);
    EXPECT_EQ(r->game->view.x, start_x);
    EXPECT_GT(r->game->view.y, 100);
    EXPECT_EQ(r->game->screen(), "levels");
    // Lifting the finger stops the scroll where it is.
    r->input.touches.clear();
    r->frames(1);
    const double stopped = r->game->view.y;
    // More frames after the release show that the view has no momentum and that no pan piece is
    // left to move it.
    r->frames(10);
    EXPECT_EQ(r->game->view.y, stopped);
    EXPECT_EQ(r->game->count("cam_pan_finger"), 0);
}

TEST_F(Hub, TheBackArrowStandsInTheCornerScaledByTheZoom) {
    for (int h : {720, 1080}) {  // zoom 1.5 and 2
        auto r = run("levels", {}, h * 16 / 9, h);
        // The place grows with the zoom but the size doesn't: the corner is at 48 for zoom 1.5 and
        // at 64 for zoom 2, and the area stays 64 square.
        const double corner = 32 * r->g().multiplyer;
        const KeyRegion* k = nullptr;
        for (const KeyRegion& reg : r->game->key_regions())
            if (reg.key == 84) k = &reg;
        ASSERT_TRUE(k);
        EXPECT_EQ(std::make_tuple(k->x, k->y, k->w, k->h), std::make_tuple(corner, corner, 64.0, 64.0));
        r->frames(1);
        bool drawn = false;
        for (const auto& p : r->canvas.pics) drawn |= p.overlay && p.name == "back_button" && p.x == corner;
        EXPECT_TRUE(drawn);
        // 60 units in is close to the far edge of the 64-unit area, so a touch area that is too
        // small would miss this tap.
        r->tap(corner + 60, corner + 60);
        EXPECT_EQ(r->game->screen(), "mainmenu") << h;
    }
}

TEST_F(Hub, TheBackArrowsTouchAreaFollowsALiveZoomChange) {
    auto r = run("levels", {}, 1280, 720);
    r->frames(1);
    r->g().multiplyer = 3;  // as the settings panel's zoom keys do
    // One frame is enough for the arrow to take up the new zoom: 32 * 3 = 96.
    r->frames(1);
    int regions = 0;
    for (const KeyRegion& reg : r->game->key_regions())
        if (reg.key == 84) {
            ++regions;
            EXPECT_EQ(std::make_pair(reg.x, reg.y), std::make_pair(96.0, 96.0));
        }
    // The moved region has to replace the old one; a second region left at the former corner would
    // still answer taps there.
    EXPECT_EQ(regions, 1);
}

TEST_F(Hub, BackAndTheBackButtonLeadHomeFromEachKindOfScreen) {
    const std::string plain = "tessarine-level 1\npiece variable_exchange 0 0\n";
    struct Case {
        const char* screen;
        int key;
        const char* after;
        bool asks;
    } cases[] = {{"mainmenu", 8, "mainmenu", false},       {"levels", 8, "mainmenu", false},
                 {"settings", 8, "mainmenu", false},       {"levels", 84, "mainmenu", false},
                 {"settings", 84, "mainmenu", false},      {"level2", 8, "level2", true},
                 {"gamefinished", 8, "gamefinished", true}};
    for (const Case& c : cases) {
        auto r = run(c.screen, {{"level2", plain}});
        r->frames(2);
        // Changed in memory only, so the file checks below show which screens write the settings
        // when they are left.
        r->g().gui_multiplyer = 0.8;
        r->press(c.key);
        EXPECT_EQ(r->game->screen(), c.after) << c.screen << " " << c.key;
        // From a level or the finished screen, key 8 only opens the question, and the screen stays
        // until it is answered. The menu screens leave at once.
        EXPECT_EQ(r->game->exists("yes_no_dialog"), c.asks) << c.screen;
        const bool from_settings = std::string(c.screen) == "settings";
        EXPECT_EQ(std::filesystem::exists(dir.file(kSettingsFile)), from_settings) << c.screen << " " << c.key;
        if (from_settings) {
            // The first ten characters are the two leading lines, zoom and overlay scale, each
            // with two decimals.
            EXPECT_EQ(read_text_file(dir.file(kSettingsFile)).value_or("").substr(0, 10), "1.50\n0.80\n");
            // The new scale has to reach the overlay as well: 1280 * 0.8 gives 1024 units of
            // width.
            EXPECT_NEAR(r->game->overlay_w, 1280 * 0.8, 1e-9);
            // The directory is shared by all the cases, so a file left here would make the next
            // screen look as if it had saved.
            std::filesystem::remove(dir.file(kSettingsFile));
        }
        if (c.asks) {
            // Key 79 answers yes, and only then does the game go back to the main menu.
            r->press(79);
            EXPECT_EQ(r->game->screen(), "mainmenu");
        }
    }
}

}  // namespace
}  // namespace tess
