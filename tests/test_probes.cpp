// test_probes.cpp: the adjacency probes' reach, their two orders, and the nudge off walls when growing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/game.hpp"
#include "player/probes.hpp"
#include "support.hpp"

namespace tess {
namespace {

// A prober of the player's dot size (16 x 16) at (100, 100) among 32-pixel walls placed by hand.
// The prober is itself solid, so every probe must skip it.
struct Probes : ::testing::Test {
    Catalogue cat = testing::real_catalogue();
    KindRegistry kinds;
    std::unique_ptr<HeadlessPlatform> hp;
    std::unique_ptr<Game> game;
    Piece* me = nullptr;
    void SetUp() override {
        kinds.add({.name = "wall", .picture = "wall"});
        kinds.add({.name = "door", .parent = "wall", .picture = "door_dot"});
        kinds.add({.name = "floor", .picture = "wall"});
        kinds.add({.name = "prober", .parent = "wall", .picture = "player_dot"});
        ASSERT_TRUE(kinds.finalize().empty());
        hp = std::make_unique<HeadlessPlatform>(cat, 640, 360);
        GameOptions o;
        o.start_screen = "";
        game = std::make_unique<Game>(kinds, cat, hp->platform(), o);
        me = game->create(KindName("prober"), 100, 100);
        ASSERT_EQ(me->width(), 16);
        ASSERT_EQ(me->height(), 16);
    }
    Piece* wall(double x, double y, const char* kind = "wall") { return game->create(KindName(kind), x, y); }
    Piece* contact() { return check_collision_plus(*game, *me, 100, 100, 16, 16); }
    int side() { return collision_plus_location(*game, *me, 100, 100, 16, 16); }
};

TEST_F(Probes, AloneTheProberFindsNothingAndFloorsAreNotSolid) {
    wall(84, 108, "floor");
    EXPECT_EQ(contact(), nullptr);
    EXPECT_EQ(side(), 0);
    EXPECT_EQ(collision_plus_location_dist_x(*game, *me, 100, 100, 16, 16, 6), 0);
    EXPECT_EQ(collision_plus_location_dist_y(*game, *me, 100, 100, 16, 16, 6), 0);
}

// Wall boxes are [x, x + 32): a segment end on a left or top edge is inside, on a right or bottom edge outside.
TEST_F(Probes, ContactReachIsHalfSizePlusOneExceptDownward) {
    struct Case {
        double x, y;
        bool contact;  // check_collision_plus
        int side;  // collision_plus_location, two pixels further
    } cases[] = {
        {109, 84, true, 1},  {109.5, 84, false, 1}, {110.5, 84, false, 0},  // right: to x + 9, x + 10
        {84, 108, true, 4},  {84, 108.5, false, 4}, {84, 110.5, false, 0},  // down: to y + 8, y + 10
        {59.5, 84, true, 3}, {59, 84, false, 3},    {57.5, 84, false, 0},  // left: to x - 9, x - 10
        {84, 59.5, true, 2}, {84, 59, false, 2},    {84, 57.5, false, 0},  // up: to y - 9, y - 10
    };
    for (const Case& c : cases) {
        Piece* w = wall(c.x, c.y);
        EXPECT_EQ(contact() == w, c.contact) << c.x << "," << c.y;
        EXPECT_EQ(contact() != nullptr, c.contact) << c.x << "," << c.y;
        EXPECT_EQ(side(), c.side) << c.x << "," << c.y;
        game->remove(*w);
    }
}

TEST_F(Probes, ContactTestsRightDownLeftUpButSidesRightUpLeftDown) {
    enum { R, D, L, U };
    const double pos[4][2] = {{108, 84}, {84, 107}, {60, 84}, {84, 60}};
    struct Case {
        std::vector<int> walls;
        int contact;  // index in walls of the piece check_collision_plus gives
        int side;
    } cases[] = {
        {{D, U}, 0, 2},  // below and above: the piece below, but side "up"
        {{U, D}, 1, 2},    {{L, U}, 0, 2},  // left before up for the piece, up before left for the side
        {{D, L}, 0, 3},  // down before left for the piece, left before down for the side
        {{U, R}, 1, 1},  // right first in both
        {{L, D, U}, 1, 2},
    };
    for (const Case& c : cases) {
        std::vector<Piece*> placed;
        for (int w : c.walls) placed.push_back(wall(pos[w][0], pos[w][1]));
        EXPECT_EQ(contact(), placed[size_t(c.contact)])
            << "case with " << c.walls.size() << " walls, first " << c.walls[0];
        EXPECT_EQ(side(), c.side) << "case with " << c.walls.size() << " walls, first " << c.walls[0];
        for (Piece* p : placed) game->remove(*p);
    }
}

TEST_F(Probes, DistanceProbesIgnoreTheSizeAndTestRightThenLeftDownThenUp) {
    struct Case {
        std::vector<std::pair<double, double>> walls;
        double d;
        int x_side, y_side;
    } cases[] = {
        {{{108, 84}}, 6, 1, 0},  // reach 2 + d = 8
        {{{108.5, 84}}, 6, 0, 0},
        {{{108.5, 84}}, 7, 1, 0},
        {{{61, 84}, {108, 84}}, 6, 1, 0},  // both sides: right wins
        {{{61, 84}}, 6, 3, 0},  // reaches x - 8, inside a box ending at 93
        {{{60, 84}}, 6, 0, 0},  // a box ending at 92 leaves x - 8 outside
        {{{84, 108}, {84, 61}}, 6, 0, 4},  // both: down wins
        {{{84, 61}}, 6, 0, 2},
        {{{84, 61}, {108, 84}}, 6, 1, 2},
    };
    for (const Case& c : cases) {
        std::vector<Piece*> placed;
        for (auto [x, y] : c.walls) placed.push_back(wall(x, y));
        // w and h are not used: a huge size must not change the answer.
        for (double size : {16.0, 400.0}) {
            EXPECT_EQ(collision_plus_location_dist_x(*game, *me, 100, 100, size, size, c.d), c.x_side);
            EXPECT_EQ(collision_plus_location_dist_y(*game, *me, 100, 100, size, size, c.d), c.y_side);
        }
        for (Piece* p : placed) game->remove(*p);
    }
}

TEST_F(Probes, GrowingPlayerIsNudgedOffWallsByItsShapeBeforeGrowing) {
    const double right[2] = {106, 84}, above[2] = {84, 62}, left[2] = {62, 84}, below[2] = {84, 106};
    struct Case {
        int shape;
        std::vector<const double*> walls;
        double dx, dy;
    } cases[] = {
        {1, {right, above}, -6, 6}, {1, {left, below}, 6, -6}, {1, {left, right}, -6, 0},  // right is tested first
        {2, {right, above}, 0, 6},  // a line only leaves walls above or below
        {2, {below}, 0, -6},        {3, {right, above}, 0, 0},  // a triangle growing into a square is never nudged
        {4, {left, below}, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<Piece*> placed;
        for (const double* w : c.walls) placed.push_back(wall(w[0], w[1]));
        me->set_pos(100, 100);
        move_player_away_from_walls(*game, *me, 100, 100, c.shape);
        EXPECT_EQ(me->x(), 100 + c.dx) << "shape " << c.shape;
        EXPECT_EQ(me->y(), 100 + c.dy) << "shape " << c.shape;
        for (Piece* p : placed) game->remove(*p);
    }
}

TEST_F(Probes, NudgeLooksAtTheGivenPointNotWhereThePieceStands) {
    wall(106, 84);  // within reach of (100, 100)
    me->set_pos(300, 300);
    move_player_away_from_walls(*game, *me, 100, 100, 1);
    EXPECT_EQ(me->x(), 294);
    EXPECT_EQ(me->y(), 300);
}

}  // namespace
}  // namespace tess
