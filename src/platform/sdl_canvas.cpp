// sdl_canvas.cpp: the canvas set up and torn down, its frames and layers, and where a point lands on the display.
#include "platform/sdl_canvas.hpp"

#include <algorithm>
#include <cmath>

#include "platform/sdl_canvas_parts.hpp"

namespace tess {

using namespace canvas_parts;

// Sets up the canvas for its renderer, frames the drawing calls and sets the scale of each layer.
// A frame runs from begin_frame, which fixes the target size, through begin_world or
// begin_overlay, which derive sx_ and sy_ from it, to end_frame, which sends out the last batch.
// With drawing off, these calls can be recorded instead, so that the last whole frame can be
// replayed later.
SdlCanvas::SdlCanvas(SDL_Renderer* renderer, const Catalogue& catalogue)
    : renderer_(renderer), catalogue_(catalogue), drawing_(renderer != nullptr) {
    ttf_ok_ = TTF_WasInit() || TTF_Init() == 0;
    textures_.assign(catalogue_.pictures().size(), nullptr);
    tried_.assign(catalogue_.pictures().size(), false);
    scaled_.assign(catalogue_.pictures().size(), Scaled{});
    SDL_RendererInfo info;
    const bool known = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0;
    // The shortcuts need render targets too, so a software renderer without them does not count
    // here.
    software_ = known && (info.flags & SDL_RENDERER_SOFTWARE) && (info.flags & SDL_RENDERER_TARGETTEXTURE);
    place_.assign(catalogue_.pictures().size(), Place{});
    if (known && !(info.flags & SDL_RENDERER_SOFTWARE) && info.max_texture_width > 0)
        page_size_ = std::min({page_size_, info.max_texture_width, info.max_texture_height});
    if (!known || (info.flags & SDL_RENDERER_SOFTWARE)) page_size_ = 0;  // no atlas: copies are per picture anyway
    if (page_size_ > 0) {
        picture_atlas_ = ShelfAtlas(page_size_, page_size_, 64, kPad, kWhiteSpot, false);
        ahead_atlas_ = ShelfAtlas(page_size_, page_size_, 64, kPad, kWhiteSpot, false);
        // Two half pages hold every line a screen shows; a counter that changes every frame
        // fills one, and the older is started over.
        text_atlas_ = ShelfAtlas(page_size_, page_size_ / 2, 2, kPad, kWhiteSpot, true);
    }
}

SdlCanvas::~SdlCanvas() {
    // Pictures in an atlas share their page's texture, so entries that are pages are skipped here
    // and destroyed once below.
    for (size_t i = 0; i < textures_.size(); ++i)
        if (textures_[i] && std::find(pages_.begin(), pages_.end(), textures_[i]) == pages_.end())
            SDL_DestroyTexture(textures_[i]);
    for (auto* t : pages_) SDL_DestroyTexture(t);
    for (auto* t : text_pages_) SDL_DestroyTexture(t);
    for (auto& [k, t] : text_cache_) SDL_DestroyTexture(t);
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (still_) SDL_DestroyTexture(still_);
    if (tile_) SDL_DestroyTexture(tile_);
    if (fill_tile_) SDL_DestroyTexture(fill_tile_);
    for (auto& s : scaled_)
        if (s.tex) SDL_DestroyTexture(s.tex);
}

void SdlCanvas::begin_frame(int screen_w, int screen_h) {
    // Kept even when nothing is drawn, because the layer scales are worked out from it.
    target_w_ = screen_w;
    target_h_ = screen_h;
    if (recording()) {
        undrawn_.clear();
        // Captured by value, as the call runs after these arguments are gone.
        record([=](SdlCanvas& c) { c.begin_frame(screen_w, screen_h); });
    }
    if (!drawing_) return;
    draw_calls_ = 0;
    ++frame_no_;
    if (timed_) frame_start_ = SDL_GetPerformanceCounter();
    set_clear_colour();
    SDL_RenderClear(renderer_);
}

void SdlCanvas::begin_world(const ViewRect& view) {
    if (recording()) record([=](SdlCanvas& c) { c.begin_world(view); });
    world_ = true;
    view_ = view;
    // A target 1280 wide showing 640 units gives 2 pixels a unit. The floor keeps an empty view
    // from dividing by zero.
    sx_ = target_w_ / std::max(1e-6, view.w);
    sy_ = target_h_ / std::max(1e-6, view.h);
}

void SdlCanvas::begin_overlay(double overlay_w, double overlay_h) {
    if (recording()) record([=](SdlCanvas& c) { c.begin_overlay(overlay_w, overlay_h); });
    // Also turns the view's angle off, since layer_angle is 0 outside the world.
    world_ = false;
    sx_ = target_w_ / std::max(1e-6, overlay_w);
    sy_ = target_h_ / std::max(1e-6, overlay_h);
}

void SdlCanvas::end_frame() {
    if (recording()) {
        record([](SdlCanvas& c) { c.end_frame(); });
        // Only a frame that reached its end replaces the kept one, so a still taken midway has a
        // whole frame to show.
        last_undrawn_.swap(undrawn_);
        undrawn_.clear();
    }
    if (!drawing_) return;
    // Quads still waiting in the batch must go out before the frame's calls and time are taken.
    flush();
    last_draw_calls_ = draw_calls_;
    if (!timed_) return;
    SDL_RenderFlush(renderer_);  // the renderer may hold the frame's commands queued
    last_draw_seconds_ = double(SDL_GetPerformanceCounter() - frame_start_) / double(SDL_GetPerformanceFrequency());
}

void SdlCanvas::set_clear_colour() { SDL_SetRenderDrawColor(renderer_, 24, 28, 40, 255); }

}  // namespace tess
