// sound_control.cpp: the permanent sound controller (the music cycle lives here).
#include "game/game.hpp"

namespace tess {

void sound_control_create(Game& game, Piece& self) {
    game.audio().load_group(1);
    game.audio().load_group(2);
}

}  // namespace tess
