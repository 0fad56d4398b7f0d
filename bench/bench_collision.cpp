// bench_collision.cpp: collision queries among thousands of pieces — the cost follows the nearby count.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench_support.hpp"

namespace tess::bench {
namespace {

// Walls scattered at one per four tiles over a square world that grows with the
// count, so every query sees about the same number of pieces nearby.
struct Scattered {
    BenchGame bg;
    Piece* probe = nullptr;
    double side = 0;
    explicit Scattered(int total) {
        Game& g = *bg.game;
        side = std::sqrt(double(total) * 4) * 32;
        for (int i = 0; i < total; ++i) g.create(KindName("wall"), g.rng.range(0, side), g.rng.range(0, side));
        probe = g.create(KindName("roamer"), -1000, -1000);
    }
};

// A fixed crowd far away plus `nearby` walls packed round the query spot.
struct Crowded {
    BenchGame bg;
    Piece* probe = nullptr;
    Crowded(int far, int nearby) {
        Game& g = *bg.game;
        for (int i = 0; i < far; ++i) g.create(KindName("wall"), g.rng.range(5000, 15000), g.rng.range(5000, 15000));
        for (int i = 0; i < nearby; ++i) g.create(KindName("wall"), g.rng.range(0, 160), g.rng.range(0, 160));
        probe = g.create(KindName("roamer"), -1000, -1000);
    }
};

std::vector<std::pair<double, double>> spots(Game& g, double lo, double hi, int n = 1024) {
    std::vector<std::pair<double, double>> out;
    for (int i = 0; i < n; ++i) out.emplace_back(g.rng.range(lo, hi), g.rng.range(lo, hi));
    return out;
}

void BM_CollideAtScattered(benchmark::State& state) {
    Scattered w(int(state.range(0)));
    Game& g = *w.bg.game;
    const KindId wall = g.kind_id("wall");
    auto at = spots(g, 0, w.side);
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        auto [x, y] = at[i++ & 1023];
        hits += g.collide_at(*w.probe, x, y, wall) != nullptr;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["total"] = double(state.range(0));
}

void BM_CollideLineScattered(benchmark::State& state) {
    Scattered w(int(state.range(0)));
    Game& g = *w.bg.game;
    const KindId wall = g.kind_id("wall");
    auto at = spots(g, 0, w.side);
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        auto [x, y] = at[i++ & 1023];
        // A 200-pixel sight line, as turrets and probes cast them.
        hits += g.collide_line(x, y, x + 160, y + 120, wall, w.probe) != nullptr;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["total"] = double(state.range(0));
}

void BM_CollideCircleScattered(benchmark::State& state) {
    Scattered w(int(state.range(0)));
    Game& g = *w.bg.game;
    auto at = spots(g, 0, w.side);
    size_t i = 0, found = 0;
    for (auto _ : state) {
        auto [x, y] = at[i++ & 1023];
        found += g.collide_circle(x, y, 50, "wall").size();
    }
    benchmark::DoNotOptimize(found);
    state.counters["total"] = double(state.range(0));
}

void BM_CollideAtCrowded(benchmark::State& state) {
    Crowded w(10000, int(state.range(0)));
    Game& g = *w.bg.game;
    const KindId wall = g.kind_id("wall");
    auto at = spots(g, 0, 160);
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        auto [x, y] = at[i++ & 1023];
        // Off to one side of the crowd so the first hit does not end the search early.
        hits += g.collide_at(*w.probe, x - 200, y, wall) != nullptr;
        hits += g.collide_at(*w.probe, x, y, wall) != nullptr;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["nearby"] = double(state.range(0));
}

void BM_CollideCircleCrowded(benchmark::State& state) {
    Crowded w(10000, int(state.range(0)));
    Game& g = *w.bg.game;
    auto at = spots(g, 0, 160);
    size_t i = 0, found = 0;
    for (auto _ : state) {
        auto [x, y] = at[i++ & 1023];
        found += g.collide_circle(x, y, 50, "wall").size();
    }
    benchmark::DoNotOptimize(found);
    state.counters["nearby"] = double(state.range(0));
}

BENCHMARK(BM_CollideAtScattered)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000);
BENCHMARK(BM_CollideLineScattered)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000);
BENCHMARK(BM_CollideCircleScattered)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000);
BENCHMARK(BM_CollideAtCrowded)->Arg(10)->Arg(40)->Arg(160)->Arg(640);
BENCHMARK(BM_CollideCircleCrowded)->Arg(10)->Arg(40)->Arg(160)->Arg(640);

}  // namespace
}  // namespace tess::bench
