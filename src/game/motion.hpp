// motion.hpp: pieces moved along a direction, turned into another kind in place, and where a
// direction points — the helpers every subsystem's kinds use.
#pragma once
#include <string_view>

namespace tess {
class Game;
struct Piece;

// Turns `p` into `kind` in place: the new kind's field defaults, picture and drawing order are
// taken, then its creation runs. Returns false (and changes nothing) for an unknown kind.
bool become(Game& game, Piece& p, std::string_view kind);

// The piece lies wholly outside the level area (never on a screen without a map).
bool outside_level_area(const Game& game, const Piece& p);

// One straight step of a piece that carries `direction` (degrees, counterclockwise)
// and `speed` (pixels per frame).
void move_along(Piece& p);
void set_motion(Piece& p, double direction, double speed);
// An angle in degrees brought into [0, 360).
double normal_degrees(double d);
// The direction from (x1, y1) to (x2, y2), as `direction` counts it, in [0, 360).
double point_direction(double x1, double y1, double x2, double y2);

}  // namespace tess
