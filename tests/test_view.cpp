// test_view.cpp: camera routines, the level view controller, the background choice and the decorations.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/screens.hpp"
#include "view/camera.hpp"
#include "view_support.hpp"

namespace tess {
namespace {

using testing::Held;
using testing::hold;
using viewtest::fingers;
using viewtest::keys;
using viewtest::layout;
using viewtest::ViewRun;

// Values outside the range come back by whole spans, and max itself becomes min: with 1..5, 5
// gives 1 and 6 gives 2. The exception is a value a whole span or more past max that lands on the
// boundary. It gives max, so 9 becomes 5 and 32 in 0..16 becomes 16.
TEST(CameraRoutines, WrapFollowsItsRuleIncludingTheWholeSpanException) {
    struct Case {
        double value, min, max, want;
    } cases[] = {
        {4, 1, 5, 4},     {5, 1, 5, 1},   {6, 1, 5, 2},    {0, 1, 5, 4},   {9, 1, 5, 5},
        {2.5, 1, 5, 2.5}, {1, 1, 5, 1},   {-7, 1, 5, 1},   {-6, 1, 5, 2},  {16, 0, 16, 0},
        {-1, 0, 16, 15},  {33, 0, 16, 1}, {32, 0, 16, 16}, {17, 0, 16, 1}, {-17, 0, 16, 15},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(wrap(c.value, c.min, c.max), c.want) << c.value << " into " << c.min << ".." << c.max;
}

// The target range may run backwards: 3 in 0..10 mapped to 10..0 gives 7. Values outside the
// source range carry on along the same line, so 300 in 0..150 gives 2 and callers must clamp for
// themselves if they need to.
TEST(CameraRoutines, RemapIsLinearWithoutClamping) {
    struct Case {
        double v, fl, fh, tl, th, want;
    } cases[] = {
        {75, 0, 150, 0, 1, 0.5}, {300, 0, 150, 0, 1, 2},      {-75, 0, 150, 0, 1, -0.5},
        {3, 0, 10, 10, 0, 7},    {15, 10, 20, 100, 200, 150},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(remap_values(c.v, c.fl, c.fh, c.tl, c.th), c.want) << c.v;
}

TEST(CameraRoutines, MoveCameraEasesTowardCentringAndReportsTheDistanceBefore) {
    ViewRun run({{"level1", layout("piece player 500 400\n")}});
    Game& g = run.g();
    g.globals.multiplyer = 2;
    apply_world_zoom(g);  // 640 x 360 world pixels
    // The camera is given a centre, but the view stores its top-left corner, so half of the 640 x
    // 360 view is taken off: the corner should reach 680, 520.
    const double want_x = 1000 - 320, want_y = 700 - 180;
    // One call covers 1 / divisor of the remaining offset. Two calls with 10 leave 0.9 * 0.9 =
    // 0.81 of it, one call with 20 leaves 0.95, and a divisor of 1 arrives at once.
    struct Case {
        const char* what;
        double start_x, start_y, divisor;
        int calls;
        double left_fraction;  // of the starting offset
    } cases[] = {
        {"already centred", want_x, want_y, 20, 1, 0},
        {"divisor 1 jumps", 0, 0, 1, 1, 0},
        {"two tenths leave 81%", 0, 0, 10, 2, 0.81},
        {"divisor 20 moves a twentieth", 100, -50, 20, 1, 0.95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g.view.x = c.start_x;
        g.view.y = c.start_y;
        // Following is switched on again for each case, or the check that a move ends it would
        // pass without testing anything.
        g.view_follow(run.player()->id, 100, 100);
        const double d0 = std::hypot(want_x - c.start_x, want_y - c.start_y);
        // A distance cannot be negative, so -1 marks that no call has been made yet. Only the
        // first call's result is kept, because it is the one that must equal the starting
        // distance.
        double first = -1;
        for (int i = 0; i < c.calls; ++i) {
            const double d = move_camera(g, 1000, 700, c.divisor);
            if (first < 0) first = d;
        }
        EXPECT_NEAR(first, d0, 1e-9);
        EXPECT_NEAR(want_x - g.view.x, (want_x - c.start_x) * c.left_fraction, 1e-9);
        EXPECT_NEAR(want_y - g.view.y, (want_y - c.start_y) * c.left_fraction, 1e-9);
        EXPECT_EQ(g.view_followed(), 0u) << "an eased move ends automatic following";
    }
}

// A zoom of 2.5 makes the view 512 x 288 without moving its corner, so a caller that wants to keep
// the centre has to move the view itself. An overlay scale of 0.5 makes the canvas 640 x 360.
TEST(CameraRoutines, WorldZoomKeepsTheTopLeftAndOverlayScaleSizesTheCanvas) {
    ViewRun run({{"level1", layout("")}});
    Game& g = run.g();
    g.view.x = 37;
    g.view.y = -12;
    g.globals.multiplyer = 2.5;
    apply_world_zoom(g);
    EXPECT_DOUBLE_EQ(g.view.x, 37);
    EXPECT_DOUBLE_EQ(g.view.y, -12);
    EXPECT_DOUBLE_EQ(g.view.w, 1280 / 2.5);
    EXPECT_DOUBLE_EQ(g.view.h, 720 / 2.5);
    g.globals.gui_multiplyer = 0.5;
    apply_overlay_scale(g);
    EXPECT_DOUBLE_EQ(g.overlay_w, 640);
    EXPECT_DOUBLE_EQ(g.overlay_h, 360);
}

// The zoom depends on the display: 1280 x 720 gets 1.5, while the two larger ones get 2. The view
// is the display divided by the zoom, so 1280 x 800 shows 640 x 400 world pixels. A screen that is
// not a level has number 0.
TEST(ScreenSetUp, LevelStartsAtTheZoomOfItsDisplayWithItsNumberAndARandomBackground) {
    struct Case {
        int w, h;
        const char* screen;
        double zoom;
        int level;
    } cases[] = {{1280, 720, "level7", 1.5, 7}, {1280, 800, "level12", 2, 12}, {1920, 1080, "settings", 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        ViewRun run({{c.screen, layout("background background 5\npiece set_res 0 0\n")}}, c.screen, c.w, c.h);
        Game& g = run.g();
        EXPECT_DOUBLE_EQ(g.globals.multiplyer, c.zoom);
        EXPECT_EQ(g.globals.current_level, c.level);
        EXPECT_DOUBLE_EQ(g.view.w, c.w / c.zoom);
        EXPECT_DOUBLE_EQ(g.view.h, c.h / c.zoom);
        EXPECT_EQ(g.background.frame_speed, 0);
    }
}

// Whole frames 0 to 11 are for levels and 12 is kept for the finished screen. The seeds are fixed,
// so the spread is the same on every run. Requiring 8 of the 12 frames catches a choice that is
// stuck or covers too little.
TEST(ScreenSetUp, BackgroundIsAnyOfTheTwelveLevelFramesAndTheFinishedFrameAtTheEnd) {
    std::set<int> seen;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        ViewRun run({{"level3", layout("piece set_res 0 0\n")}}, "level3", 1280, 720, seed);
        const double f = run.g().background.frame;
        ASSERT_GE(f, 0);
        ASSERT_LE(f, 11);
        ASSERT_EQ(f, std::floor(f));
        seen.insert(int(f));
    }
    EXPECT_GE(seen.size(), 8u) << "the choice should spread over the frames";
    ViewRun end({{"gamefinished", layout("piece set_res 0 0\n")}}, "gamefinished");
    EXPECT_EQ(end.g().background.frame, 12);
    EXPECT_EQ(end.g().background.frame_speed, 0);
}

// The controller comes before the player in the layout, so it cannot find the player at the moment
// it is made and has to pick it up later.
TEST(GeneralSettings, FollowsThePlayerCreatedAfterItAndMovesTheBackgroundAtAQuarter) {
    ViewRun run({{"level1", layout("piece general_settings 0 0\npiece set_res 0 0\npiece player 2000 1500\n")}});
    Game& g = run.g();
    run.frames(1);
    ASSERT_EQ(g.view_followed(), run.player()->id);
    EXPECT_NEAR(g.view.x + g.view.w / 2, 2000, 1e-9) << "a margin of the whole view keeps the player centred";
    EXPECT_NEAR(g.view.y + g.view.h / 2, 1500, 1e-9);

    run.player()->set_pos(2300, 1400);
    run.frames(1);
    EXPECT_NEAR(g.view.x + g.view.w / 2, 2300, 1e-9);

    // Once an eased move has ended the following, the controller does not take it up again.
    move_camera(g, 0, 0, 1);
    // The view is placed by hand so the background's quarter can be read off directly: 400 / 4 =
    // 100 and -200 / 4 = -50.
    g.view.x = 400;
    g.view.y = -200;
    run.frames(1);
    EXPECT_EQ(g.view_followed(), 0u);
    EXPECT_DOUBLE_EQ(g.background.x, 100);
    EXPECT_DOUBLE_EQ(g.background.y, -50);
}

TEST(GeneralSettings, DrawsTheLevelLabelOnTheOverlayInOverlayUnits) {
    for (double gui : {1.0, 0.5}) {
        ViewRun run({{"level23", layout("piece general_settings 0 0\npiece set_res 0 0\n")}}, "level23");
        run.g().globals.gui_multiplyer = gui;
        apply_overlay_scale(run.g());
        run.frames(1);
        int labels = 0;
        for (const auto& t : run.canvas.texts) {
            // Searching backwards from position 0 can match only at the start, so this skips every
            // text that does not begin with LEVEL.
            if (t.s.rfind("LEVEL", 0) != 0) continue;
            ++labels;
            EXPECT_EQ(t.s, "LEVEL 23");
            EXPECT_TRUE(t.overlay);
            EXPECT_EQ(t.x, 100) << "the label does not move with the overlay scale";
            EXPECT_EQ(t.y, 30);
            EXPECT_EQ(t.font, "level_name");
            EXPECT_EQ(t.colour, kBlack);
            EXPECT_EQ(t.halign, HAlign::left);
            EXPECT_EQ(t.valign, VAlign::middle);
        }
        // One frame was drawn, so a second label would mean that two pieces draw it or one draws
        // it twice.
        EXPECT_EQ(labels, 1);
    }
}

TEST(GeneralSettings, NoLevelLabelOffTheLevels) {
    ViewRun run({{"gamefinished", layout("piece general_settings 0 0\npiece set_res 0 0\n")}}, "gamefinished");
    run.frames(1);
    for (const auto& t : run.canvas.texts) EXPECT_NE(t.s.rfind("LEVEL", 0), 0u) << t.s;
}

// Holding a key must act once: three frames of 104 give one full-screen call, and four frames of a
// level key move one level. Both 104 and 98 also resize the view and keep the player in its
// centre.
TEST(GeneralSettings, ViewShortcutsActOncePerPress) {
    const std::string lay = layout("piece general_settings 0 0\npiece set_res 0 0\npiece player 800 600\n");
    {
        ViewRun run({{"level5", lay}}, "level5");
        Game& g = run.g();
        run.frames(3, keys({104}));
        EXPECT_EQ(run.fullscreen_calls, std::vector<bool>{true});
        EXPECT_DOUBLE_EQ(g.view.w, 640);
        EXPECT_DOUBLE_EQ(g.view.h, 360);
        EXPECT_EQ(g.view_followed(), run.player()->id);
        EXPECT_NEAR(g.view.x + 320, 800, 1e-9);
        // A frame with no keys separates the two presses.
        run.frames(1);
        run.frames(2, keys({98}));
        EXPECT_EQ(run.fullscreen_calls, (std::vector<bool>{true, false}));
        EXPECT_DOUBLE_EQ(g.view.w, 576);
        EXPECT_DOUBLE_EQ(g.view.h, 720);
        EXPECT_NEAR(g.view.y + 360, 600, 1e-9);
        // The shortcut changed the view's size but not this value, so the view's width can no
        // longer be worked out from the zoom after a shortcut.
        EXPECT_DOUBLE_EQ(g.globals.multiplyer, 1.5) << "the scale globals stay";
    }
    struct Case {
        int key;
        const char* lands_on;
    } cases[] = {{102, "level6"}, {100, "level4"}};
    // All three levels exist in the run, so a key that repeated while held would move on from the
    // expected screen and fail the check.
    for (const Case& c : cases) {
        ViewRun run({{"level4", lay}, {"level5", lay}, {"level6", lay}}, "level5");
        run.frames(4, keys({c.key}));
        EXPECT_EQ(run.g().screen(), c.lands_on) << "held for four frames, key " << c.key;
    }
}

TEST(CameraDummy, ViewStartsExactlyCentredOnItWithoutFollowing) {
    ViewRun run({{"mainmenu", layout("piece player 0 0\npiece camera_dummy 1000 600\n")}}, "mainmenu", 1280, 800);
    Game& g = run.g();
    // Following is switched on before a second dummy is made, so the checks show that making one
    // ends it. Otherwise the view could be pulled back to the player.
    g.view_follow(run.player()->id, 50, 50);
    g.create(KindName("camera_dummy"), 1000, 600);
    EXPECT_DOUBLE_EQ(g.view.x, 1000 - 1280 / 2 / g.globals.multiplyer);
    EXPECT_DOUBLE_EQ(g.view.y, 600 - 800 / 2 / g.globals.multiplyer);
    EXPECT_EQ(g.view_followed(), 0u);
}

// The period is picked at random from 10 to 40 for each piece, so several seeds are tried and at
// least three different periods must turn up.
TEST(Decorations, StarsChangeEveryPeriodAfterTheFirstAndAreDrawnDouble) {
    std::set<int> periods;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        ViewRun run({{"mainmenu", layout("piece stars 100 100\n")}}, "mainmenu", 1280, 720, seed);
        Held s = hold(run.g(), run.g().first(KindName("stars")));
        ASSERT_TRUE(s);
        const int period = int(s->get("change_when"));
        ASSERT_GE(period, 10);
        ASSERT_LE(period, 40);
        periods.insert(period);
        EXPECT_EQ(s->xscale, 2);
        EXPECT_EQ(s->yscale, 2);
        std::vector<int> changes;
        std::set<int> shown;
        // The extra frame is needed to see the fourth change: with a period of 10 the changes fall
        // on frames 11, 21, 31 and 41.
        for (int f = 1; f <= 4 * period + 1; ++f) {
            const double before = s->frame;
            run.frames(1);
            // A change is recognised by the counter returning to 1, not by a different picture, so
            // it is seen even if the same picture is chosen again. The counter is also 1 on the
            // first frame, which is not a change and is left out.
            const bool reset = s->get("stars_frq") == 1 && f > 1;
            if (reset) changes.push_back(f), shown.insert(int(s->frame));
            else EXPECT_EQ(s->frame, before) << "no change between periods (frame " << f << ")";
            ASSERT_GE(s->frame, 0);
            ASSERT_LE(s->frame, 7);
        }
        EXPECT_EQ(changes, (std::vector<int>{period + 1, 2 * period + 1, 3 * period + 1, 4 * period + 1}));
    }
    EXPECT_GE(periods.size(), 3u);
}

// The opacity moves 0.01 a frame: 50 frames from 1 down to 0.5, a hold on frame 51, 40 frames up
// to 0.9, a hold on 92, and 40 frames down to the hold on 133. From then on each turning point
// returns every 82 frames. The layout's alpha of 0.3 is replaced by 1 at the start.
TEST(Decorations, MoonFallsToHalfThenPulsesBetweenHalfAndNineTenths) {
    ViewRun run({{"mainmenu", layout("piece moon 300 100 alpha=0.3\n")}}, "mainmenu");
    Held m = hold(run.g(), run.g().first(KindName("moon")));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->alpha, 1) << "starts at full opacity";
    std::vector<int> lows, highs;
    double lo = 1, hi = 0;
    for (int f = 1; f <= 300; ++f) {
        const double before = m->alpha;
        run.frames(1);
        // The first 50 frames are the fall from full opacity, which would otherwise spoil the
        // highest value.
        if (f > 50) lo = std::min(lo, m->alpha), hi = std::max(hi, m->alpha);
        // The turning points are the frames on which the opacity holds still.
        if (std::abs(m->alpha - before) < 1e-12) (m->alpha < 0.7 ? lows : highs).push_back(f);
    }
    EXPECT_NEAR(lo, 0.5, 1e-9);
    EXPECT_NEAR(hi, 0.9, 1e-9);
    EXPECT_EQ(lows, (std::vector<int>{51, 133, 215, 297}));
    EXPECT_EQ(highs, (std::vector<int>{92, 174, 256}));
}

TEST(LevelView, LevelControllerBringsUpTheViewPinchAndLabel) {
    // The layout names none of the view pieces, so the counts below show that the level's
    // controller makes one of each.
    testing::LevelRun run({{"level9", "tessarine-level 1\npiece variable_exchange 0 0\n"}}, "level9", 1280, 800);
    viewtest::RecordingCanvas canvas;
    // The canvas is set once the level is already up, so it records the frame run below and not
    // the loading.
    run.hp.platform().canvas = &canvas;
    Game& g = *run.game;
    EXPECT_EQ(g.count("general_settings"), 1);
    EXPECT_EQ(g.count("set_res"), 1);
    EXPECT_EQ(g.count("zoom"), 1);
    EXPECT_DOUBLE_EQ(g.globals.multiplyer, 2);
    EXPECT_DOUBLE_EQ(g.view.w, 640);
    EXPECT_LE(g.background.frame, 11);
    run.frames(1);
    bool label = false;
    // Gathers the result over all texts, since other pieces may draw theirs in the same frame.
    for (const auto& t : canvas.texts) label |= t.s == "LEVEL 9" && t.overlay;
    EXPECT_TRUE(label);
}

}  // namespace
}  // namespace tess
