// surf_type3.cpp: floor converters that become a temporary wall, of the signal's shape, on their signal.
#include <cmath>
#include <string>

#include "circuits/register_circuits.hpp"
#include "circuits/signals.hpp"
#include "game/game.hpp"
#include "game/shapes.hpp"

namespace tess {

namespace {

void surf_type3_timer(Game& game, Piece& self, int timer) {
    if (timer != 0) return;
    converter_hand_on(game, self, "surf_type2", "surf_type3");
    if (tile_occupied(game, self)) return;  // armed again next frame: it retries every 10 frames
    const int shape = self.get_int("signal");
    if (!is_shape(shape)) return;
    // Without its wall kind the floor stays, rather than leave a hole in the level.
    if (!game.create(KindName(std::string("wallsurf_type3_") + shape_word(shape)), self.x(), self.y())) return;
    game.play_sound("electric");
    game.remove(self);
}

}  // namespace

// clang-format off
void register_surf_type3_kinds(KindRegistry& reg) {
    reg.add({.name = "surf_type3", .parent = "electric_surf", .depth = 50, .fields = {{"unlock_on", 3}},
             .create = surf_converter_create, .step = surf_converter_step, .timer = surf_type3_timer, .explain = Explain::on_tap_end});
    reg.add({.name = "surf_type3_dot", .parent = "surf_type3", .picture = "surf_type3_dot", .depth = 50, .fields = {{"unlock_on", 1}}});
    reg.add({.name = "surf_type3_line", .parent = "surf_type3", .picture = "surf_type3_line", .depth = 50, .fields = {{"unlock_on", 2}}});
    reg.add({.name = "surf_type3_triangle", .parent = "surf_type3", .picture = "surf_type3_triangle", .depth = 50, .fields = {{"unlock_on", 3}}});
    reg.add({.name = "surf_type3_square", .parent = "surf_type3", .picture = "surf_type3_square", .depth = 50, .fields = {{"unlock_on", 4}}});
}
// clang-format on

}  // namespace tess
