// test_fuzz_regressions.cpp: every input that ever failed a fuzz target, and the seed inputs, still pass.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "fuzz_entries.hpp"
#include "game/level_file.hpp"

namespace tess {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> files_in(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file()) out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

// The targets' own folders hold what once failed (a hang, a crash or an undefined
// conversion each); the seeds the fuzzers start from are run through the same bodies.
TEST(FuzzRegressions, EveryInputThatEverFailedAndEverySeedPasses) {
    const std::string fuzz = TESSARINE_FUZZ_DIR, data = TESSARINE_SOURCE_DATA, tests = TESSARINE_TEST_DIR;
    const std::map<std::string, std::vector<std::string>> seeds = {
        {"layout", {data + "/levels", tests + "/levels"}},
        {"layout_run", {data + "/levels", tests + "/levels"}},
        {"replay", {tests + "/replays"}},
        {"save_files", {fuzz + "/corpus/save_files"}},
        {"progress_kept", {fuzz + "/corpus/progress_kept"}},
    };
    size_t regressions = 0;
    for (const fuzz::Target& t : fuzz::targets()) {
        std::vector<std::string> inputs = files_in(fuzz + "/regressions/" + t.name);
        regressions += inputs.size();
        for (const std::string& dir : seeds.at(t.name))
            for (const std::string& f : files_in(dir)) inputs.push_back(f);
        EXPECT_FALSE(inputs.empty()) << t.name;
        for (const std::string& file : inputs) {
            const auto text = read_text_file(file);
            ASSERT_TRUE(text) << file;
            EXPECT_TRUE(t.run(*text)) << t.name << " fails on " << file;
        }
    }
    EXPECT_GE(regressions, 12u);
}

}  // namespace
}  // namespace tess
