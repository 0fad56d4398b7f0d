// god.hpp: the way out of the settings screen.
#pragma once
namespace tess {
class Game;
struct Piece;
// Saves the settings, applies the overlay scale, rebuilds the action button's
// region and goes to the main menu.
void leave_settings(Game& game);
}  // namespace tess
