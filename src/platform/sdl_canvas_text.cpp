// sdl_canvas_text.cpp: fonts, lines of text measured and drawn, kept on text pages or in a cache of their own.
#include <algorithm>
#include <cmath>

#include "platform/sdl_canvas.hpp"
#include "platform/sdl_canvas_parts.hpp"

namespace tess {

using namespace canvas_parts;

namespace {
// The parts are views into s, so they are good only while the caller's text lives. Each newline
// starts a new part even with nothing after it: "a\n" gives "a" and "", and an empty string gives
// one empty line.
std::vector<std::string_view> split_lines(std::string_view s) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        size_t nl = s.find('\n', start);
        out.push_back(s.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return out;
}
}  // namespace

// Takes the one-pixel border that text_place() uploaded off again: a spot of 42 by 22 gives a line
// of 40 by 20. When it returns false, tex and at are left as they were.
bool SdlCanvas::text_spot(const std::string& key, SDL_Texture*& tex, SDL_Rect& at) {
    const ShelfAtlas::Spot* s = text_atlas_.find(key, frame_no_);
    if (!s || s->page >= int(text_pages_.size())) return false;
    tex = text_pages_[size_t(s->page)];
    at = {s->x + 1, s->y + 1, s->w - 2, s->h - 2};
    return true;
}

// Asks for a line that already has a texture of its own whether text() should draw it anew onto a
// page. Once text_pages_ok_ is false the answer is no, so the cached texture goes on being used.
bool SdlCanvas::fits_text_page(SDL_Texture* line) const {
    int w = 0, h = 0;
    return text_pages_ok_ && SDL_QueryTexture(line, nullptr, nullptr, &w, &h) == 0 && text_atlas_.fits(w + 2, h + 2);
}

// On false, text() falls back to a texture for this line alone. Once the atlas has given a spot,
// every failure must forget the key, or text_spot() would later find a place whose pixels were
// never uploaded.
bool SdlCanvas::text_place(const std::string& key, SDL_Surface* line, SDL_Texture*& tex, SDL_Rect& at) {
    // A border of one pixel goes up with the line, its edge pixels repeated, so filtering at the
    // edges reads what a texture of its own would give and never an older line's pixels.
    const int w = line->w + 2, h = line->h + 2;
    if (!text_pages_ok_ || !text_atlas_.fits(w, h)) return false;
    int emptied = -1;
    const auto spot = text_atlas_.add(key, w, h, frame_no_, &emptied);
    if (!spot) return false;
    // Lines queued from the page about to be overwritten go out first.
    if (emptied >= 0 && emptied < int(text_pages_.size()) && batch_tex_ == text_pages_[size_t(emptied)]) flush();
    // The atlas numbers pages before their textures exist, so an index equal to the count means a
    // page to be made now. If that fails no more lines are placed, though those already on pages
    // are still found.
    if (spot->page == int(text_pages_.size())) {
        SDL_Texture* page = new_page(page_size_, page_size_ / 2);
        if (!page) {
            text_pages_ok_ = false;
            text_atlas_.forget(key);
            return false;
        }
        text_pages_.push_back(page);
    }
    SDL_Surface* argb =
        spot->page < int(text_pages_.size()) ? SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (!argb) {
        text_atlas_.forget(key);
        return false;
    }
    std::vector<Uint32> px(size_t(w) * size_t(h), 0);
    for (int y = 0; y < h; ++y) {
        const int sy = std::clamp(y - 1, 0, argb->h - 1);
        // The pitch counts bytes and may be more than the width, so the row is found on a byte
        // pointer before the cast.
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + sy * argb->pitch);
        Uint32* out = px.data() + size_t(y) * size_t(w);
        std::copy(row, row + argb->w, out + 1);
        out[0] = row[0];
        out[w - 1] = row[argb->w - 1];
    }
    SDL_FreeSurface(argb);
    tex = text_pages_[size_t(spot->page)];
    const SDL_Rect to{spot->x, spot->y, w, h};
    if (SDL_UpdateTexture(tex, &to, px.data(), w * 4) != 0) {
        text_atlas_.forget(key);
        return false;
    }
    at = {spot->x + 1, spot->y + 1, line->w, line->h};
    return true;
}

int SdlCanvas::font_base_size(std::string_view name) const {
    const FontInfo* f = catalogue_.font(name);
    return f ? f->pixel_size : 16;
}

TTF_Font* SdlCanvas::font(std::string_view name, int px) {
    if (!ttf_ok_) return nullptr;
    // Clamped before the key is made, so sizes beyond the limits share one entry.
    px = std::clamp(px, 4, 400);
    auto key = std::make_pair(std::string(name), px);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = nullptr;
    if (const FontInfo* info = catalogue_.font(name)) {
        const std::string path = catalogue_.data_dir() + "/" + info->file;
        f = TTF_OpenFont(path.c_str(), px);
    }
    // A null is kept too, so a font that failed to open is not tried again at every draw.
    fonts_[key] = f;
    return f;
}

// Width of the widest line in unscaled units. Without a usable font it is estimated from bytes,
// not characters: 10 bytes at size 20 give 110.
double SdlCanvas::text_width(std::string_view font_name, std::string_view s) {
    const int size = font_base_size(font_name);
    TTF_Font* f = font(font_name, size);
    double best = 0;
    for (auto line : split_lines(s)) {
        int w = 0, h = 0;
        std::string str(line);
        if (f && TTF_SizeUTF8(f, str.c_str(), &w, &h) == 0) best = std::max(best, double(w));
        else best = std::max(best, 0.55 * size * double(line.size()));
    }
    return best;
}

double SdlCanvas::text_height(std::string_view font_name, std::string_view s) {
    const int size = font_base_size(font_name);
    TTF_Font* f = font(font_name, size);
    const double skip = f ? TTF_FontLineSkip(f) : size * 1.2;
    return skip * double(split_lines(s).size());
}

void SdlCanvas::text(double x, double y, std::string_view s, const TextStyle& st) {
    if (st.alpha <= 0 || s.empty()) return;
    if (recording()) {
        // The recording runs after this call has returned, when the views passed in may be gone,
        // so it holds its own copies of the text and font name.
        record([=, str = std::string(s), font = std::string(st.font)](SdlCanvas& c) {
            TextStyle kept = st;
            kept.font = font;
            c.text(x, y, str, kept);
        });
        return;
    }
    if (!drawing_) return;
    const int base = font_base_size(st.font);
    // Render at the size the text covers on the display so it stays crisp.
    const double display_scale = std::max(0.05, sy_ * std::abs(st.yscale));
    // Only the vertical scale picks the size: base 20, sy_ 1.5 and yscale 2 give 60 pixels. A
    // differing horizontal scale stretches the rendered line.
    const int px = std::max(4, int(std::lround(base * display_scale)));
    TTF_Font* f = font(st.font, px);
    if (!f) return;
    const double k = double(px) / base;  // rendered pixels per unscaled text unit
    const auto lines = split_lines(s);
    const double skip = TTF_FontLineSkip(f) / k;
    const double total_h = skip * double(lines.size());
    // In unscaled units: three lines with a skip of 24 start at 0, -36 or -72.
    double top = st.valign == VAlign::top ? 0 : st.valign == VAlign::middle ? -total_h / 2 : -total_h;
    const double a = st.angle * kPi / 180, ca = std::cos(a), sa = std::sin(a);
    const bool atlas = page_size_ > 0 && pages_on_;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string str(lines[i]);
        // Nothing to draw, but i still counts, so a blank line keeps its height.
        if (str.empty()) continue;
        auto key = std::make_tuple(std::string(st.font), px, str, uint32_t(0));
        const std::string atlas_key = atlas ? std::string(st.font) + '\n' + std::to_string(px) + '\n' + str : "";
        SDL_Texture* tex = nullptr;
        SDL_Rect at{0, 0, 0, 0};
        bool batched = atlas && text_spot(atlas_key, tex, at);
        auto it = batched ? text_cache_.end() : text_cache_.find(key);
        // A line of its own is kept only while it cannot go on a page.
        if (it != text_cache_.end() && !(atlas && fits_text_page(it->second))) tex = it->second;
        else if (!batched) {
            // Rendered white and tinted when drawn, so one copy serves every colour and neither
            // key needs to hold it.
            SDL_Surface* surf = TTF_RenderUTF8_Blended(f, str.c_str(), SDL_Color{255, 255, 255, 255});
            if (!surf) continue;
            batched = atlas && text_place(atlas_key, surf, tex, at);
            if (!batched) {
                if (text_cache_.size() > 600) {
                    // Anything queued must be drawn before the textures it may use are destroyed.
                    flush();
                    for (auto& [kk, t] : text_cache_) SDL_DestroyTexture(t);
                    text_cache_.clear();
                }
                tex = SDL_CreateTextureFromSurface(renderer_, surf);
                if (tex) {
                    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
                    text_cache_[key] = tex;
                }
            }
            SDL_FreeSurface(surf);
            if (!tex) continue;
        }
        // A batched line's texture is the whole page, so its size must come from the spot.
        int tw = at.w, th = at.h;
        if (!batched) SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        const double w = tw / k * st.xscale, h = th / k * st.yscale;
        double left = st.halign == HAlign::left ? 0 : st.halign == HAlign::centre ? -w / 2 : -w;
        const double ly = (top + skip * double(i)) * st.yscale;
        // Corner of this line relative to the text point, turned by the text's angle.
        const double cx = left * ca + ly * sa, cy = -left * sa + ly * ca;
        const Point o = to_screen(x + cx, y + cy);
        SDL_FRect dst{o.x, o.y, float(w * sx_), float(h * sy_)};
        // SDL turns clockwise for positive angles, the text's angle the other way.
        const double turn = -st.angle + layer_angle();
        if (batched) {
            // The line's corners turned about its top left, as the renderer turns a copy.
            const double t = turn * kPi / 180, ct = std::cos(t), stt = std::sin(t);
            // Corners go top left, top right, bottom right, bottom left; us and vs must keep that
            // order.
            const double qx[4] = {0, dst.w, dst.w, 0}, qy[4] = {0, 0, dst.h, dst.h};
            Point p[4];
            for (int j = 0; j < 4; ++j)
                p[j] = {float(o.x + qx[j] * ct - qy[j] * stt), float(o.y + qx[j] * stt + qy[j] * ct)};
            int pw = 0, ph = 0;
            SDL_QueryTexture(tex, nullptr, nullptr, &pw, &ph);
            const float u0 = float(at.x) / float(pw), u1 = float(at.x + at.w) / float(pw);
            const float v0 = float(at.y) / float(ph), v1 = float(at.y + at.h) / float(ph);
            const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
            batch_quad(tex, p, us, vs, sdl(st.colour, st.alpha));
            continue;
        }
        // This copy bypasses the batch, so quads queued earlier go out first to stay beneath it.
        flush();
        SDL_FPoint pivot{0, 0};
        // Colour and alpha stay set on a cached texture, so they are set again for each draw.
        SDL_SetTextureColorMod(tex, st.colour.r, st.colour.g, st.colour.b);
        SDL_SetTextureAlphaMod(tex, Uint8(std::clamp(st.alpha, 0.0, 1.0) * 255 + 0.5));
        SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, turn, &pivot, SDL_FLIP_NONE);
        ++draw_calls_;
    }
}

}  // namespace tess
