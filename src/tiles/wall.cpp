// wall.cpp: the solid walls — the plain wall, the ordinary obstacle and the toggle walls.
#include "game/game.hpp"

namespace tess {

void obstacle_create(Game&, Piece& self) {
    self.frame_speed = 0;  // the wall-animation controller starts it now and then
    self.timer[0] = 100;
}

void obstacle_timer(Game&, Piece& self, int timer) {
    if (timer == 0) self.frame_speed = 0;
}

}  // namespace tess
