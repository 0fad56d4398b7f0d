// doors.hpp: passing through doors.
#pragma once

namespace tess {
class Game;
struct Piece;

// Moves `who` through `door`, touched on side `where` (1 right, 2 up, 3 left, 4 down).
void pass_through_door(Game& game, Piece& who, Piece& door, int where);

}  // namespace tess
