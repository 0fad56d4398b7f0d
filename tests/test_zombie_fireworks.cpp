// test_zombie_fireworks.cpp: the fire box's show — rockets, their bends and bursts, sparks, rings and trails.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "support.hpp"
#include "tiles/toggles.hpp"

namespace tess {
namespace {

using testing::floor_level;
using testing::Held;
using testing::hold;
using testing::LevelRun;

// The level is a plain floor of 80 by 48, plus whatever lines a test passes in extra, and the seed
// varies the random choices. A test either places pieces through the level text, or creates one
// directly, overrides its random heading, speed or timers, and then steps frames one by one to
// catch the exact frame of a change.
struct ShowRun : LevelRun {
    explicit ShowRun(const std::string& extra, uint64_t seed = 1)
        : LevelRun({{"level1", floor_level(80, 48, extra)}}, "level1", 1280, 720, seed) {}
    // A piece left to itself: no timer ends it before `frames`.
    Piece* still(KindName kind, double x, double y, double heading, double speed = 0) {
        Piece* p = game->create(kind, x, y);
        if (!p) return nullptr;
        (*p)["direction"] = heading;
        (*p)["speed"] = speed;
        // Both timers are overwritten after creation, so whatever creation put there no longer
        // counts. 1000 frames outlasts the longest loop here, 150 frames. A rocket can still be
        // removed for its heading, and a test that wants a timer to run out sets that one again.
        p->timer[0] = p->timer[1] = 1000;
        return p;
    }
};

TEST(FireBox, LaunchesTenRocketsAFrameForHalfASecondToASecondAndMovesTheCamera) {
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::string layout = "piece firebox 320 320\npiece player 1200 900 picture=player_dot\n";
        // Both runs share layout and seed and step the same number of frames; only run has its box
        // switched on. Any difference between their views therefore comes from the show.
        ShowRun run(layout, seed), idle(layout, seed);
        Held box = hold(*run.game, run.game->first(KindName("firebox")));
        ASSERT_TRUE(box);
        run.frames(2);
        idle.frames(2);
        activate_toggle(*run.game, *box);
        run.frames(1);
        idle.frames(1);
        auto rockets = run.game->all(KindName("fires"));
        ASSERT_EQ(rockets.size(), 10u);
        for (Piece* r : rockets) {
            // The box stands at (320, 320), so the launch point is (352, 310). Speeds stay below 7
            // and only one step has been taken, so no rocket can be 7 px away on either axis; the
            // 0.01 is slack for rounding.
            EXPECT_NEAR(r->x(), 352, 7.01);  // launched at (x + 32, y - 10), then one step
            EXPECT_NEAR(r->y(), 310, 7.01);
            EXPECT_EQ(r->depth, -50);
            EXPECT_GE(r->get("direction"), 45);
            EXPECT_LT(r->get("direction"), 135);
            EXPECT_GE(r->get("speed"), 1);
            EXPECT_LT(r->get("speed"), 7);
            EXPECT_EQ(r->frame_speed, 0);
            EXPECT_EQ(r->frame, std::floor(r->frame));
            EXPECT_LE(r->frame, 10);
        }
        // The view heads for a point above and right of the player, more than it would without the show.
        const Globals& g = run.game->globals;
        // The aimed-at point is the player's (1200, 900) moved 64 right and 150 up. Half the
        // screen, scaled by multiplyer, is taken off because view.x and view.y are compared as the
        // corner of the view, not its centre.
        const double goal_x = 1264 - g.screen_width / 2 / g.multiplyer,
                     goal_y = 750 - g.screen_height / 2 / g.multiplyer;
        EXPECT_LT(std::abs(run.game->view.x - goal_x), std::abs(idle.game->view.x - goal_x));
        EXPECT_LT(std::abs(run.game->view.y - goal_y), std::abs(idle.game->view.y - goal_y));

        run.frames(1);
        EXPECT_EQ(run.game->count("fires"), 20);  // no rocket ends before its first bend
        // The cap of 100 frames lies well above the 60 allowed below, so a box that stays on fails
        // the next check instead of looping for ever.
        for (int f = 0; f < 100 && box->get("online") > 0.5; ++f) run.frames(1);
        EXPECT_EQ(box->get("online"), 0);
        const int frames_on = run.started("fire1");  // it sounds in every frame of the show
        EXPECT_GE(frames_on, 30);
        EXPECT_LE(frames_on, 60);
        const int sounds = run.started("fire1");
        run.frames(5);
        EXPECT_EQ(run.started("fire1"), sounds);  // the show is over
    }
}

TEST(Rocket, BendsEverSoonerAwayFromUprightUntilItLiesTooFlat) {
    // The gaps between bends shrink by one frame: 10, 9, 8 and so on, giving frames 10, 19, 27 up
    // to 55 for the tenth. Each bend multiplies the angle from upright by 1.5. From 80 degrees the
    // offset of 10 grows to 75.9375 after five bends, hence 14.0625. A sixth would make it about
    // 113.9, beyond horizontal, and the rocket is removed at that frame, 45, instead. At exactly
    // 90 the offset is zero and stays zero.
    struct Row {
        double heading;
        std::vector<int> bends;  // frames of its life at which the heading changed
        int removed_at;  // 0: still flying after 150 frames
        double last_heading;
    } rows[] = {
        {90, {}, 0, 90},
        {80, {10, 19, 27, 34, 40}, 45, 14.0625},
        {100, {10, 19, 27, 34, 40}, 45, 165.9375},
        {60, {10, 19}, 27, 22.5},
        {70, {10, 19, 27}, 34, 22.5},
        {89, {10, 19, 27, 34, 40, 45, 49, 52, 54, 55}, 0, 32.3349609375},  // ten bends, then straight on
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("heading " + std::to_string(r.heading));
        ShowRun run("");
        Piece* rocket = run.still("fires", 600, 600, r.heading);
        ASSERT_TRUE(rocket);
        const PieceId id = rocket->id;
        std::vector<int> bends;
        int removed_at = 0;
        double heading = r.heading;
        for (int f = 1; f <= 150; ++f) {
            run.frames(1);
            // The rocket is looked up by id in every frame because it may be removed during any
            // step, after which the old pointer must not be used.
            Piece* p = run.game->find(id);
            if (!p) {
                removed_at = f;
                break;
            }
            // The removal frame never reaches this line, so it is not listed as a bend, and
            // heading keeps the value from the last frame in which the rocket existed.
            if (p->get("direction") != heading) bends.push_back(f);
            heading = p->get("direction");
        }
        EXPECT_EQ(bends, r.bends);
        EXPECT_EQ(removed_at, r.removed_at);
        if (r.last_heading > 0) {
            EXPECT_NEAR(heading, r.last_heading, 1e-9);
        }
    }
}

TEST(Rocket, LeavesATrailEverySecondFrameInItsOwnPictureFrame) {
    ShowRun run("");
    Piece* rocket = run.still("fires", 600, 600, 90, 2);
    ASSERT_TRUE(rocket);
    // A frame number set by hand shows that the trail copies the rocket's picture frame rather
    // than choosing its own.
    rocket->frame = 7;
    // Nine frames is short enough that the trail laid in frame 3 has not yet faded out, so all
    // four can be counted together.
    run.frames(9);
    auto trails = run.game->all(KindName("firetrail"));
    ASSERT_EQ(trails.size(), 4u);  // frames 3, 5, 7 and 9
    for (size_t i = 0; i < trails.size(); ++i) {
        EXPECT_EQ(trails[i]->frame, 7);
        EXPECT_EQ(trails[i]->frame_speed, 0);
        EXPECT_EQ(trails[i]->depth, -30);
        EXPECT_EQ(trails[i]->x(), 600);
    }
    // Each was laid where the rocket stood: 2 px further up every frame, two frames apart.
    EXPECT_NEAR(trails[0]->y() - trails[1]->y(), 4, 1e-9);
}

TEST(Rocket, EitherTimerEndsItWithHalfTheRocketsBurstingIntoSparksOrARing) {
    struct Row {
        int timer;
        const char* burst;
        // The ring counts as one piece here because its 36 sparks are of another kind, fires4.
        size_t pieces;
        int priority_sound;  // fire2 plays with the burst
    } rows[] = {{0, "fires2", 199, 1}, {1, "fires3", 1, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.burst);
        int bursts = 0, quiet = 0;
        for (uint64_t seed = 1; seed <= 24; ++seed) {
            ShowRun run("", seed);
            Piece* rocket = run.still("fires", 600, 600, 90);
            ASSERT_TRUE(rocket);
            // Only the timer under test is shortened; the other keeps its 1000 frames and cannot
            // cause the removal. With 5 the rocket must survive four frames and be gone after the
            // fifth.
            rocket->timer[r.timer] = 5;
            const PieceId id = rocket->id;
            run.frames(4);
            ASSERT_TRUE(run.game->find(id));
            run.frames(1);
            EXPECT_FALSE(run.game->find(id));
            const size_t made = run.game->all(KindName(r.burst)).size();
            if (made == 0) {
                ++quiet;
                EXPECT_EQ(run.started("fire2"), 0);
            } else {
                ++bursts;
                EXPECT_EQ(made, r.pieces);
                EXPECT_EQ(run.started("fire2"), r.priority_sound);
            }
        }
        // Whether a rocket bursts depends on the seed. With even odds about 12 of the 24 should
        // burst, so asking for at least 4 of each outcome is a loose bound that still catches a
        // rocket that always or never bursts.
        EXPECT_GT(bursts, 3);
        EXPECT_GT(quiet, 3);
    }
}

TEST(Spark, FliesEightyFramesNeverBelowTheFloorLineAndTrailsEveryThirdFrame) {
    ShowRun run("");
    Held spark = hold(*run.game, run.game->create(KindName("fires2"), 300, 630));
    ASSERT_TRUE(spark);
    EXPECT_GE(spark->get("direction"), 0);
    EXPECT_LT(spark->get("direction"), 360);
    EXPECT_LT(spark->get("speed"), 3);
    EXPECT_EQ(spark->frame_speed, 0);
    EXPECT_LE(spark->frame, 3);
    (*spark)["direction"] = 270;
    (*spark)["speed"] = 2.5;
    const PieceId id = spark->id;
    for (int f = 1; f <= 79; ++f) {
        run.frames(1);
        ASSERT_TRUE(run.game->find(id)) << f;
        EXPECT_LE(spark->y(), 639) << f;
    }
    EXPECT_EQ(spark->y(), 639);
    // Trails of the last ten frames are still fading: laid at frames 70, 73, 76 and 79.
    EXPECT_EQ(run.game->count("firetrail"), 4);
    run.frames(1);
    EXPECT_FALSE(run.game->find(id));
}

TEST(RingBurst, SpreadsThirtySixSparksEveryTenDegreesAndAllGoAfterEightyFrames) {
    ShowRun run("");
    Piece* ring = run.game->create(KindName("fires3"), 400, 300);
    ASSERT_TRUE(ring);
    // The sparks are collected before any frame has run, so creating the ring must create them at
    // once.
    const std::vector<Held> sparks = hold(*run.game, run.game->all(KindName("fires4")));
    ASSERT_EQ(sparks.size(), 36u);
    std::set<int> headings;
    for (const Held& s : sparks) {
        headings.insert(int(s->get("direction")));
        EXPECT_EQ(s->get("speed"), 1);
        EXPECT_EQ(s->frame, 5);
        EXPECT_EQ(s->frame_speed, 0);
        EXPECT_EQ(s->depth, -50);
    }
    EXPECT_EQ(headings.size(), 36u);
    EXPECT_EQ(*headings.begin(), 10);
    EXPECT_EQ(*headings.rbegin(), 360);
    run.frames(10);
    // Index 8 is the ninth spark, at 90 degrees, which relies on the list being in order of
    // creation, starting at 10 degrees. Ten frames at speed 1 take it from y 300 to 290.
    EXPECT_NEAR(sparks[8]->x(), 400, 1e-9);  // the one at 90 degrees rises straight up
    EXPECT_NEAR(sparks[8]->y(), 290, 1e-9);
    // This brings the total to 79 frames, the last in which the ring and its sparks exist; the
    // next frame removes them together.
    run.frames(69);
    EXPECT_EQ(run.game->count("fires4"), 36);
    EXPECT_EQ(run.game->count("fires3"), 1);
    run.frames(1);
    EXPECT_EQ(run.game->count("fires4"), 0);
    EXPECT_EQ(run.game->count("fires3"), 0);
}

TEST(FireTrail, FadesByATenthAFrameAndGoesInItsTenthFrame) {
    ShowRun run("");
    Held trail = hold(*run.game, run.game->create(KindName("firetrail"), 100, 100));
    ASSERT_TRUE(trail);
    const PieceId id = trail->id;
    run.frames(9);
    ASSERT_TRUE(run.game->find(id));
    // Nine steps of a tenth leave 0.1 of full opacity; the tenth step would leave nothing, and the
    // trail goes.
    EXPECT_NEAR(trail->alpha, 0.1, 1e-9);
    run.frames(1);
    EXPECT_FALSE(run.game->find(id));
}

}  // namespace
}  // namespace tess
