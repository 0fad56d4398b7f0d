// register_ui.cpp: one line per kind of the menus, level select and dialogs subsystem.
#include "game/game.hpp"

namespace tess {

void menu_buttons_create(Game&, Piece&);
void menu_buttons_step(Game&, Piece&);
void menu_buttons_draw(Game&, Piece&);
void menu_buttons_draw_overlay(Game&, Piece&);
void menu_buttons_destroy(Game&, Piece&);
void credits_letter_step(Game&, Piece&);
void credits_letter_draw_overlay(Game&, Piece&);
void back_button_create(Game&, Piece&);
void back_button_step(Game&, Piece&);
void back_button_draw_overlay(Game&, Piece&);
void menu_display_button_create(Game&, Piece&);
void set_levels_create(Game&, Piece&);
void set_levels_draw(Game&, Piece&);
void goto_room_create(Game&, Piece&);
void goto_room_draw(Game&, Piece&);
void goto_room_tap_begin(Game&, Piece&);
void levels_pan_create(Game&, Piece&);
void levels_pan_step(Game&, Piece&);
void caption_draw(Game&, Piece&);
void dialog_position_create(Game&, Piece&);
void dialog_create(Game&, Piece&);
void dialog_step(Game&, Piece&);
void dialog_draw(Game&, Piece&);
void dialog_draw_overlay(Game&, Piece&);
void dialog_destroy(Game&, Piece&);
void info_about_objects_create(Game&, Piece&);
void info_about_objects_timer(Game&, Piece&, int);
void info_about_objects_draw_overlay(Game&, Piece&);

void register_ui(KindRegistry& reg) {
    reg.add({.name = "menu_buttons", .create = menu_buttons_create, .step = menu_buttons_step,
             .draw = menu_buttons_draw, .draw_overlay = menu_buttons_draw_overlay, .destroy = menu_buttons_destroy});
    reg.add({.name = "credits_letter", .step = credits_letter_step, .draw_overlay = credits_letter_draw_overlay});
    reg.add({.name = "back_button", .depth = -50, .create = back_button_create, .step = back_button_step,
             .draw = nullptr, .draw_overlay = back_button_draw_overlay});
    for (const char* name : {"button_start", "button_levels", "button_settings", "button_quit"})
        reg.add({.name = name, .picture = name, .fields = {{"button_w", 210}, {"button_h", 64}},
                 .create = menu_display_button_create});
    reg.add({.name = "set_levels", .fields = {{"nr_of_levels", 70}, {"nr_of_levels_per_row", 7},
                                              {"sprite_offset_x", 50}, {"sprite_offset_y", 50},
                                              {"spriteW", 128}, {"spriteH", 128}, {"spriteD", 32}},
             .create = set_levels_create, .draw = set_levels_draw});
    reg.add({.name = "goto_room", .picture = "goto_room", .fields = {{"room_nr", 0}}, .create = goto_room_create,
             .draw = goto_room_draw, .tap_begin = goto_room_tap_begin});
    reg.add({.name = "caption", .draw = caption_draw});
    reg.add({.name = "levels_pan", .visible = false, .create = levels_pan_create, .step = levels_pan_step});
    reg.add({.name = "dialog_position", .visible = false, .create = dialog_position_create});
    reg.add({.name = "dialog", .depth = -90,
             .fields = {{"text_current", 0}, {"text_last", 0}, {"text_width", 450}, {"char_current", 1},
                        {"char_speed", 0.5}, {"draw_skip_anim", 0}, {"skip_frame", 0}},
             .create = dialog_create, .step = dialog_step, .draw = dialog_draw,
             .draw_overlay = dialog_draw_overlay, .destroy = dialog_destroy});
    reg.add({.name = "info_about_objects", .depth = -9000, .create = info_about_objects_create, .timer = info_about_objects_timer, .draw_overlay = info_about_objects_draw_overlay});
}

}  // namespace tess
