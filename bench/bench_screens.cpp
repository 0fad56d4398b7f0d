// bench_screens.cpp: whole frames of the shipped screens as a player sees them — background,
// pieces, fades, overlay and text — drawn by the software renderer at a laptop's and a phone's size.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.hpp"
#include "game/replay.hpp"
#include "game/screens.hpp"
#include "platform/frame_profile.hpp"
#include "tiles/toggles.hpp"

namespace tess::bench {
namespace {

constexpr int kFrames = 300;  // five seconds: the entry fade, then the screen at rest

struct Size {
    int w, h;
};
constexpr Size kSizes[] = {{1280, 720}, {2340, 1080}};

// Frame times of one screen from its first frame; `light` sets off the fire box's show.
void run_screen(benchmark::State& state, const std::string& screen, const std::string& layout = "") {
    const Size size = kSizes[state.range(0)];
    Catalogue cat = Catalogue::load(TESSARINE_SOURCE_DATA);
    KindRegistry kinds = make_game_kinds();
    HeadlessPlatform hp(cat, size.w, size.h, true);
    hp.canvas().set_timed(true);
    GameOptions o;
    o.seed = 1;
    o.start_screen = layout.empty() ? screen : "";
    Game g(kinds, cat, hp.platform(), o);
    if (!layout.empty()) {
        g.set_layout_source([&](const std::string&) { return std::optional<std::string>(layout); });
        g.start_screen(screen);
    }
    if (!g.load_error().empty()) {
        state.SkipWithError(g.load_error().c_str());
        return;
    }
    FrameProfile profile;
    double first_draw = 0;
    const InputFrame none;
    const double freq = double(SDL_GetPerformanceFrequency());
    for (auto _ : state) {
        if (!layout.empty() && g.frame_count() == 30)
            if (Piece* box = g.first(KindName("firebox"))) activate_toggle(g, *box);
        const uint64_t t0 = SDL_GetPerformanceCounter();
        g.frame(none);
        const double ms = double(SDL_GetPerformanceCounter() - t0) * 1000 / freq;
        const double draw = hp.canvas().last_draw_seconds() * 1000;
        // The first frame also reads every picture from its file; it is reported on its own.
        if (g.frame_count() == 1) first_draw = draw;
        else profile.add(ms - draw, draw, hp.canvas().last_draw_calls());
    }
    profile.full_copy_ms = measure_full_copy_ms(hp.renderer());
    std::vector<double> calls(profile.draw_calls.begin(), profile.draw_calls.end());
    state.counters["draw_med_ms"] = median_of(profile.draw_ms);
    state.counters["draw_worst_ms"] = worst_of(profile.draw_ms);
    state.counters["draw_first_ms"] = first_draw;
    state.counters["update_med_ms"] = median_of(profile.update_ms);
    state.counters["update_worst_ms"] = worst_of(profile.update_ms);
    state.counters["full_copy_ms"] = profile.full_copy_ms;
    state.counters["draw_calls"] = median_of(calls);
    state.SetLabel(std::to_string(size.w) + "x" + std::to_string(size.h));
}

// A lit fire box in an open field: rockets, sparks and rings with fading trails.
void BM_FireBoxShow(benchmark::State& state) {
    run_screen(state, "level1",
               "tessarine-level 1\nbackground background 3\npiece variable_exchange 0 0\npiece firebox 320 320\n"
               "piece player 400 330 picture=player_dot\n");
}

// Every shipped screen, in the game's own order: BM_Screen/<screen>/<size>.
const bool registered = [] {
    for (int i = 0; i < kScreenCount; ++i) {
        const std::string name = screen_name(i);
        benchmark::RegisterBenchmark(("BM_Screen/" + name).c_str(),
                                     [name](benchmark::State& state) { run_screen(state, name); })
            ->DenseRange(0, 1)
            ->Iterations(kFrames)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();
BENCHMARK(BM_FireBoxShow)->DenseRange(0, 1)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tess::bench
