// sdl_canvas_parts.hpp: what the canvas's files share (sdl_canvas.hpp lists which job each file does).
#pragma once
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "game/platform.hpp"
#include "platform/sdl_canvas.hpp"

namespace tess::canvas_parts {

constexpr double kPi = 3.14159265358979323846;
constexpr int kPad = 2;  // free pixels between atlas neighbours, so filtering never reaches one
constexpr int kWhiteSpot = 4;  // an opaque white square at each page's top left: fills join the batch

inline SDL_Color sdl(Colour c, double alpha) {
    return SDL_Color{c.r, c.g, c.b, Uint8(std::clamp(alpha, 0.0, 1.0) * 255 + 0.5)};
}

}  // namespace tess::canvas_parts

namespace tess {

// Called for every picture, line of text and fill, from each of the canvas's files: inline here.
inline SdlCanvas::Point SdlCanvas::to_screen(double x, double y) const {
    if (!world_) return {float(x * sx_), float(y * sy_)};
    double dx = (x - view_.x - view_.w / 2) * sx_, dy = (y - view_.y - view_.h / 2) * sy_;
    if (view_.angle != 0) {
        // Turning the camera counterclockwise turns the world the other way on the display.
        const double a = view_.angle * canvas_parts::kPi / 180, c = std::cos(a), s = std::sin(a);
        const double rx = dx * c - dy * s, ry = dx * s + dy * c;
        dx = rx;
        dy = ry;
    }
    return {float(dx + target_w_ / 2), float(dy + target_h_ / 2)};
}

inline void SdlCanvas::batch_add(SDL_Texture* tex, const SDL_Vertex* v, int nv, const int* idx, int ni) {
    if (tex != batch_tex_) flush();
    batch_tex_ = tex;
    const int base = int(batch_v_.size());
    batch_v_.insert(batch_v_.end(), v, v + nv);
    for (int i = 0; i < ni; ++i) batch_i_.push_back(base + idx[i]);
}

inline void SdlCanvas::batch_quad(SDL_Texture* tex, const Point p[4], const float u[4], const float v[4],
                                  SDL_Color col) {
    SDL_Vertex vs[4];
    for (int i = 0; i < 4; ++i) vs[i] = SDL_Vertex{{p[i].x, p[i].y}, col, {u[i], v[i]}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    batch_add(tex, vs, 4, idx, 6);
}

}  // namespace tess
