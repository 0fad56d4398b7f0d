// register_view.cpp: one line per kind of the screen, camera and settings subsystem.
#include "game/game.hpp"

namespace tess {

void set_res_create(Game&, Piece&);
void set_res_step(Game&, Piece&);
void set_res_timer(Game&, Piece&, int);
void settings_panel_draw(Game&, Piece&);
void settings_backdrop_create(Game&, Piece&);
void settings_backdrop_step(Game&, Piece&);
void general_settings_create(Game&, Piece&);
void general_settings_step(Game&, Piece&);
void general_settings_draw_overlay(Game&, Piece&);
void camera_dummy_create(Game&, Piece&);
void stars_create(Game&, Piece&);
void stars_step(Game&, Piece&);
void moon_create(Game&, Piece&);
void moon_step(Game&, Piece&);
void zoom_create(Game&, Piece&);
void zoom_step(Game&, Piece&);
void cam_pan_finger_create(Game&, Piece&);
void cam_pan_finger_step(Game&, Piece&);
void pellet_step(Game&, Piece&);

void register_view(KindRegistry& reg) {
    // Drawn (with no picture) so that its level label reaches the overlay.
    reg.add({.name = "general_settings", .create = general_settings_create, .step = general_settings_step,
             .draw_overlay = general_settings_draw_overlay});
    reg.add({.name = "dev_mode", .visible = false});
    // Drawn (with no picture) so that its panel reaches the overlay, in front of all but the fades.
    reg.add({.name = "set_res", .depth = -1000, .create = set_res_create, .step = set_res_step,
             .timer = set_res_timer, .draw_overlay = settings_panel_draw});
    reg.add({.name = "settings_backdrop", .visible = false, .create = settings_backdrop_create,
             .step = settings_backdrop_step});
    reg.add({.name = "zoom", .visible = false, .create = zoom_create, .step = zoom_step});
    reg.add({.name = "camera_dummy", .visible = false, .create = camera_dummy_create});
    reg.add({.name = "stars", .picture = "stars", .create = stars_create, .step = stars_step});
    reg.add({.name = "moon", .picture = "moon", .create = moon_create, .step = moon_step});
    reg.add({.name = "cam_pan_finger", .visible = false, .create = cam_pan_finger_create,
             .step = cam_pan_finger_step});
    reg.add({.name = "pellet", .visible = false, .step = pellet_step});
    reg.add({.name = "finger1_dummy", .visible = false});
    reg.add({.name = "finger2_dummy", .visible = false});
}

}  // namespace tess
