// sdl_canvas_parts.hpp: what the canvas's files share (sdl_canvas.hpp lists which job each file does).
#pragma once
#include <SDL.h>

#include <algorithm>

#include "game/platform.hpp"

namespace tess::canvas_parts {

constexpr double kPi = 3.14159265358979323846;
constexpr int kPad = 2;  // free pixels between atlas neighbours, so filtering never reaches one
constexpr int kWhiteSpot = 4;  // an opaque white square at each page's top left: fills join the batch

inline SDL_Color sdl(Colour c, double alpha) {
    return SDL_Color{c.r, c.g, c.b, Uint8(std::clamp(alpha, 0.0, 1.0) * 255 + 0.5)};
}

}  // namespace tess::canvas_parts
