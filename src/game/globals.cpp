// globals.cpp: default settings for a display size.
#include "game/globals.hpp"

#include <algorithm>
#include <cmath>

namespace tess {

double default_overlay_scale(double w, double h, double density) {
    if (w <= 0 || h <= 0) return 1;
    // Measured in reference pixels, so a phone's dense display is laid out as the window of its
    // reference size would be, and its texts and controls keep a size a finger and eye can use.
    const double d = density > 1 ? density : 1;
    w /= d, h /= d;
    // A larger overlay draws the controls smaller. Small windows get one large enough that the
    // joystick and action button take no more of the display than at 1280 x 720, keep on it, and
    // keep clear of the dialogs' buttons in the middle; large windows keep 1.
    const double g = std::max({1.0, std::sqrt(1280.0 * 720.0 / (w * h)), 1000 / w, 480 / h}) / d;
    return std::max(0.1, std::ceil(g * 10 - 1e-9) / 10);  // on the 0.1 grid of the GUI SIZE steps
}

double default_world_zoom(const Globals& g) {
    const double by_pixels = g.screen_height > 720 ? 2 : 1.5;
    const double d = g.pixel_density;
    if (!(d > 1)) return by_pixels;
    // As many reference pixels to a world pixel as on a desktop, but never less of the level's
    // height than a 540-pixel window shows (a phone lying down is only about 400 high).
    const double by_size = d * (g.screen_height / d > 720 ? 2 : 1.5);
    const double zoom = std::max(by_pixels, std::min(by_size, g.screen_height / 360));
    return std::clamp(std::floor(zoom * 20 + 1e-9) / 20, 1.0, 10.0);  // on the pinch's 0.05 grid
}

void place_default_controls(Globals& g, double gui) {
    // In overlay units of `gui`, chosen so that the controls stand at (200, H - 300) and
    // (W - 300, H - 400) of the display shrunk by 1 / gui toward the bottom corners; the
    // joystick's and button's own placing rules (player.cpp) apply the scale once more.
    const double w = g.screen_width, h = g.screen_height;
    g.joystickStableX = 350 - 150 * gui;
    g.joystickStableY = h - 150 / gui - 150;
    g.joystickMouseY = g.joystickStableY;
    g.actionButtonX = w - 100 / gui - 200;
    g.actionButtonY = h - 200 / gui - 200;
}

void set_default_settings(Globals& g, double gui) {
    // The overlay scale comes first: the control positions are given in its units.
    g.gui_multiplyer = gui;
    g.multiplyer = default_world_zoom(g);
    place_default_controls(g, gui);
    g.soundfx = 1;
    g.music = 1;
}

void set_default_settings(Globals& g) {
    set_default_settings(g, default_overlay_scale(g.screen_width, g.screen_height, g.pixel_density));
}

}  // namespace tess
