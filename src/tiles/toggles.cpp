// toggles.cpp: activating toggle buttons (placeholder until the button kinds land).
#include "tiles/toggles.hpp"

#include "game/game.hpp"

namespace tess {

void activate_toggle(Game& game, Piece& button) { button["activated"] = 1; }

}  // namespace tess
