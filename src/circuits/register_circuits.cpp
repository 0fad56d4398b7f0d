// register_circuits.cpp: one line per kind of this subsystem.
#include "game/kind.hpp"

namespace tess {

void surf_relay_create(Game&, Piece&);
void surf_relay_step(Game&, Piece&);
void surf_relay_timer(Game&, Piece&, int);
void surf_type1b_timer(Game&, Piece&, int);
void surf_type1c_create(Game&, Piece&);
void surf_type1c_step(Game&, Piece&);
void surf_type1c_timer(Game&, Piece&, int);
void surf_type1c_draw(Game&, Piece&);
void surf_type1c_tap_end(Game&, Piece&);
void surf_converter_create(Game&, Piece&);
void surf_converter_step(Game&, Piece&);
void surf_type2_timer(Game&, Piece&, int);
void surf_type3_timer(Game&, Piece&, int);
void info_tap_end(Game&, Piece&);

void register_circuits(KindRegistry& reg) {
    // Family roots: one test finds every electric floor, or every electric wall.
    reg.add({.name = "electric_surf", .depth = 50, .fields = {{"signal", 0}}});
    reg.add({.name = "electric_wall", .parent = "wall", .depth = -10, .fields = {{"signal", 0}}});
    // Relay floors share one cycle; 1b and 1c are not surf_type1 kinds (tap keys stay apart).
    reg.add({.name = "surf_relay", .parent = "electric_surf", .depth = 50, .create = surf_relay_create,
             .step = surf_relay_step, .timer = surf_relay_timer});
    reg.add({.name = "surf_type1", .parent = "surf_relay", .picture = "surf_type1", .depth = 50, .tap_end = info_tap_end});
    reg.add({.name = "surf_type1b", .parent = "surf_relay", .picture = "surf_type1b", .depth = 50,
             .timer = surf_type1b_timer, .tap_end = info_tap_end});
    reg.add({.name = "surf_type1c", .parent = "surf_relay", .picture = "surf_type1c", .depth = 50, .create = surf_type1c_create,
             .step = surf_type1c_step, .timer = surf_type1c_timer, .draw = surf_type1c_draw, .tap_end = surf_type1c_tap_end});
    // Floor converters: the plain kinds carry the behaviour, the shape kinds are placed.
    reg.add({.name = "surf_type2", .parent = "electric_surf", .depth = 50, .fields = {{"unlock_on", 1}},
             .create = surf_converter_create, .step = surf_converter_step, .timer = surf_type2_timer, .tap_end = info_tap_end});
    reg.add({.name = "surf_type2_dot", .parent = "surf_type2", .picture = "surf_type2_dot", .depth = 50, .fields = {{"unlock_on", 1}}});
    reg.add({.name = "surf_type2_line", .parent = "surf_type2", .picture = "surf_type2_line", .depth = 50, .fields = {{"unlock_on", 2}}});
    reg.add({.name = "surf_type2_square", .parent = "surf_type2", .picture = "surf_type2_square", .depth = 50, .fields = {{"unlock_on", 4}}});
    reg.add({.name = "surf_type3", .parent = "electric_surf", .depth = 50, .fields = {{"unlock_on", 3}},
             .create = surf_converter_create, .step = surf_converter_step, .timer = surf_type3_timer, .tap_end = info_tap_end});
    reg.add({.name = "surf_type3_dot", .parent = "surf_type3", .picture = "surf_type3_dot", .depth = 50, .fields = {{"unlock_on", 1}}});
    reg.add({.name = "surf_type3_line", .parent = "surf_type3", .picture = "surf_type3_line", .depth = 50, .fields = {{"unlock_on", 2}}});
    reg.add({.name = "surf_type3_triangle", .parent = "surf_type3", .picture = "surf_type3_triangle", .depth = 50, .fields = {{"unlock_on", 3}}});
    reg.add({.name = "surf_type3_square", .parent = "surf_type3", .picture = "surf_type3_square", .depth = 50, .fields = {{"unlock_on", 4}}});
}

}  // namespace tess
