// test_flow_program.cpp: the game program itself opens on the main menu and reaches the level select.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "program.hpp"
#include "test_flow_support.hpp"

namespace tess {
namespace {

// Runs the program headless and returns its exit code with what it printed.
std::pair<int, std::string> run_program(const std::string& args) {
    return testing::run_program_rc("--headless " + args);
}

TEST(Program, OpensOnTheMainMenuAndItsLevelsButtonLeadsToTheLevelSelect) {
    hubtest::TempDir dir;
    auto [rc, out] = run_program("--frames 40 --state --save-dir " + dir.path.string());
    EXPECT_EQ(rc, 0) << out;
    EXPECT_NE(out.find("\"screen\":\"mainmenu\""), std::string::npos) << out;
    // The levels button, pressed after the menu's guard, through its key.
    std::ofstream(dir.file("script.txt")) << "40 press 87\n";
    auto [rc2, out2] =
        run_program("--frames 45 --state --input " + dir.file("script.txt") + " --save-dir " + dir.path.string());
    EXPECT_EQ(rc2, 0) << out2;
    EXPECT_NE(out2.find("\"screen\":\"levels\""), std::string::npos) << out2;
}

}  // namespace
}  // namespace tess
