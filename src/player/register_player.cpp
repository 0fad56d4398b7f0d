// register_player.cpp: the kinds of the player subsystem, one line per kind file.
#include "player/register_player.hpp"

namespace tess {

void register_player(KindRegistry& reg) {
    register_player_kinds(reg);
    register_player1_kinds(reg);
    register_morph_kinds(reg);
    register_lightning_kinds(reg);
}

}  // namespace tess
