// tiles.cpp: small routines the wall, door and button kinds share.
#include "tiles/tiles.hpp"

#include <cmath>

#include "game/game.hpp"
#include "game/shapes.hpp"

namespace tess {

// The field comes back as a number to be rounded, not truncated, and a value is_reality rejects
// becomes black, so callers can index by reality without checking it again.
int current_reality(Game& game) {
    const int r = int(std::lround(game.kind_field("change_reality", "currentReality", 0)));
    return is_reality(r) ? r : kRealityBlack;
}

std::string_view wall_picture(int reality) {
    switch (reality) {
        case 1:
            return "wall_red";
        case 2:
            return "wall_green";
        case 3:
            return "wall_blue";
        // Index 0 has no case of its own and shares this with anything outside 1 to 3.
        default:
            return "wall_black";
    }
}

std::string_view player_picture(int shape) {
    switch (shape) {
        case 2:
            return "player_line";
        case 3:
            return "player_triangle";
        case 4:
            return "player_square";
        // Shape 1, the dot, lands here too.
        default:
            return "player_dot";
    }
}

}  // namespace tess
