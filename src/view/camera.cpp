// camera.cpp: eased camera moves, wrap and re-mapping.
#include "view/camera.hpp"

#include <cmath>

#include "game/game.hpp"

namespace tess {

double move_camera(Game& game, double tx, double ty, double divisor) {
    const Globals& g = game.globals;
    const double wx = tx - g.screen_width / 2 / g.multiplyer;
    const double wy = ty - g.screen_height / 2 / g.multiplyer;
    const double cx = game.view.x, cy = game.view.y;
    game.view_unfollow();
    const double distance = std::hypot(wx - cx, wy - cy);
    if (divisor <= 0) divisor = 1;
    game.view.x = cx + (wx - cx) / divisor;
    game.view.y = cy + (wy - cy) / divisor;
    return distance;
}

// A value a whole number of spans above max comes back as max itself; everything
// else lands in [min, max). Callers rely on that exact rule.
double wrap(double value, double min, double max) {
    const double span = max - min;
    if (span <= 0) return min;
    if (value > max) return value - span * std::ceil((value - max) / span);
    if (value == max) return min;
    return value + span * std::ceil((min - value) / span);
}

double remap_values(double value, double from_low, double from_high, double to_low, double to_high) {
    if (from_high == from_low) return to_low;
    return to_low + (to_high - to_low) * (value - from_low) / (from_high - from_low);
}

void apply_world_zoom(Game& game) {
    const Globals& g = game.globals;
    game.view.w = g.screen_width / g.multiplyer;
    game.view.h = g.screen_height / g.multiplyer;
}

void apply_overlay_scale(Game& game) {
    const Globals& g = game.globals;
    game.set_overlay_size(g.screen_width * g.gui_multiplyer, g.screen_height * g.gui_multiplyer);
}

}  // namespace tess
