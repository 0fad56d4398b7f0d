// surf_type1b.cpp: the one-use relay floor — after its single propagation it leaves bare floor.
#include "game/game.hpp"

namespace tess {

void surf_type1b_timer(Game& game, Piece& self, int timer) {
    if (timer != 0 || !self.alive) return;
    game.create(KindName("empty_forever"), self.x(), self.y());
    game.remove(self);
    game.play_sound("electric");
}

}  // namespace tess
