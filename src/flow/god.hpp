// god.hpp: the game controller's behaviours and the way out of the settings screen.
#pragma once
namespace tess {
class Game;
struct Piece;
void god_create(Game& game, Piece& self);
void god_step(Game& game, Piece& self);
// Saves the settings, applies the overlay scale, rebuilds the action button's
// region and goes to the main menu.
void leave_settings(Game& game);
}  // namespace tess
