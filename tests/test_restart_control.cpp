// test_restart_control.cpp: the level's restart button — a tap restarts from anywhere in the level,
// it makes way for the level's dialogs, and steering without getting anywhere points at it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "drawing_log.hpp"
#include "game/keys.hpp"
#include "player_support.hpp"
#include "test_flow_support.hpp"

namespace tess {
namespace {

using testing::kAction;
using testing::player_at;
using testing::PlayerRun;
using testing::room;

// The pointer is null when no region carries the restart key, so callers assert before using it. A
// hidden button is still found: its region stays in the list with shown false.
const KeyRegion* restart_region(Game& game) {
    for (const KeyRegion& r : game.key_regions())
        if (r.key == kKeyRestart) return &r;
    return nullptr;
}

InputFrame tap_on(Game& game, const KeyRegion& r) {
    // Regions are in overlay units and touches in display pixels. With a screen 1280 wide and an
    // overlay 640 wide the factor is 2, so a region at x 10 with width 20 is touched at 40. The
    // same factor serves y.
    const double to_display = game.globals.screen_width / game.overlay_w;
    InputFrame in;
    in.touches.push_back({.id = 3, .held = true, .x = (r.x + r.w / 2) * to_display, .y = (r.y + r.h / 2) * to_display});
    return in;
}

TEST(RestartControl, ATapCtrlROrThePadsRightStickRestartsTheLevelWithThePlayerOrItsButtonForm) {
    enum By { tap, ctrl_r, pad };
    for (By by : {tap, ctrl_r, pad}) {
        for (bool on_button : {false, true}) {
            SCOPED_TRACE(std::string(by == tap      ? "a tap"
                                     : by == ctrl_r ? "Ctrl+R"
                                                    : "the right stick") +
                         (on_button ? " on a negative button" : " as the player"));
            PlayerRun run(room("#.n...#", player_at(53, 48, "player_line"), "legend n toggle_negative_line\n"));
            run.settle();
            // One frame of the action key puts the player into the button. Without the assert, a
            // failed change would quietly test the player form twice.
            if (on_button) {
                run.frames(1, PlayerRun::keys({kAction}));
                ASSERT_TRUE(run.player1());
            }
            // The kind exists before and after a restart, so only a changed id proves that the
            // level was built anew.
            const PieceId level = run.game->first(KindName("variable_exchange"))->id;
            const KeyRegion* r = restart_region(*run.game);
            ASSERT_TRUE(r);
            EXPECT_TRUE(r->shown);
            run.frames(1, by == tap      ? tap_on(*run.game, *r)
                          : by == ctrl_r ? PlayerRun::keys({kKeyRestart})
                                         : PlayerRun::keys({kKeyPadRestart}));
            // One more frame lets the restart take effect before the piece is looked up again.
            run.frames(1);
            Piece* now = run.game->first(KindName("variable_exchange"));
            ASSERT_TRUE(now);
            EXPECT_NE(now->id, level) << "not restarted";
            EXPECT_TRUE(run.player()) << "the level starts over with its player";
        }
    }
}

// On the main menu the keyboard's restart code is Quit; the pad's restart button must not be.
TEST(RestartControl, ThePadsRestartButtonQuitsNothingOnTheMainMenu) {
    hubtest::TempDir dir;
    Catalogue cat = testing::real_catalogue();
    KindRegistry kinds = make_game_kinds();
    hubtest::HubRun r(cat, kinds, dir.path.string(), {}, "mainmenu");
    r.frames(30);
    r.press(kKeyPadRestart);
    r.frames(5);
    EXPECT_FALSE(r.game->ended());
    // The control for the check above: the same menu does end on its own quit code, so staying
    // open after the pad's button means something.
    r.press(kKeyMenuQuit);
    r.frames(5);
    EXPECT_TRUE(r.game->ended()) << "the quit code itself still quits";
}

TEST(RestartControl, MakesWayForTheLevelsEndDialog) {
    hubtest::TempDir dir;
    Catalogue cat = testing::real_catalogue();
    KindRegistry kinds = make_game_kinds();
    hubtest::HubRun r(cat, kinds, dir.path.string(), {{"level4", hubtest::level_on_finish()}}, "level4");
    r.frames(3);
    // The region must exist before the dialog comes.
    ASSERT_TRUE(restart_region(*r.game));
    ASSERT_TRUE(r.frames_until("next_level_dialog", 120));
    r.frames(2);
    // Looked up afresh, since the list may have changed during the frames between.
    const KeyRegion* reg = restart_region(*r.game);
    ASSERT_TRUE(reg);
    EXPECT_FALSE(reg->shown);
    // The key is pressed directly, so this covers the shortcut as well as the hidden button.
    r.press(kKeyRestart);
    EXPECT_TRUE(r.game->exists("next_level_dialog")) << "a finished level is not thrown away";
}

TEST(RestartControl, SteeringIntoAWallForThreeSecondsPointsAtIt) {
    struct Case {
        const char* what;
        // pad matters only when stick is true; the joystick case returns before reading it.
        bool stick, pad;
        const char* hint;
    } cases[] = {{"by the joystick", false, false, "Stuck? Tap here to restart"},
                 {"by keys", true, false, "Stuck? Ctrl+R restarts"},
                 {"by a gamepad", true, true, "Stuck? Press the right stick to restart"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerRun run(room("#.....#", player_at(53, 48, "player_dot")));
        testing::DrawingLog rec;
        // Set before settling, so that drawing goes to the log from the first frame on.
        run.hp.platform().canvas = &rec;
        run.settle();
        auto steer_right = [&] {
            if (!c.stick) return run.joy(120, 0);
            InputFrame in;
            in.stick = {true, 1, 0};
            in.from_pad = c.pad;
            return in;
        };
        auto hinted = [&] {
            const auto texts = rec.overlay_texts();
            return std::find(texts.begin(), texts.end(), c.hint) != texts.end();
        };
        // Walking across the room is not being stuck.
        run.frames(1, run.joy(0, 0));
        for (int i = 0; i < 60; ++i) {
            // Emptied before each frame, so a hint found was drawn in that very frame.
            rec.clear();
            run.frames(1, steer_right());
            EXPECT_FALSE(hinted());
        }
        // On into the wall: nothing for three seconds, then the hint.
        int shown_at = -1;
        // Ends at the first frame with the hint; if none comes in 400 frames, shown_at stays -1
        // and fails the lower bound.
        for (int i = 0; i < 400 && shown_at < 0; ++i) {
            rec.clear();
            run.frames(1, steer_right());
            if (hinted()) shown_at = i;
        }
        // At 60 frames a second, three seconds are 180 frames. Passing values run from 181 to 239,
        // which leaves room for steps still taken before the wall stops the player.
        EXPECT_GT(shown_at, 180);
        EXPECT_LT(shown_at, 240);
    }
}

}  // namespace
}  // namespace tess
