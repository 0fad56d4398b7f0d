// settings_panel.hpp: the settings panel's twelve controls — keys, captions and where they stand.
#pragma once
#include <string>

namespace tess {
class Game;
struct Globals;
struct Piece;

constexpr int kSettingsControlCount = 12;

// Control indices, also the slots of their region handles in Globals::settings_regions.
enum SettingsControl {
    kResDown,
    kResUp,
    kGuiLarger,
    kGuiSmaller,
    kPosDown,
    kPosUp,
    kLevelPrev,
    kLevelNext,
    kSoundFx,
    kMusic,
    kReset,
    kRestart,
};

int settings_control_key(int control);

// The panel is laid out for a 1280 x 720 display; a smaller one shows it shrunk by this factor.
double settings_panel_fit(const Globals& g);

// A control's square on the overlay; the sound column stands at `sound_x` (screen pixels).
struct PanelSquare {
    double x, y, size;
};
PanelSquare settings_control_square(const Globals& g, int control, double sound_x);

// The layout-mode switch, at screen position (100, 100) with size 100 like the panel's own
// squares, so it shrinks with the panel on a small display and stays off its RESET square.
PanelSquare layout_toggle_square(const Globals& g);

// "RES: 1.50x", "GUI SIZE: 1x", "GUI POS: 420", "LVL: 3".
std::string settings_value_label(const Globals& g, int control);

void settings_panel_draw(Game& game, Piece& self);

}  // namespace tess
