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

void register_realities(KindRegistry& reg) {
    // Visible so its overlay draws; it has no picture of its own.
    reg.add({.name = "change_reality", .fields = {{"currentReality", 0}},
             .create = change_reality_create, .step = change_reality_step, .timer = change_reality_timer,
             .draw_overlay = change_reality_draw_overlay});
    reg.add({.name = "draw_abilities", .visible = false});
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
