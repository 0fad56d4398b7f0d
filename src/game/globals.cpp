// globals.cpp: default settings for a display size.
#include "game/globals.hpp"

#include <algorithm>
#include <cmath>

namespace tess {

double default_overlay_scale(double w, double h) {
    if (w <= 0 || h <= 0) return 1;
    // A larger overlay draws the controls smaller. Small windows get one large enough that the
    // joystick and action button take no more of the display than at 1280 x 720, keep on it, and
    // keep clear of the dialogs' buttons in the middle; phones and large windows keep 1.
    const double g = std::max({1.0, std::sqrt(1280.0 * 720.0 / (w * h)), 1000 / w, 480 / h});
    return std::ceil(g * 10 - 1e-9) / 10;  // on the 0.1 grid of the GUI SIZE steps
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
    g.multiplyer = g.screen_height > 720 ? 2 : 1.5;
    place_default_controls(g, gui);
    g.soundfx = 1;
    g.music = 1;
}

void set_default_settings(Globals& g) {
    set_default_settings(g, default_overlay_scale(g.screen_width, g.screen_height));
}

}  // namespace tess
