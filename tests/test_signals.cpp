// test_signals.cpp: the relay cycle, passing signals to neighbours, and a player opening a grey door by circuit.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "circuit_support.hpp"
#include "support.hpp"
#include "tiles/doors.hpp"
#include "ui/info.hpp"

namespace tess {
namespace {

using testing::at_tile;
using testing::Held;
using testing::hold;
using testing::LevelRun;
using testing::LightningLog;
using testing::map_level;

TEST(Signals, RowOfRelaysFiresOneTilePerFiveFramesAndForgetsAfter120) {
    LevelRun run({{"level1", map_level("", "aaaa\n")}});
    Game& g = *run.game;
    std::vector<Held> row;
    for (int c = 0; c < 4; ++c) row.push_back(at_tile(g, c, 0, "surf_type1"));
    for (const Held& p : row) ASSERT_NE(p, nullptr);
    (*row[0])["signal"] = 3;
    // Frame 1 arms the first relay; relay k then receives in frame 1 + 5k and holds 120 frames.
    std::vector<int> got(4, -1), lost(4, -1);
    got[0] = 1;
    for (int f = 1; f <= 200; ++f) {
        run.frames(1);
        for (int k = 0; k < 4; ++k) {
            const double s = row[k]->get("signal");
            if (s > 0.5 && got[k] < 0) got[k] = f;
            if (s < 0.5 && got[k] > 0 && lost[k] < 0) lost[k] = f;
            if (s > 0.5) {
                EXPECT_EQ(s, 3) << "relay " << k << " frame " << f;
            }
        }
        if (f == 12) {
            EXPECT_EQ(row[1]->frame, 3) << "the picture shows the held shape";
        }
    }
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(got[k], 1 + 5 * k) << "relay " << k;
        EXPECT_EQ(lost[k], 121 + 5 * k) << "relay " << k;
        EXPECT_EQ(row[k]->get("marked"), 0) << "ready again";
        EXPECT_EQ(row[k]->frame, 0);
    }
}

TEST(Signals, EachRelayFiresOnceAndPassesWhatItHoldsWhenItFires) {
    // A 2 x 2 ring: four relays with two neighbours each fire once, eight links, no circulation.
    {
        LevelRun run({{"level1", map_level("", "aa\naa\n")}});
        Game& g = *run.game;
        (*at_tile(g, 0, 0, "surf_type1"))["signal"] = 2;
        LightningLog log;
        for (int f = 0; f < 300; ++f) run.frames(1), log.look(g);
        EXPECT_EQ(log.seen.size(), 8u);
        for (int c = 0; c < 2; ++c)
            for (int r = 0; r < 2; ++r) EXPECT_EQ(at_tile(g, c, r, "surf_type1")->get("signal"), 0);
    }
    struct Case {
        const char* what;
        int later;  // written into the relay 3 frames after the 2 that armed it
        int expect_next;  // what its neighbour holds after the propagation
    } cases[] = {{"a later 4 is what goes out", 4, 4}, {"a relay cleared before firing sends 0", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The neighbour is a bare electric wall: it takes signals but relays nothing itself.
        LevelRun run({{"level1", map_level("legend W electric_wall picture=wallsurf_type1\n", "aW\n")}});
        Game& g = *run.game;
        Held relay = at_tile(g, 0, 0, "surf_type1");
        Held taker = at_tile(g, 1, 0, "electric_wall");
        ASSERT_TRUE(relay && taker);
        (*taker)["signal"] = 1;  // held before the wave; a 0 wipes it
        (*relay)["signal"] = 2;
        run.frames(3);
        (*relay)["signal"] = c.later;
        LightningLog log;
        for (int f = 0; f < 2; ++f) run.frames(1), log.look(g);
        EXPECT_EQ(taker->get("signal"), 1) << "not before frame 6";
        run.frames(1), log.look(g);
        EXPECT_EQ(taker->get("signal"), c.expect_next);
        EXPECT_EQ(relay->frame, c.later);
        EXPECT_EQ(log.seen.size(), 1u) << "the link is drawn even for 0";
        // Writes while marked start nothing: no second propagation within the 120 frames.
        (*relay)["signal"] = 3;
        (*taker)["signal"] = 0;
        for (int f = 0; f < 100; ++f) run.frames(1), log.look(g);
        EXPECT_EQ(log.seen.size(), 1u);
        EXPECT_EQ(taker->get("signal"), 0);
    }
}

TEST(Signals, PropagationReachesOrthogonalCircuitNeighboursOnly) {
    struct Case {
        const char* what;
        std::string map;  // the relay 'a' at tile (1, 1), fed with `signal`
        int signal;
        const char* family;  // the neighbour, looked up at (col, row)
        int col, row;
        const char* field;
        double expect;
        size_t links;
    } cases[] = {
        {"floor on the right", "...\n.aa\n...\n", 3, "surf_type1", 2, 1, "signal", 3, 1},
        {"one-use floor above", ".b.\n.a.\n...\n", 4, "surf_type1b", 1, 0, "signal", 4, 1},
        {"electric wall on the left", "...\nWa.\n...\n", 1, "electric_wall", 0, 1, "signal", 1, 1},
        {"gun button below", "...\n.a.\n.u.\n", 2, "toggle_gun", 1, 2, "signal", 2, 1},
        {"grey door of the shape opens", "...\n.a7\n...\n", 3, "door_GREY", 2, 1, "door_open", 1, 1},
        {"grey door of another shape stays shut", "...\n.a6\n...\n", 3, "door_GREY", 2, 1, "door_open", 0, 0},
        {"diagonal floor gets nothing", "..a\n.a.\n...\n", 3, "surf_type1", 2, 0, "signal", 0, 0},
        {"plain wall is no taker", "...\n.ao\n...\n", 3, "obstacle", 2, 1, "signal", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelRun run(
            {{"level1", map_level("legend W electric_wall picture=wallsurf_type1\nlegend u toggle_gun_dot\n", c.map)}});
        Game& g = *run.game;
        Held relay = at_tile(g, 1, 1, "surf_type1");
        Held target = at_tile(g, c.col, c.row, c.family);
        ASSERT_NE(relay, nullptr);
        ASSERT_NE(target, nullptr);
        (*relay)["signal"] = c.signal;
        LightningLog log;
        for (int f = 0; f < 5; ++f) run.frames(1), log.look(g);
        EXPECT_EQ(testing::field_if_declared(*target, c.field), 0) << "nothing before the relay fires";
        run.frames(1), log.look(g);
        EXPECT_EQ(testing::field_if_declared(*target, c.field), c.expect);
        EXPECT_EQ(log.seen.size(), c.links);
    }
}

TEST(Signals, LineOnRelayFloorOpensGreyLineDoorFor120Frames) {
    LevelRun run({{"level1", map_level("",
                                       "#####\n"
                                       "#a6.#\n"
                                       "#####\n",
                                       "piece variable_exchange 0 0\npiece player 48 48 picture=player_line\n")}});
    Game& g = *run.game;
    Held floor = at_tile(g, 1, 1, "surf_type1");
    Held door = at_tile(g, 2, 1, "door_GREY");
    Held pl = hold(*run.game, run.player());
    ASSERT_TRUE(floor && door && pl);
    ASSERT_EQ(pl->get("player_points"), 2);
    run.frames(1);
    EXPECT_EQ(floor->get("signal"), 2) << "the line feeds the floor at once";
    EXPECT_EQ(floor->get("signal_on_top"), 2);
    run.frames(4);
    EXPECT_EQ(door->get("door_open"), 0);
    EXPECT_FALSE(door_admits(g, *pl, *door));
    run.frames(1);  // frame 6: the floor passes the line on
    EXPECT_EQ(door->get("door_open"), 1);
    EXPECT_EQ(g.count(KindName("lightning_dummy")), 1);
    EXPECT_TRUE(door_admits(g, *pl, *door));
    // Step off, so the floor does not send again; the door shuts 120 frames after it opened.
    pl->set_pos(16 + 3 * 32, 48);
    run.frames(119);
    EXPECT_EQ(door->get("door_open"), 1);
    run.frames(1);
    EXPECT_EQ(door->get("door_open"), 0);
    EXPECT_FALSE(door_admits(g, *pl, *door));
}

TEST(Signals, TheLineCrossesTheGreyDoorItsFloorOpened) {
    struct Case {
        char door;
        bool crosses;
    } cases[] = {{'6', true}, {'5', false}};  // a grey line door opens, a grey dot door does not
    for (const Case& c : cases) {
        SCOPED_TRACE(c.door);
        LevelRun run({{"level1", map_level("", std::string("#####\n#a") + c.door + ".#\n#####\n",
                                           "piece variable_exchange 0 0\npiece player 54 48 picture=player_line\n")}});
        Held pl = hold(*run.game, run.player());
        ASSERT_NE(pl, nullptr);
        run.frames(40);  // past the player's start-up action lock; the floor fired at frame 6
        InputFrame action;
        action.keys_held = {32};
        run.frames(1, action);
        if (c.crosses) {
            EXPECT_EQ(pl->x(), 112);
            EXPECT_EQ(pl->y(), 48);
        } else {
            EXPECT_LT(pl->x(), 64);
        }
    }
}

TEST(Signals, ShapesStandingOnFloorsFeedThemAndOneUseFloorBreaks) {
    // The player wins over a roaming shape; a standing shape outweighs a neighbour's write.
    LevelRun run({{"level1", map_level("legend W electric_wall picture=wallsurf_type1\n", ".aW..\na....\n...b.\n",
                                       "piece variable_exchange 0 0\npiece player 48 16 picture=player_line\n"
                                       "piece enemy_square 48 16\n")}});
    Game& g = *run.game;
    Held floor = at_tile(g, 1, 0, "surf_type1");
    Held taker = at_tile(g, 2, 0, "electric_wall");
    Held once = at_tile(g, 3, 2, "surf_type1b");
    ASSERT_TRUE(floor && taker && once);
    run.frames(1);
    EXPECT_EQ(floor->get("signal"), 2);
    (*floor)["signal"] = 1;
    run.frames(1);
    EXPECT_EQ(floor->get("signal"), 2);
    run.frames(4);  // frame 6
    EXPECT_EQ(taker->get("signal"), 2);
    // While the line stays, the floor is armed again when its 120 frames run out and sends at 126.
    (*taker)["signal"] = 0;
    run.frames(119);
    EXPECT_EQ(taker->get("signal"), 0);
    run.frames(1);
    EXPECT_EQ(taker->get("signal"), 2);
    // A roaming shape alone on a floor feeds its own code, seen in this reality or not.
    Piece* shape = g.first(KindName("enemy_square"));
    ASSERT_NE(shape, nullptr);
    Held lone = at_tile(g, 0, 1, "surf_type1");
    ASSERT_NE(lone, nullptr);
    shape->set_pos(16, 48);
    run.frames(1);
    EXPECT_EQ(lone->get("signal_on_top"), 4);
    EXPECT_EQ(lone->get("signal"), 4);
    // The one-use floor: fed a dot, it fires once and leaves bare floor.
    (*once)["signal"] = 1;
    const PieceId once_id = once->id;
    run.frames(6);
    EXPECT_EQ(g.find(once_id), nullptr);
    EXPECT_NE(at_tile(g, 3, 2, "empty_forever"), nullptr);
    EXPECT_EQ(at_tile(g, 3, 2, "surf_type1b"), nullptr);
}

TEST(Signals, FamiliesGatherTheirMembers) {
    LevelRun run({{"level1", map_level("", "abhix\n")}});
    Game& g = *run.game;
    for (const char* kind : {"surf_type1", "surf_type1b", "surf_type1c", "surf_type2_dot", "surf_type3_triangle"}) {
        Piece* p = g.first(KindName(kind));
        ASSERT_NE(p, nullptr) << kind;
        EXPECT_TRUE(g.is_a(*p, "electric_surf")) << kind;
        EXPECT_FALSE(g.is_a(*p, "wall")) << kind << " is walkable";
        EXPECT_FALSE(g.is_a(*p, "electric_wall")) << kind;
    }
    EXPECT_EQ(g.count(KindName("electric_surf")), 5);
    EXPECT_EQ(info_key(g, *g.first(KindName("surf_type2_dot"))), "surf_type2") << "shape kinds ask by their plain kind";
    // Tap keys: each relay floor its own; the camera floor's key has no text.
    EXPECT_EQ(info_key(g, *g.first(KindName("surf_type1b"))), "surf_type1b");
    EXPECT_EQ(info_key(g, *g.first(KindName("surf_type1c"))), "");
    EXPECT_TRUE(g.kinds().is_a(g.kind_id("electric_wall"), g.kind_id("wall"))) << "electric walls are solid";
}

}  // namespace
}  // namespace tess
