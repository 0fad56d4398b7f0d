// test_collision_index.cpp: the grid behind collision queries copes with any box a piece can have.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/collision.hpp"
#include "game/keys.hpp"
#include "player/player.hpp"
#include "support.hpp"

namespace tess {
namespace {

std::vector<Piece*> candidates(SpatialIndex& index, const Box& area) {
    std::vector<Piece*> out;
    index.query(area, [&](Piece& p) { out.push_back(&p); });
    return out;
}

bool has(const std::vector<Piece*>& v, const Piece* p) { return std::find(v.begin(), v.end(), p) != v.end(); }

// A piece at 1e15 once made the index convert the coordinate to an int unchecked and
// walk about 2^32 cells; a scale of 1e12 did the same with the box's width.
TEST(CollisionIndex, FarHugeAndNanBoxesNeitherHangNorCrash) {
    SpatialIndex index;
    Piece near, far, huge, nan, endless;
    index.update(near, {0, 0, 32, 32});
    index.update(far, {1e15, 1e15, 1e15 + 32, 1e15 + 32});
    index.update(huge, {-3.2e13, -16, 3.2e13, 16});  // a 64-pixel picture at xscale=1e12
    index.update(nan, {std::nan(""), 0, std::nan(""), 32});
    index.update(endless, {-INFINITY, -INFINITY, INFINITY, INFINITY});
    EXPECT_EQ(index.size(), 4u);  // the NaN box meets nothing, so it is not kept

    auto at_home = candidates(index, {10, 10, 20, 20});
    EXPECT_TRUE(has(at_home, &near));
    EXPECT_TRUE(has(at_home, &huge));
    EXPECT_TRUE(has(at_home, &endless));
    EXPECT_FALSE(has(at_home, &far));
    EXPECT_FALSE(has(at_home, &nan));

    auto out_there = candidates(index, {1e15 + 1, 1e15 + 1, 1e15 + 2, 1e15 + 2});
    EXPECT_TRUE(has(out_there, &far));
    EXPECT_FALSE(has(out_there, &near));

    // A query over everything visits each piece once.
    auto everything = candidates(index, {-1e300, -1e300, 1e300, 1e300});
    EXPECT_EQ(everything.size(), 4u);

    // Wide pieces move back into the cells, and out again, like any other.
    index.update(huge, {100, 100, 110, 110});
    EXPECT_FALSE(has(candidates(index, {10, 10, 20, 20}), &huge));
    EXPECT_TRUE(has(candidates(index, {101, 101, 102, 102}), &huge));
    index.update(near, {-1e300, 0, 1e300, 1});
    EXPECT_TRUE(has(candidates(index, {5e299, 0, 6e299, 1}), &near));
    index.remove(endless);
    index.remove(near);
    EXPECT_FALSE(has(candidates(index, {10, 10, 20, 20}), &endless));
    EXPECT_EQ(index.size(), 2u);
    index.clear();
    EXPECT_EQ(index.size(), 0u);
}

// The same in a running game: the player keeps playing beside a wall thrown far away and
// one scaled across the world.
TEST(CollisionIndex, APieceFarOutsideTheLevelKeepsTheGameRunning) {
    testing::LevelRun run(std::map<std::string, std::string>{{"level1",
                                                              "tessarine-level 1\n"
                                                              "map\n"
                                                              "#####\n"
                                                              "#P..#\n"
                                                              "#####\n"
                                                              "end\n"}});
    ASSERT_TRUE(run.game->load_error().empty()) << run.game->load_error();
    auto walls = run.game->all(KindName("wall"));
    ASSERT_GE(walls.size(), 3u);
    const PieceId far = walls[0]->id, wide = walls[1]->id;
    walls[0]->set_pos(1e15, -1e15);
    walls[1]->set_scale(1e12, 1);
    InputFrame in;
    in.keys_held = {kKeyAction};
    run.frames(120, in);
    ASSERT_TRUE(run.game->find(far));
    EXPECT_EQ(run.game->find(far)->x(), 1e15);
    ASSERT_TRUE(run.game->find(wide));
    EXPECT_TRUE(run.game->piece_at_point(1e9, run.game->find(wide)->y() + 1, KindName("wall")));
    ASSERT_TRUE(run.player());
}

}  // namespace
}  // namespace tess
