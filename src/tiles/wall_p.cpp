// wall_p.cpp: flying wall debris; its creator gives it a picture, a direction and a speed.
#include "game/game.hpp"
#include "tiles/tiles.hpp"

namespace tess {

void wall_p_create(Game&, Piece& self) { self.timer[0] = 60; }

void wall_p_step(Game&, Piece& self) { move_along(self); }

void wall_p_timer(Game& game, Piece& self, int timer) {
    if (timer == 0) game.remove(self);
}

}  // namespace tess
