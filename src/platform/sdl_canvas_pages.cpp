// sdl_canvas_pages.cpp: atlas pages shared by pictures and fills, and the batches of triangles drawn from them.
#include <algorithm>

#include "platform/sdl_canvas.hpp"
#include "platform/sdl_canvas_parts.hpp"

namespace tess {

using namespace canvas_parts;

SDL_Texture* SdlCanvas::new_page(int w, int h) {
    SDL_Texture* page = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!page) return nullptr;
    // Only the white spot goes up: every picture and line brings its own border, so nothing is
    // ever read from the rest of a page before something is put there (and WebGL starts a
    // texture cleared anyway). Clearing a whole page from memory made each new page a long
    // frame, 15-25 ms on a phone.
    const std::vector<Uint32> white(size_t(kWhiteSpot) * kWhiteSpot, 0xffffffffu);
    const SDL_Rect spot{0, 0, kWhiteSpot, kWhiteSpot};
    SDL_UpdateTexture(page, &spot, white.data(), kWhiteSpot * 4);
    SDL_SetTextureBlendMode(page, SDL_BLENDMODE_BLEND);
    return page;
}

bool SdlCanvas::place_in_atlas(const Picture& pic, SDL_Surface* s) {
    if (page_size_ <= 0 || !pages_on_) return false;
    const int fw = int(pic.width * pic.scale), fh = int(pic.height * pic.scale), frames = std::max(1, pic.frames);
    if (fw <= 0 || fh <= 0 || fh > s->h) return false;
    // A strip wider than the page goes in rows of frames. Each row has a border of one pixel
    // holding what lies beside it in the strip (its neighbour frames, or its own edge
    // repeated), so filtering reads there what it reads in a texture of the picture's own.
    const int cols = std::min(frames, (page_size_ - 2 - kPad) / fw);
    if (cols < 1) return false;
    const int rows = (frames + cols - 1) / cols, bw = cols * fw + 2, bh = rows * (fh + 2);
    if (bh > page_size_ / 4) return false;
    ShelfAtlas& atlas = pic.read_ahead ? ahead_atlas_ : picture_atlas_;
    std::vector<int>& own = pic.read_ahead ? ahead_pages_ : picture_pages_;
    const auto spot = atlas.add(pic.name, bw, bh, 0);
    if (!spot) return false;
    if (spot->page == int(own.size()))
        if (SDL_Texture* page = new_page(page_size_, page_size_)) {
            pages_.push_back(page);
            own.push_back(int(pages_.size()) - 1);
        }
    if (spot->page >= int(own.size())) return false;
    SDL_Texture* page = pages_[size_t(own[size_t(spot->page)])];
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return false;
    bool ok = true;
    std::vector<Uint32> row;
    for (int r = 0; r < rows && ok; ++r) {
        const int left = r * cols * fw, w = std::min(cols, frames - r * cols) * fw + 2, h = fh + 2;
        row.assign(size_t(w) * size_t(h), 0);
        for (int y = 0; y < h; ++y) {
            const Uint32* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                                 std::clamp(y - 1, 0, argb->h - 1) * argb->pitch);
            Uint32* out = row.data() + size_t(y) * size_t(w);
            const int inside = std::clamp(argb->w - left, 0, w - 2);
            if (inside > 0) std::copy(from + left, from + left + inside, out + 1);
            for (int x = inside + 1; x < w; ++x) out[x] = from[std::clamp(left + x - 1, 0, argb->w - 1)];
            out[0] = from[std::max(left - 1, 0)];
        }
        const SDL_Rect at{spot->x, spot->y + r * h, w, h};
        ok = SDL_UpdateTexture(page, &at, row.data(), w * 4) == 0;
    }
    SDL_FreeSurface(argb);
    if (!ok) return false;
    textures_[pic.index] = page;
    place_[pic.index] = {spot->x + 1, spot->y + 1, cols};
    return true;
}

SDL_Rect SdlCanvas::frame_rect(const Picture& pic, int frame) const {
    const int fw = int(pic.width * pic.scale), fh = int(pic.height * pic.scale);
    const Place& at = place_[pic.index];
    return {at.x + frame % at.cols * fw, at.y + frame / at.cols * (fh + 2), fw, fh};  // rows a bordered row apart
}

SDL_Texture* SdlCanvas::fill_page(SDL_FPoint& white) {
    // The page being batched, if any, so a fill between pictures or text does not break the batch.
    SDL_Texture* page = nullptr;
    const auto on = [&](const std::vector<SDL_Texture*>& v) {
        return std::find(v.begin(), v.end(), batch_tex_) != v.end();
    };
    if (batch_tex_ && (on(pages_) || on(text_pages_))) page = batch_tex_;
    else if (!pages_.empty()) page = pages_.front();
    else if (!text_pages_.empty()) page = text_pages_.front();
    else if (text_pages_ok_) {
        // Nothing on a page yet: the first text page opens early, as a screen's text soon needs it.
        if (SDL_Texture* first = new_page(page_size_, page_size_ / 2)) text_pages_.push_back(first);
        else text_pages_ok_ = false;
        if (!text_pages_.empty()) page = text_pages_.front();
    }
    int w = 0, h = 0;
    if (!page || SDL_QueryTexture(page, nullptr, nullptr, &w, &h) != 0) return nullptr;
    white = {float(kWhiteSpot / 2) / float(w), float(kWhiteSpot / 2) / float(h)};
    return page;
}

void SdlCanvas::flush() {
    if (batch_v_.empty()) return;
    SDL_RenderGeometry(renderer_, batch_tex_, batch_v_.data(), int(batch_v_.size()), batch_i_.data(),
                       int(batch_i_.size()));
    ++draw_calls_;
    batch_v_.clear();
    batch_i_.clear();
}

}  // namespace tess
