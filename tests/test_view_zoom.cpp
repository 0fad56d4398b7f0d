// test_view_zoom.cpp: pinch zoom, the two-finger drag and the one-finger pan with its anchor.
#include <gtest/gtest.h>

#include <cmath>

#include "view/camera.hpp"
#include "view/zoom.hpp"
#include "view_support.hpp"

namespace tess {
namespace {

using testing::Held;
using testing::hold;
using viewtest::fingers;
using viewtest::layout;
using viewtest::ViewRun;

const std::string kLevel = layout("piece zoom 0 0\npiece player 500 300\n");

// Display 1280 x 720 at zoom 2: the view is 640 x 360 world pixels.
struct Zoomed : ::testing::Test {
    ViewRun run{{{"level1", kLevel}, {"levels", kLevel}, {"level2", layout("piece zoom 0 0\n")}}};
    Game& g = run.g();
    void SetUp() override {
        g.globals.multiplyer = 2;
        apply_world_zoom(g);
        g.view.x = 100;
        g.view.y = 50;
    }
    void go(const char* screen) {
        g.start_screen(screen);
        SetUp();
    }
    // Puts a one-finger pan piece down the way its creators do, under finger 0.
    Piece* start_pan() {
        const double gm = g.globals.gui_multiplyer;
        return g.create(KindName("cam_pan_finger"), (g.touch_world_x(0) - g.view.x) * gm,
                        (g.touch_world_y(0) - g.view.y) * gm);
    }
};

TEST_F(Zoomed, PinchStepsByFiveHundredthsAndStopsAtOneAndTen) {
    for (int i = 0; i < 20; ++i) pinch_in(g);
    EXPECT_DOUBLE_EQ(g.globals.multiplyer, 1) << "twenty steps from 2";
    EXPECT_DOUBLE_EQ(g.view.w, 1280);
    EXPECT_DOUBLE_EQ(g.view.x, 100) << "the view keeps its top-left corner";
    for (int i = 0; i < 5; ++i) pinch_in(g);
    EXPECT_DOUBLE_EQ(g.globals.multiplyer, 1);
    for (int i = 0; i < 180; ++i) pinch_out(g);
    EXPECT_DOUBLE_EQ(g.globals.multiplyer, 10);
    EXPECT_DOUBLE_EQ(g.view.h, 72);
    pinch_end(g);
    EXPECT_DOUBLE_EQ(g.globals.multiplyer, 10);
}

TEST_F(Zoomed, PinchDoesNothingWhileSteeringOrWithoutAPlayer) {
    g.globals.playerInAction = 1;
    pinch_in(g);
    pinch_out(g);
    pinch_out(g);
    EXPECT_DOUBLE_EQ(g.globals.multiplyer, 2);
    g.globals.playerInAction = 0;
    go("level2");
    pinch_out(g);
    EXPECT_DOUBLE_EQ(g.globals.multiplyer, 2);
    EXPECT_DOUBLE_EQ(g.view.w, 640);
}

TEST_F(Zoomed, FingersOpeningAndClosingZoomAboutTheirMidpoint) {
    run.frames(1, fingers({{540, 360}, {740, 360}}));  // 200 px apart
    const double wx = g.touch_world_x(0) / 2 + g.touch_world_x(1) / 2;
    const double wy = g.touch_world_y(0) / 2 + g.touch_world_y(1) / 2;
    // 16 display pixels of travel make one event.
    struct Step {
        double half_gap;
        double zoom;
    } steps[] = {{180, 2.5}, {180, 2.5}, {20, 1.5}, {27, 1.5}, {29, 1.55}};
    for (const Step& s : steps) {
        run.frames(1, fingers({{640 - s.half_gap, 360}, {640 + s.half_gap, 360}}));
        EXPECT_NEAR(g.globals.multiplyer, s.zoom, 1e-9) << "gap " << 2 * s.half_gap;
        EXPECT_NEAR(g.view.w, 1280 / s.zoom, 1e-9);
        EXPECT_NEAR(g.touch_world_x(0) / 2 + g.touch_world_x(1) / 2, wx, 1e-9) << "the world under the fingers stays";
        EXPECT_NEAR(g.touch_world_y(0) / 2 + g.touch_world_y(1) / 2, wy, 1e-9);
    }
    // A second finger that comes down somewhere else starts a new measure: no jump.
    {
        InputFrame swapped = fingers({{640 - 29, 360}, {1200, 700}});
        swapped.touches[1].id = 99;
        run.frames(1, swapped);
        EXPECT_NEAR(g.globals.multiplyer, 1.55, 1e-9);
    }
    // While steering the fingers' travel changes nothing.
    g.globals.playerInAction = 1;
    run.frames(1, fingers({{340, 360}, {940, 360}}));
    EXPECT_NEAR(g.globals.multiplyer, 1.55, 1e-9);
}

TEST_F(Zoomed, TwoFingerDragMovesTheWorldWithTheFingersUntilOneLifts) {
    run.frames(1, fingers({{400, 300}, {600, 300}}));
    EXPECT_EQ(g.count("finger1_dummy"), 1);
    EXPECT_EQ(g.count("finger2_dummy"), 1);
    EXPECT_DOUBLE_EQ(g.view.x, 100) << "still fingers do not move the view";
    run.frames(1, fingers({{500, 340}, {700, 340}}));  // both 100 right, 40 down
    EXPECT_DOUBLE_EQ(g.view.x, 50);
    EXPECT_DOUBLE_EQ(g.view.y, 30);
    run.frames(3, fingers({{500, 340}, {700, 340}}));
    EXPECT_DOUBLE_EQ(g.view.x, 50);
    EXPECT_EQ(g.count("finger1_dummy"), 1) << "one marker of each at a time";

    run.frames(1, fingers({{500, 340}}));
    EXPECT_EQ(g.count("finger1_dummy"), 0);
    EXPECT_EQ(g.count("finger2_dummy"), 0);
    // A new drag starts from new markers, so the earlier offset is not replayed.
    run.frames(1, fingers({{100, 100}, {300, 100}}));
    EXPECT_DOUBLE_EQ(g.view.x, 50);

    g.globals.playerInAction = 1;
    run.frames(1, fingers({{200, 200}, {400, 200}}));
    EXPECT_DOUBLE_EQ(g.view.x, 50) << "no drag while steering";
    EXPECT_EQ(g.count("finger1_dummy"), 0);
}

TEST_F(Zoomed, OneFingerPanGlidesAfterTheFingerAndStopsWhenItLifts) {
    run.frames(1, fingers({{300, 300}}));
    ASSERT_TRUE(start_pan());
    EXPECT_EQ(run.player()->get("cam_is_follow"), 1) << "panning stops the camera easing back";
    Piece* anchor = g.first(KindName("pellet"));
    ASSERT_TRUE(anchor);
    EXPECT_DOUBLE_EQ(anchor->x(), 100 + 150) << "the anchor lands on the touch's world position";
    EXPECT_DOUBLE_EQ(anchor->y(), 50 + 150);

    g.view_follow(run.player()->id, 320, 180);
    run.frames(1, fingers({{500, 300}}));  // 200 display pixels = 100 world pixels at zoom 2
    EXPECT_DOUBLE_EQ(g.view.x, 95) << "a twentieth of the offset in the first frame";
    EXPECT_DOUBLE_EQ(g.view.y, 50);
    EXPECT_EQ(g.view_followed(), 0u);
    run.frames(20, fingers({{500, 300}}));
    const double halfway = g.view.x;
    EXPECT_NEAR(halfway, 100 - 100 * (1 - std::pow(0.95, 21)), 1e-9);

    run.frames(1);  // lifted
    EXPECT_EQ(g.count("cam_pan_finger"), 0);
    EXPECT_EQ(g.count("pellet"), 0);
    run.frames(5);
    EXPECT_DOUBLE_EQ(g.view.x, halfway) << "no inertia";

    // Held long enough, the world under the first touch comes to rest under the finger.
    run.frames(1, fingers({{300, 300}}));
    start_pan();
    run.frames(400, fingers({{500, 300}}));
    EXPECT_NEAR(g.view.x, halfway - 100, 1e-6);
}

TEST_F(Zoomed, PanWaitsForTheCombineGestureAndEndsWithASecondFinger) {
    run.frames(1, fingers({{300, 300}}));
    start_pan();
    Held combine = hold(g, g.create(KindName("found_one"), 0, 0));
    run.frames(3, fingers({{500, 300}}));
    EXPECT_DOUBLE_EQ(g.view.x, 100);
    g.remove(*combine);
    run.frames(1, fingers({{500, 300}}));
    EXPECT_DOUBLE_EQ(g.view.x, 95);

    run.frames(1, fingers({{500, 300}, {700, 300}}));
    EXPECT_EQ(g.count("cam_pan_finger"), 0);
    EXPECT_EQ(g.count("pellet"), 0);
    EXPECT_DOUBLE_EQ(g.view.x, 95) << "two still fingers hold the view";

    // An anchor left without its pan piece goes too.
    g.create(KindName("pellet"), 0, 0);
    run.frames(1);
    EXPECT_EQ(g.count("pellet"), 0);
}

TEST_F(Zoomed, LevelSelectPanScrollsOnlyUpAndDown) {
    go("levels");
    run.frames(1, fingers({{300, 300}}));
    start_pan();
    run.frames(30, fingers({{700, 100}}));
    EXPECT_DOUBLE_EQ(g.view.x, 100);
    EXPECT_GT(g.view.y, 50 + 50) << "the finger went up 100 world pixels, the list follows";
}

// With the real player: a free touch starts the pan, the joystick blocks the pinch.
TEST(ViewWithPlayer, FreeTouchPansAndPinchZoomsButSteeringHoldsTheZoom) {
    const std::string lay =
        "tessarine-level 1\npiece variable_exchange 0 0\nmap\n##########\n#........#\n#...P....#\n#........#\n"
        "##########\nend\n";
    testing::LevelRun run({{"level1", lay}});
    Game& g = *run.game;
    ASSERT_TRUE(run.player());
    run.frames(60);  // the entry fade and the camera settle
    run.frames(1, viewtest::fingers({{700, 150}}));
    ASSERT_EQ(g.count("cam_pan_finger"), 1);
    EXPECT_EQ(run.player()->get("cam_is_follow"), 1);
    const double x0 = g.view.x;
    run.frames(1, viewtest::fingers({{900, 150}}));  // 200 display pixels at zoom 1.5
    EXPECT_NEAR(g.view.x, x0 - 200 / 1.5 / 20, 1e-9);

    // Two fingers opening by 160 display pixels: ten pinch steps.
    run.frames(1, viewtest::fingers({{900, 150}, {600, 150}}));
    run.frames(1, viewtest::fingers({{980, 150}, {520, 150}}));
    EXPECT_NEAR(g.globals.multiplyer, 2, 1e-9);
    run.frames(1);

    // Finger 0 on the joystick steers; the second finger's travel is no pinch then.
    const double jx = g.globals.joystickStableX, jy = g.globals.joystickStableY;
    run.frames(1, viewtest::fingers({{jx, jy}}));
    ASSERT_EQ(g.globals.playerInAction, 1);
    run.frames(1, viewtest::fingers({{jx, jy}, {jx + 300, jy}}));
    run.frames(1, viewtest::fingers({{jx, jy}, {jx + 500, jy}}));
    EXPECT_NEAR(g.globals.multiplyer, 2, 1e-9);
}

}  // namespace
}  // namespace tess
