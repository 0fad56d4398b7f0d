// probes.cpp: the adjacency probes and the nudge away from walls when the player grows.
#include "player/probes.hpp"

#include "game/game.hpp"

namespace tess {

namespace {

bool meets_wall(Game& game, const Piece& self, double x1, double y1, double x2, double y2, Piece** hit = nullptr) {
    Piece* p = game.collide_line(x1, y1, x2, y2, KindName("wall"), &self);
    if (hit) *hit = p;
    return p != nullptr;
}

constexpr double kClearance = 6;  // probe reach past the 2-pixel margin, and the nudge

}  // namespace

Piece* check_collision_plus(Game& game, const Piece& self, double x, double y, double w, double h) {
    Piece* hit = nullptr;
    if (meets_wall(game, self, x, y, x + w / 2 + 1, y, &hit)) return hit;
    // The downward segment stops at the half height: no extra pixel.
    if (meets_wall(game, self, x, y, x, y + h / 2, &hit)) return hit;
    if (meets_wall(game, self, x, y, x - w / 2 - 1, y, &hit)) return hit;
    if (meets_wall(game, self, x, y, x, y - h / 2 - 1, &hit)) return hit;
    return nullptr;
}

int collision_plus_location(Game& game, const Piece& self, double x, double y, double w, double h) {
    if (meets_wall(game, self, x, y, x + w / 2 + 2, y)) return 1;
    if (meets_wall(game, self, x, y, x, y - h / 2 - 2)) return 2;
    if (meets_wall(game, self, x, y, x - w / 2 - 2, y)) return 3;
    if (meets_wall(game, self, x, y, x, y + h / 2 + 2)) return 4;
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
    if (shape != 1 && shape != 2) return;  // a triangle or a square keeps its place
    const double w = player.width(), h = player.height();
    // Both probes look at the given point, before either nudge.
    const int side_x = shape == 1 ? collision_plus_location_dist_x(game, player, x, y, w, h, kClearance) : 0;
    const int side_y = collision_plus_location_dist_y(game, player, x, y, w, h, kClearance);
    if (side_x == 1) player.set_x(player.x() - kClearance);
    if (side_x == 3) player.set_x(player.x() + kClearance);
    if (side_y == 2) player.set_y(player.y() + kClearance);
    if (side_y == 4) player.set_y(player.y() - kClearance);
}

}  // namespace tess
