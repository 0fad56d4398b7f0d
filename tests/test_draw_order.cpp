// test_draw_order.cpp: the world is drawn back to front by drawing order, whatever order the pieces were made in.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "drawing_log.hpp"
#include "support.hpp"

namespace tess {
namespace {

TEST(DrawOrder, PiecesWithALargerDrawingOrderAreDrawnFirst) {
    // Made in the map's order (walls, the player and its mark, then the green area), drawn the
    // other way round: the green area (the floor) first, the walls over it, the mark in front.
    testing::LevelRun run({{"level4", testing::map_level("", "######\n#P.F.#\n######\n")}}, "level4");
    testing::DrawingLog log;
    run.hp.platform().canvas = &log;
    run.frames(30);
    std::map<std::string, double> depth;
    for (Piece* p : run.game->all_pieces())
        if (p->picture) depth[p->picture->name] = p->depth;
    const char* watched[] = {"finish", "wall", "exclamation_mark"};
    for (const char* name : watched) ASSERT_TRUE(depth.count(name)) << name << " not in the level";
    ASSERT_GT(depth["finish"], depth["wall"]);
    ASSERT_GT(depth["wall"], depth["exclamation_mark"]);
    log.clear();
    run.frames(1);
    double last = 1e300;
    int seen = 0;
    for (const auto& d : log.pictures) {
        if (d.overlay || std::find(std::begin(watched), std::end(watched), d.name) == std::end(watched)) continue;
        EXPECT_LE(depth[d.name], last) << d.name << " drawn after a piece in front of it";
        last = depth[d.name];
        ++seen;
    }
    EXPECT_GT(seen, 3);
}

}  // namespace
}  // namespace tess
