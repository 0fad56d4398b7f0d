// bench_frame.cpp: one whole frame of a walled level with 2,000 roamers bouncing about.
#include <benchmark/benchmark.h>

#include "bench_support.hpp"

namespace tess::bench {
namespace {

constexpr int kTiles = 80;  // an 80 x 80 tile arena, 2560 world pixels a side

// Border walls, a wall every fifth tile inside, then roamers on free spots.
void build_level(Game& g, int roamers) {
    for (int t = 0; t < kTiles; ++t) {
        g.create(KindName("wall"), t * 32, 0);
        g.create(KindName("wall"), t * 32, (kTiles - 1) * 32);
        g.create(KindName("wall"), 0, t * 32);
        g.create(KindName("wall"), (kTiles - 1) * 32, t * 32);
    }
    for (int ty = 4; ty < kTiles - 4; ty += 5)
        for (int tx = 4; tx < kTiles - 4; tx += 5) g.create(KindName("wall"), tx * 32, ty * 32);
    Piece* probe = g.create(KindName("roamer"), -500, -500);
    int placed = 0;
    while (placed < roamers) {
        const double x = g.rng.range(48, (kTiles - 1) * 32 - 16), y = g.rng.range(48, (kTiles - 1) * 32 - 16);
        if (g.collide_at(*probe, x, y, "wall")) continue;
        g.create(KindName("roamer"), x, y);
        ++placed;
    }
    g.remove(*probe);
}

void run_frames(benchmark::State& state, bool render) {
    BenchGame bg(render);
    Game& g = *bg.game;
    build_level(g, int(state.range(0)));
    g.view = {1000, 1000, 640, 360, 0};
    const InputFrame none;
    for (int i = 0; i < 10; ++i) g.frame(none);  // settle the allocations
    for (auto _ : state) g.frame(none);
    state.counters["pieces"] = double(g.all_pieces().size());
    state.SetItemsProcessed(state.iterations());
}

// The game's own work: timers, behaviours with their collision queries, draw ordering.
void BM_FrameRoamers(benchmark::State& state) { run_frames(state, false); }
// The same with the software renderer drawing the view, as the headless screenshot path does.
void BM_FrameRoamersRendered(benchmark::State& state) { run_frames(state, true); }

BENCHMARK(BM_FrameRoamers)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameRoamersRendered)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tess::bench
