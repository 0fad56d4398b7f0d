// test_solver.cpp: the solver proves small levels, and rejects a walkable one, one whose needed
// piece is not needed and one with a dead end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/assets.hpp"
#include "game/kind.hpp"
#include "level_check.hpp"
#include "solver.hpp"
#include "support.hpp"

namespace tess {
namespace {

struct Solver : ::testing::Test {
    Catalogue cat = testing::real_catalogue();
    KindRegistry kinds = make_game_kinds();
    Legend legend;
    void SetUp() override { ASSERT_EQ(load_shared_legend(cat.data_dir(), kinds, legend), ""); }

    static std::string level(const std::string& needs, const std::vector<std::string>& rows,
                             const std::string& legend_lines = "") {
        std::string s = "tessarine-level 1\n# a test room\n# needs: " + needs + "\n" + legend_lines +
                        "piece variable_exchange 0 0\nmap\n";
        for (const auto& r : rows) s += r + "\n";
        return s + "end\n";
    }
    LevelProof prove(const std::string& text) { return prove_level("level5", text, "fixture.txt", kinds, cat, legend); }
    SolveResult solve(const std::string& text) { return solve_level(text, "fixture.txt", kinds, cat, legend); }
};

bool has_problem(const LevelProof& p, const std::string& part) {
    for (const auto& x : p.problems)
        if (x.find(part) != std::string::npos) return true;
    return false;
}

// The line door stands between the player and the finish; a dot to absorb lies in the room.
const std::vector<std::string> kLineDoorRoom = {"###########", "#P.d...#..#", "#......2.F#", "#......#..#",
                                                "###########"};

TEST_F(Solver, ASoundLevelIsProvedWithItsPlan) {
    const LevelProof p = prove(level("enemy_dot door_line", kLineDoorRoom));
    EXPECT_TRUE(p.ok()) << describe(p);
    EXPECT_TRUE(p.full.solvable);
    EXPECT_EQ(p.full.stuck_states, 0u);
    ASSERT_EQ(p.full.plan_length, 2);  // absorb, pass the door
    EXPECT_EQ(p.full.plan[0].kind, PlanStep::Kind::absorb);
    EXPECT_EQ(p.full.plan[1].kind, PlanStep::Kind::pass_door);
    EXPECT_EQ(p.full.plan[1].shape, 2);
    EXPECT_EQ(p.full.plan.back().kind, PlanStep::Kind::finish);
    ASSERT_EQ(p.banned_solvable.size(), 2u);
    for (const auto& [kind, solvable] : p.banned_solvable) EXPECT_FALSE(solvable) << kind;
}

TEST_F(Solver, AWalkableLevelHasNoNeededPiece) {
    std::vector<std::string> rows = kLineDoorRoom;
    rows[3] = "#.........#";  // a gap beside the door
    const LevelProof p = prove(level("enemy_dot door_line", rows));
    EXPECT_FALSE(p.ok());
    EXPECT_TRUE(p.full.solvable);
    EXPECT_EQ(p.full.plan_length, 0);
    EXPECT_TRUE(has_problem(p, "door_line is not needed")) << describe(p);
    EXPECT_TRUE(has_problem(p, "enemy_dot is not needed")) << describe(p);
}

// A line button turns the vault's triangle door (triangle, square, dot, line): the button is
// needed only while the level holds too few dots to become a triangle. The reach passes
// through a one-tile wall but not a two-tile one.
TEST_F(Solver, ANeededButtonIsNotNeededWhenTheDotsMakeATriangle) {
    const std::string buttons = "legend b toggle_door_line\n";
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        bool ok;
    };
    const Case cases[] = {
        {"one dot: the button is needed",
         {"##############", "#P.d.........#", "#.......b....#", "#.........####", "#.........3.F#", "#.........####",
          "##############"},
         true},
        {"two dots in the room make a triangle",
         {"##############", "#P.d......d..#", "#.......b....#", "#.........####", "#.........3.F#", "#.........####",
          "##############"},
         false},
        {"a dot behind a one-tile wall is in reach",
         {"##############", "#P.d.....#d#.#", "#.......b###.#", "#.........####", "#.........3.F#", "#.........####",
          "##############"},
         false},
        {"a dot behind a two-tile wall is not",
         {"###############", "#P.d....##d####", "#.......b######", "#........######", "#.........3..F#",
          "#.........#####", "###############"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LevelProof p = prove(level("toggle_door_line", c.rows, buttons));
        EXPECT_TRUE(p.full.solvable) << describe(p);
        EXPECT_EQ(p.ok(), c.ok) << describe(p);
        if (!c.ok) {
            EXPECT_TRUE(has_problem(p, "toggle_door_line is not needed")) << describe(p);
        } else {
            EXPECT_EQ(p.full.plan_length, 5);  // absorb, three presses, pass
        }
    }
}

// Over the red pad into a side room and back, the reality stays red and the black dot door
// beside the start never opens again: a dead end the player is not told about.
TEST_F(Solver, AStuckStateIsFoundAndNamed) {
    const std::string extra = "legend r surf_reality_red\nlegend k door_dot_BLACK\nlegend q surf_reality_black\n";
    const std::vector<std::string> trap = {"#########", "#P.#....#", "#..r....#",
                                           "#k#######", "#F#######", "#########"};
    const LevelProof p = prove(level("door_dot_BLACK", trap, extra));
    EXPECT_TRUE(p.full.solvable);
    EXPECT_GT(p.full.stuck_states, 0u);
    EXPECT_NE(p.full.stuck_example.find("reality red"), std::string::npos) << p.full.stuck_example;
    EXPECT_TRUE(has_problem(p, "stuck states")) << describe(p);
    // A black pad beside the start is the way back: no dead end then.
    std::vector<std::string> mended = trap;
    mended[1] = "#Pq#....#";
    const LevelProof q = prove(level("door_dot_BLACK", mended, extra));
    EXPECT_EQ(q.full.stuck_states, 0u) << q.full.stuck_example;
    EXPECT_TRUE(q.ok()) << describe(q);
}

// A level whose way out runs through a mechanic the model lacks (here a teleporter's throw over
// a wall) is left to its replay; the same room with a plain wall there is still rejected.
TEST_F(Solver, AWayOutThroughAnUnmodelledMechanicIsLeftToTheReplay) {
    const std::vector<std::string> room = {"#######", "#P.}#F#", "#######"};
    const LevelProof p = prove(level("teleport_right", room));
    EXPECT_FALSE(p.full.solvable);
    EXPECT_FALSE(p.full.unmodelled.empty());
    EXPECT_TRUE(p.ok()) << describe(p);
    EXPECT_TRUE(p.banned_solvable.empty());  // banning proves nothing where nothing is finished
    std::vector<std::string> shut = room;
    shut[1] = "#P..#F#";
    const LevelProof q = prove(level("none", shut));
    EXPECT_TRUE(has_problem(q, "cannot be finished")) << describe(q);
}

// A zorzopine the plan walks past is a danger, not a tool: banning it proves nothing and the
// level is not failed for it; a note says so, and the other pieces are still proved.
TEST_F(Solver, AZorzopineTheModelWalksPastIsNotCalledUnneeded) {
    const LevelProof eater = prove(
        level("enemy_dot door_line zombie_dot", {"#########", "#Pd.2.zF#", "#########"}, "legend z zombie_dot\n"));
    EXPECT_TRUE(eater.ok()) << describe(eater);
    bool noted = false;
    for (const auto& n : eater.full.notes)
        noted = noted || n.find("zombie_dot is a danger the plan passes") != std::string::npos;
    EXPECT_TRUE(noted) << describe(eater);
    for (const auto& [kind, solvable] : eater.banned_solvable)
        if (kind != "zombie_dot") {
            EXPECT_FALSE(solvable) << kind;
        }
}

// Circuits: a signal from the shape on a relay floor, through relays, filters and gates, to the
// walls that open and the grey doors. Each case is proved: solvable in `plan` actions (or not at
// all) and, when solvable, unsolvable with each needed piece banned.
TEST_F(Solver, SignalsOpenTheWayOnlyWithEveryNeededPiece) {
    const std::string relays = "legend A wallsurf_type1\nlegend C wallsurf_type2 unlock_on=2\n";
    const std::string gates = relays + "legend f only_line\nlegend g only_dot\nlegend O out_line\n";
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::string legend, needs;
        int plan;  // -1 unsolvable
    };
    // Relay floor, relay walls round to a line wall converter before the finish.
    auto wall = [](char player, char floor, char middle) {
        return std::vector<std::string>{"#########", std::string("#") + player + "." + floor + ".C.F#",
                                        std::string("###A") + middle + "A###", "#########"};
    };
    // A second line's signal opens the temporary floors that the first closed.
    auto corridor = [](char floor) {
        return std::vector<std::string>{"###########", std::string("#L.") + floor + ".C.wwF#", "###AAAAA###",
                                        "###########"};
    };
    // Two filters beside a gate whose out piece feeds a relay floor shut away below; its relay
    // walls lead up to the converter before the finish.
    auto gate = [](char left, char right, char g) {
        return std::vector<std::string>{
            "###########", "#L.a..C..F#", "##AAA#A####", std::string("##") + left + g + right + "#A####",
            "###O##A####", "###aAAA####", "###########"};
    };
    const Case cases[] = {
        {"a line on the relay floor opens the line wall for good", wall('L', 'a', 'A'), relays,
         "surf_type1 wallsurf_type2", 2},
        {"a dot on it does not", wall('P', 'a', 'A'), relays, "none", -1},
        {"a filter passes only its own shape", wall('L', 'a', 'f'), gates, "only_line", 2},
        {"a filter for another shape swallows it", wall('L', 'a', 'g'), gates, "none", -1},
        {"a grey door opens for the signal of its shape and the player of that shape",
         {"#######", "#L.a6.F", "#######"},
         "",
         "surf_type1 door_line_GREY",
         2},
        {"a line never makes a square's signal", {"#######", "#L.a8.F", "#######"}, "", "none", -1},
        {"the corridor's temporary floors close on the first line and open on the next", corridor('a'),
         relays + "legend w surf_type3_line\n", "surf_type1 wallsurf_type2", 3},
        {"a one-use floor fires only once, so they stay shut", corridor('b'), relays + "legend w surf_type3_line\n",
         "none", -1},
        {"an AND gate fed by both its filters starts its out piece", gate('f', 'f', 'N'), gates + "legend N and\n",
         "and out_line", 2},
        {"an OR gate needs only one", gate('f', 'g', 'R'), gates + "legend R or\n", "or out_line", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LevelProof p = prove(level(c.needs, c.rows, c.legend));
        ASSERT_TRUE(p.full.loaded) << describe(p);
        EXPECT_EQ(p.full.solvable, c.plan >= 0) << describe(p);
        EXPECT_EQ(p.full.plan_length, c.plan);
        if (c.plan < 0) continue;
        EXPECT_TRUE(p.ok()) << describe(p);
        EXPECT_EQ(p.banned_solvable.size(), p.needs.size());
        for (const auto& [kind, solvable] : p.banned_solvable) EXPECT_FALSE(solvable) << kind;
    }
    // A dot penned on a relay floor keeps its AND input on for the whole level, so the player's
    // line on the other floor is enough; a banned filter still counts for its gate but passes
    // nothing, so each filter is needed, and without the penned dot nothing opens.
    const std::vector<std::string> penned = {"################", "#######a########", "#######g########",
                                             "####.afNOA######", "#........A######", "#.....L..SFF####",
                                             "#........#######", "################"};
    const std::string and_legend = gates + "legend N and\nlegend O out_square\nlegend S wallsurf_type2 unlock_on=4\n";
    const LevelProof lit =
        prove(level("only_line only_dot and out_square", penned, and_legend + "piece enemy_dot 240 48\n"));
    EXPECT_TRUE(lit.ok()) << describe(lit);
    EXPECT_EQ(lit.full.plan_length, 2);
    EXPECT_EQ(lit.banned_solvable.size(), 4u);
    for (const auto& [kind, solvable] : lit.banned_solvable) EXPECT_FALSE(solvable) << kind;
    EXPECT_FALSE(solve(level("none", penned, and_legend)).solvable);
    // A temporary floor that only closes the way is the puzzle's hurdle: needed because the way is
    // longer with it, though banning it leaves the level solvable.
    const LevelProof h =
        prove(level("surf_type1 surf_type3_line", corridor('a'), relays + "legend w surf_type3_line\n"));
    EXPECT_TRUE(h.ok()) << describe(h);
    EXPECT_TRUE(std::any_of(h.full.notes.begin(), h.full.notes.end(), [](const std::string& n) {
        return n.find("surf_type3_line is a hurdle") != std::string::npos;
    })) << describe(h);
    // An AND gate whose second filter wants a dot cannot fire from one line's wave; feeding it
    // from two firings is timing the model leaves to the replay.
    const SolveResult r = solve(level("none", gate('f', 'g', 'N'), gates + "legend N and\n"));
    EXPECT_FALSE(r.solvable);
    EXPECT_FALSE(r.unmodelled.empty());
}

// Zorzopines: one eats the roaming shapes of its rank in its region, doubling the rank, and past
// a square bursts into the key that opens the key door; one of the player's shape hunts it.
TEST_F(Solver, ZorzopinesFedUpToASquareLeaveTheKey) {
    const std::string z = "legend z zombie_dot\n";
    // The zorzopine's pen: a dot, a line and a square to eat; the key door out of the room.
    auto pen = [](char door) {
        return std::vector<std::string>{"###########", std::string("#L...") + door + "zdls#", "#.....#####",
                                        "#.....K..F#", "###########"};
    };
    // Shut in, the key lies where the zorzopine burst, out of the player's way.
    EXPECT_FALSE(solve(level("none", pen('#'), z)).solvable);
    const LevelProof p = prove(level("zombie_dot enemy_dot enemy_line enemy_square door_key", pen('2'), z));
    EXPECT_TRUE(p.ok()) << describe(p);
    EXPECT_EQ(p.full.plan_length, 7);  // three meals, into the pen as a line, take the key, out, by the key door
    int meals = 0;
    for (const auto& st : p.full.plan) meals += st.kind == PlanStep::Kind::zombie_eats;
    EXPECT_EQ(meals, 3);  // dot, line, square
    for (const auto& [kind, solvable] : p.banned_solvable) EXPECT_FALSE(solvable) << kind;
    // A line zorzopine eats a line and then hunts squares: with no square it never bursts.
    const SolveResult hungry = solve(level(
        "none", {"###########", "#L...2zdl.#", "#.....#####", "#.....K..F#", "###########"}, "legend z zombie_line\n"));
    EXPECT_FALSE(hungry.solvable);
    // The player of its rank may pass through its region but not stay there.
    const std::vector<std::string> hall = {"#########", "#L.2.z.1F", "#########"};
    const SolveResult race = solve(level("none", hall, z));
    ASSERT_TRUE(race.solvable);
    EXPECT_EQ(race.plan_length, 3);  // in as a line, split, out by the dot door at once
    EXPECT_NE(race.plan[1].text.find("quick"), std::string::npos) << race.plan[1].text;
    // A dot that must take the ability where a dot zorzopine hunts is eaten first.
    const std::string pickup = "legend r ability_teleport\nlegend R door_dot_RED\n";
    EXPECT_FALSE(solve(level("none", {"##########", "#P1.zr.R.F", "##########"}, z + pickup)).solvable);
    EXPECT_EQ(solve(level("none", {"##########", "#P1..r.R.F", "##########"}, pickup)).plan_length, 4);
    const LevelProof danger = prove(level("zombie_dot door_dot door_line", hall, z));
    EXPECT_TRUE(danger.ok()) << describe(danger);  // a danger passed is not called unneeded
}

// Combine: with the ability the player joins two roaming shapes of one region by touch, even an
// unseen triangle, into the square a square zorzopine bursts on; without it no square is made.
TEST_F(Solver, CombineJoinsShapesIntoTheMealThatBringsTheKey) {
    auto cell = [](char spare) {
        return std::vector<std::string>{"############", std::string("#L.c.2") + spare + "tz.KF", "############"};
    };
    const LevelProof p =
        prove(level("ability_combine enemy_triangle zombie_square door_key", cell('.'), "legend z zombie_square\n"));
    EXPECT_TRUE(p.ok()) << describe(p);
    ASSERT_TRUE(p.full.solvable);
    EXPECT_TRUE(std::any_of(p.full.plan.begin(), p.full.plan.end(),
                            [](const PlanStep& st) { return st.kind == PlanStep::Kind::combine_join; }));
    EXPECT_EQ(p.banned_solvable.size(), 4u);
    for (const auto& [kind, solvable] : p.banned_solvable) EXPECT_FALSE(solvable) << kind;
    // A dot in the cell is spare: the player's own split dot joins the triangle as well.
    const LevelProof spare = prove(level("ability_combine enemy_dot", cell('d'), "legend z zombie_square\n"));
    EXPECT_TRUE(has_problem(spare, "enemy_dot is not needed")) << describe(spare);
}

// Each mechanic the model knows, with the length of the shortest plan it must find.
TEST_F(Solver, ShortestPlansThroughEachMechanic) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::string legend;
        int plan;  // -1 unsolvable
    };
    const Case cases[] = {
        {"two presses turn a triangle door into a dot door",
         {"#########", "#P.a.#..#", "#....3.F#", "#########"},
         "legend a toggle_door_dot\n",
         3},
        {"a button for another shape does nothing for a dot",
         {"#########", "#P.b.#..#", "#....3.F#", "#########"},
         "legend b toggle_door_line\n",
         -1},
        {"grow two sizes, then split back down for the dot door",
         {"############", "#P.d.#...#.#", "#..d.3...1F#", "#....#...#.#", "############"},
         "",
         6},
        {"the negative button opens light walls and walks the player off",
         {"#########", "#P.n.o..#", "#....o.F#", "#########"},
         "legend n toggle_negative_dot\n",
         1},
        {"the wall button lowers the green walls",
         {"#########", "#P.w.G..#", "#....G.F#", "#########"},
         "legend w toggle_wall_dot\n",
         1},
        {"a red door opens only after the red pad",
         {"##########", "#P...#..F#", "#.r..R...#", "##########"},
         "legend r surf_reality_red\nlegend R door_dot_RED\n",
         2},
        {"a line is invisible in the black reality, so it cannot be absorbed",
         {"#########", "#P.l.#..#", "#....3.F#", "#########"},
         "",
         -1},
        {"with the teleport ability the red reality shows the line",
         {"#########", "#P.l.#..#", "#.r..3.F#", "#########"},
         "legend r ability_teleport\n",
         4},  // take it, switch to red, absorb, pass
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SolveResult r = solve(level("none", c.rows, c.legend));
        ASSERT_TRUE(r.loaded) << (r.problems.empty() ? "" : r.problems[0]);
        EXPECT_EQ(r.solvable, c.plan >= 0);
        EXPECT_EQ(r.plan_length, c.plan);
    }
}

TEST_F(Solver, NeedsLinesAreReadAndMissingOnesReported) {
    EXPECT_EQ(needed_kinds("tessarine-level 1\n# idea\n# needs: door_line, toggle_door_dot\n"),
              (std::vector<std::string>{"door_line", "toggle_door_dot"}));
    EXPECT_EQ(needed_kinds("# needs: none\n"), std::vector<std::string>{});
    EXPECT_FALSE(needed_kinds("tessarine-level 1\n# no such line\n").has_value());
    std::string text = level("none", kLineDoorRoom);
    text.replace(text.find("# needs: none\n"), 14, "");
    EXPECT_TRUE(has_problem(prove(text), "no \"# needs:\" line"));
    EXPECT_TRUE(has_problem(prove(level("door_square", kLineDoorRoom)), "needs door_square but holds none"));
}

}  // namespace
}  // namespace tess
