// sdl_canvas_software.cpp: the software renderer's shortcuts — scaled-once copies, faded blends and big
// fills straight into the surface, the background tiled from one scaled copy.
#include <algorithm>
#include <cstring>
#include <tuple>

#include "platform/sdl_canvas.hpp"
#include "platform/sdl_canvas_parts.hpp"

namespace tess {

using namespace canvas_parts;

namespace {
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

// A row of a picture's pixels at alpha `ma` over the target's, as blend_pixel does each, with the
// channels of four pixels in sixteen 16-bit lanes: every product of two bytes fits in 16 bits, and
// the processor multiplies such lanes in one instruction where 32-bit ones take several.
using Bytes16 = Uint8 __attribute__((vector_size(16)));
using Lanes16 = Uint16 __attribute__((vector_size(32)));

[[gnu::always_inline]] inline void blend_row_body(const Uint32* src, Uint32* d, int l, int r, Uint16 ma,
                                                  Uint16 alpha_or) {
    constexpr Lanes16 alpha_lane = {0, 0, 0, 0xffff, 0, 0, 0, 0xffff, 0, 0, 0, 0xffff, 0, 0, 0, 0xffff};
    int x = l;
    for (; x + 4 <= r; x += 4) {
        // Four see-through pixels leave the target as it is; four opaque ones at full alpha
        // replace it.
        const Uint32 any = src[x] | src[x + 1] | src[x + 2] | src[x + 3];
        if (any >> 24 == 0) continue;
        if (ma == 255 && (src[x] & src[x + 1] & src[x + 2] & src[x + 3]) >> 24 == 255) {
            for (int k = 0; k < 4; ++k) d[x + k] = src[x + k] | 0xff000000;
            continue;
        }
        Bytes16 p8, q8;
        std::memcpy(&p8, src + x, sizeof p8);
        std::memcpy(&q8, d + x, sizeof q8);
        const Lanes16 p = __builtin_convertvector(p8, Lanes16), q = __builtin_convertvector(q8, Lanes16);
        // x / 255 as (x + 1 + x / 256) / 256, written out: a helper taking these lanes by value
        // would change the calling convention between the two copies below.
        const Lanes16 m = __builtin_shufflevector(p, p, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15) * ma;
        const Lanes16 sa = (m + 1 + (m >> 8)) >> 8, inv = 255 - sa;
        const Lanes16 kq = q * inv, kp = p * sa;
        const Lanes16 keep = (kq + 1 + (kq >> 8)) >> 8, add = (kp + 1 + (kp >> 8)) >> 8;
        const Lanes16 out = (keep + ((add & ~alpha_lane) | (sa & alpha_lane))) | (alpha_lane & alpha_or);
        const Bytes16 o8 = __builtin_convertvector(out, Bytes16);
        std::memcpy(d + x, &o8, sizeof o8);
    }
    for (; x < r; ++x) d[x] = blend_pixel(src[x], d[x], ma, alpha_or);
}

void blend_row(const Uint32* src, Uint32* d, int l, int r, Uint16 ma, Uint16 alpha_or) {
    blend_row_body(src, d, l, r, ma, alpha_or);
}

#if defined(__x86_64__) && !defined(__EMSCRIPTEN__)
// The same for processors with AVX2, which take all sixteen lanes in one instruction.
[[gnu::target("avx2")]] void blend_row_avx2(const Uint32* src, Uint32* d, int l, int r, Uint16 ma, Uint16 alpha_or) {
    blend_row_body(src, d, l, r, ma, alpha_or);
}
#endif

// A fill of colour·a/255 (add_rb, add_ag) at alpha a = 255 - inv over an ARGB pixel.
template <class V>
V fill_pixel(V q, Uint32 inv, Uint32 add_rb, Uint32 add_ag, Uint32 keep) {
    const V rb = div255_pairs((q & 0x00ff00ffu) * inv) + add_rb,
            ag = div255_pairs(((q >> 8) & 0x00ff00ffu) * inv) + add_ag;
    return (rb | (ag << 8)) & keep;
}
}  // namespace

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
#if defined(__x86_64__) && !defined(__EMSCRIPTEN__)
    const bool avx2 = __builtin_cpu_supports("avx2");
#endif
    for (int y = std::max(0, -y0); y < sh && y0 + y < out->h; ++y) {
        const auto [l0, r0] = s.rows[size_t(frame) * sh + y];
        const int l = std::max(l0, -x0), r = std::min(r0, out->w - x0);
        if (l >= r) continue;
        const Uint32* src = s.pixels.data() + size_t(y) * sw + size_t(frame) * s.w;
        Uint32* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + size_t(y0 + y) * out->pitch) + x0;
        // The sums SDL's own blend makes (colour premultiplied by the alpha; at alpha 255 and 0
        // they give the source and the destination), so the pixels come out the same.
#if defined(__x86_64__) && !defined(__EMSCRIPTEN__)
        if (avx2) {
            blend_row_avx2(src, d, l, r, Uint16(ma), Uint16(alpha_or));
            continue;
        }
#endif
        blend_row(src, d, l, r, Uint16(ma), Uint16(alpha_or));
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

}  // namespace tess
