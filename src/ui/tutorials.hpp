// tutorials.hpp: what the tutorial films share with the tools — where a film's player appears, how far its bar runs.
#pragma once
#include <string_view>

namespace tess {

// Where the player made by a film of `kind` standing at (film_x, film_y) appears, and its
// shape. A layout may move it (`player_dx`, `player_dy`: pass NAN to keep the film's own
// offset) or change the shape (`player_shape`: 0 keeps the film's own). False for a kind
// that is no film.
bool tutorial_player_start(std::string_view kind, double film_x, double film_y, double dx, double dy, double shape,
                           double& x, double& y, int& player_shape);

// The share of the progress bar filled at `frame` of a film of `frame_count` frames (0 to 1).
double tutorial_progress(double frame, int frame_count);

}  // namespace tess
