// test_mechanics_demo.cpp: the demo level of the living-level mechanics, played by its replay in-process and by the program.
#include <gtest/gtest.h>

#include "program.hpp"

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/game.hpp"
#include "game/level_file.hpp"
#include "game/replay.hpp"
#include "support.hpp"

namespace tess {
namespace {

using testing::number_after;
using testing::run_program;

const std::string kLayout = std::string(TESSARINE_TEST_DIR) + "/levels/mechanics_demo.txt";
const std::string kScript = std::string(TESSARINE_TEST_DIR) + "/replays/mechanics_demo.txt";

using Tile = std::pair<int, int>;
Tile tile_of(const Piece& p) { return {int(std::floor(p.x() / 32)), int(std::floor(p.y() / 32))}; }

std::set<Tile> tiles(Game& game, const char* kind) {
    std::set<Tile> out;
    for (Piece* p : game.all(KindName(kind))) out.insert(tile_of(*p));
    return out;
}

// What one frame of the demo looks like from outside, taken after the frame.
struct Look {
    bool player = false, on_button_form = false, dialog = false;
    double x = 0, y = 0, points = 0, reality = -1;
    int dots = 0;
    std::map<Tile, std::string> doors;
    std::map<std::string, int> door_counts;
    std::set<Tile> raised_green, lowered_green, light_walls, bare_floor;
    double line_alpha_min = 1, line_alpha_max = 0, line_available_min = 1;
    bool on_red_pad = false;
};

Look look(Game& game) {
    Look l;
    Piece* p = game.first(KindName("player"));
    l.player = p != nullptr;
    if (!p) p = game.first(KindName("player1"));
    l.on_button_form = !l.player && p;
    if (p) {
        l.x = p->x();
        l.y = p->y();
        l.points = p->get("player_points");
        l.on_red_pad = game.collide_at(*p, p->x(), p->y(), KindName("surf_reality_red")) != nullptr;
    }
    if (Piece* r = game.first(KindName("change_reality"))) l.reality = r->get("currentReality");
    l.dots = game.count(KindName("enemy_dot"));
    for (Piece* d : game.all(KindName("door"))) {
        l.doors[tile_of(*d)] = game.kind_name(*d);
        ++l.door_counts[game.kind_name(*d)];
    }
    l.raised_green = tiles(game, "walltog_on");
    l.lowered_green = tiles(game, "walltog_off");
    l.light_walls = tiles(game, "obstacle");
    l.bare_floor = tiles(game, "empty");
    for (Piece* e : game.all(KindName("enemy_line"))) {
        l.line_alpha_min = std::min(l.line_alpha_min, e->alpha);
        l.line_alpha_max = std::max(l.line_alpha_max, e->alpha);
        l.line_available_min = std::min(l.line_available_min, e->get("availability"));
    }
    l.dialog = game.count(KindName("next_level_dialog")) > 0;
    return l;
}

// One change seen between two frames, with the looks on both sides.
struct Change {
    uint64_t frame;
    Look before, after;
};

TEST(MechanicsDemo, TheReplayUsesEveryMechanicInTurnAndReachesTheFinish) {
    testing::ReplayRun demo(kLayout, kScript);
    ASSERT_TRUE(demo.error.empty()) << demo.error;
    Game& game = demo.game();

    Look last = look(game);
    ASSERT_TRUE(last.player);
    EXPECT_EQ(last.points, 1);
    EXPECT_EQ(last.dots, 1);
    EXPECT_EQ(last.reality, 0);

    std::vector<Change> points, passages, realities, door_changes, green_swaps, light_swaps;
    std::optional<Change> finish;
    int lines_seen_hidden_before_red = 0;
    for (uint64_t f = 0; f <= demo.replay.last_frame() + 60 && !finish; ++f) {
        demo.step();
        const Look now = look(game);
        const Change c{game.frame_count(), last, now};
        if (now.player && last.player && now.points != last.points) points.push_back(c);
        // A passage is the one way a piece crosses a solid tile within a frame.
        if (now.player && last.player && std::abs(now.x - last.x) >= 48) passages.push_back(c);
        if (now.reality != last.reality) realities.push_back(c);
        if (now.doors != last.doors) door_changes.push_back(c);
        if (now.raised_green != last.raised_green || now.lowered_green != last.lowered_green) green_swaps.push_back(c);
        if (now.light_walls != last.light_walls || now.bare_floor != last.bare_floor) light_swaps.push_back(c);
        if (now.reality == 0 && now.line_alpha_max == 0) ++lines_seen_hidden_before_red;
        if (now.dialog && !last.dialog) finish = c;
        last = now;
    }

    // Absorb the penned dot, split one off, take it back in: 1 -> 2 -> 1 -> 2.
    ASSERT_EQ(points.size(), 3u);
    const double expected_points[] = {2, 1, 2};
    const int expected_dots[] = {0, 1, 0};
    for (size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(points[i].after.points, expected_points[i]);
        EXPECT_EQ(points[i].after.dots, expected_dots[i]);
    }

    // Two passages, each through a line door taken as a line, to the tile centre beyond.
    ASSERT_EQ(passages.size(), 2u);
    for (const Change& c : passages) {
        SCOPED_TRACE(c.frame);
        const Tile door{int(std::floor((c.before.x + c.after.x) / 2 / 32)), int(std::floor(c.after.y / 32))};
        ASSERT_TRUE(c.before.doors.count(door));
        EXPECT_EQ(c.before.doors.at(door), "door_line");
        EXPECT_EQ(c.before.points, 2);
        EXPECT_EQ(c.after.x, (door.first + 1) * 32 + 16);
        EXPECT_EQ(c.after.y, door.second * 32 + 16);
    }

    // The red pad under the player switches to the red reality once, and the penned lines show.
    ASSERT_EQ(realities.size(), 1u);
    const Change& red = realities[0];
    EXPECT_EQ(red.before.reality, 0);
    EXPECT_EQ(red.after.reality, 1);
    EXPECT_TRUE(red.after.on_red_pad);
    EXPECT_GT(lines_seen_hidden_before_red, 0);
    EXPECT_EQ(last.line_alpha_min, 1);
    EXPECT_EQ(last.line_available_min, 1);

    // The door button turns each shape door once: the dot door ahead becomes a line door,
    // the line door behind a triangle door.
    ASSERT_EQ(door_changes.size(), 1u);
    const Change& doors = door_changes[0];
    EXPECT_EQ(doors.before.door_counts, (std::map<std::string, int>{{"door_dot", 1}, {"door_line", 1}}));
    EXPECT_EQ(doors.after.door_counts, (std::map<std::string, int>{{"door_line", 1}, {"door_triangle", 1}}));
    for (const auto& [tile, kind] : doors.before.doors) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(doors.after.doors.at(tile), kind == "door_dot" ? "door_line" : "door_triangle");
    }

    // The wall button swaps the green walls once: the raised one ahead lowers, the lowered row behind rises.
    ASSERT_EQ(green_swaps.size(), 1u);
    const Change& green = green_swaps[0];
    EXPECT_EQ(green.before.raised_green.size(), 1u);
    EXPECT_EQ(green.before.lowered_green.size(), 5u);
    EXPECT_EQ(green.after.lowered_green, green.before.raised_green);
    EXPECT_EQ(green.after.raised_green, green.before.lowered_green);

    // The negative button swaps light walls and bare floor exactly once, with the player on its button form.
    ASSERT_EQ(light_swaps.size(), 1u);
    const Change& light = light_swaps[0];
    EXPECT_EQ(light.before.light_walls.size(), 1u);
    EXPECT_EQ(light.before.bare_floor.size(), 5u);
    EXPECT_EQ(light.after.light_walls, light.before.bare_floor);
    EXPECT_EQ(light.after.bare_floor, light.before.light_walls);
    EXPECT_TRUE(light.after.on_button_form);

    // Each mechanic comes in its turn.
    const uint64_t order[] = {points[0].frame, points[1].frame,   points[2].frame, passages[0].frame, red.frame,
                              doors.frame,     passages[1].frame, green.frame,     light.frame};
    for (size_t i = 1; i < std::size(order); ++i) EXPECT_LT(order[i - 1], order[i]) << "step " << i;

    // The finish: the next-level dialog takes the player away, and level 1 counts as finished.
    ASSERT_TRUE(finish) << "the replay ended before the finish";
    EXPECT_GT(finish->frame, light.frame);
    EXPECT_FALSE(finish->after.player);
    EXPECT_EQ(game.count(KindName("restart_dialog")), 0);
    EXPECT_EQ(game.screen(), "level1");
    EXPECT_EQ(game.globals.finished_levels[1], 1);
}

TEST(MechanicsDemo, TheProgramPlaysTheReplayToTheFinish) {
    const std::string state =
        run_program("--headless --screen level1 --layout " + kLayout + " --input " + kScript + " --state");
    ASSERT_EQ(state.rfind("{\"screen\":\"level1\"", 0), 0u) << state;
    EXPECT_EQ(state.find("load_error"), std::string::npos) << state;
    // State 8 opens the next-level dialog, which removes the player and saves level 1 as finished.
    EXPECT_NE(state.find("\"player\":null"), std::string::npos) << state;
    EXPECT_EQ(number_after(state, "next_level_dialog"), 1) << state;
    EXPECT_EQ(number_after(state, "restart_dialog"), -1) << state;
    EXPECT_NE(state.find("\"finished_levels\":[1,"), std::string::npos) << state;
    // What the walk left behind: the red reality, the cycled doors, and both swaps, whose
    // uneven counts (one raised green wall and five lowered, one light wall and five bare tiles) turned over.
    EXPECT_EQ(number_after(state, "currentReality"), 1);
    EXPECT_EQ(number_after(state, "door_dot"), -1);
    EXPECT_EQ(number_after(state, "door_line"), 1);
    EXPECT_EQ(number_after(state, "door_triangle"), 1);
    EXPECT_EQ(number_after(state, "walltog_on"), 5);
    EXPECT_EQ(number_after(state, "walltog_off"), 1);
    EXPECT_EQ(number_after(state, "obstacle"), 5);
    EXPECT_EQ(number_after(state, "empty"), 1);
    EXPECT_EQ(number_after(state, "enemy_dot"), -1);
    EXPECT_EQ(number_after(state, "_did_i_invert"), 1);
}

}  // namespace
}  // namespace tess
