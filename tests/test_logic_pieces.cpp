// test_logic_pieces.cpp: filters, AND and OR gates and out pieces — what each lets through,
// when gates fire, what out pieces hand to floors and walls, and pushing them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "circuit_support.hpp"
#include "drawing_log.hpp"
#include "support.hpp"
#include "ui/info.hpp"

namespace tess {
namespace {

using testing::at_tile;
using testing::Held;
using testing::LevelRun;
using testing::LightningLog;
using testing::map_level;

// Drives small circuit maps one frame at a time: a test writes a shape number into a piece's
// "signal", runs frames, and reads what the neighbouring pieces hold afterwards. The numbers are 1
// for a dot, 2 for a line, 3 for a triangle and 4 for a square, and 0 means nothing is held.
// Handles are fetched by tile before the frames run, so they still name the same piece once its
// state or place has changed. A signal written between two calls to run.frames is first seen by
// the next frame, and the frame counts below depend on that. This legend adds to the letters that
// map_level already knows, such as "a" for a relay floor.
const std::string kLegend =
    "legend A wallsurf_type1\n"
    "legend Q only_dot\n"
    "legend R only_line\n"
    "legend U only_triangle\n"
    "legend Y only_square\n"
    "legend N and\n"
    "legend Z or\n"
    "legend k out_any\n"
    "legend m out_dot\n"
    "legend 9 out_square\n";

TEST(Filter, PassesItsShapeToFloorsAtOnceAndToWallsWithALink) {
    // Relay floor, line filter, relay floor; a relay wall below the filter.
    LevelRun run({{"level1", map_level(kLegend, "aRa\n.A.\n")}});
    Game& g = *run.game;
    Held feed = at_tile(g, 0, 0, "surf_type1");
    Held filter = at_tile(g, 1, 0, "only_line");
    Held far = at_tile(g, 2, 0, "surf_type1");
    Held wall = at_tile(g, 1, 1, "wallsurf_type1");
    ASSERT_TRUE(feed && filter && far && wall);
    EXPECT_TRUE(g.is_a(*filter, "wall") && g.is_a(*filter, "electric_surf")) << "solid and an electric floor";
    EXPECT_EQ(filter->get("pushable"), 1);
    (*feed)["signal"] = 2;
    LightningLog log;
    // The relay floor sits on its signal for five frames and fires on the sixth, so the far floor
    // must still be empty here. The log looks after each frame so that links from both frames are
    // gathered.
    for (int f = 0; f < 5; ++f) run.frames(1), log.look(g);
    EXPECT_EQ(far->get("signal"), 0);
    run.frames(1), log.look(g);  // the feeding floor fires into the filter
    EXPECT_EQ(far->get("signal"), 2) << "the far floor has it in the same frame";
    EXPECT_EQ(wall->get("signal"), 2);
    ASSERT_EQ(log.seen.size(), 2u) << "floor to filter, filter to wall; none to the far floor";
    EXPECT_EQ(filter->frame, 1);
    const double fx = filter->x(), fy = filter->y();
    int from_filter = 0;
    // The filter stands at (32, 0), so a start counts when it lies in 40 to 48 across and 8 to 16
    // down. The link that the feeding floor sends must fall outside that box, or the count would
    // be 2.
    for (const auto& [x, y] : log.starts) from_filter += x >= fx + 8 && x <= fx + 16 && y >= fy + 8 && y <= fy + 16;
    EXPECT_EQ(from_filter, 1) << "the wall's link starts at the filter's anchor";
    EXPECT_EQ(filter->get("signal"), 0) << "passed on";
}

TEST(Filter, SwallowsOtherShapesAndTakesNothingFor120Frames) {
    LevelRun run({{"level1", map_level(kLegend, "Ra\n")}});
    Game& g = *run.game;
    Held filter = at_tile(g, 0, 0, "only_line");
    Held far = at_tile(g, 1, 0, "surf_type1");
    ASSERT_TRUE(filter && far);
    (*filter)["signal"] = 1;  // a dot
    // This is frame 1 and the lockout counts from it: the later calls end at frames 51, 61 and
    // 121.
    run.frames(1);
    EXPECT_EQ(filter->frame, 0);
    EXPECT_EQ(far->get("signal"), 0) << "swallowed";
    EXPECT_EQ(filter->get("signal"), 0);
    run.frames(50);
    (*filter)["signal"] = 2;  // its own shape, but inside the lockout
    run.frames(10);
    EXPECT_EQ(far->get("signal"), 0) << "nothing passes in the 120 frames";
    EXPECT_EQ(filter->get("signal"), 2) << "held";
    EXPECT_EQ(filter->frame, 1) << "and shown while held";
    run.frames(60);  // 121 frames after the dot: the lockout ends and clears what it held
    EXPECT_EQ(filter->get("signal"), 0);
    (*filter)["signal"] = 2;
    // Frame 122. The signal is written only after the clearing frame, since one written earlier
    // would have been wiped with the held one.
    run.frames(1);
    EXPECT_EQ(far->get("signal"), 2) << "open again";
}

// An AND gate at (2, 1) with a dot filter on its left and a square filter below: the square
// filter comes after the gate in the layout. Its out piece (right) feeds a relay floor.
struct AndRun {
    // The members are initialised in the order they are declared, so run has to stay first and g
    // second: each handle below looks its tile up through g.
    LevelRun run{{{"level1", map_level(kLegend, "....\n.QN9a\n..Y.\n")}}};
    Game& g = *run.game;
    Held dot = at_tile(g, 1, 1, "only_dot");
    Held square = at_tile(g, 2, 2, "only_square");
    Held gate = at_tile(g, 2, 1, "and");
    Held out = at_tile(g, 3, 1, "out_square");
    Held floor = at_tile(g, 4, 1, "surf_type1");
};

TEST(AndGate, CountsItsFiltersOnItsFirstFrameAndNeedsThemAllWithin120Frames) {
    struct Case {
        const char* what;
        // The signal is written just before this frame runs, with frames counted from 1. The loop
        // never reaches -1, so that filter is left unfed.
        int dot_at, square_at;  // frame of each filter's pass, -1 never
        bool fires;
    } cases[] = {
        {"dot, then square 100 frames later", 5, 105, true},
        {"square, then dot 100 frames later", 105, 5, true},
        {"130 frames apart", 5, 135, false},
        {"the dot alone (a count at creation would miss the square below)", 5, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AndRun a;
        ASSERT_TRUE(a.dot && a.square && a.gate && a.out && a.floor);
        int fired = -1, floor_got = -1;
        // 300 frames cover the slowest case: an input at 135, a further 120 frames of window, and
        // the few frames the out piece needs.
        for (int f = 1; f <= 300; ++f) {
            if (f == c.dot_at) (*a.dot)["signal"] = 1;
            if (f == c.square_at) (*a.square)["signal"] = 4;
            a.run.frames(1);
            // Read after one frame, when the whole layout exists. A count made while the gate was
            // being created would give 1, as the square filter below it comes later.
            if (f == 1) {
                EXPECT_EQ(a.gate->get("nr_of_only_components_attached"), 2);
            }
            // Only the first frame of each event is kept. The -1 start doubles as "never
            // happened", which is what the fired > 0 checks below rely on.
            if (fired < 0 && a.gate->frame > 0.5) fired = f;
            if (floor_got < 0 && a.floor->get("signal") > 0.5) floor_got = f;
        }
        EXPECT_EQ(fired > 0, c.fires);
        EXPECT_EQ(floor_got > 0, c.fires) << "the out piece feeds its floor only when the gate fires";
        if (c.fires) {
            // The square filter updates after the gate: its input counts from the next frame.
            const int last = std::max(c.dot_at, c.square_at);
            // With the dot at 5 and the square at 105, last is 105 and the gate may fire on 105 or
            // 106, depending on which of filter and gate updates first.
            EXPECT_TRUE(fired == last || fired == last + 1) << fired;
            // The out piece waits before it emits: a gate that fires on 106 gives the floor its
            // signal on 111 or 112.
            EXPECT_TRUE(floor_got >= fired + 5 && floor_got <= fired + 6) << floor_got;
        }
    }
}

TEST(AndGate, OutSquareGivesItsOwnShapeWhatEverTheFiltersPassed) {
    AndRun a;
    (*a.dot)["signal"] = 1;
    (*a.square)["signal"] = 4;
    std::set<int> seen;
    // Every frame is sampled, so a dot that showed on the floor for a single frame would also land
    // in the set. An empty set fails too, which proves that the gate did fire.
    for (int f = 0; f < 20; ++f) {
        a.run.frames(1);
        if (a.floor->get("signal") > 0.5) seen.insert(int(a.floor->get("signal")));
    }
    EXPECT_EQ(seen, (std::set<int>{4}));
}

TEST(AndGate, FourFiltersOrAFilterPushedAwayNeverLetItFire) {
    {
        // Filters take all four sides of the gate, which leaves the out piece touching it only at
        // a corner.
        LevelRun run({{"level1", map_level(kLegend, ".Q.\nQNQ\n.Q9\n")}});
        Game& g = *run.game;
        Held gate = at_tile(g, 1, 1, "and");
        ASSERT_NE(gate, nullptr);
        bool fired = false;
        for (int f = 0; f < 60; ++f) {
            // All four filters are refilled before every frame, so a missing input cannot be the
            // reason the gate stays still.
            for (Piece* q : g.all(KindName("only_dot"))) (*q)["signal"] = 1;
            run.frames(1);
            fired = fired || gate->frame > 0.5;
        }
        EXPECT_EQ(gate->get("nr_of_only_components_attached"), 4);
        EXPECT_FALSE(fired);
    }
    {
        AndRun a;
        // The count is taken in this frame, so it has to run before the filter moves. Moved
        // earlier, the square would not be counted and the gate would need only the dot.
        a.run.frames(1);
        a.square->set_pos(a.square->x(), a.square->y() + 64);  // pushed away after the count
        (*a.dot)["signal"] = 1;
        (*a.square)["signal"] = 4;
        bool fired = false;
        // The gate still waits for two inputs while only the dot filter touches it, so the count
        // of 2 can't be met.
        for (int f = 0; f < 60; ++f) a.run.frames(1), fired = fired || a.gate->frame > 0.5;
        EXPECT_EQ(a.gate->get("nr_of_only_components_attached"), 2) << "never recounted";
        EXPECT_FALSE(fired);
    }
}

// An OR gate at (2, 2) fed by a triangle filter on its left and a line filter above; below it an
// out_any over a relay floor with a grey triangle door and a grey line door beside it.
std::string or_level() { return map_level(kLegend, ".....\n..R..\n.UZ..\n..k..\n.6a7.\n"); }

TEST(OrGate, HandsOneOfItsShapesAtRandomAfterItsWindowAndOutAnyKeepsIt) {
    std::set<int> chosen;
    // The choice comes from the run's seeded generator, so each seed repeats its own result. The
    // 24 seeds together have to produce both shapes.
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        LevelRun run({{"level1", or_level()}}, "level1", 1280, 720, seed);
        Game& g = *run.game;
        Held tri = at_tile(g, 1, 2, "only_triangle");
        Held line = at_tile(g, 2, 1, "only_line");
        Held gate = at_tile(g, 2, 2, "or");
        Held out = at_tile(g, 2, 3, "out_any");
        Held floor = at_tile(g, 2, 4, "surf_type1");
        ASSERT_TRUE(tri && line && gate && out && floor);
        (*tri)["signal"] = 3;
        run.frames(1);  // frame 1: the gate's window opens
        // The gate files an input under its shape number: the triangle, 3, goes to var3 and the
        // line, 2, to var2.
        EXPECT_EQ(gate->get("var3"), 3);
        EXPECT_EQ(gate->get("activated"), 1);
        EXPECT_EQ(gate->frame, 1);
        // Ends at frame 60, so the line goes in on frame 61, about halfway through the open
        // window.
        run.frames(59);
        (*line)["signal"] = 2;
        run.frames(1);
        EXPECT_EQ(gate->get("var2"), 2);
        run.frames(60);  // frame 121: the window closes
        EXPECT_EQ(gate->get("activated"), 0);
        EXPECT_EQ(gate->get("var2") + gate->get("var3"), 0) << "inputs cleared";
        run.frames(1);  // frame 122: the out pieces get the choice
        const int pick = int(out->get("signal"));
        // The pick decides which door is expected to open further down, so any other value has to
        // end the test here.
        ASSERT_TRUE(pick == 2 || pick == 3) << pick;
        chosen.insert(pick);
        run.frames(1);  // the shape passes through to the floor
        EXPECT_EQ(floor->get("signal"), pick);
        run.frames(6);  // the out_any's emission writes nothing; the floor passes the choice on
        // The bottom row ".6a7." has the line door at tile 1 and the triangle door at tile 3. A
        // pick of 3 therefore opens tile 3 and leaves tile 1 shut, and a pick of 2 does the
        // reverse.
        Held opened = at_tile(g, pick == 3 ? 3 : 1, 4, "door_GREY");
        Held shut = at_tile(g, pick == 3 ? 1 : 3, 4, "door_GREY");
        ASSERT_TRUE(opened && shut);
        EXPECT_EQ(opened->get("door_open"), 1);
        EXPECT_EQ(shut->get("door_open"), 0);
        EXPECT_EQ(floor->get("signal"), pick) << "not wiped by a 0";
    }
    EXPECT_EQ(chosen, (std::set<int>{2, 3})) << "both shapes come up";
}

TEST(OrGate, FedByNobodyNeverHandsAnythingOn) {
    LevelRun run({{"level1", or_level()}});
    Game& g = *run.game;
    // Over three times the 121 frames a window lasts, so a window that opened by itself would have
    // had time to close and hand something on.
    run.frames(400);
    EXPECT_EQ(at_tile(g, 2, 2, "or")->get("activated"), 0);
    EXPECT_EQ(at_tile(g, 2, 3, "out_any")->get("activated"), 0);
    EXPECT_EQ(at_tile(g, 2, 4, "surf_type1")->get("marked"), 0);
}

TEST(OrGate, DrawsItsFourInputsBesideTheirSides) {
    LevelRun run({{"level1", or_level()}});
    Game& g = *run.game;
    Held gate = at_tile(g, 2, 2, "or");
    (*at_tile(g, 1, 2, "only_triangle"))["signal"] = 3;
    testing::DrawingLog log;
    // The canvas has to be in place before the frame runs, because the texts are recorded while
    // that frame draws.
    run.hp.platform().canvas = &log;
    run.frames(1);
    // Half a 32-unit tile leads to the gate's centre. For the gate at (64, 64) that is (80, 80),
    // so the triangle's "3" is expected at (70, 80) and the three unfed sides show "0".
    const double cx = gate->x() + 16, cy = gate->y() + 16;
    struct Want {
        double x, y;
        const char* text;
    } want[] = {{cx + 10, cy, "0"}, {cx, cy - 10, "0"}, {cx - 10, cy, "3"}, {cx, cy + 10, "0"}};
    for (const Want& w : want) {
        bool found = false;
        // Texts are matched by place, content and font, so the order in which the gate draws them
        // doesn't matter.
        for (const auto& t : log.texts)
            found = found || (!t.overlay && t.x == w.x && t.y == w.y && t.name == w.text && t.font == "7");
        EXPECT_TRUE(found) << w.text << " at " << w.x << ", " << w.y;
    }
}

TEST(OutPiece, EmitsItsShapeIntoWallsWithALinkFromItsCentreAndOutAnyWritesNothing) {
    struct Case {
        const char* what;
        const char* map;  // an out piece at (1, 0) under an AND gate's activation
        // Both neighbours start with 1, so 4 shows that the out piece wrote its square, and 1
        // shows that it wrote nothing, not even a 0.
        int wall_gets;  // what the relay wall beside it holds after the emission
        int floor_keeps;  // what the relay floor on its other side holds
    } cases[] = {
        {"out_square", "a9A\n", 4, 4},
        {"out_any", "akA\n", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelRun run({{"level1", map_level(kLegend, c.map)}});
        Game& g = *run.game;
        Held floor = at_tile(g, 0, 0, "surf_type1");
        // Asking for the parent kind "out" finds the piece in both cases, whether it is an
        // out_square or an out_any.
        Held out = at_tile(g, 1, 0, "out");
        Held wall = at_tile(g, 2, 0, "wallsurf_type1");
        ASSERT_TRUE(floor && out && wall);
        (*floor)["signal"] = 1;
        (*wall)["signal"] = 1;
        run.frames(1);
        (*out)["activated"] = 1;  // as an AND gate sets it
        LightningLog log;
        // Five frames after the activation nothing may have changed; the sixth, run separately
        // below, is the one that emits.
        for (int f = 0; f < 5; ++f) run.frames(1), log.look(g);
        EXPECT_EQ(wall->get("signal"), 1) << "nothing before the emission";
        run.frames(1), log.look(g);
        EXPECT_EQ(wall->get("signal"), c.wall_gets);
        EXPECT_EQ(floor->get("signal"), c.floor_keeps);
        EXPECT_EQ(out->get("activated"), 0);
        // The start must equal the centre exactly and occur once, so links that other pieces send
        // in the same frames are not counted.
        const bool from_centre = std::count(log.starts.begin(), log.starts.end(),
                                            std::pair<double, double>{out->x() + 16, out->y() + 16}) == 1;
        EXPECT_EQ(from_centre, c.wall_gets != 1) << "a link from the out piece's centre only when it emits";
    }
}

TEST(LogicPieces, FiltersAndOutPiecesArePushedGatesStay) {
    struct Case {
        const char* letter;
        const char* kind;
        bool moves;
    } cases[] = {{"Q", "only_dot", true}, {"9", "out_square", true}, {"N", "and", false}, {"Z", "or", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The piece under test stands at tile 2, x 64, with free floor on its right, so nothing
        // but its own kind can stop the push.
        LevelRun run({{"level1", map_level(kLegend, std::string("#####\n#.") + c.letter + "..#\n#####\n",
                                           "piece variable_exchange 0 0\n")}});
        Game& g = *run.game;
        (*g.first(KindName("variable_exchange")))["can_push"] = 1;
        (*g.create(KindName("push"), 0, 0))["push_state"] = 1;
        Held p = at_tile(g, 2, 1, c.kind);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->get("pushable"), c.moves ? 1 : 0);
        (*p)["push_dir"] = 1;
        // A served push moves the piece one tile, from 64 to 96, and resets push_dir to 0. A gate
        // stays at 64 and keeps the request of 1.
        run.frames(2);
        EXPECT_EQ(p->x(), c.moves ? 96 : 64);
        if (c.moves) {
            EXPECT_EQ(p->get("cx"), 96 + 16) << "the centre follows";
        }
        EXPECT_EQ(p->get("push_dir"), c.moves ? 0 : 1) << "served by pushable pieces only";
    }
}

}  // namespace
}  // namespace tess

namespace tess {
namespace {

// Checks which help text a tap brings up. Shape variants share one key, so wallsurf_type3_square
// uses that of wallsurf_type3, and the only_ and out_ kinds use "only" and "out".
TEST(LogicPieces, EveryCircuitKindTapsToItsOwnFamilysText) {
    struct Case {
        const char* kind;
        const char* key;
    } cases[] = {
        {"wallsurf_type1", "wallsurf_type1"},
        {"wallsurf_type1b", "wallsurf_type1b"},
        {"wallsurf_type2", "wallsurf_type2"},
        {"wallsurf_type3", "wallsurf_type3"},
        {"wallsurf_type3_square", "wallsurf_type3"},
        {"only_triangle", "only"},
        {"and", "and"},
        {"or", "or"},
        {"out_any", "out"},
        {"out_square", "out"},
    };
    LevelRun run({{"level1", map_level(kLegend, ".\n")}});
    Game& g = *run.game;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Piece* p = g.create(KindName(c.kind), 64, 64);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(info_key(g, *p), c.key);
        EXPECT_FALSE(info_text(c.key).empty());
        // Each piece is made on the same spot, so it is removed before the next one is created
        // there.
        g.remove(*p);
    }
}

}  // namespace
}  // namespace tess
