// toggles.hpp: what happens when a button of the toggle family is activated.
#pragma once

namespace tess {
class Game;
struct Piece;

void activate_toggle(Game& game, Piece& button);

}  // namespace tess
