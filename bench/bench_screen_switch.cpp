// bench_screen_switch.cpp: the frames around a change of screen — the one that leaves the old
// screen (its update builds the new one) and the new screen's first frames, which read pictures
// and render text on first use — drawn by the software renderer as the window does.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.hpp"
#include "game/keys.hpp"
#include "platform/frame_profile.hpp"
#include "platform/read_ahead.hpp"

namespace tess::bench {
namespace {

constexpr int kSettle = 60;  // the first screen's entry fade and first reads are done
constexpr int kAfter = 30;  // frames of the new screen looked at

struct Switch {
    const char* from;
    const char* to;
    int key;  // pressed to leave, or 0: the screen is changed as a dialog or button would
};

// Runs `from` until it settles, leaves it, and reports the leaving frame's update, the new
// screen's first draw and the worst whole frame after (the time read ahead in it included);
// each round starts a fresh program. With `ahead` every frame spends its spare time as the
// window does, up to half a 60 Hz frame from its start.
void run_switch(benchmark::State& state, Switch sw) {
    const bool ahead = state.range(0) != 0;
    Catalogue cat = Catalogue::load(TESSARINE_SOURCE_DATA);
    KindRegistry kinds = make_game_kinds();
    std::vector<double> leave_update, first_draw, first_update, worst;
    const double freq = double(SDL_GetPerformanceFrequency());
    for (auto _ : state) {
        state.PauseTiming();
        HeadlessPlatform hp(cat, 1280, 720, true);
        hp.canvas().set_timed(true);
        GameOptions o;
        o.seed = 1;
        o.start_screen = sw.from;
        Game g(kinds, cat, hp.platform(), o);
        // As the window starts: the start screen's pictures read before its first frame.
        hp.canvas().queue_pictures(start_picture_indices(g));
        while (hp.canvas().prepare_pictures(64) > 0) {}
        ReadAhead reader;
        const uint64_t half_frame = SDL_GetPerformanceFrequency() / 120;
        const InputFrame none;
        for (int i = 0; i < kSettle; ++i) {
            const uint64_t t0 = SDL_GetPerformanceCounter();
            g.frame(none);
            if (ahead) reader.idle(g, hp.canvas(), t0 + half_frame);
        }
        state.ResumeTiming();
        InputFrame press;
        if (sw.key) press.keys_held = {sw.key};
        else g.goto_screen(sw.to);
        double worst_ms = 0;
        bool left = false;
        for (int i = 0; i < kAfter + 5; ++i) {
            const uint64_t t0 = SDL_GetPerformanceCounter();
            g.frame(i == 0 ? press : none);
            const double game_ms = double(SDL_GetPerformanceCounter() - t0) * 1000 / freq;
            if (ahead) reader.idle(g, hp.canvas(), t0 + half_frame);
            const double ms = double(SDL_GetPerformanceCounter() - t0) * 1000 / freq;
            const double draw = hp.canvas().last_draw_seconds() * 1000;
            if (!left && g.screen() == sw.to) {
                left = true;
                leave_update.push_back(game_ms - draw);
                worst_ms = ms;
                continue;
            }
            if (!left) continue;
            if (first_draw.size() < leave_update.size()) {
                first_draw.push_back(draw);
                first_update.push_back(game_ms - draw);
            }
            worst_ms = std::max(worst_ms, ms);
        }
        if (!left) {
            state.SkipWithError((std::string("never reached ") + sw.to).c_str());
            return;
        }
        worst.push_back(worst_ms);
    }
    state.counters["leave_update_ms"] = median_of(leave_update);
    state.counters["first_draw_ms"] = median_of(first_draw);
    state.counters["first_update_ms"] = median_of(first_update);
    state.counters["worst_frame_ms"] = median_of(worst);
    state.SetLabel(std::string(sw.from) + " -> " + sw.to + (ahead ? ", read ahead" : ""));
}

void BM_ScreenSwitch(benchmark::State& state, Switch sw) { run_switch(state, sw); }

#define SWITCH(name, from, to, key)                                          \
    BENCHMARK_CAPTURE(BM_ScreenSwitch, name, Switch{from, to, key})          \
        ->DenseRange(0, 1)                                                   \
        ->Iterations(7)                                                      \
        ->Unit(benchmark::kMillisecond)
SWITCH(menu_start, "mainmenu", "level1", kKeyMenuStart);
SWITCH(next_level, "level1", "level2", 0);
SWITCH(level_to_menu, "level1", "mainmenu", 0);
SWITCH(menu_to_levels, "mainmenu", "levels", kKeyMenuLevels);
SWITCH(levels_to_level, "levels", "level5", 0);

}  // namespace
}  // namespace tess::bench
