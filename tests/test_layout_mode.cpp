// test_layout_mode.cpp: the in-level layout mode — its toggle, the panel's keys in a level, the saves on every way out, the controls following the settings.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "drawing_log.hpp"
#include "flow/save.hpp"
#include "game/keys.hpp"
#include "game/replay.hpp"
#include "player/player.hpp"
#include "settings/settings_panel.hpp"
#include "support.hpp"

namespace tess {
namespace {

using testing::Held;
using testing::hold;

constexpr int kToggle = 68;
constexpr int kPastTheFade = 25;  // the player's controls show once the entry fade is over

// A small level of the real game: the controller, then the player, and the green area far right.
std::string room(bool player_first = false, char floor = '.') {
    std::string map;
    for (int r = 0; r < 24; ++r) {
        if (r == 0 || r == 23) map += std::string(40, '#') + "\n";
        else map += "#" + std::string(38, r == 12 ? '.' : floor) + "#\n";
    }
    map[41 * 12 + 20] = 'P';
    map[41 * 12 + 37] = 'F';
    const std::string controller = "piece variable_exchange 0 0\n";
    return "tessarine-level 1\n" + std::string(player_first ? "" : controller) + "map\n" + map + "end\n" +
           (player_first ? controller : "");
}

InputFrame keys(std::vector<int> held) {
    InputFrame in;
    in.keys_held = std::move(held);
    return in;
}

InputFrame finger(double x, double y) {
    InputFrame in;
    in.touches.push_back({1, true, x, y});
    return in;
}

struct LayoutRun : testing::LevelRun {
    testing::DrawingLog log;
    explicit LayoutRun(const std::string& layout = room(), const std::string& screen = "level3")
        : testing::LevelRun({{screen, layout}}, screen) {
        hp.platform().canvas = &log;
    }
    Globals& g() { return game->globals; }
    void press(int key) {
        frames(1, keys({key}));
        frames(1);
    }
    std::string saved() { return game->files().read(kSettingsFile).value_or("(none)"); }
    int set_res_id() { return game->first(KindName("set_res")) ? int(game->first(KindName("set_res"))->id) : 0; }
    const KeyRegion* region_of(int key) {
        for (const KeyRegion& r : game->key_regions())
            if (r.key == key) return &r;
        return nullptr;
    }
    bool drew_overlay_text(const std::string& s) {
        for (const auto& t : log.texts)
            if (t.overlay && t.name == s) return true;
        return false;
    }
};

TEST(LayoutMode, Key68SwitchesItOnAndOffInALevelAndSavesOnlyWhenSwitchedOff) {
    LayoutRun run;
    run.g().dev_mode = 1;  // left on by an earlier screen: a level starts with it off
    run.game->start_screen("level3");
    EXPECT_EQ(run.g().dev_mode, 0);
    run.game->files().remove(kSettingsFile);
    run.frames(2);
    EXPECT_TRUE(run.drew_overlay_text("|"));
    const KeyRegion* r = run.region_of(kToggle);
    ASSERT_TRUE(r);
    EXPECT_EQ(std::tie(r->x, r->y, r->w, r->h), std::make_tuple(100.0, 100.0, 100.0, 100.0));
    EXPECT_EQ(run.g().dev_button, r->handle);

    run.frames(10, keys({kToggle}));
    EXPECT_EQ(run.g().dev_mode, 1) << "a held key is one press";
    run.frames(1);
    EXPECT_TRUE(run.drew_overlay_text("-"));
    EXPECT_FALSE(run.game->files().exists(kSettingsFile)) << "switching on saves nothing";

    run.g().joystickStableY = 333;
    run.frames(1);
    run.press(kToggle);
    EXPECT_EQ(run.g().dev_mode, 0);
    EXPECT_EQ(run.saved(), settings_text(run.g()));
    EXPECT_NE(run.saved().find("\n333\n"), std::string::npos);
}

TEST(LayoutMode, TheMenusHaveNoToggleEvenWhenALayoutPlacesOne) {
    for (const char* screen : {"mainmenu", "levels"}) {
        SCOPED_TRACE(screen);
        LayoutRun run("tessarine-level 1\npiece dev_mode 0 0\n", screen);
        run.frames(1);
        run.press(kToggle);
        EXPECT_EQ(run.g().dev_mode, 0);
        EXPECT_FALSE(run.drew_overlay_text("|"));
        EXPECT_FALSE(run.drew_overlay_text("-"));
    }
}

TEST(LayoutMode, ThePanelsKeysActInALevelOnlyWhileTheModeIsOn) {
    using Snapshot = std::tuple<double, double, double, int, int, std::string, int>;
    struct Case {
        const char* what;
        int key;
        int hold;
    } cases[] = {
        {"RES -", 109, 3},       {"RES +", 107, 3},     {"GUI SIZE +", 34, 3}, {"GUI SIZE -", 33, 3},
        {"GUI POS DOWN", 96, 3}, {"GUI POS UP", 97, 3}, {"LVL <", 70, 1},      {"LVL >", 71, 1},
        {"SOUND FX", 106, 3},    {"MUSIC", 111, 3},     {"RESET", 19, 3},      {"RESTART", 110, 1},
    };
    for (const Case& c : cases) {
        for (bool on : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (on ? " with the mode on" : " with the mode off"));
            LayoutRun run;
            run.frames(2);
            if (on) run.press(kToggle);
            // Off the defaults, so RESET has something to restore.
            run.g().joystickStableY = run.g().joystickMouseY = 400;
            run.g().gui_multiplyer = 1.5;
            auto snapshot = [&] {
                const Globals& g = run.g();
                return Snapshot{g.multiplyer, g.gui_multiplyer,   g.joystickStableY, g.soundfx,
                                g.music,      run.game->screen(), run.set_res_id()};
            };
            const Snapshot before = snapshot();
            run.frames(c.hold, keys({c.key}));
            run.frames(12);
            if (on) EXPECT_NE(snapshot(), before);
            else EXPECT_EQ(snapshot(), before);
        }
    }
}

TEST(LayoutMode, EveryWayOutOfTheModeSavesAndLeavesALevelSelectThatOpensLevels) {
    struct Case {
        const char* what;
        std::function<void(LayoutRun&)> leave;
    } cases[] = {
        {"the toggle", [](LayoutRun& r) { r.press(kToggle); }},
        {"next-level dialog, level select",
         [](LayoutRun& r) {
             r.game->create(KindName("next_level_dialog"), 0, 0);
             r.press(80);
         }},
        {"next-level dialog, play",
         [](LayoutRun& r) {
             r.game->create(KindName("next_level_dialog"), 0, 0);
             r.press(79);
             r.frames(25);
         }},
        {"restart dialog, restart",
         [](LayoutRun& r) {
             r.game->create(KindName("restart_dialog"), 0, 0);
             r.press(79);
         }},
        {"restart dialog, level select",
         [](LayoutRun& r) {
             r.game->create(KindName("restart_dialog"), 0, 0);
             r.press(80);
         }},
        {"Back, then yes to \"Go to menu?\"",
         [](LayoutRun& r) {
             r.press(8);
             r.press(79);
         }},
        {"RESTART", [](LayoutRun& r) { r.press(110); }},
        {"LVL >", [](LayoutRun& r) { r.press(71), r.frames(6); }},
        {"the game ends", [](LayoutRun& r) { r.press(27); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LayoutRun run;
        run.frames(2);
        run.press(kToggle);
        ASSERT_EQ(run.g().dev_mode, 1);
        run.frames(4, keys({96}));  // GUI POS DOWN: four steps of 5
        const double moved = run.g().joystickStableY;
        ASSERT_EQ(moved, 420 + 20);
        c.leave(run);
        EXPECT_EQ(run.g().dev_mode, 0);
        EXPECT_EQ(run.saved(), settings_text(run.g()));
        EXPECT_NE(run.saved().find("\n440\n440\n"), std::string::npos) << run.saved();
        if (run.game->ended()) continue;

        run.game->goto_screen("levels");
        run.frames(1);
        Game& g = *run.game;
        Piece* first = nullptr;
        for (Piece* b : g.all(KindName("goto_room")))
            if (b->get("room_nr") == 1) first = b;
        ASSERT_TRUE(first);
        run.frames(
            1, finger((first->x() + 32 - g.view.x) * 1280 / g.view.w, (first->y() + 32 - g.view.y) * 720 / g.view.h));
        run.frames(1);
        EXPECT_EQ(g.screen(), "level1");
    }
}

TEST(LayoutMode, TheControlsFollowTheSettingsLiveAndTheActionButtonAnswersAtItsNewPlace) {
    LayoutRun run;
    run.frames(kPastTheFade);
    run.press(kToggle);
    run.frames(3, keys({96}));  // the joystick and action button move down 15 at once
    Held p = hold(*run.game, run.player());
    ASSERT_TRUE(p);
    run.frames(1);
    double jx = 0, jy = 0, ax = 0, ay = 0;
    player_joystick_centre(*run.game, jx, jy);
    EXPECT_EQ(jy, 435);
    EXPECT_EQ(p->get("joystickStableY"), jy);
    EXPECT_EQ(p->get("actionButtonY"), 335);

    run.frames(1, keys({34}));  // GUI SIZE "+": 0.9 after the relayout
    run.frames(6);
    ASSERT_NEAR(run.g().gui_multiplyer, 0.9, 1e-9);
    action_button_corner(*run.game, ax, ay);
    EXPECT_NEAR(p->get("actionButtonX"), ax, 1e-9);
    EXPECT_NEAR(p->get("actionButtonY"), ay, 1e-9);
    const KeyRegion* toggle = run.region_of(kToggle);
    ASSERT_TRUE(toggle);
    EXPECT_NEAR(toggle->x, 90, 1e-9);
    EXPECT_NEAR(toggle->w, 90, 1e-9);

    run.press(kToggle);
    ASSERT_EQ(run.g().dev_mode, 0);
    EXPECT_NEAR(run.game->overlay_w, 1280 * 0.9, 1e-9);
    int action_regions = 0;
    for (const KeyRegion& r : run.game->key_regions()) action_regions += r.key == kKeyAction;
    EXPECT_EQ(action_regions, 1) << "the old region went";
    const KeyRegion* action = run.game->key_region(run.g().action_button);
    ASSERT_TRUE(action);
    EXPECT_NEAR(action->x, ax, 1e-9);
    EXPECT_NEAR(action->y, ay, 1e-9);
    // A finger on the moved button's centre holds the action key.
    const double to_display = 1 / 0.9;
    run.frames(1, finger((ax + 100) * to_display, (ay + 100) * to_display));
    EXPECT_TRUE(run.game->key_held(kKeyAction));
}

TEST(LayoutMode, UnderThePanelTheShapeNeitherSteersNorActs) {
    LayoutRun run;
    run.frames(kPastTheFade);
    run.press(kToggle);
    Held p = hold(*run.game, run.player());
    ASSERT_TRUE(p);
    const double x = p->x();
    double jx = 0, jy = 0;
    player_joystick_centre(*run.game, jx, jy);
    run.frames(20, finger(jx + 100, jy));  // a finger on the DOWN square lies inside the joystick circle
    EXPECT_EQ(p->x(), x);
    EXPECT_EQ(run.g().playerInAction, 0);
    run.frames(5, keys({kKeyAction}));
    EXPECT_EQ(run.g().pressing_button, 0);
}

// The toggle must take its tap even when the player, running first, has already taken the
// same finger for the start of a one-finger pan; a finger that was panning before it slid
// onto the toggle does not switch it.
TEST(LayoutMode, ATapOnTheToggleSwitchesItThoughThePlayerStartsAPanWithItButAPanSlidingOnDoesNot) {
    for (bool player_first : {false, true}) {
        SCOPED_TRACE(player_first ? "player created before the toggle" : "toggle created first");
        LayoutRun run(room(player_first));
        Replay tap;
        ASSERT_FALSE(tap.parse("40 tap 150 150\n70 tap 150 150\n", "tap.txt"));
        bool panned_with_the_tap = false;
        while (run.game->frame_count() < 90) {
            run.game->frame(tap.next(*run.game));
            if (run.game->frame_count() == 41) {
                panned_with_the_tap = run.game->exists("cam_pan_finger");
                EXPECT_EQ(run.g().dev_mode, 1);
            }
        }
        // Run first, the player takes the tap for a pan before the toggle sees it; run after, it
        // already finds the mode on and leaves the finger alone.
        EXPECT_EQ(panned_with_the_tap, player_first);
        EXPECT_EQ(run.g().dev_mode, 0) << "the second tap switched it off";

        Replay slide;
        ASSERT_FALSE(slide.parse("100 drag 0 700 400 150 150 20\n", "slide.txt"));
        while (run.game->frame_count() < 130) run.game->frame(slide.next(*run.game));
        EXPECT_EQ(run.g().dev_mode, 0);
    }
}

// Regions that are neither drawn nor acted on (the reality keys without the ability, the
// panel's squares with the mode off) must not swallow a tap meant for the piece beneath.
TEST(LayoutMode, AnInformationTapIsRefusedOnlyByAShownControlTheFingerHeld) {
    struct Case {
        const char* what;
        double x, y;  // display point, overlay scale 1
        bool opens;
    } cases[] = {
        {"under the hidden next-reality key", 500, 150, true},
        {"under the hidden GUI POS DOWN square", 350, 450, true},
        {"open floor, with the push switch lifted elsewhere", 900, 650, true},
        {"on the shown push switch", 650, 150, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LayoutRun run(room(false, '!'));  // no-push tiles everywhere: each tap has a text
        run.frames(2);
        Piece* level = run.game->first(KindName("variable_exchange"));
        ASSERT_TRUE(level);
        (*level)["can_push"] = 1;
        run.game->create(KindName("push"), 0, 0);
        run.frames(1);
        InputFrame in = finger(c.x, c.y);
        // A second finger lifted off the shown push switch in the same frame.
        if (c.opens && c.x == 900) in.touches.push_back({2, true, 650, 150});
        run.frames(1, in);
        run.frames(1);
        EXPECT_EQ(run.game->exists("info_about_objects"), c.opens);
    }
}

}  // namespace
}  // namespace tess

namespace tess {
namespace {

// The switch shrinks with the panel on small displays, and the settings screen's back arrow
// keeps out of its corner, so no two of the screen's buttons share a touch.
TEST(LayoutMode, TheSwitchMeetsNoneOfThePanelsSquaresNorTheBackArrowAtAnySize) {
    const int sizes[][2] = {{1280, 720}, {960, 540}, {2340, 1080}, {800, 600}, {640, 360}};
    for (const auto& size : sizes) {
        for (const char* screen : {"settings", "level1"}) {
            SCOPED_TRACE(std::string(screen) + " at " + std::to_string(size[0]) + "x" + std::to_string(size[1]));
            testing::LevelRun run({}, screen, size[0], size[1]);
            run.frames(kPastTheFade);
            if (std::string(screen) != "settings") {
                run.frames(1, keys({kToggle}));
                run.frames(1);
            }
            ASSERT_EQ(run.game->globals.dev_mode, 1);
            std::vector<KeyRegion> buttons;
            const KeyRegion* toggle = nullptr;
            for (const KeyRegion& r : run.game->key_regions()) {
                if (r.key == kToggle) toggle = &r;
                bool panel = r.key == kKeyBackButton;
                for (int i = 0; i < kSettingsControlCount; ++i) panel |= r.key == settings_control_key(i);
                if (panel) buttons.push_back(r);
            }
            ASSERT_TRUE(toggle);
            EXPECT_GE(buttons.size(), size_t(kSettingsControlCount));
            for (const KeyRegion& b : buttons)
                EXPECT_FALSE(toggle->x < b.x + b.w && b.x < toggle->x + toggle->w && toggle->y < b.y + b.h &&
                             b.y < toggle->y + toggle->h)
                    << "key " << b.key << " at (" << b.x << ", " << b.y << ") size " << b.w;
        }
    }
}

}  // namespace
}  // namespace tess
