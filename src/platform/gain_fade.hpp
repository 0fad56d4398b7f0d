// gain_fade.hpp: a gain that moves linearly to a new value over some milliseconds.
#pragma once
#include <algorithm>

namespace tess {

struct GainFade {
    double from = 1, to = 1, start = 0, ms = 0;  // start in seconds of the audio clock
    double value(double now) const {
        if (ms <= 0) return to;
        const double t = std::clamp((now - start) * 1000 / ms, 0.0, 1.0);
        return from + (to - from) * t;
    }
    // Starts a new fade from wherever the gain stands now.
    void retarget(double now, double gain, double fade_ms) { *this = {value(now), gain, now, fade_ms}; }
};

}  // namespace tess
