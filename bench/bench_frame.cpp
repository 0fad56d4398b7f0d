// bench_frame.cpp: one whole frame of a walled level with 2,000 moving pieces.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.hpp"

namespace tess::bench {
namespace {

constexpr int kTiles = 80;  // an 80 x 80 tile arena, 2560 world pixels a side

bool wall_tile(int tx, int ty) {
    const bool border = tx == 0 || ty == 0 || tx == kTiles - 1 || ty == kTiles - 1;
    const bool pillar = tx >= 4 && ty >= 4 && tx < kTiles - 4 && ty < kTiles - 4 && tx % 5 == 4 && ty % 5 == 4;
    return border || pillar;
}

// Border walls and a pillar every fifth tile, built piece by piece.
void build_walls(Game& g) {
    for (int ty = 0; ty < kTiles; ++ty)
        for (int tx = 0; tx < kTiles; ++tx)
            if (wall_tile(tx, ty)) g.create(KindName("wall"), tx * 32, ty * 32);
}

// Free spots, each away from the walls, drawn with the game's own generator.
template <class Put>
void scatter(Random& rng, int n, Put put) {
    for (int placed = 0; placed < n;) {
        const int tx = rng.irange(1, kTiles - 2), ty = rng.irange(1, kTiles - 2);
        if (wall_tile(tx, ty)) continue;
        put(tx * 32 + rng.range(8, 24), ty * 32 + rng.range(8, 24));
        ++placed;
    }
}

// The same arena as a level layout for the real game: its controller, walls and dots.
std::string level_text(int dots) {
    std::string s = "tessarine-level 1\nlegend # wall\nlegend . none\npiece variable_exchange 0 0\nmap\n";
    for (int ty = 0; ty < kTiles; ++ty) {
        for (int tx = 0; tx < kTiles; ++tx) s += wall_tile(tx, ty) ? '#' : '.';
        s += '\n';
    }
    s += "end\n";
    Random rng(11);
    scatter(rng, dots,
            [&](double x, double y) { s += "piece enemy_dot " + std::to_string(x) + " " + std::to_string(y) + "\n"; });
    return s;
}

// The engine alone: roamers bounce off walls with collide_at and count neighbours.
void run_roamers(benchmark::State& state, bool render) {
    BenchGame bg(render);
    Game& g = *bg.game;
    build_walls(g);
    scatter(g.rng, int(state.range(0)), [&](double x, double y) { g.create(KindName("roamer"), x, y); });
    g.view = {1000, 1000, 640, 360, 0};
    const InputFrame none;
    for (int i = 0; i < 10; ++i) g.frame(none);  // settle the allocations
    for (auto _ : state) g.frame(none);
    state.counters["pieces"] = double(g.all_pieces().size());
}

void BM_FrameRoamers(benchmark::State& state) { run_roamers(state, false); }
// The same with the software renderer drawing the view, as the headless screenshot path does.
void BM_FrameRoamersRendered(benchmark::State& state) { run_roamers(state, true); }

// The real game: a level with its controllers and the roaming dots, which probe the
// walls with sight lines, bounce with particles and check the reality every frame.
void BM_FrameEnemyDots(benchmark::State& state) {
    bench::RealLevel run(level_text(int(state.range(0))));
    Game& g = *run.game;
    // The shared legend may name kinds not built yet; what counts is that the dots are there.
    if (g.count("enemy_dot") != state.range(0)) {
        state.SkipWithError(("level did not load: " + g.load_error()).c_str());
        return;
    }
    const InputFrame none;
    for (int i = 0; i < 60; ++i) g.frame(none);  // past the entry fade, particles in steady supply
    for (auto _ : state) g.frame(none);
    state.counters["dots"] = double(g.count("enemy_dot"));
    state.counters["pieces"] = double(g.all_pieces().size());
}

BENCHMARK(BM_FrameRoamers)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameRoamersRendered)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameEnemyDots)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tess::bench
