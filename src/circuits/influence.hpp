// influence.hpp: the arrows that show a link, flying from a piece to the piece it reaches.
#pragma once

namespace tess {
class Game;
struct Piece;

// An arrow (`influence`) at (x, y), drawing order -100, flying at 2 px a frame toward the
// goal's centre. It ends on reaching the goal, when the goal is gone, or once it has flown
// past it (a goal pushed off its path).
Piece* send_arrow(Game& game, double x, double y, const Piece& goal);

}  // namespace tess
