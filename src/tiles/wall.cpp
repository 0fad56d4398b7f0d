// wall.cpp: the solid walls — the plain wall, the ordinary obstacle and the toggle walls.
#include "game/game.hpp"
#include "tiles/register_tiles.hpp"

namespace tess {

namespace {

void obstacle_create(Game&, Piece& self) {
    self.frame_speed = 0;  // the wall-animation controller starts it now and then
    self.timer[0] = 100;
}

void obstacle_timer(Game&, Piece& self, int timer) {
    if (timer == 0) self.frame_speed = 0;
}

}  // namespace

// clang-format off
void register_wall_kinds(KindRegistry& reg) {
    // Solid pieces: the wall family blocks the player and the roaming shapes.
    reg.add({.name = "wall", .picture = "wall", .depth = -10,
             .fields = {{"lx"}, {"ly"}, {"push_dir"}, {"touched"}, {"pushable", 0}},
             .explain = Explain::kind_only});
    reg.add({.name = "obstacle", .parent = "wall", .picture = "obstacle", .depth = -10,
             .fields = {{"push_dir"}, {"touched"}},
             .create = obstacle_create, .timer = obstacle_timer, .explain = Explain::on_tap_end});
    reg.add({.name = "obstacle_forever", .parent = "wall", .picture = "obstacle_forever", .depth = -10, .explain = Explain::on_tap_end});
    reg.add({.name = "walltog_on", .parent = "wall", .picture = "walltog_on", .depth = -10, .explain = Explain::on_tap_end});
    // Its walkable twin, swapped with it by the wall buttons.
    reg.add({.name = "walltog_off", .picture = "walltog_off", .depth = 10, .explain = Explain::on_tap_end});
}
// clang-format on

}  // namespace tess
