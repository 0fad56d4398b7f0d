// teleport_piece.hpp: moving a piece whole tiles in a pad direction (teleporters, and the circuit pieces that reuse them).
#pragma once

namespace tess {
struct Piece;

// Pad direction: 0 right, 1 up, 2 left, 3 down (unlike the side code, it counts from 0).
// Heading in degrees of a pad direction; directions outside 0..3 wrap round.
double pad_heading(int direction);
// The offset of `tiles` tiles of `tile_w` pixels in a pad direction.
void pad_offset(int direction, double distance, double& dx, double& dy);

// Moves the piece tile_w x range pixels in the pad direction and turns its heading that way.
void teleport_piece(Piece& p, int direction, double tile_w, double range);

}  // namespace tess
