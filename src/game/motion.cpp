// motion.cpp: moving pieces, changing their kind in place, directions.
#include "game/motion.hpp"

#include <cmath>
#include <numbers>

#include "game/game.hpp"

namespace tess {

// The kind is looked up before anything is touched, so a refusal leaves the piece intact.
// change_kind comes last, when fields, picture and depth are already the new ones. A kind without
// a picture keeps the old one.
bool become(Game& game, Piece& p, std::string_view kind) {
    const Kind* k = game.kinds().find(kind);
    if (!k || !p.alive) return false;
    game.set_start_fields(p, k->id);
    if (!k->def.picture.empty()) game.set_picture(p, k->def.picture);
    p.depth = k->def.depth;  // floors behind, walls in front, as if newly placed
    game.change_kind(p, KindName(kind));
    return true;
}

bool outside_level_area(const Game& game, const Piece& p) {
    if (game.level_w() <= 0 || game.level_h() <= 0) return false;
    // A piece without a box is judged by its position. Touching an edge still counts as inside.
    const Box b = p.box().empty() ? Box{p.x(), p.y(), p.x(), p.y()} : p.box();
    return b.right < 0 || b.left > game.level_w() || b.bottom < 0 || b.top > game.level_h();
}

void set_motion(Piece& p, double direction, double speed) {
    p["direction"] = direction;
    p["speed"] = speed;
}

double normal_degrees(double d) {
    // fmod keeps the sign: -90 stays -90 and becomes 270.
    d = std::fmod(d, 360);
    return d < 0 ? d + 360 : d;
}

double point_direction(double x1, double y1, double x2, double y2) {
    // y1 - y2 flips the downward y axis, so a target straight above gives 90.
    return normal_degrees(std::atan2(y1 - y2, x2 - x1) * 180 / std::numbers::pi);
}

void move_along(Piece& p) {
    const double speed = p.get("speed");
    if (speed == 0) return;
    const double a = p.get("direction") * std::numbers::pi / 180;
    // Degrees turn counterclockwise while y grows downward.
    p.set_pos(p.x() + std::cos(a) * speed, p.y() - std::sin(a) * speed);
}

}  // namespace tess
