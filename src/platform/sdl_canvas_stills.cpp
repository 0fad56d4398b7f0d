// sdl_canvas_stills.cpp: a still of the display taken and drawn back, the undrawn frame drawn for it, PNG files.
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl_canvas.hpp"

namespace tess {

void SdlCanvas::redraw_undrawn_frame() {
    // Drawn now as it was run, then the state of the frame being run put back.
    const bool world = world_;
    const ViewRect view = view_;
    const double sx = sx_, sy = sy_, tw = target_w_, th = target_h_, seconds = last_draw_seconds_;
    const int calls = draw_calls_, last_calls = last_draw_calls_;
    const uint64_t start = frame_start_;
    drawing_ = true;
    for (auto& call : last_undrawn_) call(*this);
    drawing_ = false;
    world_ = world;
    view_ = view;
    sx_ = sx;
    sy_ = sy;
    target_w_ = tw;
    target_h_ = th;
    last_draw_seconds_ = seconds;
    draw_calls_ = calls;
    last_draw_calls_ = last_calls;
    frame_start_ = start;
}

void SdlCanvas::capture_still() {
    if (!renderer_) return;
    // Nothing drawn lately (only some frames are): the last frame is drawn first.
    if (recording() && !last_undrawn_.empty()) redraw_undrawn_frame();
    flush();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    // The renderer reads its viewport, which in a window letterboxed to the game's size is
    // smaller than the window: the still is that part, to be stretched over the game's display.
    SDL_Rect vp;
    float scx = 1, scy = 1;
    SDL_RenderGetViewport(renderer_, &vp);
    SDL_RenderGetScale(renderer_, &scx, &scy);
    const int vw = std::clamp(int(std::floor(float(vp.w) * scx)), 1, w),
              vh = std::clamp(int(std::floor(float(vp.h) * scy)), 1, h);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0)
        if (SDL_Surface* part =
                SDL_CreateRGBSurfaceWithFormatFrom(s->pixels, vw, vh, 32, s->pitch, SDL_PIXELFORMAT_ARGB8888)) {
            if (still_) SDL_DestroyTexture(still_);
            still_ = SDL_CreateTextureFromSurface(renderer_, part);
            // The whole display as it was: nothing beneath may show through where its alpha fell.
            if (still_) SDL_SetTextureBlendMode(still_, SDL_BLENDMODE_NONE);
            SDL_FreeSurface(part);
        }
    SDL_FreeSurface(s);
}

void SdlCanvas::draw_still() {
    if (recording()) {
        record([](SdlCanvas& c) { c.draw_still(); });
        return;
    }
    if (!drawing_ || !still_) return;
    flush();
    SDL_FRect dst{0, 0, float(target_w_), float(target_h_)};
    SDL_RenderCopyF(renderer_, still_, nullptr, &dst);
    ++draw_calls_;
}

bool SdlCanvas::save_png(const std::string& path) {
    if (!renderer_) return false;
    flush();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, s->pixels, s->pitch) == 0 &&
              IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace tess
