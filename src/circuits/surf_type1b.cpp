// surf_type1b.cpp: the one-use relay floor — after its single propagation it leaves bare floor.
#include "circuits/register_circuits.hpp"
#include "game/game.hpp"

namespace tess {

namespace {

void surf_type1b_timer(Game& game, Piece& self, int timer) {
    if (timer != 0 || !self.alive) return;
    game.create(KindName("empty_forever"), self.x(), self.y());
    game.remove(self);
    game.play_sound("electric");
}

}  // namespace

// clang-format off
void register_surf_type1b_kinds(KindRegistry& reg) {
    reg.add({.name = "surf_type1b", .parent = "surf_relay", .picture = "surf_type1b", .depth = 50,
             .timer = surf_type1b_timer, .explain = Explain::on_tap_end});
}
// clang-format on

}  // namespace tess
