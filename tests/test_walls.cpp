// test_walls.cpp: which tiles are solid and pushable, obstacle animation, the wall-animation controller, debris.
#include <gtest/gtest.h>

#include <string>

#include "test_doors_fixture.hpp"

namespace tess {
namespace {

using testing::Held;
using testing::hold;
using testing::TileRun;

TEST(Walls, SolidFamilyAndPushableFlags) {
    // The level has no map section, so the tiles examined here are the ones created in the loop
    // below.
    TileRun run("tessarine-level 1\npiece variable_exchange 0 0\n");
    struct Case {
        const char* kind;
        bool solid;
        double pushable;
    } cases[] = {
        {"wall", true, 0},
        {"obstacle", true, 0},
        {"obstacle_forever", true, 0},
        {"walltog_on", true, 0},
        {"door_dot_RED", true, 0},
        {"door_square_GREY", true, 0},
        {"door_key", true, 0},
        {"door_line", true, 0},
        {"toggle_negative_dot", true, 0},
        {"toggle_wall_square", true, 0},
        {"toggle_door_line", true, 0},
        {"toggle_kinetic", true, 0},
        {"keybox", true, 0},
        {"firebox", true, 0},
        {"creditsbox", true, 0},
        {"toggle_gun_dot", true, 1},
        {"toggle_plus", true, 1},
        {"toggle_minus", true, 1},
        {"disruptor_on", true, 1},
        {"disruptor_off", true, 1},
        {"walltog_off", false, 0},
        {"empty", false, 0},
        {"empty_forever", false, 0},
        {"attention", false, 0},
        {"wall_p", false, 0},
    };
    double x = 0;
    for (const Case& c : cases) {
        // Each kind gets its own spot 64 apart (64, 128, 192 and so on), twice the 32-pixel tile
        // width, so the point lookup at +16 cannot land on a neighbouring case's tile.
        Piece* p = run.game->create(KindName(c.kind), x += 64, 320);
        ASSERT_TRUE(p) << c.kind;
        EXPECT_EQ(run.game->is_a(*p, "wall"), c.solid) << c.kind;
        EXPECT_EQ(testing::field_if_declared(*p, "pushable"), c.pushable) << c.kind;
        // The collision tests the player and shapes make find exactly the solid ones.
        EXPECT_EQ(run.game->piece_at_point(p->x() + 16, p->y() + 16, "wall") == p, c.solid) << c.kind;
    }
    // Floors lie behind the walls drawn over them.
    for (const char* floor : {"empty", "empty_forever"}) EXPECT_GT(run.game->first(floor)->depth, 0) << floor;
    // A smaller depth is drawn in front, so -10 puts these tiles before the floors, whose depth is
    // above 0.
    for (const char* solid : {"wall", "obstacle", "obstacle_forever", "walltog_on", "door_dot_RED"})
        EXPECT_EQ(run.game->first(solid)->depth, -10) << solid;
}

TEST(Walls, SharedLegendPlacesTheTileKinds) {
    TileRun run("tessarine-level 1\npiece variable_exchange 0 0\nmap\noXGge_!12345678K\nend\n");
    // The order must match the map row character by character, 16 of each: `o` in column 0 is
    // obstacle, `1` in column 7 is door_dot, `K` in column 15 is door_key.
    const char* kinds[] = {"obstacle",       "obstacle_forever",   "walltog_on",       "walltog_off",
                           "empty",          "empty_forever",      "attention",        "door_dot",
                           "door_line",      "door_triangle",      "door_square",      "door_dot_GREY",
                           "door_line_GREY", "door_triangle_GREY", "door_square_GREY", "door_key"};
    int col = 0;
    for (const char* kind : kinds) {
        // The point is the middle of the tile: column 7 gives x = 7 * 32 + 16 = 240.
        Piece* p = run.game->piece_at_point(col * 32 + 16, 16, KindName(kind));
        ASSERT_TRUE(p) << kind;
        // A family lookup also accepts kinds derived from the one named, so the exact kind name is
        // compared as well.
        EXPECT_EQ(run.game->kind_name(*p), kind);
        EXPECT_EQ(p->x(), col * 32) << kind;  // tiles stand on their top-left corner
        ++col;
    }
}

TEST(Walls, ObstaclesStartStillAndTheControllerSetsRandomOnesPlaying) {
    TileRun run(
        "tessarine-level 1\nlegend o obstacle\npiece variable_exchange 0 0\n"
        "map\noo.oo\nend\n");
    const std::vector<Held> walls = hold(*run.game, run.game->all("obstacle"));
    ASSERT_EQ(walls.size(), 4u);
    Held controller = hold(*run.game, run.game->first("anim_wall"));
    ASSERT_TRUE(controller);
    for (const Held& w : walls) {
        EXPECT_EQ(w->frame_speed, 0);
        EXPECT_EQ(w->timer[0], 100);
    }
    // At 100 frames each obstacle's own stop timer ends whatever the controller started.
    run.frames(100);
    // Counting starts only after this point. During the first 100 frames a wall could start and
    // then be stopped by its own timer, which would break the check below that the count never
    // falls.
    for (const Held& w : walls) EXPECT_EQ(w->frame_speed, 0);
    int playing = 0;
    for (int i = 0; i < 3000; ++i) {
        run.frames(1);
        // The timer is read after every frame, so the controller has to rearm it within the frame
        // in which it runs out; a value below 0 fails at once.
        ASSERT_GE(controller->timer[0], 0);
        ASSERT_LE(controller->timer[0], 101);
        int now = 0;
        for (const Held& w : walls) now += w->frame_speed == 1;
        ASSERT_GE(now, playing);  // once playing, an old obstacle keeps playing
        playing = now;
    }
    // With even, independent picks, the chance that some wall is missed is about 4 * 0.75^60,
    // roughly one in eight million.
    EXPECT_EQ(playing, 4);  // about 60 picks over 4 walls
    // The frames are summed because a single wall may happen to stand at frame 0 when the loop
    // ends.
    EXPECT_GT(walls[0]->frame + walls[1]->frame + walls[2]->frame + walls[3]->frame, 0);
}

TEST(Walls, ControllerRunsOnHarmlesslyWithoutObstacles) {
    TileRun run("tessarine-level 1\nlegend X obstacle_forever\npiece variable_exchange 0 0\nmap\nXX\nend\n");
    Held controller = hold(*run.game, run.game->first("anim_wall"));
    ASSERT_TRUE(controller);
    // If the timer is never set above 101, 600 frames take the controller through at least five
    // rearmings with only obstacle_forever on the map.
    for (int i = 0; i < 600; ++i) {
        run.frames(1);
        ASSERT_GE(controller->timer[0], 0) << "frame " << i;
    }
}

TEST(Walls, DebrisFliesAlongItsDirectionAndIsGoneAfter60Frames) {
    TileRun run("tessarine-level 1\npiece variable_exchange 0 0\n");
    Held bit = hold(*run.game, run.game->create(KindName("wall_p"), 100, 100));
    ASSERT_TRUE(bit);
    (*bit)["direction"] = 90;  // straight up
    (*bit)["speed"] = 1;
    // The id is kept so that the piece can still be asked for after its removal, when find returns
    // nullptr.
    const PieceId id = bit->id;
    run.frames(10);
    EXPECT_NEAR(bit->x(), 100, 1e-9);
    // Up means a falling y: 10 frames at speed 1 take it from 100 to 90. The tolerance absorbs
    // rounding in the direction's sine and cosine.
    EXPECT_NEAR(bit->y(), 90, 1e-9);
    // 10 + 49 = 59 frames have now run and the piece must still exist; the single frame after that
    // is the 60th, which pins the lifetime exactly.
    run.frames(49);
    ASSERT_TRUE(run.game->find(id));
    run.frames(1);
    EXPECT_EQ(run.game->find(id), nullptr);
}

}  // namespace
}  // namespace tess
