// soak_main.cpp: the long soak — random play on every shipped screen for a number of frames each.
#include <chrono>
#include <cstdio>
#include <string>

#include "game/assets.hpp"
#include "game/kind.hpp"
#include "game/replay.hpp"
#include "soak.hpp"

// Soaks each shipped screen in turn, or the one named, and prints a line of counts per screen with
// its problems below. The options set the frames per screen, the first seed and the folders for
// layouts and solution scripts. One catalogue and one kind registry serve all the screens. The
// exit code is 0 when every screen held, 1 when some screen had a problem, and 2 for bad arguments
// or a folder without layouts.
int main(int argc, char** argv) {
    uint64_t frames = 100000, seed = 1;
    std::string data = TESSARINE_SOURCE_DATA, replays = TESSARINE_SOURCE_REPLAYS, only;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool has_value = i + 1 < argc;
        // A value that does not parse or is out of range, such as --frames 0, matches no branch
        // and ends at the usage text with exit code 2.
        if (a == "--frames" && has_value && tess::parse_whole(argv[i + 1], 1, UINT64_MAX, frames)) ++i;
        else if (a == "--seed" && has_value && tess::parse_whole(argv[i + 1], 0, UINT64_MAX, seed)) ++i;
        else if (a == "--screen" && has_value) only = argv[++i];
        else if (a == "--data" && has_value) data = argv[++i];
        else if (a == "--replays" && has_value) replays = argv[++i];
        else {
            std::fputs(
                "Usage: soak [--frames N] [--seed S] [--screen NAME] [--data DIR] [--replays DIR]\n"
                "Plays N frames (default 100000) of random input on every shipped screen, or on NAME;\n"
                "levels start from a random point along their script in DIR (tests/replays).\n",
                a == "--help" ? stdout : stderr);
            return a == "--help" ? 0 : 2;
        }
    }
    const tess::Catalogue cat = tess::Catalogue::load(data);
    const tess::KindRegistry kinds = tess::make_game_kinds();
    // A name given with --screen is used as it stands, without looking for its layout first.
    std::vector<std::string> screens = only.empty() ? tess::shipped_screens(data) : std::vector<std::string>{only};
    if (screens.empty()) {
        std::fprintf(stderr, "soak: no layouts in %s/levels\n", data.c_str());
        return 2;
    }
    int failed = 0;
    uint64_t total = 0;
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < screens.size(); ++i) {
        // Each screen gets its own seed. With --seed 1 the third screen runs on 3, so repeating it
        // alone takes --screen with its name and --seed 3.
        const tess::SoakStats s = tess::soak_screen(cat, kinds, screens[i], frames, seed + i, replays);
        total += s.frames;
        std::printf(
            "%-12s %9llu frames %4llu games  joystick %llu action %llu taps %llu pinches %llu back %llu R %llu"
            "  most pieces %llu  kinds %zu  finished %zu  %s\n",
            screens[i].c_str(), (unsigned long long)s.frames, (unsigned long long)s.episodes,
            (unsigned long long)s.joystick, (unsigned long long)s.action, (unsigned long long)s.taps,
            (unsigned long long)s.pinches, (unsigned long long)s.backs, (unsigned long long)s.restarts,
            (unsigned long long)s.most_pieces, s.kinds_seen.size(), s.levels_finished.size(),
            s.problems.empty() ? "ok" : "PROBLEM");
        for (const auto& p : s.problems) std::printf("  %s\n", p.c_str());
        failed += !s.problems.empty();
        // Output to a pipe or file is usually buffered in blocks; flushing shows each screen's
        // result as soon as it is done.
        std::fflush(stdout);
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%llu frames on %zu screens in %.1f s, %d with problems\n", (unsigned long long)total, screens.size(),
                secs, failed);
    return failed ? 1 : 0;
}
