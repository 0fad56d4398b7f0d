// check_levels.cpp: command-line level checker — every shipped level, or the files named, one line each.
#include <cstdio>
#include <string>
#include <vector>

#include "game/assets.hpp"
#include "game/kind.hpp"
#include "level_check.hpp"

// Reads the options, checks either the named files or the shipped levels into one list, then
// prints that list. The exit code is 0 when all entries pass and 1 when one fails or no level is
// found.
int main(int argc, char** argv) {
    tess::LevelCommand cmd;
    // A value here means the run ends now: 0 after help, 2 after an option that is not known.
    if (auto code = tess::read_level_command(
            argc, argv,
            "Usage: check_levels [--data DIR] [LEVEL_FILE...]\n"
            "Checks every DIR/levels/levelN.txt, or the files given.\n",
            [](const std::string&, int&) { return false; }, cmd))
        return *code;
    const std::string& data = cmd.data;
    const std::vector<std::string>& files = cmd.files;
    const tess::Catalogue cat = tess::Catalogue::load(data);
    const tess::KindRegistry kinds = tess::make_game_kinds();
    std::vector<tess::LevelCheck> checks;
    if (files.empty()) {
        checks = tess::check_all_levels(data, kinds, cat);
        if (checks.empty()) {
            std::fprintf(stderr, "check_levels: no level files in %s/levels\n", data.c_str());
            return 1;
        }
    } else {
        tess::Legend legend;
        const std::string legend_error = tess::load_shared_legend(data, kinds, legend);
        // A broken legend becomes an entry of its own, so it counts as a failure while the named
        // files are still checked.
        if (!legend_error.empty()) checks.push_back(tess::legend_entry(legend_error));
        for (const auto& f : files) checks.push_back(tess::check_level_file(f, kinds, cat, legend));
    }
    int failed = 0;
    for (const auto& c : checks) {
        std::printf("%s\n", tess::describe(c).c_str());
        // Adds 1 for each entry that is not ok.
        failed += !c.ok();
    }
    std::printf("%zu checked, %d failed\n", checks.size(), failed);
    return failed ? 1 : 0;
}
