// door_key.cpp: the key door — shown open once the level's key is held.
#include "game/game.hpp"

namespace tess {

void door_key_step(Game& game, Piece& self) {
    if (game.kind_field("variable_exchange", "has_key") > 0.5) self.frame = 1;
}

}  // namespace tess
