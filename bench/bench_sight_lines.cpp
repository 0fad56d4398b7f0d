// bench_sight_lines.cpp: whole frames of levels full of pieces that cast sight lines — turrets
// looking for the player across a wide arena, roaming dots probing the walls beside them, relay
// walls probing their neighbours — at 100, 1,000 and 10,000 of them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench_support.hpp"
#include "game/random.hpp"

namespace tess::bench {
namespace {

constexpr int kArena = 300;  // tiles a side: 9,600 world pixels, walled round

// A walled arena with the player in the middle and `count` tiles of `legend` at free spots
// drawn with a fixed seed (at most one a tile, none on the border or the player).
std::string arena_level(char legend, const std::string& kind, int count) {
    std::vector<std::string> rows(kArena, std::string(kArena, '.'));
    for (int i = 0; i < kArena; ++i) rows[0][i] = rows[kArena - 1][i] = rows[i][0] = rows[i][kArena - 1] = '#';
    rows[kArena / 2][kArena / 2] = 'P';
    Random rng(11);
    for (int placed = 0; placed < count;) {
        const int tx = rng.irange(1, kArena - 2), ty = rng.irange(1, kArena - 2);
        if (rows[ty][tx] != '.') continue;
        rows[ty][tx] = legend;
        ++placed;
    }
    std::string s = "tessarine-level 1\nlegend " + std::string(1, legend) + " " + kind +
                    "\nlegend . none\npiece variable_exchange 0 0\nmap\n";
    for (const std::string& r : rows) s += r + "\n";
    return s + "end\n";
}

// Game frames of a level at rest after `settle` frames; `feed` runs before each frame.
template <class Feed>
void run_level(benchmark::State& state, const std::string& layout, const char* kind, int settle, Feed feed) {
    bench::RealLevel run(layout);
    Game& g = *run.game;
    const int want = int(state.range(0));
    if (g.count(kind) != want) {
        state.SkipWithError(("level did not load: " + g.load_error()).c_str());
        return;
    }
    const InputFrame none;
    uint64_t frame = 0;
    for (int i = 0; i < settle; ++i) feed(g, frame++), g.frame(none);
    for (auto _ : state) feed(g, frame++), g.frame(none);
    state.counters["pieces"] = double(g.all_pieces().size());
    state.counters[kind] = double(g.count(kind));
}

// Every turret looks for the player across the arena each frame, through the other turrets' bases.
void BM_SightTurrets(benchmark::State& state) {
    run_level(state, arena_level('B', "turret_base", int(state.range(0))), "turret", 10, [](Game&, uint64_t) {});
}

// Roaming dots bounce round the arena, probing the walls on each side every frame.
void BM_SightRoamingDots(benchmark::State& state) {
    run_level(state, arena_level('d', "enemy_dot", int(state.range(0))), "enemy_dot", 60, [](Game&, uint64_t) {});
}

// A square block of relay walls with a wave fed into its corner every 120 frames, so each wall
// takes and passes a signal, probing its four neighbours.
void BM_SightRelayWalls(benchmark::State& state) {
    const int n = int(state.range(0)), cols = int(std::lround(std::sqrt(double(n))));
    std::string s = "tessarine-level 1\nlegend A wallsurf_type1\npiece variable_exchange 0 0\nmap\n";
    for (int r = 0; r < n / cols; ++r) s += std::string(cols, 'A') + "\n";
    s += std::string(n % cols, 'A') + "\nend\n";
    PieceId corner = 0;
    run_level(state, s, "wallsurf_type1", 600, [&](Game& g, uint64_t frame) {
        if (!corner) corner = g.piece_at_point(16, 16, "wallsurf_type1")->id;
        if (frame % 120 == 0)
            if (Piece* p = g.find(corner)) (*p)["signal"] = 1 + int(frame / 120 % 4);
    });
}

BENCHMARK(BM_SightTurrets)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SightRoamingDots)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SightRelayWalls)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tess::bench
