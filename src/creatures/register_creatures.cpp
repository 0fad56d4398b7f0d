// register_creatures.cpp: one line per kind of this subsystem.
#include "game/kind.hpp"

namespace tess {

class Game;
void enemy_create(Game&, Piece&);
void enemy_step(Game&, Piece&);
void enemy_dot_create(Game&, Piece&);
void enemy_dot_step(Game&, Piece&);
void enemy_line_create(Game&, Piece&);
void enemy_triangle_create(Game&, Piece&);
void enemy_square_create(Game&, Piece&);
void info_tap_end(Game&, Piece&);

void register_creatures(KindRegistry& reg) {
    // Roaming shapes: the family root is never placed; behaviour follows enemy_points, not the kind.
    reg.add({.name = "enemy", .depth = -50, .fields = {{"enemy_points", 1}, {"availability", 0}},
             .create = enemy_create, .step = enemy_step, .tap_end = info_tap_end});
    reg.add({.name = "enemy_dot", .parent = "enemy", .picture = "player_dot", .depth = -50,
             .fields = {{"enemy_points", 1}, {"availability", 1}}, .create = enemy_dot_create, .step = enemy_dot_step});
    reg.add({.name = "enemy_line", .parent = "enemy", .picture = "player_line", .depth = -50,
             .fields = {{"enemy_points", 2}, {"availability", 0}}, .create = enemy_line_create});
    reg.add({.name = "enemy_triangle", .parent = "enemy", .picture = "player_triangle", .depth = -50,
             .fields = {{"enemy_points", 3}, {"availability", 0}}, .create = enemy_triangle_create});
    reg.add({.name = "enemy_square", .parent = "enemy", .picture = "player_square", .depth = -50,
             .fields = {{"enemy_points", 4}, {"availability", 0}}, .create = enemy_square_create});
}

}  // namespace tess
