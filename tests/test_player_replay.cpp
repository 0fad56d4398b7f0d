// test_player_replay.cpp: the shipped first level played through the real program with a joystick script.
#include <gtest/gtest.h>

#include "program.hpp"

#include <cstdio>
#include <memory>
#include <regex>
#include <string>

namespace tess {
namespace {

using testing::number_after;
using testing::run_program;

// The script slides the dot under the ring of walls and up along the room's right wall, then over
// the ring and down onto the finish inside it.
TEST(Level1Replay, TheJoystickScriptBringsThePlayerToTheFinish) {
    const std::string script = std::string(TESSARINE_TEST_DIR) + "/replays/level1_walk.txt";
    auto at = [&](int frames) {
        return run_program("--headless --screen level1 --input " + script + " --frames " + std::to_string(frames) +
                           " --state");
    };
    // Sliding: pressed up and right into the right wall, it keeps moving up at a fixed x.
    const std::string sliding1 = at(150), sliding2 = at(200);
    ASSERT_NE(sliding1.find("\"playerState\":5"), std::string::npos) << sliding1;
    EXPECT_EQ(number_after(sliding1, "x"), number_after(sliding2, "x")) << sliding1 << "\n" << sliding2;
    EXPECT_LT(number_after(sliding2, "y"), number_after(sliding1, "y") - 50);

    const std::string end = at(420);
    ASSERT_NE(end.find("\"screen\":\"level1\""), std::string::npos) << end;
    if (end.find("\"player\":null") != std::string::npos) {
        // The next-level dialog took the player away: it reached the finish.
        EXPECT_NE(end.find("\"next_level_dialog\":1"), std::string::npos) << end;
    } else {
        EXPECT_NE(end.find("\"playerState\":8"), std::string::npos) << end;
        // Stopped on the finish: steering after arriving (frames 360 on) moves nothing.
        EXPECT_EQ(number_after(at(350), "x"), number_after(end, "x"));
    }
}

}  // namespace
}  // namespace tess
