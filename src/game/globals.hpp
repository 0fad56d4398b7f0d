// globals.hpp: values that live for the whole run of one game.
#pragma once
#include <array>
#include <optional>
#include <string>

#include "game/screens.hpp"

namespace tess {

struct Globals {
    double screen_width = 1280, screen_height = 720;
    double pixel_density = 1;  // display pixels to a reference (CSS) pixel, read with the display size
    int current_level = 0;
    int max_level = kMaxLevel;
    std::array<int, kMaxLevel + 1> finished_levels{};  // entry 0 holds the count after a save
    int how_many_finished_levels = 0;
    int pressing_button = 0;
    int playerInAction = 0;
    int action_button = 32;  // handle of the action button's key region

    // The nine settings, filled by set_default_settings (the one source of their defaults) or the file.
    double multiplyer = 1.5;
    double gui_multiplyer = 1;
    double joystickStableX = 200, joystickStableY = 420, joystickMouseY = 420;
    double actionButtonX = 980, actionButtonY = 320;
    int soundfx = 1, music = 1;

    int dev_mode = 0;  // in-level layout mode
    int last_input_keys = 0;  // 1: the last input was a key or a pad, 0: a touch, the mouse or nothing yet
    int last_input_pad = 0;  // 1: that key was a gamepad's (its hints name its buttons)
    int dev_button = -1;  // handle of the layout-mode toggle's key region

    // Handles of on-screen key regions owned by controllers (-1: none).
    int reality_prev_region = -1, reality_next_region = -1;
    int push_region = -1;
    std::array<int, 32> settings_regions{};

    // What the save routines know of each of the two files beyond its values (flow/save.cpp).
    struct SaveFile {
        bool unreadable = false;  // there but could not be read: nothing is written over it until it can be
        std::optional<std::string> keep;  // a damaged file's text, still to be copied to NAME.bak
        bool failed = false;  // the last write did not happen: what it held waits in memory
    };
    SaveFile progress_file, settings_file;

    // Music bookkeeping, owned by the sound controller.
    int music_track = 0;

    // Levels whose tutorial film has been watched in this run: a restart brings the player at once.
    std::array<bool, kMaxLevel + 1> film_watched{};
};

// The nine settings at their defaults for the display size held in `g`: the one source of the
// defaults, for a new game and for each missing or damaged line of the settings file.
void set_default_settings(Globals& g);
// The same with the overlay scale `gui` (say, the one the file holds) and the controls placed in its units.
void set_default_settings(Globals& g, double gui);
// The overlay scale that suits a display of w x h pixels (1 from 1280 x 720 up) whose pixels are
// `density` reference pixels small: as for a display of w / density x h / density, in its pixels.
double default_overlay_scale(double w, double h, double density = 1);
// The world zoom a level starts at: 2 above 720 pixels high, else 1.5, and on a dense display at
// least the zoom that shows about as much of a level as a window of its reference size.
double default_world_zoom(const Globals& g);
// The joystick's and action button's default positions, in overlay units of `gui`.
void place_default_controls(Globals& g, double gui);

}  // namespace tess
