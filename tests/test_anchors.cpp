// test_anchors.cpp: a relay's lightning ends on every neighbour that has an anchor, at that
// neighbour's tile, and on a pushed gun button's new tile.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "circuit_support.hpp"
#include "support.hpp"

namespace tess {
namespace {

using testing::at_tile;
using testing::Held;
using testing::LevelRun;

// Where the lightning pieces made during one frame end.
std::vector<std::pair<double, double>> bolt_ends(Game& g, LevelRun& run) {
    std::vector<PieceId> before;
    for (Piece* p : g.all(KindName("lightning_dummy"))) before.push_back(p->id);
    run.frames(1);
    std::vector<std::pair<double, double>> ends;
    for (Piece* p : g.all(KindName("lightning_dummy")))
        if (std::find(before.begin(), before.end(), p->id) == before.end())
            ends.push_back({p->get("connect_x"), p->get("connect_y")});
    return ends;
}

TEST(Anchors, EveryLinkedNeighbourOfARelayGetsTheBoltOnItsOwnTile) {
    struct Case {
        const char* what;
        const char* legend;  // the neighbour 'n' right of the relay at (1, 1)
        int lo, hi;  // its anchor range within the tile
    } cases[] = {
        {"gun button", "legend n toggle_gun_line\n", 4, 28}, {"range button", "legend n toggle_plus\n", 4, 28},
        {"relay wall", "legend n wallsurf_type1\n", 0, 32},  {"filter", "legend n only_dot\n", 8, 16},
        {"relay floor", "legend n surf_type1\n", 4, 28},     {"wall converter", "legend n wallsurf_type3_dot\n", 0, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (uint64_t seed = 1; seed <= 8; ++seed) {
            LevelRun run({{"level1", std::string("tessarine-level 1\n") + c.legend + "map\n...\n.an\n...\nend\n"}},
                         "level1", 1280, 720, seed);
            Game& g = *run.game;
            (*at_tile(g, 1, 1, "surf_type1"))["signal"] = 1;
            run.frames(5);
            const auto ends = bolt_ends(g, run);  // frame 6: the relay fires
            ASSERT_EQ(ends.size(), 1u);
            EXPECT_GE(ends[0].first, 64 + c.lo);
            EXPECT_LE(ends[0].first, 64 + c.hi);
            EXPECT_GE(ends[0].second, 32 + c.lo);
            EXPECT_LE(ends[0].second, 32 + c.hi);
        }
    }
}

TEST(Anchors, APushedGunButtonTakesItsAnchorAlong) {
    LevelRun run({{"level1", std::string("tessarine-level 1\nlegend n toggle_gun_line\npiece variable_exchange 0 0\n"
                                         "map\n......\n.n....\n......\n.a....\nend\n")}});
    Game& g = *run.game;
    (*g.first(KindName("variable_exchange")))["can_push"] = 1;
    (*g.create(KindName("push"), 0, 0))["push_state"] = 1;
    Held button = at_tile(g, 1, 1, "toggle_gun");
    ASSERT_NE(button, nullptr);
    (*button)["push_dir"] = 4;  // down, next to the relay floor
    run.frames(1);
    ASSERT_EQ(button->y(), 64);
    (*at_tile(g, 1, 3, "surf_type1"))["signal"] = 2;
    run.frames(5);
    const auto ends = bolt_ends(g, run);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_GE(ends[0].second, 64 + 4) << "on the tile it was pushed to";
    EXPECT_LE(ends[0].second, 64 + 28);
    EXPECT_EQ(button->get("signal"), 2);
}

}  // namespace
}  // namespace tess
