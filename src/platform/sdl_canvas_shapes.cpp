// sdl_canvas_shapes.cpp: filled quads, rectangles, circles and lines.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/sdl_canvas.hpp"
#include "platform/sdl_canvas_parts.hpp"

namespace tess {

using namespace canvas_parts;

// Turns rectangles, circles and lines into triangles in display pixels, which join the batch of
// pictures and text where a page is at hand and are otherwise drawn at once. rect, circle and line
// share the same start: nothing for alpha 0 or less, put off while recording, nothing when not
// drawing. Outlines are made of line calls, and lines and most filled rectangles end in quad,
// which makes none of those checks itself.
void SdlCanvas::quad(const Point p[4], Colour c, double alpha) {
    const SDL_Color col = sdl(c, alpha);
    SDL_FPoint white;
    // A large fill, the fade or a panel, stays a plain fill: a rasterizer without a graphics
    // processor samples a texture slower than it fills, and one more draw costs less.
    const float span_x = std::max({p[0].x, p[1].x, p[2].x, p[3].x}) - std::min({p[0].x, p[1].x, p[2].x, p[3].x});
    const float span_y = std::max({p[0].y, p[1].y, p[2].y, p[3].y}) - std::min({p[0].y, p[1].y, p[2].y, p[3].y});
    // The bounding box decides, not the area covered: a level line of 1000 by 2 is batched, a thin
    // diagonal across 400 by 400 is not.
    if (page_size_ > 0 && span_x * span_y < 256.0f * 256.0f)
        if (SDL_Texture* page = fill_page(white)) {
            // All corners read the same point amid the white spot, so the colour comes through
            // unchanged.
            const float u[4] = {white.x, white.x, white.x, white.x}, v[4] = {white.y, white.y, white.y, white.y};
            batch_quad(page, p, u, v, col);
            return;
        }
    // What was batched earlier must be drawn first, or it would cover this fill.
    flush();
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{{p[i].x, p[i].y}, col, {0, 0}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
    ++draw_calls_;
}

void SdlCanvas::rect(double x1, double y1, double x2, double y2, Colour c, double alpha, bool outline) {
    if (alpha <= 0) return;
    if (recording()) {
        record([=](SdlCanvas& k) { k.rect(x1, y1, x2, y2, c, alpha, outline); });
        return;
    }
    if (!drawing_) return;
    if (outline) {
        // One display pixel in the caller's units: 0.25 at a scale of 4. The floor avoids dividing
        // by zero.
        const double lw = 1 / std::max(1e-6, sx_);
        line(x1, y1, x2, y1, lw, c, alpha);
        line(x2, y1, x2, y2, lw, c, alpha);
        line(x2, y2, x1, y2, lw, c, alpha);
        line(x1, y2, x1, y1, lw, c, alpha);
        return;
    }
    Point p[4] = {to_screen(x1, y1), to_screen(x2, y1), to_screen(x2, y2), to_screen(x1, y2)};
    // big_fill looks at two opposite corners only, so the box must be upright; when it declines,
    // quad takes over.
    if (fast_ && software_ && layer_angle() == 0 && alpha < 1 && big_fill(p, c, alpha)) return;
    quad(p, c, alpha);
}

void SdlCanvas::circle(double x, double y, double r, Colour c, double alpha, bool outline) {
    if (alpha <= 0) return;
    if (recording()) {
        record([=](SdlCanvas& k) { k.circle(x, y, r, c, alpha, outline); });
        return;
    }
    if (!drawing_) return;
    // One segment per two pixels of radius: 100 pixels give 50.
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
    // The last rim point repeats the first and closes the fan: 16 segments make 18 vertices with
    // the centre, and 48 indices.
    for (int i = 0; i <= n; ++i) {
        const double a = 2 * kPi * i / n;
        const Point p = to_screen(x + r * std::cos(a), y + r * std::sin(a));
        v.push_back({{p.x, p.y}, col, white});
        if (i > 0) idx.insert(idx.end(), {0, i, i + 1});
    }
    if (page) {
        // batch_add shifts the indices, which count from this circle's own centre.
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
    // Without a length there is no direction, and the division below would fail.
    if (len <= 0) return;
    // Half the width, square to the line: from (0, 0) to (10, 0) at width 2 the sides lie at y 1
    // and -1.
    const double nx = -dy / len * width / 2, ny = dx / len * width / 2;
    Point p[4] = {to_screen(x1 + nx, y1 + ny), to_screen(x2 + nx, y2 + ny), to_screen(x2 - nx, y2 - ny),
                  to_screen(x1 - nx, y1 - ny)};
    quad(p, c, alpha);
}

}  // namespace tess
