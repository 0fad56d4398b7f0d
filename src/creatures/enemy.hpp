// enemy.hpp: roaming shapes — the pictures that go with a shape code and the bounce rule.
#pragma once
#include <string_view>

namespace tess {

// Picture of a roaming shape (the player's pictures); empty for codes outside 1..4.
std::string_view enemy_picture(int shape_code);
// Heading after bouncing off a wall on `side` (1 right, 2 above, 3 left, 4 below), in [0, 360).
double bounce_heading(double heading, int side);

}  // namespace tess
