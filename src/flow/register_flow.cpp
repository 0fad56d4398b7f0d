// register_flow.cpp: one line per kind of the game flow.
#include "flow/god.hpp"
#include "game/game.hpp"

namespace tess {

void sound_control_create(Game&, Piece&);
void sound_control_step(Game&, Piece&);
void variable_exchange_create(Game&, Piece&);
void fade_out_create(Game&, Piece&);
void fade_out_step(Game&, Piece&);
void fade_out_draw(Game&, Piece&);
void fade_in_create(Game&, Piece&);
void fade_in_step(Game&, Piece&);
void fade_in_draw(Game&, Piece&);
void next_level_dialog_create(Game&, Piece&);
void next_level_dialog_step(Game&, Piece&);
void next_level_dialog_draw_overlay(Game&, Piece&);
void restart_dialog_create(Game&, Piece&);
void restart_dialog_step(Game&, Piece&);
void restart_dialog_draw_overlay(Game&, Piece&);
void yes_no_dialog_create(Game&, Piece&);
void yes_no_dialog_step(Game&, Piece&);
void yes_no_dialog_draw(Game&, Piece&);
void yes_no_dialog_draw_overlay(Game&, Piece&);
void info_tap_end(Game&, Piece&);

void register_flow(KindRegistry& reg) {
    reg.add({.name = "GOD", .persistent = true, .create = god_create, .step = god_step});
    reg.add({.name = "sound_control", .persistent = true, .create = sound_control_create,
             .step = sound_control_step});
    reg.add({.name = "variable_exchange", .visible = false, .create = variable_exchange_create});
    reg.add({.name = "fade_out", .depth = -9999, .create = fade_out_create, .step = fade_out_step, .draw = fade_out_draw});
    reg.add({.name = "fade_in", .depth = -9999, .create = fade_in_create, .step = fade_in_step, .draw = fade_in_draw});
    reg.add({.name = "finish", .picture = "finish", .depth = 100, .tap_end = info_tap_end});
    reg.add({.name = "next_level_dialog", .depth = -100, .create = next_level_dialog_create,
             .step = next_level_dialog_step, .draw_overlay = next_level_dialog_draw_overlay});
    reg.add({.name = "restart_dialog", .depth = -100, .create = restart_dialog_create, .step = restart_dialog_step,
             .draw_overlay = restart_dialog_draw_overlay});
    reg.add({.name = "yes_no_dialog", .depth = -100, .create = yes_no_dialog_create, .step = yes_no_dialog_step,
             .draw = yes_no_dialog_draw, .draw_overlay = yes_no_dialog_draw_overlay});
}

}  // namespace tess
