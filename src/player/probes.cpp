// probes.cpp: the adjacency probes and the nudge away from walls when the player grows.
#include "player/probes.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/game.hpp"
#include "game/shapes.hpp"

namespace tess {

namespace {

bool meets_wall(Game& game, const Piece& self, double x1, double y1, double x2, double y2, Piece** hit = nullptr) {
    Piece* p = game.collide_line(x1, y1, x2, y2, KindName("wall"), &self);
    if (hit) *hit = p;
    return p != nullptr;
}

constexpr double kClearance = 6;  // probe reach past the 2-pixel margin, and the nudge

struct End {
    double x, y;
};
// The contact segments' far ends from (x, y), right, down, left, up; the downward one stops at the
// half height, with no extra pixel.
std::array<End, 4> contact_ends(double x, double y, double w, double h) {
    return {{{x + w / 2 + 1, y}, {x, y + h / 2}, {x - w / 2 - 1, y}, {x, y - h / 2 - 1}}};
}
// The side segments' far ends, two pixels past the half size, in side-code order (right, up, left, down).
std::array<End, 4> side_ends(double x, double y, double w, double h) {
    return {{{x + w / 2 + 2, y}, {x, y - h / 2 - 2}, {x - w / 2 - 2, y}, {x, y + h / 2 + 2}}};
}

}  // namespace

Piece* check_collision_plus(Game& game, const Piece& self, double x, double y, double w, double h) {
    Piece* hit = nullptr;
    for (const End& e : contact_ends(x, y, w, h))
        if (meets_wall(game, self, x, y, e.x, e.y, &hit)) return hit;
    return nullptr;
}

Piece* touched_piece(Game& game, const Piece& self, double x, double y, double w, double h) {
    Piece* first = check_collision_plus(game, self, x, y, w, h);
    if (!first || game.is_a(*first, "door") || game.is_a(*first, "toggle") || first->flag("pushable")) return first;
    for (const End& e : contact_ends(x, y, w, h))
        for (const char* family : {"door", "toggle"})
            if (Piece* p = game.collide_line(x, y, e.x, e.y, KindName(family), &self)) return p;
    return first;
}

int collision_plus_location(Game& game, const Piece& self, double x, double y, double w, double h) {
    const auto ends = side_ends(x, y, w, h);
    for (int side = 1; side <= 4; ++side)
        if (meets_wall(game, self, x, y, ends[side - 1].x, ends[side - 1].y)) return side;
    return 0;
}

int contact_side(const Piece& touched, double x, double y, double w, double h) {
    const Box b = touched.box();
    // The segments are axis-aligned: one meets the box when their spans overlap on both axes.
    auto across = [](double a1, double a2, double lo, double hi) {
        return std::min(a1, a2) <= hi && std::max(a1, a2) >= lo;
    };
    const auto ends = side_ends(x, y, w, h);
    for (int side = 1; side <= 4; ++side) {
        const End& e = ends[side - 1];
        if (across(x, e.x, b.left, b.right) && across(y, e.y, b.top, b.bottom)) return side;
    }
    return 0;
}

int collision_plus_location_dist_x(Game& game, const Piece& self, double x, double y, double, double, double d) {
    if (meets_wall(game, self, x, y, x + 2 + d, y)) return 1;
    if (meets_wall(game, self, x, y, x - 2 - d, y)) return 3;
    return 0;
}

int collision_plus_location_dist_y(Game& game, const Piece& self, double x, double y, double, double, double d) {
    if (meets_wall(game, self, x, y, x, y + 2 + d)) return 4;
    if (meets_wall(game, self, x, y, x, y - 2 - d)) return 2;
    return 0;
}

void move_player_away_from_walls(Game& game, Piece& player, double x, double y, int shape) {
    if (shape != kDot && shape != kLine) return;  // a triangle or a square keeps its place
    const double w = player.width(), h = player.height();
    // Both probes look at the given point, before either nudge.
    const int side_x = shape == kDot ? collision_plus_location_dist_x(game, player, x, y, w, h, kClearance) : 0;
    const int side_y = collision_plus_location_dist_y(game, player, x, y, w, h, kClearance);
    if (side_x == 1) player.set_x(player.x() - kClearance);
    if (side_x == 3) player.set_x(player.x() + kClearance);
    if (side_y == 2) player.set_y(player.y() + kClearance);
    if (side_y == 4) player.set_y(player.y() - kClearance);
}

bool move_clear_of_walls(Game& game, Piece& p, int reach) {
    const KindId solid = game.kind_id(KindName("wall"));
    const double x = p.x(), y = p.y();
    if (!game.collide_at(p, x, y, solid)) return true;
    for (int r = 1; r <= reach; ++r) {
        double best = INFINITY, bx = 0, by = 0;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
                const double d = std::hypot(dx, dy);
                if (d < best && !game.collide_at(p, x + dx, y + dy, solid)) best = d, bx = x + dx, by = y + dy;
            }
        if (best < INFINITY) {
            p.set_x(bx);
            p.set_y(by);
            return true;
        }
    }
    return false;
}

}  // namespace tess
