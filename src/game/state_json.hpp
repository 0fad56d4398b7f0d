// state_json.hpp: a JSON snapshot of a running game, for tests, tools and the browser page.
#pragma once
#include <string>

namespace tess {
class Game;
// One JSON object: screen, frame, the player's fields, current reality, pieces counted by kind.
std::string state_json(Game& game);
}  // namespace tess
