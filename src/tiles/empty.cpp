// empty.cpp: bare floor — the floor an obstacle leaves behind, and the floor no button changes.
#include "game/game.hpp"

namespace tess {

void empty_create(Game& game, Piece& self) { self.set_mask(game.picture("wallsurf_light")); }

}  // namespace tess
