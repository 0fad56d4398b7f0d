// sdl_canvas_pictures.cpp: pictures read from their files (ahead of need or on first use) and drawn.
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl_canvas.hpp"
#include "platform/sdl_canvas_parts.hpp"

namespace tess {

using namespace canvas_parts;

// Reads picture files and draws single frames of them, placed, scaled, turned and tinted.
// prepare_pictures works off a queue a few at a time and picture asks at draw time; both go
// through texture(), whose tried_ marks keep a file from being read again once it has loaded or
// failed for good. The strip lands on an atlas page or in a texture of its own. With pages in use
// a draw adds a quad to the shared batch, otherwise it goes straight to the renderer or the
// target's surface; with no texture a coloured box stands in.
SDL_Texture* SdlCanvas::texture(const Picture& pic) {
    if (pic.index < 0 || pic.index >= int(textures_.size())) return nullptr;
    if (!tried_[pic.index]) {
        // Set before the load, so a broken file costs one attempt and not one per frame.
        tried_[pic.index] = true;
        const std::string path = catalogue_.data_dir() + "/pictures/" + pic.name + ".png";
        if (SDL_Surface* s = IMG_Load(path.c_str())) {
            // On success the page and the spot are already stored for this index; on failure the
            // picture gets a texture to itself. The surface stays ours in both cases.
            if (!place_in_atlas(pic, s)) {
                textures_[pic.index] = SDL_CreateTextureFromSurface(renderer_, s);
                if (textures_[pic.index]) SDL_SetTextureBlendMode(textures_[pic.index], SDL_BLENDMODE_BLEND);
            }
            SDL_FreeSurface(s);
        } else if (arriving && arriving(path)) {
            // Lets a later call try again, and tells prepare_pictures that the file has yet to
            // come.
            tried_[pic.index] = false;
        }
    }
    return textures_[pic.index];
}

int SdlCanvas::prepare_pictures(int count) {
    const auto& pics = catalogue_.pictures();
    // The files come together, so one of them tells whether the others have come.
    if (!waiting_.empty() && !arriving(catalogue_.data_dir() + "/pictures/" + pics[waiting_[0]].name + ".png")) {
        // They go in behind prepared_, so the loop below meets them again.
        queue_.insert(queue_.end(), waiting_.begin(), waiting_.end());
        waiting_.clear();
    }
    // count limits load attempts, not entries: those out of range or already tried are passed over
    // for free.
    for (; prepared_ < queue_.size() && count > 0; ++prepared_) {
        const int i = queue_[prepared_];
        if (i >= 0 && i < int(pics.size()) && !tried_[i] && renderer_) {
            texture(pics[i]);
            if (!tried_[i]) waiting_.push_back(i);
            --count;
        }
    }
    // Pictures in waiting_ are not counted, so 0 can come back while some files are still to
    // arrive.
    return renderer_ ? int(queue_.size() - prepared_) : 0;
}

void SdlCanvas::placeholder(const Picture& pic, int, double x, double y, double xs, double ys, double angle,
                            Colour blend, double alpha) {
    // A soft box in a colour of the name's own, so missing art still reads.
    uint32_t h = 2166136261u;
    // An FNV-1a hash: the same name gives the same colour on every run.
    for (char ch : pic.name) h = (h ^ uint8_t(ch)) * 16777619u;
    // Seven bits of the hash per channel give 80 to 207, neither near black nor near white.
    Colour c{uint8_t(80 + (h & 0x7f)), uint8_t(80 + ((h >> 8) & 0x7f)), uint8_t(80 + ((h >> 16) & 0x7f))};
    c = {uint8_t(c.r * blend.r / 255), uint8_t(c.g * blend.g / 255), uint8_t(c.b * blend.b / 255)};
    const double a = angle * kPi / 180, ca = std::cos(a), sa = std::sin(a);
    const double l = -pic.origin_x * xs, t = -pic.origin_y * ys, r = (pic.width - pic.origin_x) * xs,
                 b = (pic.height - pic.origin_y) * ys;
    // Turns counterclockwise on a display whose y runs down: at 90 degrees a point right of the
    // origin goes above it.
    auto corner = [&](double px, double py) { return to_screen(x + px * ca + py * sa, y - px * sa + py * ca); };
    Point p[4] = {corner(l, t), corner(r, t), corner(r, b), corner(l, b)};
    quad(p, c, alpha * 0.85);
}

void SdlCanvas::picture(const Picture& pic, int frame, double x, double y, double xscale, double yscale, double angle,
                        Colour blend, double alpha) {
    if (alpha <= 0) return;
    if (recording()) {
        const Picture* p = &pic;
        // Only the pointer is kept, so the Picture must outlive the recording.
        record([=](SdlCanvas& c) { c.picture(*p, frame, x, y, xscale, yscale, angle, blend, alpha); });
        return;
    }
    if (!drawing_) return;
    SDL_Texture* tex = texture(pic);
    if (!tex) {
        placeholder(pic, frame, x, y, xscale, yscale, angle, blend, alpha);
        return;
    }
    // Wraps both ways: of 4 frames, 5 becomes 1 and -1 becomes 3.
    frame = ((frame % pic.frames) + pic.frames) % pic.frames;
    const int fw = int(pic.width * pic.scale), fh = int(pic.height * pic.scale);
    SDL_Rect src{frame * fw, 0, fw, fh};
    const Point o = to_screen(x, y);
    const double w = pic.width * std::abs(xscale) * sx_, h = pic.height * std::abs(yscale) * sy_;
    // A mirrored picture has its origin measured from the other side: width 10, origin 3 and scale
    // -2 put the left edge 14 units before the point, the right edge 6 after it.
    const double ox = (xscale < 0 ? pic.width - pic.origin_x : pic.origin_x) * std::abs(xscale) * sx_;
    const double oy = (yscale < 0 ? pic.height - pic.origin_y : pic.origin_y) * std::abs(yscale) * sy_;
    SDL_FRect dst{float(o.x - ox), float(o.y - oy), float(w), float(h)};
    SDL_FPoint centre{float(ox), float(oy)};
    int flip = SDL_FLIP_NONE;
    if (xscale < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (yscale < 0) flip |= SDL_FLIP_VERTICAL;
    // Angles count counterclockwise here, while SDL turns clockwise.
    const double turn = -(angle) + layer_angle();
    // Nothing the display does not show: the box, or for a turned picture the circle it turns in.
    if (fast_ && turn == 0) {
        if (dst.x >= target_w_ || dst.y >= target_h_ || dst.x + dst.w <= 0 || dst.y + dst.h <= 0) return;
    } else if (fast_) {
        // The radius reaches the corner farthest from the origin, plus a pixel to spare.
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
        // The corners already allow for the mirrored origin, so swapping the texture's ends is all
        // a flip needs.
        if (flip & SDL_FLIP_HORIZONTAL) std::swap(u0, u1);
        if (flip & SDL_FLIP_VERTICAL) std::swap(v0, v1);
        const double a = turn * kPi / 180, ca = std::cos(a), sa = std::sin(a);
        const double cx[4] = {-ox, w - ox, w - ox, -ox}, cy[4] = {-oy, -oy, h - oy, h - oy};
        const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
        Point p[4];
        for (int i = 0; i < 4; ++i) p[i] = {float(o.x + cx[i] * ca - cy[i] * sa), float(o.y + cx[i] * sa + cy[i] * ca)};
        // Nothing is drawn or counted yet; flush() does both when the batch ends.
        batch_quad(tex, p, us, vs, sdl(blend, alpha));
        return;
    }
    // place_in_atlas refuses when there are no pages, so from here on tex is the picture's own
    // strip and src, measured from its left end, fits it.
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
        // An unscaled picture is worth a copy only when faded and untinted, for blend_faded, which
        // reads its pixels from that copy.
        if (software_ && (scaled ? whole : white && a < 255))
            if (SDL_Texture* sc = scaled_copy(pic, tex, iw, ih)) {
                // blend_faded takes no tint, hence only white; when it cannot reach the surface,
                // the copy is drawn by the renderer below.
                if (white && blend_faded(pic, frame, dst, a)) {
                    ++draw_calls_;
                    return;
                }
                SDL_SetTextureColorMod(sc, blend.r, blend.g, blend.b);
                SDL_SetTextureAlphaMod(sc, Uint8(std::clamp(alpha, 0.0, 1.0) * 255 + 0.5));
                tex = sc;
                // The copy holds its frames in one row, iw apart, and the whole-pixel size keeps
                // it from being scaled a second time.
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
    // Moves the point by the scaled origin so that the box starts at x, y: width 32, origin 16, w
    // 64 and x 100 give scale 2 at 132, whose left edge is 100 again.
    picture(pic, frame, x + pic.origin_x * w / pic.width, y + pic.origin_y * h / pic.height, w / pic.width,
            h / pic.height, 0, blend, alpha);
}

}  // namespace tess
