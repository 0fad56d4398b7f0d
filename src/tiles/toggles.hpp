// toggles.hpp: what happens when a button of the toggle family is activated.
#pragma once
#include <string>
#include <string_view>

namespace tess {
class Game;
struct Piece;

// Carries out one activation of `button` by the player, by its `toggle_type`.
void activate_toggle(Game& game, Piece& button);

// The shape door kind one shape further in the same group (dot, line, triangle,
// square, then dot again); empty for the key door and for kinds that are no shape door.
std::string next_door_kind(std::string_view kind);

}  // namespace tess
