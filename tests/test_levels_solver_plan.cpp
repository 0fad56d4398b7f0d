// test_levels_solver_plan.cpp: the solver's shortest plan for each of levels 1-12, carried out in
// the real game, finishes the level whatever the seed: the abstraction stays honest.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "game/game.hpp"
#include "game/replay.hpp"
#include "game/screens.hpp"
#include "level_check.hpp"
#include "solver.hpp"
#include "solver_drive.hpp"
#include "support.hpp"

namespace tess {
namespace {

// Drives the plan in `screen` with seeds 1-8; with `replay_too`, what seed 1 pressed, played back
// as a replay script, finishes the level as well.
void drive_each_seed(const Catalogue& cat, const KindRegistry& kinds, const std::string& screen,
                     const std::vector<PlanStep>& plan, bool replay_too) {
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        HeadlessPlatform hp(cat, 1280, 720);
        GameOptions o;
        o.seed = seed;
        o.start_screen = screen;
        Game game(kinds, cat, hp.platform(), o);
        const DriveResult d = drive_plan(game, plan);
        EXPECT_TRUE(d.finished) << "seed " << seed << ": " << d.failure;
        if (!replay_too || seed != 1 || !d.finished) continue;
        Replay replay;
        ASSERT_FALSE(replay.parse(d.script, "driven")) << d.script;
        HeadlessPlatform hp2(cat, 1280, 720);
        Game again(kinds, cat, hp2.platform(), o);
        const int n = level_number(screen);
        bool finished = false;
        while (!finished && again.frame_count() <= replay.last_frame() + 120 && !again.ended()) {
            again.frame(replay.next(again));
            Piece* p = again.first(KindName("player"));
            finished = (p && p->get("playerState") > 7.5) || again.globals.finished_levels[n] == 1;
        }
        EXPECT_TRUE(finished) << "the recorded script does not finish " << screen;
    }
}

TEST(SolverPlans, ShortestPlanOfEachTeachingLevelFinishesItInTheGame) {
    const Catalogue cat = testing::real_catalogue();
    const KindRegistry kinds = make_game_kinds();
    Legend legend;
    ASSERT_EQ(load_shared_legend(cat.data_dir(), kinds, legend), "");
    for (int n = 1; n <= 12; ++n) {
        const std::string screen = level_screen(n);
        SCOPED_TRACE(screen);
        const std::string file = cat.data_dir() + "/levels/" + screen + ".txt";
        auto text = read_text_file(file);
        ASSERT_TRUE(text) << file;
        const SolveResult r = solve_level(*text, file, kinds, cat, legend);
        ASSERT_TRUE(r.solvable);
        drive_each_seed(cat, kinds, screen, r.plan, true);
    }
}

// The later levels: where the model finishes a level and the driver can make every step of the
// plan (it makes no combine gesture), the plan finishes it too, through relays, grey doors,
// zorzopines and keys. Levels beyond the model are proved by their replays.
TEST(SolverPlans, ShortestPlanOfEachLaterLevelTheModelFinishesFinishesItInTheGame) {
    const Catalogue cat = testing::real_catalogue();
    const KindRegistry kinds = make_game_kinds();
    Legend legend;
    ASSERT_EQ(load_shared_legend(cat.data_dir(), kinds, legend), "");
    int driven = 0;
    for (const auto& file : shipped_level_files(cat.data_dir())) {
        const std::string screen = std::filesystem::path(file).stem().string();
        if (level_number(screen) < 13) continue;  // 1-12 by the test above
        SCOPED_TRACE(screen);
        auto text = read_text_file(file);
        ASSERT_TRUE(text) << file;
        const SolveResult r = solve_level(*text, file, kinds, cat, legend);
        const bool drivable = std::none_of(r.plan.begin(), r.plan.end(), [](const PlanStep& s) {
            return s.kind == PlanStep::Kind::combine_take || s.kind == PlanStep::Kind::combine_join;
        });
        // The model knows no turrets: the dot it walks past one is shot, so their replays prove them.
        const bool has_turret = text->find("turret_base") != std::string::npos;
        if (!r.solvable || !drivable || has_turret) continue;
        ++driven;
        drive_each_seed(cat, kinds, screen, r.plan, false);
    }
    EXPECT_GT(driven, 0);
}

}  // namespace
}  // namespace tess
