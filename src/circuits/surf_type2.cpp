// surf_type2.cpp: floor converters that become a permanent wall on their shape's signal.
#include "circuits/register_circuits.hpp"
#include "circuits/signals.hpp"
#include "game/game.hpp"

namespace tess {

namespace {

void surf_type2_timer(Game& game, Piece& self, int timer) {
    if (timer != 0) return;
    converter_hand_on(game, self, "surf_type2", "surf_type3");
    const double cx = self.get("cx"), cy = self.get("cy");
    if (!tile_occupied(game, self)) {
        game.change_kind(self, KindName("obstacle"));
        game.set_picture(self, "obstacle");
        self.frame = 0;
        self.depth = -10;
        game.play_sound("electric");
    }
    // It bursts each time it fires, even while something stands on it and it stays a floor.
    game.play_sound("explosion");
    burst_debris(game, cx, cy, "surf_p", 0);
}

}  // namespace

// clang-format off
void register_surf_type2_kinds(KindRegistry& reg) {
    // Floor converters: the plain kinds carry the behaviour, the shape kinds are placed.
    reg.add({.name = "surf_type2", .parent = "electric_surf", .depth = 50, .fields = {{"unlock_on", 1}},
             .create = surf_converter_create, .step = surf_converter_step, .timer = surf_type2_timer, .explain = Explain::on_tap_end});
    reg.add({.name = "surf_type2_dot", .parent = "surf_type2", .picture = "surf_type2_dot", .depth = 50, .fields = {{"unlock_on", 1}}});
    reg.add({.name = "surf_type2_line", .parent = "surf_type2", .picture = "surf_type2_line", .depth = 50, .fields = {{"unlock_on", 2}}});
    reg.add({.name = "surf_type2_square", .parent = "surf_type2", .picture = "surf_type2_square", .depth = 50, .fields = {{"unlock_on", 4}}});
}
// clang-format on

}  // namespace tess
