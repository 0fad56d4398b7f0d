// solve_levels.cpp: proves every shipped level (or the files named) with the solver, one row each.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "game/assets.hpp"
#include "game/game.hpp"
#include "game/kind.hpp"
#include "level_check.hpp"
#include "platform/headless.hpp"
#include "solver.hpp"
#include "solver_drive.hpp"

// Runs the solver over the shipped levels or the files named, then reports each proof and turns
// the outcome into an exit code. Proofs are all collected first; findings listed in the --known
// file are then taken out of each one before it is printed and counted. With --drive a solvable
// level's plan is also played in a headless game, and --record keeps the input of a drive that
// finished. Any remaining problem or unfinished drive makes the exit code 1.
int main(int argc, char** argv) {
    bool plans = false, drive = false;
    std::string record, known_file;
    // Moves i past a value it takes. An option that needs a value but stands last matches no
    // branch, so it is refused like an unknown one.
    auto option = [&](const std::string& a, int& i) {
        if (a == "--plan") {
            plans = true;
        } else if (a == "--drive") {
            drive = true;
        } else if (a == "--record" && i + 1 < argc) {
            // Recording needs the script a drive produces, so --record turns driving on by itself.
            drive = true;
            record = argv[++i];
        } else if (a == "--known" && i + 1 < argc) {
            known_file = argv[++i];
        } else {
            return false;
        }
        return true;
    };
    tess::LevelCommand cmd;
    if (auto code = tess::read_level_command(
            argc, argv,
            "Usage: solve_levels [--data DIR] [--plan] [--drive | --record DIR] [--known FILE] [LEVEL_FILE...]\n"
            "Proves every DIR/levels/levelN.txt, or the files given: solvable, each piece named by\n"
            "its \"# needs:\" line necessary, no stuck state. --plan prints each shortest plan;\n"
            "--drive plays it in the game (1280x720, seed 1); --record also writes it as DIR/NAME.txt.\n"
            "--known lists findings already reported to a level's author (\"levelN: words of the finding\"):\n"
            "they are shown but do not fail the run.\n",
            option, cmd))
        return *code;
    const std::string& data = cmd.data;
    const std::vector<std::string>& files = cmd.files;
    const tess::Catalogue cat = tess::Catalogue::load(data);
    const tess::KindRegistry kinds = tess::make_game_kinds();
    std::vector<tess::LevelProof> proofs;
    if (files.empty()) {
        proofs = tess::prove_all_levels(data, kinds, cat);
        if (proofs.empty()) {
            std::fprintf(stderr, "solve_levels: no level files in %s/levels\n", data.c_str());
            return 1;
        }
    } else {
        // With files named, a legend error is only printed here. In a run over all levels,
        // prove_all_levels adds it to the problems of every level.
        tess::Legend legend;
        const std::string legend_error = tess::load_shared_legend(data, kinds, legend);
        if (!legend_error.empty()) std::fprintf(stderr, "solve_levels: %s\n", legend_error.c_str());
        for (const auto& f : files) {
            // The stem, level3 for maps/level3.txt, is what the --known lines are matched against
            // and what a drive starts as its screen.
            const std::string name = std::filesystem::path(f).stem().string();
            if (auto text = tess::read_text_file(f)) {
                proofs.push_back(tess::prove_level(name, *text, f, kinds, cat, legend));
            } else {
                // An unreadable file becomes a proof with a problem, so it is reported in its
                // place and the other files are still proved.
                tess::LevelProof p;
                p.name = name;
                p.problems.push_back("cannot be read");
                proofs.push_back(p);
            }
        }
    }
    // Findings already reported to a level's author: shown, not failed, and named when gone.
    std::vector<std::pair<std::string, std::string>> known;
    if (!known_file.empty()) {
        auto text = tess::read_text_file(known_file);
        if (!text) {
            std::fprintf(stderr, "solve_levels: cannot read %s\n", known_file.c_str());
            return 2;
        }
        std::istringstream in(*text);
        std::string line;
        while (std::getline(in, line)) {
            // Splits at the first colon and space: "level3: 4 stuck states" gives level3 and "4
            // stuck states", and later colons stay in the words. Empty lines, # lines and lines
            // without that separator are skipped.
            const size_t colon = line.find(": ");
            if (line.empty() || line[0] == '#' || colon == std::string::npos) continue;
            known.push_back({line.substr(0, colon), line.substr(colon + 2)});
        }
    }
    std::vector<char> known_seen(known.size(), 0);
    int failed = 0;
    // Not const, because known findings are erased from the proof. That has to come before
    // describe and the failure count, so that both see only what is left.
    for (auto& p : proofs) {
        std::vector<std::string> reported;
        for (size_t k = 0; k < known.size(); ++k) {
            if (known[k].first != p.name) continue;
            // The listed words need only occur somewhere in the problem, so "stuck states" matches
            // whatever the count is. Each line takes out the first match alone; two problems with
            // the same words need two lines.
            auto it = std::find_if(p.problems.begin(), p.problems.end(),
                                   [&](const std::string& x) { return x.find(known[k].second) != std::string::npos; });
            if (it == p.problems.end()) continue;
            known_seen[k] = 1;
            // Copied before the erase, which invalidates the iterator.
            reported.push_back(*it);
            p.problems.erase(it);
        }
        std::printf("%s\n", tess::describe(p).c_str());
        for (const auto& x : reported) std::printf("  KNOWN, reported to the level's author: %s\n", x.c_str());
        if (plans)
            for (const auto& s : p.full.plan) std::printf("    %s\n", tess::describe(s).c_str());
        failed += !p.ok();
        // Without a solution the plan is empty and there is nothing to drive.
        if (drive && p.full.solvable) {
            tess::HeadlessPlatform hp(cat, 1280, 720);
            tess::GameOptions o;
            // The seed and window size are fixed, so a recorded script belongs to a game started
            // with these same values.
            o.seed = 1;
            o.start_screen = p.name;
            tess::Game game(kinds, cat, hp.platform(), o);
            const tess::DriveResult d = tess::drive_plan(game, p.full.plan);
            std::printf("  driven: %s in %llu frames%s%s\n", d.finished ? "finished" : "NOT finished",
                        (unsigned long long)d.frames, d.failure.empty() ? "" : ", ", d.failure.c_str());
            failed += !d.finished;
            // A drive that stopped short is never written, so an earlier recording of that level
            // stays as it was; a finished one replaces it.
            if (!record.empty() && d.finished) {
                const std::string out = record + "/" + p.name + ".txt";
                if (FILE* f = std::fopen(out.c_str(), "w")) {
                    std::fprintf(f, "# %s: the solver's shortest plan, driven in the game and recorded.\n",
                                 p.name.c_str());
                    // The plan's steps go above the script as # lines, so a reader can tell what
                    // the raw input is meant to achieve.
                    for (const auto& s : p.full.plan) std::fprintf(f, "#   %s\n", tess::describe(s).c_str());
                    std::fputs(d.script.c_str(), f);
                    std::fclose(f);
                }
            }
        }
    }
    // A listed finding that matched nothing is named so its line can go. With files named, only
    // lines for levels proved in this run count, as the others were never looked at. This does not
    // affect the exit code.
    for (size_t k = 0; k < known.size(); ++k)
        if (!known_seen[k] &&
            (files.empty() || std::any_of(proofs.begin(), proofs.end(),
                                          [&](const tess::LevelProof& p) { return p.name == known[k].first; })))
            std::printf("listed finding no longer found, delete its line from %s: %s: %s\n", known_file.c_str(),
                        known[k].first.c_str(), known[k].second.c_str());
    std::printf("%zu proved, %d failed\n", proofs.size(), failed);
    return failed ? 1 : 0;
}
