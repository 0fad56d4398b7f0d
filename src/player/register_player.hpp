// register_player.hpp: the registration function of each kind file of the player subsystem.
#pragma once

namespace tess {
class KindRegistry;

// Every kind of the subsystem, one call per kind file.
void register_player(KindRegistry& reg);

void register_lightning_kinds(KindRegistry& reg);
void register_morph_kinds(KindRegistry& reg);
void register_player_kinds(KindRegistry& reg);
void register_player1_kinds(KindRegistry& reg);

}  // namespace tess
