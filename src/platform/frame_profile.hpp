// frame_profile.hpp: frame timings of a headless run, and the cost of one blended full-display copy.
#pragma once
#include <SDL.h>

#include <string>
#include <vector>

namespace tess {

struct FrameProfile {
    std::vector<double> update_ms, draw_ms;
    std::vector<int> draw_calls;
    double full_copy_ms = 0;

    void add(double update, double draw, int calls) {
        update_ms.push_back(update);
        draw_ms.push_back(draw);
        draw_calls.push_back(calls);
    }
    // One line of JSON: medians and worst frames in ms, the full-copy reference and draw calls.
    std::string json() const;
};

// A window's displayed frames: the time of each (events, steps, drawing, presenting) and when
// it began, for the longest frame soon after start-up as well as overall.
struct FrameLog {
    std::vector<double> work_ms, at_s;
    void add(double at, double ms) {
        at_s.push_back(at);
        work_ms.push_back(ms);
    }
    std::string json() const;
};

// The gaps between frames that began at the times `at_s` (seconds, ascending): median, 5th and
// 95th percentile and longest in ms, and frames a second over the whole span.
struct FrameIntervals {
    double median_ms = 0, p05_ms = 0, p95_ms = 0, worst_ms = 0, per_second = 0;
};
FrameIntervals frame_intervals(const std::vector<double>& at_s);

double median_of(std::vector<double> v);
double worst_of(const std::vector<double>& v);

// Milliseconds for one copy of a translucent picture the size of the renderer's
// output, every pixel blended once: the floor for a frame of translucent pictures.
double measure_full_copy_ms(SDL_Renderer* renderer, int repeats = 15);

}  // namespace tess
