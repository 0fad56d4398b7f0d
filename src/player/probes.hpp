// probes.hpp: segment probes that tell a moving piece which solid piece it touches, and on which side.
#pragma once

namespace tess {
class Game;
struct Piece;

// Side codes: 1 right, 2 up, 3 left, 4 down, 0 none. `self` is never reported; (x, y) is the
// probing piece's centre and (w, h) its picture size.

// First solid piece met by the segments right, down, left, up (down one pixel shorter), or nullptr.
Piece* check_collision_plus(Game& game, const Piece& self, double x, double y, double w, double h);
// As check_collision_plus, but when the first piece met is a plain solid piece (neither a door nor
// a button, nor pushable) while another segment meets a door or a button, that one: a player
// pressed against a wall beside a door is touching the door as well, and means it.
Piece* touched_piece(Game& game, const Piece& self, double x, double y, double w, double h);
// Side of the first segment, tested right, up, left, down, two pixels past the half size.
int collision_plus_location(Game& game, const Piece& self, double x, double y, double w, double h);
// The side on which `touched` meets collision_plus_location's segments, in the same order; 0
// when it meets none of them. The side of the piece the player touches, rather than of whatever
// solid piece the segments meet first: pressed into a corner, the two can differ.
int contact_side(const Piece& touched, double x, double y, double w, double h);
// 1 or 3 for a solid piece within 2 + d pixels right or left of (x, y); w and h are not used.
int collision_plus_location_dist_x(Game& game, const Piece& self, double x, double y, double w, double h, double d);
// 4 or 2 for a solid piece within 2 + d pixels below or above (x, y), below first.
int collision_plus_location_dist_y(Game& game, const Piece& self, double x, double y, double w, double h, double d);
// Nudges a growing player 6 pixels off the walls next to (x, y); `shape` is its code before growing.
void move_player_away_from_walls(Game& game, Piece& player, double x, double y, int shape);
// Moves `p` to the nearest position, at most `reach` pixels off, where its box meets no solid
// piece; false (and `p` left where it was) when there is none. A box that overlaps a wall can
// move no way at all, so a shape that grew or landed into one must be set clear.
bool move_clear_of_walls(Game& game, Piece& p, int reach);

}  // namespace tess
