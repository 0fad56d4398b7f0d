// door_key.cpp: the key door — shown open once the level's key is held.
#include "game/game.hpp"
#include "tiles/register_tiles.hpp"

namespace tess {

namespace {

void door_key_step(Game& game, Piece& self) {
    if (game.kind_field("variable_exchange", "has_key") > 0.5) self.frame = 1;
}

}  // namespace

// clang-format off
void register_door_key_kinds(KindRegistry& reg) {
    reg.add({.name = "door_key", .parent = "door", .picture = "door_key", .depth = -10, .fields = {{"door_type", 5}, {"door_reality", 4}}, .step = door_key_step});
}
// clang-format on

}  // namespace tess
