// bench_wireless.cpp: one whole frame of a level with 30 turrets and 60 wifi antennas.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "bench_support.hpp"

namespace tess {
namespace {

constexpr int kCols = 62, kRows = 32;

// A walled hall: six rows of five turrets, and thirty antenna pairs (a transmitter, and 160 px
// away a receiver beside its gun, every third pair tagged), a roaming dot beside every turret
// and the player in the middle, so turrets search, sight and aim while the antennas pair up.
// With `jammers`, four lit disruptors cover some turrets and antennas.
std::string level_text(bool jammers) {
    std::string rows[kRows];
    for (int r = 0; r < kRows; ++r) {
        rows[r] = std::string(kCols, '.');
        rows[r].front() = rows[r].back() = '#';
    }
    rows[0] = rows[kRows - 1] = std::string(kCols, '#');
    std::string pieces;
    for (int i = 0; i < 30; ++i) {
        const int c = 6 + (i % 5) * 12, r = 3 + (i / 5) * 5;
        rows[r][c] = 'B';
        pieces += "piece enemy_dot " + std::to_string(c * 32 + 80) + " " + std::to_string(r * 32 + 16) + "\n";
        const int ar = r + 2, ac = c - 3;
        rows[ar][ac] = 'w';
        rows[ar][ac + 5] = 'w';
        rows[ar][ac + 6] = 'u';
        if (i % 3 == 0) rows[ar - 1][ac] = rows[ar - 1][ac + 5] = 'Y';
    }
    if (jammers)
        for (int j = 0; j < 4; ++j) rows[5 + j * 7][10 + j * 14] = 'D';
    rows[kRows / 2][kCols / 2] = 'P';
    std::string s =
        "tessarine-level 1\nlegend B turret_base\nlegend w wifi\nlegend u toggle_shooter_right\n"
        "legend Y wifi_frq3\nlegend D disruptor_on\npiece variable_exchange 0 0\nmap\n";
    for (const std::string& r : rows) s += r + "\n";
    return s + "end\n" + pieces;
}

void run(benchmark::State& state, bool jammers) {
    bench::RealLevel run(level_text(jammers));
    Game& g = *run.game;
    if (g.count("turret") != 30 || g.count("wifi") != 60) {
        state.SkipWithError(("level did not load: " + g.load_error()).c_str());
        return;
    }
    const InputFrame none;
    for (int i = 0; i < 60; ++i) g.frame(none);  // past the entry fade; turrets searching and aiming
    for (auto _ : state) g.frame(none);
    state.counters["turrets"] = double(g.count("turret"));
    state.counters["antennas"] = double(g.count("wifi"));
    state.counters["pieces"] = double(g.all_pieces().size());
}

void BM_FrameTurretsAndAntennas(benchmark::State& state) { run(state, false); }
void BM_FrameTurretsAndAntennasJammed(benchmark::State& state) { run(state, true); }

}  // namespace

BENCHMARK(BM_FrameTurretsAndAntennas)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameTurretsAndAntennasJammed)->Unit(benchmark::kMicrosecond);

}  // namespace tess
