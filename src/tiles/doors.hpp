// doors.hpp: passing through doors, and the rules the player uses to decide whether it may.
#pragma once

namespace tess {
class Game;
struct Piece;

// Moves `who` through `door`, touched on side `where` (1 right, 2 up, 3 left, 4 down):
// `who` lands centred on the tile beyond. Other sides move nothing.
void pass_through_door(Game& game, Piece& who, Piece& door, int where);

// Where pass_through_door would put a piece; false for a side that is not 1..4.
bool door_landing(const Piece& door, int where, double& x, double& y);
// The door lets `who` (a piece with `player_points`) through now: its shape with the door
// open, or the level's key at the key door, and the door exists in the current reality.
bool door_admits(Game& game, const Piece& who, const Piece& door);
// door_admits, and no solid piece covers the landing point beyond side `where`.
bool door_passable(Game& game, const Piece& who, const Piece& door, int where);

// The passage effects around pass_through_door: ten particles where `who` stood
// (call before moving it), and the appear animation (call after).
void create_door_particles(Game& game, const Piece& who);
void create_door_appear(Game& game, const Piece& who);

}  // namespace tess
