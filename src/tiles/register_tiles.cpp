// register_tiles.cpp: one line per kind of the doors, walls and buttons subsystem.
#include "game/game.hpp"

namespace tess {

void register_tiles(KindRegistry& reg) {
    // Solid pieces: the wall family blocks the player and the roaming shapes.
    reg.add({.name = "wall", .picture = "wall", .depth = 10, .fields = {{"pushable", 0}}});
    reg.add({.name = "anim_wall", .visible = false});
}

}  // namespace tess
