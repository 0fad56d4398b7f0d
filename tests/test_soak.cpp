// test_soak.cpp: random but valid play on every shipped screen keeps the game sound.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/screens.hpp"
#include "soak.hpp"
#include "support.hpp"

namespace tess {
namespace {

// A few thousand frames a screen: each level is played through once by its script and
// then from random points along it, with drags, the action key, taps, pinches, Back
// and R. The long soak is tools/soak.
TEST(Soak, RandomPlayOnEveryShippedScreenStaysSound) {
    const Catalogue cat = testing::real_catalogue();
    const KindRegistry kinds = make_game_kinds();
    const auto screens = shipped_screens(cat.data_dir());
    ASSERT_GE(screens.size(), 5u);
    for (size_t i = 0; i < screens.size(); ++i) {
        const std::string& screen = screens[i];
        const SoakStats s = soak_screen(cat, kinds, screen, 4000, 11 + i, TESSARINE_TEST_DIR "/replays");
        EXPECT_TRUE(s.problems.empty()) << screen << ": " << (s.problems.empty() ? "" : s.problems[0]);
        EXPECT_EQ(s.frames, 4000u) << screen;
        EXPECT_TRUE(s.screens_seen.count(screen)) << screen;
        EXPECT_GT(s.joystick + s.taps + s.action, 10u) << screen;
        if (const int n = level_number(screen); n > 0) {
            EXPECT_TRUE(std::count(s.levels_finished.begin(), s.levels_finished.end(), n))
                << screen << " was never finished: its script no longer reaches the finish";
        }
    }
}

}  // namespace
}  // namespace tess
