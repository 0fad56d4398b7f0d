// globals.cpp: default settings for a display size.
#include "game/globals.hpp"

namespace tess {

void set_default_settings(Globals& g) {
    // The overlay scale comes first: the control positions are given in its units.
    g.gui_multiplyer = 1;
    g.multiplyer = g.screen_height > 720 ? 2 : 1.5;
    g.joystickStableX = 200 * g.gui_multiplyer;
    g.joystickStableY = (g.screen_height - 300) * g.gui_multiplyer;
    g.joystickMouseY = g.joystickStableY;
    g.actionButtonX = (g.screen_width - 300) * g.gui_multiplyer;
    g.actionButtonY = (g.screen_height - 400) * g.gui_multiplyer;
    g.soundfx = 1;
    g.music = 1;
}

}  // namespace tess
