// bench_circuits.cpp: one frame of a level with 1,000 relay walls, idle or carrying waves.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "bench_support.hpp"

namespace tess::bench {
namespace {

constexpr int kCols = 40, kRows = 25;  // 1,000 relay walls in one block
constexpr int kFeedEvery = 120;  // a new wave as soon as the first wall is ready again

std::string relay_level() {
    std::string s = "tessarine-level 1\nlegend A wallsurf_type1\npiece variable_exchange 0 0\nmap\n";
    for (int r = 0; r < kRows; ++r) s += std::string(kCols, 'A') + "\n";
    return s + "end\n";
}

// Arg 0: idle walls; arg 1: a wave fed into the corner every 120 frames, so in the steady
// state every wall takes and passes one signal per 120 frames, with its lightning links.
void BM_FrameRelayWalls(benchmark::State& state) {
    bench::RealLevel run(relay_level());
    Game& g = *run.game;
    if (g.count("wallsurf_type1") != kCols * kRows) {
        state.SkipWithError(("level did not load: " + g.load_error()).c_str());
        return;
    }
    const bool waves = state.range(0) != 0;
    const PieceId corner = g.piece_at_point(16, 16, "wallsurf_type1")->id;
    const InputFrame none;
    uint64_t frame = 0;
    auto step = [&] {
        if (waves && frame % kFeedEvery == 0)
            if (Piece* p = g.find(corner)) (*p)["signal"] = 1 + int(frame / kFeedEvery % 4);
        g.frame(none);
        ++frame;
    };
    for (int i = 0; i < 600; ++i) step();  // waves in steady supply across the whole block
    for (auto _ : state) step();
    state.counters["walls"] = double(g.count("wallsurf_type1"));
    state.counters["lightning"] = double(g.count("lightning_dummy"));
}

BENCHMARK(BM_FrameRelayWalls)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tess::bench
