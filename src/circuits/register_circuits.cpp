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
             .step = surf_type1c_step, .timer = surf_type1c_timer, .draw = surf_type1c_draw, .tap_end = info_tap_end});
}

}  // namespace tess
