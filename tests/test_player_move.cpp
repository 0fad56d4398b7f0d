// test_player_move.cpp: the player's step rules against walls, the joystick, the camera follow and touch pieces.
#include <gtest/gtest.h>

#include <cmath>

#include "player/player.hpp"
#include "player_support.hpp"

namespace tess {
namespace {

using testing::Held;
using testing::hold;
using testing::map_layout;
using testing::PlayerRun;

// An open room: walls on the rim, the player in the middle, far from every wall.
const std::vector<std::string> kRoom = {
    "##############################", "#............................#", "#............................#",
    "#............................#", "#............................#", "#............................#",
    "#............................#", "#............................#", "##############################",
};
std::string room(const std::string& pieces = "piece player 480 144 picture=player_dot\n") {
    return map_layout("", kRoom, pieces);
}

// The dot's box is x - 6 .. x + 6 (right edge exclusive); the right wall starts at x = 928,
// the bottom wall at y = 256, the left wall ends at x = 32.
TEST(PlayerStep, HorizontalTestsTheWholeStepAndCreepsVerticalLooksOnePixelAhead) {
    struct Case {
        const char* what;
        double x, y, hsp, vsp;
        double end_x, end_y, end_hsp, end_vsp;
    } cases[] = {
        {"right, 1.5 free: creeps 1 pixel", 920.5, 144, 2, 0, 921.5, 144, 0, 0},
        {"right, exactly 2 free: whole step", 920, 144, 2, 0, 922, 144, 2, 0},
        {"right, 0.5 free: stays", 921.5, 144, 2, 0, 921.5, 144, 0, 0},
        {"left, 1.5 free: creeps 1 pixel", 39.5, 144, -2, 0, 38.5, 144, 0, 0},
        {"down, 1.5 free: whole step, sinks 0.5", 480, 248.5, 0, 2, 480, 250.5, 0, 2},
        {"down, 0.5 free: stays, no creeping", 480, 249.5, 0, 2, 480, 249.5, 0, 0},
        {"down by 5 from 1.5 free: sinks 3.5", 480, 248.5, 0, 5, 480, 253.5, 0, 5},
        {"diagonal into the corner", 920.5, 248.5, 2, 2, 921.5, 250.5, 0, 2},
        {"no step moves nothing", 480, 144, 0, 0, 480, 144, 0, 0},
    };
    for (const Case& c : cases) {
        PlayerRun run(room());
        Piece& p = *run.player();
        p.set_pos(c.x, c.y);
        p["hsp"] = c.hsp;
        p["vsp"] = c.vsp;
        move_player(*run.game, p, "wall");
        EXPECT_DOUBLE_EQ(p.x(), c.end_x) << c.what;
        EXPECT_DOUBLE_EQ(p.y(), c.end_y) << c.what;
        EXPECT_EQ(p.get("hsp"), c.end_hsp) << c.what;
        EXPECT_EQ(p.get("vsp"), c.end_vsp) << c.what;
    }
}

TEST(PlayerStep, SunkIntoAWallItCannotSlideUntilItMovesAwayVertically) {
    PlayerRun run(room());
    Piece& p = *run.player();
    p.set_pos(480, 248.5);
    p["hsp"] = 0, p["vsp"] = 2;
    move_player(*run.game, p, "wall");
    ASSERT_DOUBLE_EQ(p.y(), 250.5);  // half a pixel into the bottom wall
    p["hsp"] = 2, p["vsp"] = 0;
    move_player(*run.game, p, "wall");
    EXPECT_DOUBLE_EQ(p.x(), 480);
    p["hsp"] = 2, p["vsp"] = -2;
    move_player(*run.game, p, "wall");  // the horizontal test still sees the wall it sits in
    EXPECT_DOUBLE_EQ(p.x(), 480);
    EXPECT_DOUBLE_EQ(p.y(), 248.5);
    p["hsp"] = 2, p["vsp"] = 0;
    move_player(*run.game, p, "wall");
    EXPECT_DOUBLE_EQ(p.x(), 482);
}

TEST(PlayerStep, OnlyTheGivenFamilyBlocks) {
    PlayerRun run(room());
    Piece& p = *run.player();
    p.set_pos(920.5, 144);
    p["hsp"] = 4, p["vsp"] = 0;
    move_player(*run.game, p, "obstacle");  // the rim is plain wall, not obstacle
    EXPECT_DOUBLE_EQ(p.x(), 924.5);
}

// Frame by frame: the finger's offset from the joystick centre, and what the player does.
struct JoyFrame {
    bool touched;
    double dx, dy;
    double moved_x, moved_y;  // the player's step in this frame
    double knob_dx, knob_dy;  // the knob's offset after the frame
    int engaged;
};

void run_joystick(const std::vector<JoyFrame>& script, const char* what) {
    PlayerRun run(room());
    run.settle();
    int n = 0;
    for (const JoyFrame& f : script) {
        Held p = hold(*run.game, run.player());
        const double x = p->x(), y = p->y();
        run.frames(1, f.touched ? run.joy(f.dx, f.dy) : InputFrame{});
        p = hold(*run.game, run.player());
        const double jx = p->get("joystickStableX"), jy = p->get("joystickStableY");
        EXPECT_NEAR(p->x() - x, f.moved_x, 1e-9) << what << ", frame " << n;
        EXPECT_NEAR(p->y() - y, f.moved_y, 1e-9) << what << ", frame " << n;
        EXPECT_NEAR(p->get("joystickMouseX") - jx, f.knob_dx, 1e-9) << what << ", frame " << n;
        EXPECT_NEAR(p->get("joystickMouseY") - jy, f.knob_dy, 1e-9) << what << ", frame " << n;
        EXPECT_EQ(p->get("playerInAction"), f.engaged) << what << ", frame " << n;
        EXPECT_EQ(run.game->globals.playerInAction, f.engaged) << what << ", frame " << n;
        ++n;
    }
}

TEST(Joystick, SpeedFollowsTheKnobWithOneFrameOfDelay) {
    const double s60 = 60.0 / 150 * 2, s120 = 120.0 / 150 * 2;
    run_joystick({{true, 60, 0, 0, 0, 60, 0, 1},  // the first frame moves at the knob's old offset: none
                  {true, 60, 0, s60, 0, 60, 0, 1},
                  {true, 120, 0, s60, 0, 120, 0, 1},
                  {true, 120, 0, s120, 0, 120, 0, 1},
                  {true, 0, 120, 0, s120, 0, 120, 1},  // the direction follows the finger at once
                  {false, 0, 0, 0, 0, 0, 0, 0},  // release: knob home, no step
                  {true, 0, 120, 0, 0, 0, 120, 1}},  // right after a release the speed is 0 again
                 "inside");
}

TEST(Joystick, ATouchStartedOutsideEngagesOnlyOnceInside) {
    run_joystick({{true, 200, 0, 0, 0, 0, 0, 0},
                  {true, 160, 0, 0, 0, 0, 0, 0},
                  {true, 100, 0, 0, 0, 100, 0, 1},
                  {true, 100, 0, 100.0 / 150 * 2, 0, 100, 0, 1}},
                 "drag in");
}

TEST(Joystick, FarOutsideTheKnobStaysOnTheRimAtFullSpeed) {
    const double s100 = 100.0 / 150 * 2, r = std::sqrt(0.5);
    run_joystick({{true, 100, 0, 0, 0, 100, 0, 1},
                  {true, 400, 0, s100, 0, 150, 0, 1},  // speed still from the last offset
                  {true, 400, 0, 2, 0, 150, 0, 1},
                  {true, 0, -900, 0, -2, 0, -150, 1},
                  {true, 500, 500, 2 * r, 2 * r, 150 * r, 150 * r, 1}},
                 "rim");
}

TEST(Joystick, ExactlyOnTheRimNothingChanges) {
    const double s100 = 100.0 / 150 * 2;
    run_joystick({{true, 100, 0, 0, 0, 100, 0, 1},
                  {true, 100, 0, s100, 0, 100, 0, 1},
                  {true, 150, 0, s100, 0, 100, 0, 1},  // knob and direction stay as they were
                  {true, 0, 150, s100, 0, 100, 0, 1}},
                 "rim exactly");
}

TEST(Joystick, CentreAndActionButtonFollowTheOverlayScale) {
    PlayerRun run(room(), 0.8);
    Held p = hold(*run.game, run.player());
    // x is not multiplied by the scale, y is.
    EXPECT_DOUBLE_EQ(p->get("joystickStableX"), 200 - 150 * 0.2);
    EXPECT_DOUBLE_EQ(p->get("joystickStableY"), 420 * 0.8 - 150 * 0.2);
    EXPECT_DOUBLE_EQ(p->get("actionButtonX"), 980 * 0.8 - 200 * 0.2);
    EXPECT_DOUBLE_EQ(p->get("actionButtonY"), 320 * 0.8 - 200 * 0.2);
    const KeyRegion* button = run.game->key_region(run.game->globals.action_button);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->key, 32);
    EXPECT_DOUBLE_EQ(button->x, 744);
    EXPECT_DOUBLE_EQ(button->y, 216);
    EXPECT_DOUBLE_EQ(button->w, 200);
    // Steering works in overlay units at this scale too.
    run.settle();
    const double x = p->x();
    run.frames(2, run.joy(90, 0));
    EXPECT_NEAR(run.player()->x() - x, 90.0 / 150 * 2, 1e-9);
}

TEST(Camera, GlidesAfterThePlayerAndRestsCentredUntilSteeringAgain) {
    PlayerRun run(room());
    const auto& g = run.game->globals;
    const double half_w = g.screen_width / 2 / g.multiplyer, half_h = g.screen_height / 2 / g.multiplyer;
    run.settle();
    run.frames(40, run.joy(0, 100));
    Held p = hold(*run.game, run.player());
    EXPECT_EQ(p->get("cam_is_follow"), 0);
    run.frames(300);
    p = hold(*run.game, run.player());
    EXPECT_EQ(p->get("cam_is_follow"), 1);
    EXPECT_DOUBLE_EQ(run.game->view.x + half_w, p->x());
    EXPECT_DOUBLE_EQ(run.game->view.y + half_h, p->y());
    // Left alone the camera stays where it rests, even when something else moves it.
    run.game->view.x += 50;
    run.frames(5);
    EXPECT_DOUBLE_EQ(run.game->view.x + half_w, run.player()->x() + 50);
    run.frames(1, run.joy(0, 100));
    EXPECT_EQ(run.player()->get("cam_is_follow"), 0);
}

TEST(TouchPieces, AFreeTouchStartsThePanOnlyWithTheLockIdleAndTheJoystickFree) {
    PlayerRun run(room(), 0.8);
    if (run.kinds.id("cam_pan_finger") < 0) GTEST_SKIP() << "no pan piece on this branch";
    InputFrame far;
    far.touches.push_back({3, true, 900, 100});  // nowhere near the joystick
    run.frames(5, far);  // the action lock runs for 30 frames
    EXPECT_EQ(run.game->count("cam_pan_finger"), 0);
    run.frames(30);
    run.frames(1, far);
    ASSERT_EQ(run.game->count("cam_pan_finger"), 1);
    Piece* pan = run.game->first(KindName("cam_pan_finger"));
    // Overlay units without the world zoom: display / multiplyer * gui_multiplyer.
    EXPECT_NEAR(pan->x(), 900 / 1.5 * 0.8, 1e-9);
    EXPECT_NEAR(pan->y(), 100 / 1.5 * 0.8, 1e-9);
    run.frames(2);  // lifted: the pan piece ends itself
    run.frames(3, run.joy(20, 0));
    EXPECT_EQ(run.game->count("cam_pan_finger"), 0);
}

}  // namespace
}  // namespace tess
