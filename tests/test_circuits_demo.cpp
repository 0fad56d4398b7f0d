// test_circuits_demo.cpp: the circuits demo level, played by its replay in-process and by the program.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "circuit_support.hpp"
#include "game/game.hpp"
#include "game/level_file.hpp"
#include "game/replay.hpp"
#include "program.hpp"
#include "support.hpp"

namespace tess {
namespace {

using testing::at_tile;
using testing::Held;
using testing::number_after;
using testing::run_program;

const std::string kLayout = std::string(TESSARINE_TEST_DIR) + "/levels/circuits_demo.txt";
const std::string kScript = std::string(TESSARINE_TEST_DIR) + "/replays/circuits_demo.txt";

// The first frame a condition held, once seen.
struct Seen {
    std::optional<uint64_t> frame;
    void look(bool now, uint64_t f) {
        if (now && !frame) frame = f;
    }
    uint64_t at() const { return frame.value_or(UINT64_MAX); }
};

TEST(CircuitsDemo, TheReplayUsesEveryCircuitInTurnAndReachesTheFinish) {
    testing::ReplayRun demo(kLayout, kScript);
    ASSERT_TRUE(demo.error.empty()) << demo.error;
    Game& g = demo.game();

    // Pieces held by id across frames.
    auto id_at = [&](int col, int row, const char* family) { return at_tile(g, col, row, family).id; };
    const PieceId first_run_wall = id_at(3, 3, "wallsurf_type1"), last_run_wall = id_at(14, 4, "wallsurf_type1");
    const PieceId camera = id_at(15, 4, "wallsurf_type1b"), line_wall = id_at(15, 2, "wallsurf_type2");
    const PieceId square_wall = id_at(8, 3, "wallsurf_type2"), filter = id_at(18, 3, "only_line");
    const PieceId after_filter = id_at(19, 3, "wallsurf_type1"), gate = id_at(24, 3, "and");
    const PieceId or_gate = id_at(31, 3, "or"), any_out = id_at(32, 3, "out_any");
    const PieceId doors[] = {id_at(21, 2, "door_GREY"), id_at(28, 2, "door_GREY"), id_at(33, 2, "door_GREY")};
    for (PieceId id : {first_run_wall, last_run_wall, camera, line_wall, square_wall, filter, after_filter, gate,
                       or_gate, any_out, doors[0], doors[1], doors[2]})
        ASSERT_NE(id, 0u);
    const Box camera_box = g.find(camera)->box();
    auto field = [&](PieceId id, const char* f) {
        Piece* p = g.find(id);
        return p ? p->get(f) : -1;
    };

    Seen run_first, run_last, panned_onto, square_wall_took_line, line_wall_open, dot_reached_filter_side,
        line_past_filter, gate_one_input, gate_fired, or_window, any_out_line, finished;
    Seen opened[3];
    bool gate_fired_on_one_input = false, square_wall_opened = false, dot_passed_filter = false;
    double last_x = 0;
    int passages = 0;
    for (uint64_t f = 0; f <= demo.replay.last_frame() + 60 && !finished.frame; ++f) {
        demo.step();
        const uint64_t now = g.frame_count();
        run_first.look(field(first_run_wall, "signal") == 2, now);
        run_last.look(field(last_run_wall, "signal") == 2, now);
        // The view centred on the camera wall (as move_camera centres a point).
        const double want_x = camera_box.left - g.globals.screen_width / 2 / g.globals.multiplyer;
        const double want_y = camera_box.top - g.globals.screen_height / 2 / g.globals.multiplyer;
        panned_onto.look(field(camera, "player_is_notified") > 0.5 && std::abs(g.view.x - want_x) < 6 &&
                             std::abs(g.view.y - want_y) < 6,
                         now);
        square_wall_took_line.look(field(square_wall, "signal") == 2, now);
        square_wall_opened = square_wall_opened || !g.find(square_wall);
        line_wall_open.look(!g.find(line_wall) && at_tile(g, 15, 2, "empty_forever"), now);
        dot_passed_filter = dot_passed_filter || field(after_filter, "signal") == 1;
        dot_reached_filter_side.look(!at_tile(g, 18, 4, "surf_type1b"), now);
        line_past_filter.look(field(after_filter, "signal") == 2, now);
        const double inputs = field(gate, "var1") + field(gate, "var2") + field(gate, "var3") + field(gate, "var4");
        gate_one_input.look(inputs == 1, now);
        if (inputs == 1 && g.find(gate)->frame > 0.5) gate_fired_on_one_input = true;
        gate_fired.look(g.find(gate)->frame > 0.5, now);
        or_window.look(field(or_gate, "activated") > 0.5, now);
        any_out_line.look(field(any_out, "signal") == 2, now);
        for (int k = 0; k < 3; ++k) opened[k].look(field(doors[k], "door_open") > 0.5, now);
        Piece* p = g.first(KindName("player"));
        if (p) {
            if (last_x != 0 && std::abs(p->x() - last_x) >= 48) ++passages;
            last_x = p->x();
        }
        finished.look(g.count(KindName("next_level_dialog")) > 0, now);
    }

    // The player's line runs along the relay walls, one wall per 5 frames, and the camera wall shows it.
    ASSERT_TRUE(run_first.frame && run_last.frame);
    EXPECT_EQ(*run_last.frame - *run_first.frame, 5u * 12);
    ASSERT_TRUE(panned_onto.frame) << "the camera wall's pan arrives";
    EXPECT_GT(*panned_onto.frame, *run_last.frame);
    // The line wall opens; the square wall beside the run takes the line and stays shut.
    ASSERT_TRUE(line_wall_open.frame && square_wall_took_line.frame);
    EXPECT_GT(*line_wall_open.frame, *run_last.frame);
    EXPECT_FALSE(square_wall_opened);
    // The line filter swallowed the penned dot's one signal and later let the line through.
    ASSERT_TRUE(dot_reached_filter_side.frame);
    EXPECT_LT(*dot_reached_filter_side.frame, 20u) << "the one-use floor under the dot fired at once";
    EXPECT_FALSE(dot_passed_filter);
    ASSERT_TRUE(line_past_filter.frame && opened[0].frame);
    EXPECT_GT(*line_past_filter.frame, *line_wall_open.frame);
    EXPECT_GT(*opened[0].frame, *line_past_filter.frame);
    // The AND piece waited for its second input, then opened the second door.
    ASSERT_TRUE(gate_one_input.frame && gate_fired.frame && opened[1].frame);
    EXPECT_FALSE(gate_fired_on_one_input);
    EXPECT_GT(*gate_fired.frame, *gate_one_input.frame);
    EXPECT_GT(*opened[1].frame, *gate_fired.frame);
    // The OR piece handed the line to its out piece 121 frames after it was fed, and the out
    // piece's floor opened the last door.
    ASSERT_TRUE(or_window.frame && any_out_line.frame && opened[2].frame);
    EXPECT_EQ(*any_out_line.frame - *or_window.frame, 121u);
    EXPECT_GT(*opened[2].frame, *any_out_line.frame);
    // In this order, through three grey doors, to the finish.
    EXPECT_LT(opened[0].at(), opened[1].at());
    EXPECT_LT(opened[1].at(), or_window.at());
    EXPECT_EQ(passages, 3);
    ASSERT_TRUE(finished.frame) << "the replay ended before the finish";
    EXPECT_EQ(g.globals.finished_levels[1], 1);
    EXPECT_EQ(g.count(KindName("restart_dialog")), 0);
}

TEST(CircuitsDemo, TheProgramPlaysTheReplayToTheFinish) {
    const std::string state =
        run_program("--headless --screen level1 --layout " + kLayout + " --input " + kScript + " --state");
    ASSERT_EQ(state.rfind("{\"screen\":\"level1\"", 0), 0u) << state;
    EXPECT_EQ(state.find("load_error"), std::string::npos) << state;
    EXPECT_NE(state.find("\"player\":null"), std::string::npos) << state;
    EXPECT_EQ(number_after(state, "next_level_dialog"), 1) << state;
    EXPECT_NE(state.find("\"finished_levels\":[1,"), std::string::npos) << state;
    // One wall opened for good, one stayed: one wallsurf_type2 left.
    EXPECT_EQ(number_after(state, "wallsurf_type2"), 1) << state;
}

}  // namespace
}  // namespace tess
