// camera.hpp: eased camera moves, the background choice and the small number routines the view uses.
#pragma once

namespace tess {
class Game;

// One eased step of the view toward being centred on (tx, ty); returns the distance
// from the view's top-left to the wanted top-left before the step. Stops any following.
double move_camera(Game& game, double tx, double ty, double divisor);
// Wraps value into [min, max) — see wrap's note in camera.cpp for the one exception.
double wrap(double value, double min, double max);
// Linear re-mapping without clamping.
double remap_values(double value, double from_low, double from_high, double to_low, double to_high);
// Sets the view size from the world zoom, keeping its top-left corner.
void apply_world_zoom(Game& game);
// Sets the overlay size from the overlay scale.
void apply_overlay_scale(Game& game);
// Picks the background frame: the finished-game picture on "gamefinished", else a random one.
void randomize_background(Game& game);

}  // namespace tess
