// realities.hpp: the current reality and the repainting of walls and coloured doors that follows it.
#pragma once
#include <string_view>

#include "tiles/tiles.hpp"  // current_reality, wall_picture

namespace tess {
class Game;
struct Piece;

// The level's reality controller, or nullptr (menus and screens without one).
Piece* reality_controller(Game& game);
// Every obstacle takes the wall picture of `reality`.
void paint_walls(Game& game, int reality);
// Every coloured door shows its own door picture in its own reality, else the wall picture of `reality`.
void paint_doors(Game& game, int reality);
// The switch sound, not restarted while it still plays.
void play_reality_sound(Game& game);
// One step of a camera tilt held in `stop_counting`, `count_up` and `count`; true at the step that ends it.
bool tilt_step(Piece& p);

}  // namespace tess
