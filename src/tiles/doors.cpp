// doors.cpp: door passage (the door kinds themselves are registered in register_tiles.cpp).
#include "tiles/doors.hpp"

#include "game/game.hpp"

namespace tess {

// Placeholder until the door kinds land: lands `who` on the tile beyond the door.
void pass_through_door(Game& game, Piece& who, Piece& door, int where) {
    const double dx = door.x(), dy = door.y();
    switch (where) {
        case 1: who.set_pos(dx + 48, dy + 16); break;
        case 2: who.set_pos(dx + 16, dy - 16); break;
        case 3: who.set_pos(dx - 16, dy + 16); break;
        case 4: who.set_pos(dx + 16, dy + 48); break;
        default: break;
    }
}

}  // namespace tess
