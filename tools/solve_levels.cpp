// solve_levels.cpp: proves every shipped level (or the files named) with the solver, one row each.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/assets.hpp"
#include "game/kind.hpp"
#include "level_check.hpp"
#include "game/game.hpp"
#include "platform/headless.hpp"
#include "solver.hpp"
#include "solver_drive.hpp"

int main(int argc, char** argv) {
    bool plans = false, drive = false;
    std::string record;
    auto option = [&](const std::string& a, int& i) {
        if (a == "--plan") {
            plans = true;
        } else if (a == "--drive") {
            drive = true;
        } else if (a == "--record" && i + 1 < argc) {
            drive = true;
            record = argv[++i];
        } else {
            return false;
        }
        return true;
    };
    tess::LevelCommand cmd;
    if (auto code = tess::read_level_command(
            argc, argv,
            "Usage: solve_levels [--data DIR] [--plan] [--drive | --record DIR] [LEVEL_FILE...]\n"
            "Proves every DIR/levels/levelN.txt, or the files given: solvable, each piece named by\n"
            "its \"# needs:\" line necessary, no stuck state. --plan prints each shortest plan;\n"
            "--drive plays it in the game (1280x720, seed 1); --record also writes it as DIR/NAME.txt.\n",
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
        tess::Legend legend;
        const std::string legend_error = tess::load_shared_legend(data, kinds, legend);
        if (!legend_error.empty()) std::fprintf(stderr, "solve_levels: %s\n", legend_error.c_str());
        for (const auto& f : files) {
            const std::string name = std::filesystem::path(f).stem().string();
            if (auto text = tess::read_text_file(f)) {
                proofs.push_back(tess::prove_level(name, *text, f, kinds, cat, legend));
            } else {
                tess::LevelProof p;
                p.name = name;
                p.problems.push_back("cannot be read");
                proofs.push_back(p);
            }
        }
    }
    int failed = 0;
    for (const auto& p : proofs) {
        std::printf("%s\n", tess::describe(p).c_str());
        if (plans)
            for (const auto& s : p.full.plan) std::printf("    %s\n", tess::describe(s).c_str());
        failed += !p.ok();
        if (drive && p.full.solvable) {
            tess::HeadlessPlatform hp(cat, 1280, 720);
            tess::GameOptions o;
            o.seed = 1;
            o.start_screen = p.name;
            tess::Game game(kinds, cat, hp.platform(), o);
            const tess::DriveResult d = tess::drive_plan(game, p.full.plan);
            std::printf("  driven: %s in %llu frames%s%s\n", d.finished ? "finished" : "NOT finished",
                        (unsigned long long)d.frames, d.failure.empty() ? "" : ", ", d.failure.c_str());
            failed += !d.finished;
            if (!record.empty() && d.finished) {
                const std::string out = record + "/" + p.name + ".txt";
                if (FILE* f = std::fopen(out.c_str(), "w")) {
                    std::fprintf(f, "# %s: the solver's shortest plan, driven in the game and recorded.\n", p.name.c_str());
                    for (const auto& s : p.full.plan) std::fprintf(f, "#   %s\n", tess::describe(s).c_str());
                    std::fputs(d.script.c_str(), f);
                    std::fclose(f);
                }
            }
        }
    }
    std::printf("%zu proved, %d failed\n", proofs.size(), failed);
    return failed ? 1 : 0;
}
