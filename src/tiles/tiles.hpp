// tiles.hpp: small routines the wall, door and button kinds share.
#pragma once
#include <string_view>

namespace tess {
class Game;
struct Piece;

// The current reality index of the level, 0 without a reality controller.
int current_reality(Game& game);
// Wall picture of a reality: wall_black, wall_red, wall_green, wall_blue.
std::string_view wall_picture(int reality);
// Picture of a shape code for the player: player_dot .. player_square (dot for anything else).
std::string_view player_picture(int shape);

}  // namespace tess
