// sdl_canvas.cpp: pictures, shapes and text drawn with SDL's renderer.
#include "platform/sdl_canvas.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tess {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr int kPad = 2;  // free pixels between atlas neighbours, so filtering never reaches one
constexpr int kWhiteSpot = 4;  // an opaque white square at each page's top left: fills join the batch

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

SDL_Color sdl(Colour c, double alpha) {
    return SDL_Color{c.r, c.g, c.b, Uint8(std::clamp(alpha, 0.0, 1.0) * 255 + 0.5)};
}

// The blends below make SDL's own sums, four pixels at a time where they can. x / 255 for x up
// to 255 * 255 is exactly (x + 1 + x / 256) / 256, also in both 16-bit halves of a word at once.
using Px4 = Uint32 __attribute__((vector_size(16)));

template <class V>
V div255(V x) {
    return (x + 1u + (x >> 8)) >> 8;
}

template <class V>
V div255_pairs(V x) {
    return ((x + 0x00010001u + ((x >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

// A picture's pixel at alpha `ma` over an ARGB pixel; `alpha_or` 0xff for a target without alpha.
template <class V>
V blend_pixel(V p, V q, Uint32 ma, Uint32 alpha_or) {
    const V sa = div255((p >> 24) * ma), inv = 255u - sa;
    const V rb = div255_pairs((q & 0x00ff00ffu) * inv) + div255_pairs((p & 0x00ff00ffu) * sa);
    const V g = div255(((q >> 8) & 0xffu) * inv) + div255(((p >> 8) & 0xffu) * sa);
    return (((div255((q >> 24) * inv) + sa) | alpha_or) << 24) | rb | (g << 8);
}

// A fill of colour·a/255 (add_rb, add_ag) at alpha a = 255 - inv over an ARGB pixel.
template <class V>
V fill_pixel(V q, Uint32 inv, Uint32 add_rb, Uint32 add_ag, Uint32 keep) {
    const V rb = div255_pairs((q & 0x00ff00ffu) * inv) + add_rb,
            ag = div255_pairs(((q >> 8) & 0x00ff00ffu) * inv) + add_ag;
    return (rb | (ag << 8)) & keep;
}
}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, const Catalogue& catalogue)
    : renderer_(renderer), catalogue_(catalogue), drawing_(renderer != nullptr) {
    ttf_ok_ = TTF_WasInit() || TTF_Init() == 0;
    textures_.assign(catalogue_.pictures().size(), nullptr);
    tried_.assign(catalogue_.pictures().size(), false);
    scaled_.assign(catalogue_.pictures().size(), Scaled{});
    SDL_RendererInfo info;
    const bool known = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0;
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
    target_w_ = screen_w;
    target_h_ = screen_h;
    if (recording()) {
        undrawn_.clear();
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
    sx_ = target_w_ / std::max(1e-6, view.w);
    sy_ = target_h_ / std::max(1e-6, view.h);
}

void SdlCanvas::begin_overlay(double overlay_w, double overlay_h) {
    if (recording()) record([=](SdlCanvas& c) { c.begin_overlay(overlay_w, overlay_h); });
    world_ = false;
    sx_ = target_w_ / std::max(1e-6, overlay_w);
    sy_ = target_h_ / std::max(1e-6, overlay_h);
}

void SdlCanvas::end_frame() {
    if (recording()) {
        record([](SdlCanvas& c) { c.end_frame(); });
        last_undrawn_.swap(undrawn_);
        undrawn_.clear();
    }
    if (!drawing_) return;
    flush();
    last_draw_calls_ = draw_calls_;
    if (!timed_) return;
    SDL_RenderFlush(renderer_);  // the renderer may hold the frame's commands queued
    last_draw_seconds_ = double(SDL_GetPerformanceCounter() - frame_start_) / double(SDL_GetPerformanceFrequency());
}

void SdlCanvas::set_clear_colour() { SDL_SetRenderDrawColor(renderer_, 24, 28, 40, 255); }

SdlCanvas::Point SdlCanvas::to_screen(double x, double y) const {
    if (!world_) return {float(x * sx_), float(y * sy_)};
    double dx = (x - view_.x - view_.w / 2) * sx_, dy = (y - view_.y - view_.h / 2) * sy_;
    if (view_.angle != 0) {
        // Turning the camera counterclockwise turns the world the other way on the display.
        const double a = view_.angle * kPi / 180, c = std::cos(a), s = std::sin(a);
        const double rx = dx * c - dy * s, ry = dx * s + dy * c;
        dx = rx;
        dy = ry;
    }
    return {float(dx + target_w_ / 2), float(dy + target_h_ / 2)};
}

SDL_Texture* SdlCanvas::texture(const Picture& pic) {
    if (pic.index < 0 || pic.index >= int(textures_.size())) return nullptr;
    if (!tried_[pic.index]) {
        tried_[pic.index] = true;
        const std::string path = catalogue_.data_dir() + "/pictures/" + pic.name + ".png";
        if (SDL_Surface* s = IMG_Load(path.c_str())) {
            if (!place_in_atlas(pic, s)) {
                textures_[pic.index] = SDL_CreateTextureFromSurface(renderer_, s);
                if (textures_[pic.index]) SDL_SetTextureBlendMode(textures_[pic.index], SDL_BLENDMODE_BLEND);
            }
            SDL_FreeSurface(s);
        } else if (arriving && arriving(path)) {
            tried_[pic.index] = false;
        }
    }
    return textures_[pic.index];
}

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

void SdlCanvas::batch_add(SDL_Texture* tex, const SDL_Vertex* v, int nv, const int* idx, int ni) {
    if (tex != batch_tex_) flush();
    batch_tex_ = tex;
    const int base = int(batch_v_.size());
    batch_v_.insert(batch_v_.end(), v, v + nv);
    for (int i = 0; i < ni; ++i) batch_i_.push_back(base + idx[i]);
}

void SdlCanvas::batch_quad(SDL_Texture* tex, const Point p[4], const float u[4], const float v[4], SDL_Color col) {
    SDL_Vertex vs[4];
    for (int i = 0; i < 4; ++i) vs[i] = SDL_Vertex{{p[i].x, p[i].y}, col, {u[i], v[i]}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    batch_add(tex, vs, 4, idx, 6);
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

bool SdlCanvas::text_spot(const std::string& key, SDL_Texture*& tex, SDL_Rect& at) {
    const ShelfAtlas::Spot* s = text_atlas_.find(key, frame_no_);
    if (!s || s->page >= int(text_pages_.size())) return false;
    tex = text_pages_[size_t(s->page)];
    at = {s->x + 1, s->y + 1, s->w - 2, s->h - 2};
    return true;
}

bool SdlCanvas::fits_text_page(SDL_Texture* line) const {
    int w = 0, h = 0;
    return text_pages_ok_ && SDL_QueryTexture(line, nullptr, nullptr, &w, &h) == 0 && text_atlas_.fits(w + 2, h + 2);
}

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

void SdlCanvas::flush() {
    if (batch_v_.empty()) return;
    SDL_RenderGeometry(renderer_, batch_tex_, batch_v_.data(), int(batch_v_.size()), batch_i_.data(),
                       int(batch_i_.size()));
    ++draw_calls_;
    batch_v_.clear();
    batch_i_.clear();
}

int SdlCanvas::prepare_pictures(int count) {
    const auto& pics = catalogue_.pictures();
    // The files come together, so one of them tells whether the others have come.
    if (!waiting_.empty() && !arriving(catalogue_.data_dir() + "/pictures/" + pics[waiting_[0]].name + ".png")) {
        queue_.insert(queue_.end(), waiting_.begin(), waiting_.end());
        waiting_.clear();
    }
    for (; prepared_ < queue_.size() && count > 0; ++prepared_) {
        const int i = queue_[prepared_];
        if (i >= 0 && i < int(pics.size()) && !tried_[i] && renderer_) {
            texture(pics[i]);
            if (!tried_[i]) waiting_.push_back(i);
            --count;
        }
    }
    return renderer_ ? int(queue_.size() - prepared_) : 0;
}

void SdlCanvas::quad(const Point p[4], Colour c, double alpha) {
    const SDL_Color col = sdl(c, alpha);
    SDL_FPoint white;
    // A large fill, the fade or a panel, stays a plain fill: a rasterizer without a graphics
    // processor samples a texture slower than it fills, and one more draw costs less.
    const float span_x = std::max({p[0].x, p[1].x, p[2].x, p[3].x}) - std::min({p[0].x, p[1].x, p[2].x, p[3].x});
    const float span_y = std::max({p[0].y, p[1].y, p[2].y, p[3].y}) - std::min({p[0].y, p[1].y, p[2].y, p[3].y});
    if (page_size_ > 0 && span_x * span_y < 256.0f * 256.0f)
        if (SDL_Texture* page = fill_page(white)) {
            const float u[4] = {white.x, white.x, white.x, white.x}, v[4] = {white.y, white.y, white.y, white.y};
            batch_quad(page, p, u, v, col);
            return;
        }
    flush();
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{{p[i].x, p[i].y}, col, {0, 0}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
    ++draw_calls_;
}

void SdlCanvas::placeholder(const Picture& pic, int, double x, double y, double xs, double ys, double angle,
                            Colour blend, double alpha) {
    // A soft box in a colour of the name's own, so missing art still reads.
    uint32_t h = 2166136261u;
    for (char ch : pic.name) h = (h ^ uint8_t(ch)) * 16777619u;
    Colour c{uint8_t(80 + (h & 0x7f)), uint8_t(80 + ((h >> 8) & 0x7f)), uint8_t(80 + ((h >> 16) & 0x7f))};
    c = {uint8_t(c.r * blend.r / 255), uint8_t(c.g * blend.g / 255), uint8_t(c.b * blend.b / 255)};
    const double a = angle * kPi / 180, ca = std::cos(a), sa = std::sin(a);
    const double l = -pic.origin_x * xs, t = -pic.origin_y * ys, r = (pic.width - pic.origin_x) * xs,
                 b = (pic.height - pic.origin_y) * ys;
    auto corner = [&](double px, double py) { return to_screen(x + px * ca + py * sa, y - px * sa + py * ca); };
    Point p[4] = {corner(l, t), corner(r, t), corner(r, b), corner(l, b)};
    quad(p, c, alpha * 0.85);
}

void SdlCanvas::picture(const Picture& pic, int frame, double x, double y, double xscale, double yscale, double angle,
                        Colour blend, double alpha) {
    if (alpha <= 0) return;
    if (recording()) {
        const Picture* p = &pic;
        record([=](SdlCanvas& c) { c.picture(*p, frame, x, y, xscale, yscale, angle, blend, alpha); });
        return;
    }
    if (!drawing_) return;
    SDL_Texture* tex = texture(pic);
    if (!tex) {
        placeholder(pic, frame, x, y, xscale, yscale, angle, blend, alpha);
        return;
    }
    frame = ((frame % pic.frames) + pic.frames) % pic.frames;
    const int fw = int(pic.width * pic.scale), fh = int(pic.height * pic.scale);
    SDL_Rect src{frame * fw, 0, fw, fh};
    const Point o = to_screen(x, y);
    const double w = pic.width * std::abs(xscale) * sx_, h = pic.height * std::abs(yscale) * sy_;
    const double ox = (xscale < 0 ? pic.width - pic.origin_x : pic.origin_x) * std::abs(xscale) * sx_;
    const double oy = (yscale < 0 ? pic.height - pic.origin_y : pic.origin_y) * std::abs(yscale) * sy_;
    SDL_FRect dst{float(o.x - ox), float(o.y - oy), float(w), float(h)};
    SDL_FPoint centre{float(ox), float(oy)};
    int flip = SDL_FLIP_NONE;
    if (xscale < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (yscale < 0) flip |= SDL_FLIP_VERTICAL;
    const double turn = -(angle) + layer_angle();
    // Nothing the display does not show: the box, or for a turned picture the circle it turns in.
    if (fast_ && turn == 0) {
        if (dst.x >= target_w_ || dst.y >= target_h_ || dst.x + dst.w <= 0 || dst.y + dst.h <= 0) return;
    } else if (fast_) {
        const double r = std::hypot(std::max(ox, w - ox), std::max(oy, h - oy)) + 1;
        if (o.x - r >= target_w_ || o.y - r >= target_h_ || o.x + r <= 0 || o.y + r <= 0) return;
    }
    if (page_size_ > 0) {
        // Four corners turned about the origin, the picture's part of its page as texture.
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        const SDL_Rect at = frame_rect(pic, frame);
        float u0 = float(at.x) / float(tw), u1 = float(at.x + at.w) / float(tw);
        float v0 = float(at.y) / float(th), v1 = float(at.y + at.h) / float(th);
        if (flip & SDL_FLIP_HORIZONTAL) std::swap(u0, u1);
        if (flip & SDL_FLIP_VERTICAL) std::swap(v0, v1);
        const double a = turn * kPi / 180, ca = std::cos(a), sa = std::sin(a);
        const double cx[4] = {-ox, w - ox, w - ox, -ox}, cy[4] = {-oy, -oy, h - oy, h - oy};
        const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
        Point p[4];
        for (int i = 0; i < 4; ++i) p[i] = {float(o.x + cx[i] * ca - cy[i] * sa), float(o.y + cx[i] * sa + cy[i] * ca)};
        batch_quad(tex, p, us, vs, sdl(blend, alpha));
        return;
    }
    SDL_SetTextureColorMod(tex, blend.r, blend.g, blend.b);
    SDL_SetTextureAlphaMod(tex, Uint8(std::clamp(alpha, 0.0, 1.0) * 255 + 0.5));
    // An upright copy takes the renderer's plain path, which needs no scratch pictures.
    if (fast_ && turn == 0 && flip == SDL_FLIP_NONE) {
        const int iw = int(dst.w), ih = int(dst.h);
        const Uint8 a = Uint8(std::clamp(alpha, 0.0, 1.0) * 255 + 0.5);
        if (a == 0) return;  // the blend would leave every pixel as it is
        const bool white = blend.r == 255 && blend.g == 255 && blend.b == 255, scaled = iw != fw || ih != fh;
        // SDL samples a clipped scaled copy from the clipped part, so that one is left to it.
        const int left = int(dst.x), top = int(dst.y);
        const bool whole = left >= 0 && top >= 0 && left + iw <= int(target_w_) && top + ih <= int(target_h_);
        if (software_ && (scaled ? whole : white && a < 255))
            if (SDL_Texture* sc = scaled_copy(pic, tex, iw, ih)) {
                if (white && blend_faded(pic, frame, dst, a)) {
                    ++draw_calls_;
                    return;
                }
                SDL_SetTextureColorMod(sc, blend.r, blend.g, blend.b);
                SDL_SetTextureAlphaMod(sc, Uint8(std::clamp(alpha, 0.0, 1.0) * 255 + 0.5));
                tex = sc;
                src = {frame * iw, 0, iw, ih};
                dst.w = float(iw);
                dst.h = float(ih);
            }
        SDL_RenderCopyF(renderer_, tex, &src, &dst);
    } else SDL_RenderCopyExF(renderer_, tex, &src, &dst, turn, &centre, SDL_RendererFlip(flip));
    ++draw_calls_;
}

void SdlCanvas::picture_stretched(const Picture& pic, int frame, double x, double y, double w, double h, Colour blend,
                                  double alpha) {
    if (pic.width <= 0 || pic.height <= 0) return;
    picture(pic, frame, x + pic.origin_x * w / pic.width, y + pic.origin_y * h / pic.height, w / pic.width,
            h / pic.height, 0, blend, alpha);
}

SDL_Texture* SdlCanvas::scaled_copy(const Picture& pic, SDL_Texture* tex, int w, int h) {
    constexpr int kMaxSizes = 4;  // a picture that keeps changing size is drawn as it is
    constexpr size_t kBudget = 24u << 20;  // bytes of scaled copies at most
    Scaled& s = scaled_[pic.index];
    if (s.tex && s.w == w && s.h == h) return s.tex;
    if (s.sizes >= kMaxSizes || w <= 0 || h <= 0) return nullptr;
    const size_t bytes = size_t(w) * size_t(pic.frames) * size_t(h) * 4;
    const size_t old_bytes = s.tex ? size_t(s.w) * size_t(pic.frames) * size_t(s.h) * 4 : 0;
    if (scaled_bytes_ - old_bytes + bytes > kBudget) return nullptr;
    if (s.tex) SDL_DestroyTexture(s.tex);
    scaled_bytes_ -= old_bytes;
    ++s.sizes;
    s = {SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w * pic.frames, h),
         w,
         h,
         s.sizes,
         {},
         {}};
    if (!s.tex) return nullptr;
    SDL_Texture* old_target = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, s.tex) != 0) {
        SDL_DestroyTexture(s.tex);
        s.tex = nullptr;
        return nullptr;
    }
    scaled_bytes_ += bytes;
    const int fw = int(pic.width * pic.scale), fh = int(pic.height * pic.scale);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);  // the copy keeps the picture's own alpha
    for (int f = 0; f < pic.frames; ++f) {
        const SDL_Rect from{f * fw, 0, fw, fh}, to{f * w, 0, w, h};
        SDL_RenderCopy(renderer_, tex, &from, &to);
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, old_target);
    SDL_SetTextureBlendMode(s.tex, SDL_BLENDMODE_BLEND);
    return s.tex;
}

SDL_Surface* SdlCanvas::direct_surface() {
    if (!software_ || SDL_GetRenderTarget(renderer_)) return nullptr;
    float scx = 0, scy = 0;
    SDL_RenderGetScale(renderer_, &scx, &scy);
    SDL_Rect vp;
    SDL_RenderGetViewport(renderer_, &vp);
    if (scx != 1 || scy != 1 || vp.x != 0 || vp.y != 0) return nullptr;
    SDL_Surface* s = surface_;
    if (!s)
        if (SDL_Window* win = SDL_RenderGetWindow(renderer_)) s = SDL_GetWindowSurface(win);
    if (!s || SDL_MUSTLOCK(s)) return nullptr;
    const Uint32 f = s->format->format;
    return f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888 ? s : nullptr;
}

bool SdlCanvas::blend_faded(const Picture& pic, int frame, const SDL_FRect& dst, Uint8 alpha) {
    SDL_Surface* out = direct_surface();
    Scaled& s = scaled_[pic.index];
    if (!out || !s.tex) return false;
    const int sw = s.w * pic.frames, sh = s.h;
    if (s.pixels.empty()) {
        std::vector<Uint32> px(size_t(sw) * size_t(sh));
        SDL_Texture* old_target = SDL_GetRenderTarget(renderer_);
        if (SDL_SetRenderTarget(renderer_, s.tex) != 0) return false;
        const bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), sw * 4) == 0;
        SDL_SetRenderTarget(renderer_, old_target);
        if (!read) return false;
        s.rows.assign(size_t(sh) * size_t(pic.frames), {0, 0});
        for (int f = 0; f < pic.frames; ++f)
            for (int y = 0; y < sh; ++y) {
                const Uint32* row = px.data() + size_t(y) * sw + size_t(f) * s.w;
                int l = 0, r = s.w;
                while (l < r && (row[l] >> 24) == 0) ++l;
                while (r > l && (row[r - 1] >> 24) == 0) --r;
                s.rows[size_t(f) * sh + y] = {l, r};
            }
        s.pixels = std::move(px);
    }
    SDL_RenderFlush(renderer_);  // what was drawn before lies underneath
    // Placed and clipped as the renderer places an unscaled copy.
    const int x0 = int(dst.x), y0 = int(dst.y);
    const Uint32 alpha_or = out->format->format == SDL_PIXELFORMAT_ARGB8888 ? 0 : 0xff;
    const Uint32 ma = alpha;
    for (int y = std::max(0, -y0); y < sh && y0 + y < out->h; ++y) {
        const auto [l0, r0] = s.rows[size_t(frame) * sh + y];
        const int l = std::max(l0, -x0), r = std::min(r0, out->w - x0);
        if (l >= r) continue;
        const Uint32* src = s.pixels.data() + size_t(y) * sw + size_t(frame) * s.w;
        Uint32* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + size_t(y0 + y) * out->pitch) + x0;
        // The sums SDL's own blend makes (colour premultiplied by the alpha; at alpha 255 and 0
        // they give the source and the destination), so the pixels come out the same.
        int x = l;
        for (; x + 4 <= r; x += 4) {
            // Four see-through pixels leave the target as it is; four opaque ones at full
            // alpha replace it.
            const Uint32 any = src[x] | src[x + 1] | src[x + 2] | src[x + 3];
            if (any >> 24 == 0) continue;
            if (ma == 255 && (src[x] & src[x + 1] & src[x + 2] & src[x + 3]) >> 24 == 255) {
                for (int k = 0; k < 4; ++k) d[x + k] = src[x + k] | 0xff000000;
                continue;
            }
            Px4 p, q;
            std::memcpy(&p, src + x, sizeof p);
            std::memcpy(&q, d + x, sizeof q);
            q = blend_pixel(p, q, ma, alpha_or);
            std::memcpy(d + x, &q, sizeof q);
        }
        for (; x < r; ++x) d[x] = blend_pixel(src[x], d[x], ma, alpha_or);
    }
    return true;
}

SDL_Texture* SdlCanvas::scaled_tile(const Picture& pic, SDL_Texture* tex, int frame, int w, int h) {
    const auto key = std::make_tuple(pic.index, frame, w, h);
    if (tile_ && tile_key_ == key) return tile_;
    if (tile_) SDL_DestroyTexture(tile_);
    tile_key_ = key;
    tile_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!tile_) return nullptr;
    SDL_Texture* old_target = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, tile_) != 0) {
        SDL_DestroyTexture(tile_);
        tile_ = nullptr;
        return nullptr;
    }
    const SDL_Rect src = frame_rect(pic, frame);
    // The background lies on the cleared display, so the clear colour is baked in and the
    // tile is copied without blending; the scaled blend is the very one a single copy made.
    set_clear_colour();
    SDL_RenderClear(renderer_);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_RenderCopy(renderer_, tex, &src, nullptr);
    SDL_SetRenderTarget(renderer_, old_target);
    SDL_SetTextureBlendMode(tile_, SDL_BLENDMODE_NONE);
    return tile_;
}

bool SdlCanvas::tiled(const Picture& pic, int frame, double x, double y) {
    if (!drawing_ && !recording()) return true;
    if (!fast_ || !world_ || view_.angle != 0 || pic.width <= 0 || pic.height <= 0) return false;
    SDL_Texture* tex = texture(pic);
    if (!tex) return false;
    if (recording()) {
        const Picture* p = &pic;
        record([=](SdlCanvas& c) { c.tiled(*p, frame, x, y); });
        return true;
    }
    frame = ((frame % pic.frames) + pic.frames) % pic.frames;
    // The copies land where single pictures would, each scaled once rather than every frame.
    const float w = float(pic.width * sx_), h = float(pic.height * sy_);
    flush();
    SDL_Texture* tile = scaled_tile(pic, tex, frame, int(w), int(h));
    if (!tile) return false;
    // Stepped by addition from the given copy, as the copies one by one were placed.
    double x0 = x - pic.origin_x, y0 = y - pic.origin_y;
    while (x0 + pic.width <= view_.x) x0 += pic.width;
    while (y0 + pic.height <= view_.y) y0 += pic.height;
    for (double yy = y0; yy < view_.y + view_.h; yy += pic.height)
        for (double xx = x0; xx < view_.x + view_.w; xx += pic.width) {
            const Point o = to_screen(xx, yy);
            if (page_size_ > 0) {
                const Point p[4] = {{o.x, o.y}, {o.x + w, o.y}, {o.x + w, o.y + h}, {o.x, o.y + h}};
                const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
                batch_quad(tile, p, u, v, SDL_Color{255, 255, 255, 255});
                continue;
            }
            const SDL_FRect dst{o.x, o.y, w, h};
            SDL_RenderCopyF(renderer_, tile, nullptr, &dst);
            ++draw_calls_;
        }
    return true;
}

void SdlCanvas::rect(double x1, double y1, double x2, double y2, Colour c, double alpha, bool outline) {
    if (alpha <= 0) return;
    if (recording()) {
        record([=](SdlCanvas& k) { k.rect(x1, y1, x2, y2, c, alpha, outline); });
        return;
    }
    if (!drawing_) return;
    if (outline) {
        const double lw = 1 / std::max(1e-6, sx_);
        line(x1, y1, x2, y1, lw, c, alpha);
        line(x2, y1, x2, y2, lw, c, alpha);
        line(x2, y2, x1, y2, lw, c, alpha);
        line(x1, y2, x1, y1, lw, c, alpha);
        return;
    }
    Point p[4] = {to_screen(x1, y1), to_screen(x2, y1), to_screen(x2, y2), to_screen(x1, y2)};
    if (fast_ && software_ && layer_angle() == 0 && alpha < 1 && big_fill(p, c, alpha)) return;
    quad(p, c, alpha);
}

bool SdlCanvas::big_fill(const Point p[4], Colour c, double alpha) {
    // A large translucent fill is copied from an opaque tile of its colour at that opacity,
    // which SDL blends several pixels at a time; its own blended fill goes one by one.
    constexpr int kTile = 256;
    // Rounded as the renderer rounds the filled rectangle it would make of the two triangles.
    const float fx = std::min(p[0].x, p[2].x), fy = std::min(p[0].y, p[2].y);
    const int x0 = int(fx), y0 = int(fy);
    const int x1 = x0 + std::max(1, int(std::max(p[0].x, p[2].x) - fx)),
              y1 = y0 + std::max(1, int(std::max(p[0].y, p[2].y) - fy));
    const int l = std::max(0, x0), t = std::max(0, y0);
    const int r = std::min(int(target_w_), x1), b = std::min(int(target_h_), y1);
    if ((r - l) * (b - t) < kTile * kTile) return false;
    if (SDL_Surface* out = direct_surface()) {
        // SDL's own blended fill, with its sums: d = (255 - a)·d/255 + c·a/255 per channel.
        SDL_RenderFlush(renderer_);  // what was drawn before lies underneath
        const Uint32 a = sdl(c, alpha).a, inv = 255 - a;
        const Uint32 add_rb = ((c.r * a / 255) << 16) | (c.b * a / 255), add_ag = (a << 16) | (c.g * a / 255);
        const Uint32 keep = out->format->format == SDL_PIXELFORMAT_ARGB8888 ? 0xffffffff : 0x00ffffff;
        for (int y = t; y < b; ++y) {
            Uint32* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + size_t(y) * out->pitch);
            int x = l;
            for (; x + 4 <= r; x += 4) {
                Px4 q;
                std::memcpy(&q, d + x, sizeof q);
                q = fill_pixel(q, inv, add_rb, add_ag, keep);
                std::memcpy(d + x, &q, sizeof q);
            }
            for (; x < r; ++x) d[x] = fill_pixel(d[x], inv, add_rb, add_ag, keep);
        }
        ++draw_calls_;
        return true;
    }
    const Uint32 rgb = (Uint32(c.r) << 16) | (Uint32(c.g) << 8) | c.b;
    if (!fill_tile_ || fill_rgb_ != rgb) {
        if (fill_tile_) SDL_DestroyTexture(fill_tile_);
        fill_tile_ = nullptr;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kTile, kTile, 32, SDL_PIXELFORMAT_RGB888);
        if (!s) return false;
        SDL_FillRect(s, nullptr, rgb);
        fill_tile_ = SDL_CreateTextureFromSurface(renderer_, s);
        SDL_FreeSurface(s);
        if (!fill_tile_) return false;
        fill_rgb_ = rgb;
        SDL_SetTextureBlendMode(fill_tile_, SDL_BLENDMODE_BLEND);
    }
    flush();
    SDL_SetTextureAlphaMod(fill_tile_, sdl(c, alpha).a);
    for (int y = t; y < b; y += kTile)
        for (int x = l; x < r; x += kTile) {
            const SDL_Rect from{0, 0, std::min(kTile, r - x), std::min(kTile, b - y)}, to{x, y, from.w, from.h};
            SDL_RenderCopy(renderer_, fill_tile_, &from, &to);
        }
    ++draw_calls_;
    return true;
}

void SdlCanvas::circle(double x, double y, double r, Colour c, double alpha, bool outline) {
    if (alpha <= 0) return;
    if (recording()) {
        record([=](SdlCanvas& k) { k.circle(x, y, r, c, alpha, outline); });
        return;
    }
    if (!drawing_) return;
    const int n = std::clamp(int(r * sx_ / 2), 16, 96);
    if (outline) {
        const double lw = 1.5 / std::max(1e-6, sx_);
        for (int i = 0; i < n; ++i) {
            const double a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
            line(x + r * std::cos(a0), y + r * std::sin(a0), x + r * std::cos(a1), y + r * std::sin(a1), lw, c, alpha);
        }
        return;
    }
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    const SDL_Color col = sdl(c, alpha);
    const Point centre = to_screen(x, y);
    SDL_FPoint white{0, 0};
    SDL_Texture* page = page_size_ > 0 ? fill_page(white) : nullptr;
    v.push_back({{centre.x, centre.y}, col, white});
    for (int i = 0; i <= n; ++i) {
        const double a = 2 * kPi * i / n;
        const Point p = to_screen(x + r * std::cos(a), y + r * std::sin(a));
        v.push_back({{p.x, p.y}, col, white});
        if (i > 0) idx.insert(idx.end(), {0, i, i + 1});
    }
    if (page) {
        batch_add(page, v.data(), int(v.size()), idx.data(), int(idx.size()));
        return;
    }
    flush();
    SDL_RenderGeometry(renderer_, nullptr, v.data(), int(v.size()), idx.data(), int(idx.size()));
    ++draw_calls_;
}

void SdlCanvas::line(double x1, double y1, double x2, double y2, double width, Colour c, double alpha) {
    if (alpha <= 0) return;
    if (recording()) {
        record([=](SdlCanvas& k) { k.line(x1, y1, x2, y2, width, c, alpha); });
        return;
    }
    if (!drawing_) return;
    const double dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy);
    if (len <= 0) return;
    const double nx = -dy / len * width / 2, ny = dx / len * width / 2;
    Point p[4] = {to_screen(x1 + nx, y1 + ny), to_screen(x2 + nx, y2 + ny), to_screen(x2 - nx, y2 - ny),
                  to_screen(x1 - nx, y1 - ny)};
    quad(p, c, alpha);
}

int SdlCanvas::font_base_size(std::string_view name) const {
    const FontInfo* f = catalogue_.font(name);
    return f ? f->pixel_size : 16;
}

TTF_Font* SdlCanvas::font(std::string_view name, int px) {
    if (!ttf_ok_) return nullptr;
    px = std::clamp(px, 4, 400);
    auto key = std::make_pair(std::string(name), px);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = nullptr;
    if (const FontInfo* info = catalogue_.font(name)) {
        const std::string path = catalogue_.data_dir() + "/" + info->file;
        f = TTF_OpenFont(path.c_str(), px);
    }
    fonts_[key] = f;
    return f;
}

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
    const int px = std::max(4, int(std::lround(base * display_scale)));
    TTF_Font* f = font(st.font, px);
    if (!f) return;
    const double k = double(px) / base;  // rendered pixels per unscaled text unit
    const auto lines = split_lines(s);
    const double skip = TTF_FontLineSkip(f) / k;
    const double total_h = skip * double(lines.size());
    double top = st.valign == VAlign::top ? 0 : st.valign == VAlign::middle ? -total_h / 2 : -total_h;
    const double a = st.angle * kPi / 180, ca = std::cos(a), sa = std::sin(a);
    const bool atlas = page_size_ > 0 && pages_on_;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string str(lines[i]);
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
            SDL_Surface* surf = TTF_RenderUTF8_Blended(f, str.c_str(), SDL_Color{255, 255, 255, 255});
            if (!surf) continue;
            batched = atlas && text_place(atlas_key, surf, tex, at);
            if (!batched) {
                if (text_cache_.size() > 600) {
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
        int tw = at.w, th = at.h;
        if (!batched) SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        const double w = tw / k * st.xscale, h = th / k * st.yscale;
        double left = st.halign == HAlign::left ? 0 : st.halign == HAlign::centre ? -w / 2 : -w;
        const double ly = (top + skip * double(i)) * st.yscale;
        // Corner of this line relative to the text point, turned by the text's angle.
        const double cx = left * ca + ly * sa, cy = -left * sa + ly * ca;
        const Point o = to_screen(x + cx, y + cy);
        SDL_FRect dst{o.x, o.y, float(w * sx_), float(h * sy_)};
        const double turn = -st.angle + layer_angle();
        if (batched) {
            // The line's corners turned about its top left, as the renderer turns a copy.
            const double t = turn * kPi / 180, ct = std::cos(t), stt = std::sin(t);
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
        flush();
        SDL_FPoint pivot{0, 0};
        SDL_SetTextureColorMod(tex, st.colour.r, st.colour.g, st.colour.b);
        SDL_SetTextureAlphaMod(tex, Uint8(std::clamp(st.alpha, 0.0, 1.0) * 255 + 0.5));
        SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, turn, &pivot, SDL_FLIP_NONE);
        ++draw_calls_;
    }
}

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
