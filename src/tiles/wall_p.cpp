// wall_p.cpp: flying wall debris; its creator gives it a picture, a direction and a speed.
#include "game/game.hpp"
#include "game/motion.hpp"
#include "tiles/register_tiles.hpp"

namespace tess {

namespace {

void wall_p_create(Game&, Piece& self) { self.timer[0] = 60; }

void wall_p_step(Game&, Piece& self) { move_along(self); }

void wall_p_timer(Game& game, Piece& self, int timer) {
    if (timer == 0) game.remove(self);
}

}  // namespace

// clang-format off
void register_wall_p_kinds(KindRegistry& reg) {
    // Debris is not solid: it only flies off and fades.
    reg.add({.name = "wall_p", .picture = "wallsurf_p1", .depth = -20,
             .fields = {{"direction"}, {"speed"}},
             .create = wall_p_create, .step = wall_p_step, .timer = wall_p_timer});
}
// clang-format on

}  // namespace tess
