// frame_profile.cpp: medians, worst frames and the full-display copy reference.
#include "platform/frame_profile.hpp"

#include <algorithm>
#include <cstdio>

namespace tess {

double median_of(std::vector<double> v) {
    if (v.empty()) return 0;
    const size_t mid = v.size() / 2;
    std::nth_element(v.begin(), v.begin() + mid, v.end());
    return v[mid];
}

double worst_of(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

std::string FrameProfile::json() const {
    std::vector<double> calls(draw_calls.begin(), draw_calls.end());
    // The first frame also makes the screen's scaled copies; the worst of the others on its own.
    const std::vector<double> later(draw_ms.begin() + std::min<size_t>(1, draw_ms.size()), draw_ms.end());
    const size_t worst_at = size_t(std::max_element(draw_ms.begin(), draw_ms.end()) - draw_ms.begin());
    char buf[640];
    std::snprintf(buf, sizeof buf,
                  "{\"frames\": %zu, \"update_median_ms\": %.4f, \"update_worst_ms\": %.4f, \"draw_median_ms\": %.4f, "
                  "\"draw_worst_ms\": %.4f, \"full_copy_ms\": %.4f, \"draw_per_full_copy\": %.2f, "
                  "\"draw_calls_median\": %.0f, \"draw_calls_worst\": %.0f, \"draw_worst_frame\": %zu, "
                  "\"draw_worst_after_first_ms\": %.4f}",
                  update_ms.size(), median_of(update_ms), worst_of(update_ms), median_of(draw_ms), worst_of(draw_ms),
                  full_copy_ms, full_copy_ms > 0 ? median_of(draw_ms) / full_copy_ms : 0.0, median_of(calls),
                  worst_of(calls), draw_ms.empty() ? 0 : worst_at + 1, worst_of(later));
    return buf;
}

std::string FrameLog::json() const {
    double first30 = 0;
    for (size_t i = 0; i < work_ms.size(); ++i)
        if (at_s[i] < 30) first30 = std::max(first30, work_ms[i]);
    // The worst frame of every ten seconds, to find a hitch at a moment such as a music handover.
    std::vector<double> by10;
    for (size_t i = 0; i < work_ms.size(); ++i) {
        const size_t slot = size_t(std::max(0.0, at_s[i]) / 10);
        if (slot >= by10.size()) by10.resize(slot + 1, 0);
        by10[slot] = std::max(by10[slot], work_ms[i]);
    }
    // And of every second, for a moment known to the second.
    std::vector<double> by1;
    for (size_t i = 0; i < work_ms.size(); ++i) {
        const size_t slot = size_t(std::max(0.0, at_s[i]));
        if (slot >= by1.size()) by1.resize(slot + 1, 0);
        by1[slot] = std::max(by1[slot], work_ms[i]);
    }
    auto join = [](const std::vector<double>& values) {
        std::string list;
        for (double v : values) {
            char one[32];
            std::snprintf(one, sizeof one, "%s%.2f", list.empty() ? "" : ", ", v);
            list += one;
        }
        return list;
    };
    // Which frame was the worst, and the worst but the first (which prepares the screen's copies).
    const size_t worst_at = size_t(std::max_element(work_ms.begin(), work_ms.end()) - work_ms.begin());
    const std::vector<double> later(work_ms.begin() + std::min<size_t>(1, work_ms.size()), work_ms.end());
    // How regularly the frames came: the time from one displayed frame's start to the next.
    const FrameIntervals gaps = frame_intervals(at_s);
    char buf[640];
    std::snprintf(buf, sizeof buf,
                  "{\"frames\": %zu, \"frame_median_ms\": %.4f, \"frame_worst_ms\": %.4f, \"frame_worst_frame\": %zu, "
                  "\"frame_worst_at_s\": %.2f, \"frame_worst_after_first_ms\": %.4f, "
                  "\"interval_median_ms\": %.4f, \"interval_p05_ms\": %.4f, \"interval_p95_ms\": %.4f, "
                  "\"interval_worst_ms\": %.4f, \"frames_per_s\": %.2f, "
                  "\"frame_worst_first_30s_ms\": %.4f, \"frame_worst_by_10s_ms\": [",
                  work_ms.size(), median_of(work_ms), worst_of(work_ms), work_ms.empty() ? 0 : worst_at + 1,
                  work_ms.empty() ? 0.0 : at_s[worst_at], worst_of(later), gaps.median_ms, gaps.p05_ms, gaps.p95_ms,
                  gaps.worst_ms, gaps.per_second, first30);
    return buf + join(by10) + "], \"frame_worst_by_1s_ms\": [" + join(by1) + "]}";
}

FrameIntervals frame_intervals(const std::vector<double>& at_s) {
    FrameIntervals out;
    if (at_s.size() < 2) return out;
    std::vector<double> ms;
    ms.reserve(at_s.size() - 1);
    for (size_t i = 1; i < at_s.size(); ++i) ms.push_back((at_s[i] - at_s[i - 1]) * 1000);
    std::sort(ms.begin(), ms.end());
    auto share = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))]; };
    out.median_ms = ms[ms.size() / 2];
    out.p05_ms = share(0.05);
    out.p95_ms = share(0.95);
    out.worst_ms = ms.back();
    const double span = at_s.back() - at_s.front();
    out.per_second = span > 0 ? double(ms.size()) / span : 0;
    return out;
}

double measure_full_copy_ms(SDL_Renderer* renderer, int repeats) {
    if (!renderer) return 0;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return 0;
    // Half-transparent everywhere, so no pixel can take a shortcut past the blend.
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 120, 60, 128));
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    if (!t) return 0;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // The frame drawn last is put back afterwards, so a screenshot taken after it still shows it.
    SDL_Texture* kept = nullptr;
    if (SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
        if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, frame->pixels, frame->pitch) == 0)
            kept = SDL_CreateTextureFromSurface(renderer, frame);
        SDL_FreeSurface(frame);
    }
    std::vector<double> ms;
    const double freq = double(SDL_GetPerformanceFrequency());
    for (int i = 0; i < repeats + 2; ++i) {
        const uint64_t t0 = SDL_GetPerformanceCounter();
        SDL_RenderCopy(renderer, t, nullptr, nullptr);
        SDL_RenderFlush(renderer);
        if (i >= 2) ms.push_back(double(SDL_GetPerformanceCounter() - t0) * 1000 / freq);  // past the warm-up
    }
    SDL_DestroyTexture(t);
    if (kept) {
        SDL_SetTextureBlendMode(kept, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer, kept, nullptr, nullptr);
        SDL_RenderFlush(renderer);
        SDL_DestroyTexture(kept);
    }
    return median_of(ms);
}

}  // namespace tess
