// door_GREY.cpp: grey doors — opened by a circuit signal of their shape, closing 120 frames later.
#include "game/game.hpp"

namespace tess {

void door_grey_create(Game& game, Piece& self) {
    self["door_open"] = 0;
    self.timer[0] = -1;  // a door changed by a door button loses its open time too
    self["cx"] = self.x() + 16;
    self["cy"] = self.y() + 16;
    // Lightning from circuit pieces ends at this point.
    self["lx"] = game.rng.irange(int(self.x()), int(self.x()) + 32);
    self["ly"] = game.rng.irange(int(self.y()), int(self.y()) + 32);
}

void door_grey_step(Game&, Piece& self) {
    if (self.get("door_open") > 0.5) {
        self.frame = 1;
        if (self.timer[0] < 0) self.timer[0] = 120;
    } else {
        self.frame = 0;
    }
}

void door_grey_timer(Game&, Piece& self, int timer) {
    if (timer == 0) self["door_open"] = 0;
}

}  // namespace tess
