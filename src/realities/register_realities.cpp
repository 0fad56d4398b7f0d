// register_realities.cpp: one line per kind of the realities and abilities subsystem.
#include "game/game.hpp"

namespace tess {

void change_reality_create(Game&, Piece&);
void change_reality_step(Game&, Piece&);
void change_reality_timer(Game&, Piece&, int);
void change_reality_draw_overlay(Game&, Piece&);
void surf_reality_create(Game&, Piece&);
void surf_reality_step(Game&, Piece&);
void info_tap_end(Game&, Piece&);
void draw_abilities_create(Game&, Piece&);
void draw_abilities_draw_overlay(Game&, Piece&);
void abilities_step(Game&, Piece&);
void abilities_tap_end(Game&, Piece&);
void ability_particles_create(Game&, Piece&);
void ability_particles_step(Game&, Piece&);
void ability_particles_timer(Game&, Piece&, int);
void push_create(Game&, Piece&);
void push_step(Game&, Piece&);
void push_draw_overlay(Game&, Piece&);
void ability_dialog_create(Game&, Piece&);
void ability_dialog_step(Game&, Piece&);
void ability_dialog_draw_overlay(Game&, Piece&);
void combine_create(Game&, Piece&);
void combine_step(Game&, Piece&);
void combine_draw(Game&, Piece&);

void register_realities(KindRegistry& reg) {
    // Visible so its overlay draws; it has no picture of its own.
    reg.add({.name = "change_reality", .fields = {{"currentReality", 0}},
             .create = change_reality_create, .step = change_reality_step, .timer = change_reality_timer,
             .draw_overlay = change_reality_draw_overlay});
    reg.add({.name = "draw_abilities", .fields = {{"nr_of_slots", 5}, {"slot_size", 32}},
             .create = draw_abilities_create, .draw_overlay = draw_abilities_draw_overlay});
    // Ability pickups: touching one gives its ability (the player collects them).
    reg.add({.name = "abilities", .depth = -50, .step = abilities_step, .tap_end = abilities_tap_end});
    reg.add({.name = "ability_teleport", .parent = "abilities", .picture = "ability_teleport", .depth = -50});
    reg.add({.name = "ability_see", .parent = "abilities", .picture = "ability_see", .depth = -50});
    reg.add({.name = "ability_combine", .parent = "abilities", .picture = "ability_combine", .depth = -50});
    reg.add({.name = "ability_push", .parent = "abilities", .picture = "ability_push", .depth = -50});
    reg.add({.name = "ability_particles", .picture = "ability_particles", .depth = -49,
             .create = ability_particles_create, .step = ability_particles_step, .timer = ability_particles_timer});
    reg.add({.name = "push", .fields = {{"push_state", 1}}, .create = push_create, .step = push_step,
             .draw_overlay = push_draw_overlay});
    for (const char* dialog : {"teleport_ability_dialog", "see_ability_dialog", "combine_ability_dialog",
                               "noglitch_ability_dialog"})
        reg.add({.name = dialog, .depth = -100, .create = ability_dialog_create, .step = ability_dialog_step,
                 .draw_overlay = ability_dialog_draw_overlay});
    // The combine gesture: the finger's piece and the markers on the two chosen shapes.
    reg.add({.name = "combine", .picture = "combine", .depth = -50,
             .fields = {{"distance_to_check", 50}, {"first", 0}, {"second", 0}}, .create = combine_create,
             .step = combine_step, .draw = combine_draw});
    reg.add({.name = "found_one", .picture = "obj1", .depth = -50});
    reg.add({.name = "found_two", .picture = "obj2", .depth = -50});
    // Reality pads: walkable floor tiles.
    reg.add({.name = "surf_reality", .depth = 10, .fields = {{"change_to", 0}}, .create = surf_reality_create,
             .step = surf_reality_step, .tap_end = info_tap_end});
    reg.add({.name = "surf_reality_black", .parent = "surf_reality", .picture = "surf_reality_black", .depth = 10,
             .fields = {{"change_to", 0}}});
    reg.add({.name = "surf_reality_red", .parent = "surf_reality", .picture = "surf_reality_red", .depth = 10,
             .fields = {{"change_to", 1}}});
    reg.add({.name = "surf_reality_yellow", .parent = "surf_reality", .picture = "surf_reality_yellow", .depth = 10,
             .fields = {{"change_to", 2}}});
    reg.add({.name = "surf_reality_blue", .parent = "surf_reality", .picture = "surf_reality_blue", .depth = 10,
             .fields = {{"change_to", 3}}});
}

}  // namespace tess
