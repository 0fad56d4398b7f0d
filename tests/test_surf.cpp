// test_surf.cpp: floor converters turning into walls, and the relay floor that pans the camera onto itself.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "circuit_support.hpp"
#include "drawing_log.hpp"
#include "support.hpp"

namespace tess {
namespace {

using testing::at_tile;
using testing::Held;
using testing::hold;
using testing::LevelRun;
using testing::map_level;

// The converters here wait ten frames after arming, then become walls and hand their signal to the
// next tile. The first block times a whole chain; the table then feeds one converter a chosen
// shape and watches it and its neighbour.
TEST(Surf, ConvertersBecomeWallsOnTheirShapeOnly) {
    // A row of dot converters fed a dot at the first: walls at 10, 20 and 30 frames after it armed.
    {
        LevelRun run({{"level1", map_level("", "iii.\n")}});
        Game& g = *run.game;
        std::vector<PieceId> ids;
        // Ids are kept so that each frame's lookup follows the same piece after it has turned into
        // a wall.
        for (int c = 0; c < 3; ++c) ids.push_back(at_tile(g, c, 0, "surf_type2_dot")->id);
        (*g.find(ids[0]))["signal"] = 1;
        // Holds the first frame at which each tile was seen as an obstacle; -1 means not yet, so
        // later frames leave a recorded number alone.
        std::vector<int> walled(3, -1);
        for (int f = 1; f <= 40; ++f) {
            run.frames(1);
            for (int k = 0; k < 3; ++k)
                if (walled[k] < 0 && g.is_a(*g.find(ids[k]), "obstacle")) walled[k] = f;
        }
        // One frame to arm and ten to wait gives 11. The neighbour gets the signal in that frame
        // and turns ten frames later, hence 21 and then 31.
        EXPECT_EQ(walled, (std::vector<int>{11, 21, 31}));
        for (PieceId id : ids) {
            Piece* w = g.find(id);
            EXPECT_TRUE(g.is_a(*w, "wall")) << "solid now";
            EXPECT_EQ(w->picture, g.picture("obstacle"));
        }
        // The chain stops at the plain floor in the fourth column.
        EXPECT_EQ(at_tile(g, 3, 0, "wall"), nullptr);
    }
    struct Case {
        const char* what;
        std::string map;
        int fed;  // written into the converter at tile (0, 0)
        bool converts;
        const char* neighbour;  // the converter at tile (1, 0)
        // The neighbour's signal at frame 11, when a converting tile has just handed its own on.
        int neighbour_holds;
        bool neighbour_converts;  // 10 frames after it was handed the signal
    } cases[] = {
        {"a line leaves a dot converter alone", "ii\n", 2, false, "surf_type2_dot", 0, false},
        {"a line converter takes a line, and so does the next", "jj\n", 2, true, "surf_type2_line", 2, true},
        {"a dot converter beside a square one keeps the square", "qi\n", 4, true, "surf_type2_dot", 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelRun run({{"level1", map_level("", c.map)}});
        Game& g = *run.game;
        // Looked up by the common kind because the shape of the first converter differs from case
        // to case; (16, 16) is the middle of tile (0, 0).
        Held conv = hold(g, g.piece_at_point(16, 16, KindName("surf_type2")));
        Held next = at_tile(g, 1, 0, c.neighbour);
        ASSERT_TRUE(conv && next);
        (*conv)["signal"] = c.fed;
        run.frames(10);
        EXPECT_EQ(testing::field_if_declared(*next, "signal"), 0) << "nothing before 10 frames";
        run.frames(1);
        EXPECT_EQ(testing::field_if_declared(*next, "signal"), c.neighbour_holds);
        // Firing empties the signal to 0. In the first case the line, 2, does not fit the dot
        // converter, so 2 is still there.
        EXPECT_EQ(testing::field_if_declared(*conv, "signal"), c.converts ? 0 : c.fed)
            << "a converter keeps what it got";
        EXPECT_EQ(g.is_a(*conv, "obstacle"), c.converts);
        EXPECT_EQ(g.count(KindName("wall_p")), c.converts ? 4 : 0);
        run.frames(10);
        // This is frame 21. The line neighbour has turned by now, while the dot neighbour holding
        // 4 has not, because a square is not its shape.
        EXPECT_EQ(g.is_a(*next, "obstacle"), c.neighbour_converts);
    }
}

// This floor also waits for its own shape and passes it on after ten frames, but it is replaced by
// a wall piece and makes no burst.
TEST(Surf, TemporaryWallFloorHandsItsShapeOnAndGivesWayToItsWall) {
    LevelRun run({{"level1", map_level("", "xi\n")}});
    Game& g = *run.game;
    Held conv = at_tile(g, 0, 0, "surf_type3_triangle");
    Held next = at_tile(g, 1, 0, "surf_type2_dot");
    ASSERT_TRUE(conv && next);
    (*conv)["signal"] = 1;  // not its shape
    // Thirty frames is three times the delay, so a wrong shape that merely fired late would still
    // be caught.
    run.frames(30);
    EXPECT_EQ(next->get("signal"), 0);
    (*conv)["signal"] = 3;
    run.frames(11);
    EXPECT_EQ(next->get("signal"), 3);
    EXPECT_EQ(g.count(KindName("wall_p")), 0) << "no burst";
    EXPECT_NE(at_tile(g, 0, 0, "wallsurf_type3_triangle"), nullptr) << "the floor became the triangle's wall";
    EXPECT_EQ(at_tile(g, 0, 0, "surf_type3"), nullptr);
    run.frames(30);
    EXPECT_EQ(g.count(KindName("surf_type3")), 0) << "and fires no more";
}

TEST(Surf, OccupiedConverterBurstsEveryTenFramesUntilFree) {
    // The converter covers x 64 to 96 and y 32 to 64, so the player at (80, 48) stands on its
    // middle.
    LevelRun run({{"level1", map_level("", "#####\n#.i.#\n#####\n",
                                       "piece variable_exchange 0 0\npiece player 80 48 picture=player_dot\n")}});
    Game& g = *run.game;
    Held conv = at_tile(g, 2, 1, "surf_type2_dot");
    Held pl = hold(*run.game, run.player());
    ASSERT_TRUE(conv && pl);
    const PieceId id = conv->id;
    (*conv)["signal"] = 1;
    run.frames(11);
    EXPECT_FALSE(g.is_a(*g.find(id), "wall")) << "the player stands on it";
    EXPECT_EQ(g.count(KindName("wall_p")), 4) << "it bursts anyway";
    run.frames(10);
    EXPECT_EQ(g.count(KindName("wall_p")), 8) << "and again 10 frames later";
    // (48, 48) is the middle of the free tile to the left. The next attempt, at frame 31, then
    // finds the converter empty.
    pl->set_pos(48, 48);
    run.frames(10);
    EXPECT_TRUE(g.is_a(*g.find(id), "obstacle"));
    // Three bursts of four: two while it was occupied and one as it became a wall.
    EXPECT_EQ(g.count(KindName("wall_p")), 12);
    run.frames(30);
    EXPECT_EQ(g.count(KindName("wall_p")), 12) << "a wall bursts no more";
}

TEST(Surf, CameraFloorPansOnceAndThenOnlyLights) {
    LevelRun run({{"level1", map_level("", std::string(80, '.') + "\n" + std::string(79, '.') + "h\n")}});
    Game& g = *run.game;
    // The floor sits in the last of 80 columns, so the view has a long way to travel from the
    // origin.
    Held floor = at_tile(g, 79, 1, "surf_type1c");
    ASSERT_NE(floor, nullptr);
    testing::DrawingLog log;
    run.hp.platform().canvas = &log;
    // Each call to lit() also advances the game by one frame, so the calls count towards the
    // timings below.
    auto lit = [&] {
        log.clear();
        run.frames(1);
        const auto light = log.pictures_named("wallsurf_light");
        return light.size() == 1 && light[0].x == floor->x() && light[0].y == floor->y();
    };
    EXPECT_FALSE(lit());
    g.view.x = g.view.y = 0;
    // The view corner that puts the floor's position mid-screen; dividing by multiplyer turns
    // screen units into world units.
    const double want_x = floor->x() - g.globals.screen_width / 2 / g.globals.multiplyer;
    const double want_y = floor->y() - g.globals.screen_height / 2 / g.globals.multiplyer;
    (*floor)["signal"] = 4;
    // The pan's first frame runs inside this call. Two steps of a tenth leave 0.9 * 0.9 = 0.81 of
    // the way, which is the 19% checked below.
    EXPECT_TRUE(lit());
    EXPECT_EQ(floor->get("blinking"), 1);
    // Two tenth-steps a frame: 19% of the way in the first frame.
    EXPECT_NEAR(g.view.x, want_x * 0.19, 1e-6);
    EXPECT_GE(g.count(KindName("exclamation_mark")), 1);
    // The bound of 60 keeps a pan that never reports its arrival from hanging the test.
    for (int f = 0; f < 60 && floor->get("player_is_notified") < 0.5; ++f) run.frames(1);
    EXPECT_EQ(floor->get("player_is_notified"), 1);
    // Steps that shrink with the distance left never quite land on the target, so being close is
    // enough.
    EXPECT_LT(std::hypot(g.view.x - want_x, g.view.y - want_y), 5.5);
    const int marks = g.count(KindName("exclamation_mark"));
    EXPECT_GT(marks, 5);
    // After its 120 frames a second signal lights the floor but leaves the view where it is.
    run.frames(130);
    EXPECT_FALSE(lit()) << "dark once the signal is gone";
    // Back at the origin, a second pan would show as a view other than zero.
    g.view.x = g.view.y = 0;
    (*floor)["signal"] = 2;
    run.frames(9);
    EXPECT_TRUE(lit());
    EXPECT_EQ(g.view.x, 0);
    EXPECT_EQ(g.view.y, 0);
    EXPECT_EQ(floor->frame, 2);
}

}  // namespace
}  // namespace tess
