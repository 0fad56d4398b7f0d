// push_piece.hpp: moving a pushable piece, and the row beyond it, one tile at a time.
#pragma once

namespace tess {
class Game;
struct Piece;

// Tries to move `piece` one tile toward `side` (1 right, 2 up, 3 left, 4 down), pushing
// the pushable pieces in front of it first. 1 when it moved, 0 when it did not; nothing
// moves unless the push ability was taken and the push switch is ON.
int push_piece(Game& game, Piece& piece, int side);

// Serves the piece's pending `push_dir` (from the player's touch) and clears it, moved or not,
// so a refused push is not retried. Pushable kinds call this from their every-frame update.
bool serve_push(Game& game, Piece& piece);

// The every-frame behaviour of a pushable kind that does nothing else each frame.
void serve_push_step(Game& game, Piece& piece);

}  // namespace tess
