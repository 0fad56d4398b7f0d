// highlight.hpp: what makes the player easy to find among the tiles — a soft halo, and a pulse as it arrives.
#pragma once

namespace tess {
class Game;
struct Piece;

// Frames the arrival pulse lasts, from the player's first drawn frame.
constexpr int kHighlightPulseFrames = 90;

// Drawn in the world just before the player's own picture, so the shape itself stays as it is.
void draw_player_highlight(Game& game, Piece& player);

}  // namespace tess
