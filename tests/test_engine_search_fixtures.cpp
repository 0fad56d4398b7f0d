// test_engine_search_fixtures.cpp: small levels whose way round the designer's idea, or whose
// dead end, only the real engine shows; the search must find each.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine_search.hpp"
#include "game/assets.hpp"
#include "game/kind.hpp"
#include "game/level_file.hpp"
#include "support.hpp"

namespace tess {
namespace {

struct Fixture {
    Catalogue cat = testing::real_catalogue();
    KindRegistry kinds = make_game_kinds();
    LevelSource level;
    explicit Fixture(const std::string& name) {
        level.file = std::string(TESSARINE_TEST_DIR) + "/levels/search/" + name + ".txt";
        level.text = read_text_file(level.file).value_or("");
    }
    SearchResult search(SearchOptions o = {}) {
        o.max_seconds = 60;
        return search_level(level, kinds, cat, o);
    }
};

bool has_move(const std::vector<Move>& plan, Move::Kind kind, int side = 0) {
    return std::any_of(plan.begin(), plan.end(),
                       [&](const Move& m) { return m.kind == kind && (side == 0 || m.side == side); });
}

TEST(EngineSearchFinds, ADotAbsorbedThroughTheDoorOfItsPen) {
    Fixture f("absorb_through_door");
    ASSERT_FALSE(f.level.text.empty());
    const SearchResult r = f.search();
    ASSERT_TRUE(r.loaded) << r.error;
    ASSERT_TRUE(r.solvable);
    // The pen's square door never lets the dot player in: the plan absorbs from the corridor.
    EXPECT_TRUE(has_move(r.plan, Move::Kind::chase));
    EXPECT_FALSE(has_move(r.plan, Move::Kind::act, 4));
}

TEST(EngineSearchFinds, ADoorWindowLongerThanTheRunBack) {
    Fixture f("door_window");
    const std::string legend = read_text_file(f.cat.data_dir() + "/levels/legend.txt").value_or("");
    const auto needs = read_needs(f.level.text);
    ASSERT_TRUE(needs.has_value());
    ASSERT_EQ(needs->size(), 1u);
    EXPECT_EQ((*needs)[0].kind, "enemy_dot");
    // With the dot that was to be sent ahead walled in, the player still makes it in time.
    f.level.text = ban_kind(f.level.text, "enemy_dot", false, legend);
    ASSERT_EQ(f.level.text.find("#######d##"), std::string::npos);
    SearchOptions o;
    o.stop_at_plan = true;
    const SearchResult r = f.search(o);
    ASSERT_TRUE(r.solvable);
    EXPECT_TRUE(has_move(r.plan, Move::Kind::act, 4));
    EXPECT_TRUE(replay_plan(f.level, f.kinds, f.cat, r.plan, 3));
}

TEST(EngineSearchFinds, TheDeadEndOfARelayThatWallsTheWay) {
    Fixture f("dead_end_relay");
    const SearchResult r = f.search();
    ASSERT_TRUE(r.solvable);
    EXPECT_TRUE(r.complete);
    ASSERT_GE(r.stuck, 1u);
    ASSERT_FALSE(r.stuck_examples.empty());
    // The example shows the move that wedged it: onto the relay under the one-use floor.
    const Move& last = r.stuck_examples[0].moves.back();
    EXPECT_EQ(last.kind, Move::Kind::walk);
    EXPECT_EQ(last.tx, 4);
    EXPECT_EQ(last.ty, 2);
}

TEST(EngineSearchFinds, AnAndGateWhoseSecondInputAPennedDotHoldsLit) {
    Fixture f("and_held_input");
    SearchOptions o;
    o.stop_at_plan = true;
    o.max_states = 3000;
    const SearchResult held = f.search(o);
    ASSERT_TRUE(held.solvable);
    // The line alone opens the gate: no split on the way.
    EXPECT_FALSE(has_move(held.plan, Move::Kind::hold));
    // Without the penned dot the gate is a gate again: the shortest plan splits.
    const std::string legend = read_text_file(f.cat.data_dir() + "/levels/legend.txt").value_or("");
    f.level.text = ban_kind(f.level.text, "enemy_dot", true, legend);
    const SearchResult gate = f.search(o);
    ASSERT_TRUE(gate.solvable);
    EXPECT_TRUE(has_move(gate.plan, Move::Kind::hold));
    EXPECT_GT(gate.plan.size(), held.plan.size());
}

TEST(EngineSearchFinds, ALineShotDownToADotTakesItsDotBack) {
    Fixture f("reabsorb_hit");
    const SearchResult r = f.search();
    ASSERT_TRUE(r.solvable) << r.error;
    // The walk into the hall ends at the hit; the only shape in the level is the dot knocked off,
    // so the hold that follows takes it back, and the line passes the line door.
    ASSERT_GE(r.plan.size(), 3u);
    EXPECT_EQ(r.plan.front().kind, Move::Kind::walk);
    EXPECT_EQ(r.plan[1].kind, Move::Kind::hold);
    EXPECT_EQ(r.plan.back().kind, Move::Kind::act);
    for (uint64_t seed : {2, 5}) EXPECT_TRUE(replay_plan(f.level, f.kinds, f.cat, r.plan, seed)) << seed;
    // Walking on as the dot, the knocked-off dot is shot: then the line door stays shut for good.
    EXPECT_GE(r.stuck, 1u);
}

TEST(EngineSearchFinds, TheSealedCellAnOnButtonFormStepsInto) {
    Fixture f("wedge");
    // Every way off the button is tried, through the walls too; the cell under it is no dead end.
    const SearchResult all = f.search();
    ASSERT_TRUE(all.solvable);
    EXPECT_TRUE(all.complete);
    EXPECT_EQ(all.stuck, 0u);
    // From inside the cell the way out starts with the button above.
    SearchOptions o;
    o.prefix = {Move{.kind = Move::Kind::walk, .tx = 4, .ty = 1}, Move{.kind = Move::Kind::act, .side = 4},
                Move{.kind = Move::Kind::leave, .side = 4}};
    const SearchResult in_cell = f.search(o);
    ASSERT_TRUE(in_cell.solvable) << in_cell.error;
    ASSERT_FALSE(in_cell.plan.empty());
    EXPECT_EQ(in_cell.plan.front().kind, Move::Kind::act);
    EXPECT_EQ(in_cell.plan.front().side, 2);
}

TEST(EngineSearch, BanningTurnsMapCharactersAndPieceLinesIntoWallOrFloor) {
    const std::string shared = "legend # wall\nlegend d enemy_dot\nlegend 2 door_line\n";
    const std::string level =
        "tessarine-level 1\nlegend q door_line\nmap\n#d2q#\nend\npiece enemy_dot 70 40\n"
        "piece door_line 33 2\n";
    EXPECT_EQ(ban_kind(level, "door_line", false, shared),
              "tessarine-level 1\nlegend q door_line\nmap\n#d###\nend\npiece enemy_dot 70 40\npiece wall 32 0\n");
    EXPECT_EQ(ban_kind(level, "enemy_dot", true, shared),
              "tessarine-level 1\nlegend q door_line\nmap\n#.2q#\nend\npiece door_line 33 2\n");
    // A level's own legend line wins over the shared one.
    EXPECT_EQ(ban_kind("legend d door_line\nmap\nd\nend\n", "enemy_dot", false, shared),
              "legend d door_line\nmap\nd\nend\n");
    const auto needs = read_needs("# idea\n# needs: door_line, move_right(floor)\n");
    ASSERT_TRUE(needs.has_value());
    ASSERT_EQ(needs->size(), 2u);
    EXPECT_EQ((*needs)[0].kind, "door_line");
    EXPECT_FALSE((*needs)[0].floor);
    EXPECT_EQ((*needs)[1].kind, "move_right");
    EXPECT_TRUE((*needs)[1].floor);
    EXPECT_FALSE(read_needs("# no such line\n").has_value());
}

}  // namespace
}  // namespace tess
