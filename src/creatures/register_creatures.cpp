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
void zombie_step(Game&, Piece&);
void zombie_timer(Game&, Piece&, int);
void zombie_dot_create(Game&, Piece&);
void zombie_line_create(Game&, Piece&);
void zombie_triangle_create(Game&, Piece&);
void zombie_square_create(Game&, Piece&);
void teleport_create(Game&, Piece&);
void teleport_step(Game&, Piece&);
void teleport_timer(Game&, Piece&, int);
void fragment_create(Game&, Piece&);
void fragment_step(Game&, Piece&);
void fragment_timer(Game&, Piece&, int);
void zombie_shooter_right_step(Game&, Piece&);
void zombie_shooter_up_step(Game&, Piece&);
void zombie_shooter_left_step(Game&, Piece&);
void zombie_shooter_down_step(Game&, Piece&);
void key_step(Game&, Piece&);
void key_timer(Game&, Piece&, int);
void key_draw(Game&, Piece&);
void fires_create(Game&, Piece&);
void fires_step(Game&, Piece&);
void fires_timer(Game&, Piece&, int);
void fires2_create(Game&, Piece&);
void fires2_step(Game&, Piece&);
void fires3_create(Game&, Piece&);
void fires4_create(Game&, Piece&);
void fires_spark_step(Game&, Piece&);
void firework_expire(Game&, Piece&, int);
void firetrail_step(Game&, Piece&);
void change_dir_create(Game&, Piece&);
void change_dir_step(Game&, Piece&);
void speed_up_step(Game&, Piece&);
void speed_down_step(Game&, Piece&);
void teleporters_create(Game&, Piece&);
void teleporters_step(Game&, Piece&);
void teleporters_timer(Game&, Piece&, int);
void teleporters_draw(Game&, Piece&);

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

    // Zorzopines: a family of their own, never found by searches for roaming shapes. Tapped when the touch begins.
    reg.add({.name = "zombie", .picture = "zombie_dot", .depth = -50,
             .fields = {{"zombie_ranq", 1}, {"z_state", 0}, {"_in_circle", 0}, {"_player_in_circle", 0},
                        {"enemy_points", 0}, {"dist_to_check_enemy", 50}, {"availability", 1}, {"dist_f", 20},
                        {"dist_lat", 30}, {"angle_to_scan", 45}, {"rand_dir", 1}, {"collided_f", 0},
                        {"collided_r", 0}, {"collided_l", 0}},
             .step = zombie_step, .timer = zombie_timer, .tap_begin = info_tap_end});
    reg.add({.name = "zombie_dot", .parent = "zombie", .picture = "zombie_dot", .depth = -50,
             .fields = {{"zombie_ranq", 1}}, .create = zombie_dot_create});
    reg.add({.name = "zombie_line", .parent = "zombie", .picture = "zombie_line", .depth = -50,
             .fields = {{"zombie_ranq", 2}}, .create = zombie_line_create});
    reg.add({.name = "zombie_triangle", .parent = "zombie", .picture = "zombie_triangle", .depth = -50,
             .fields = {{"zombie_ranq", 3}}, .create = zombie_triangle_create});
    reg.add({.name = "zombie_square", .parent = "zombie", .picture = "zombie_square", .depth = -50,
             .fields = {{"zombie_ranq", 4}}, .create = zombie_square_create});
    reg.add({.name = "teleport", .picture = "teleport", .depth = -50, .create = teleport_create, .step = teleport_step,
             .timer = teleport_timer});
    reg.add({.name = "fragment", .picture = "fragment", .depth = -50, .create = fragment_create, .step = fragment_step,
             .timer = fragment_timer});
    // Guns that shoot zorzopines. Solid and pushable; they join the gun family once it exists, which does the shooting.
    reg.add({.name = "zombie_shooter_right", .parent = "wall", .picture = "zombie_shooter_right", .depth = -10,
             .fields = {{"shoot", 2}, {"shooting_dir", 1}, {"signal", 0}, {"available", 1}, {"pushable", 1}},
             .step = zombie_shooter_right_step});
    reg.add({.name = "zombie_shooter_up", .parent = "wall", .picture = "zombie_shooter_up", .depth = -10,
             .fields = {{"shoot", 2}, {"shooting_dir", 2}, {"signal", 0}, {"available", 1}, {"pushable", 1}},
             .step = zombie_shooter_up_step});
    reg.add({.name = "zombie_shooter_left", .parent = "wall", .picture = "zombie_shooter_left", .depth = -10,
             .fields = {{"shoot", 2}, {"shooting_dir", 3}, {"signal", 0}, {"available", 1}, {"pushable", 1}},
             .step = zombie_shooter_left_step});
    reg.add({.name = "zombie_shooter_down", .parent = "wall", .picture = "zombie_shooter_down", .depth = -10,
             .fields = {{"shoot", 2}, {"shooting_dir", 4}, {"signal", 0}, {"available", 1}, {"pushable", 1}},
             .step = zombie_shooter_down_step});

    // The eater tile does nothing itself: shapes and the player test for it.
    reg.add({.name = "enemy_eater", .picture = "enemy_eater", .depth = 0, .tap_end = info_tap_end});
    reg.add({.name = "key", .picture = "key", .depth = -50, .step = key_step, .timer = key_timer, .draw = key_draw,
             .tap_end = info_tap_end});

    // Fireworks of the fire box (and the ring burst of the level-up piece).
    reg.add({.name = "fires", .picture = "fires", .depth = -50, .create = fires_create, .step = fires_step,
             .timer = fires_timer});
    reg.add({.name = "fires2", .picture = "fires2", .depth = -50, .create = fires2_create, .step = fires2_step,
             .timer = firework_expire});
    reg.add({.name = "fires3", .picture = "fires3", .depth = -50, .create = fires3_create, .timer = firework_expire});
    reg.add({.name = "fires4", .picture = "fires4", .depth = -50, .create = fires4_create, .step = fires_spark_step,
             .timer = firework_expire});
    reg.add({.name = "firetrail", .picture = "firetrail", .depth = -30, .step = firetrail_step});
    // Pads and teleporters: walkable floor tiles that steer what crosses them.
    reg.add({.name = "change_dir", .depth = 10, .fields = {{"teleport_where", 0}}, .create = change_dir_create,
             .step = change_dir_step, .tap_end = info_tap_end});
    reg.add({.name = "move_right", .parent = "change_dir", .picture = "move_right", .depth = 10, .fields = {{"teleport_where", 0}}});
    reg.add({.name = "move_up", .parent = "change_dir", .picture = "move_up", .depth = 10, .fields = {{"teleport_where", 1}}});
    reg.add({.name = "move_left", .parent = "change_dir", .picture = "move_left", .depth = 10, .fields = {{"teleport_where", 2}}});
    reg.add({.name = "move_down", .parent = "change_dir", .picture = "move_down", .depth = 10, .fields = {{"teleport_where", 3}}});
    reg.add({.name = "speed_up", .picture = "speed_up", .depth = 10, .step = speed_up_step, .tap_end = info_tap_end});
    reg.add({.name = "speed_down", .picture = "speed_down", .depth = 10, .step = speed_down_step, .tap_end = info_tap_end});
    reg.add({.name = "teleporters", .depth = 0,
             .fields = {{"teleport_where", 0}, {"range", 4}, {"tile_w", 32}, {"can_teleport", 1},
                        {"enemy_to_teleport", 0}, {"player_to_teleport", 0}, {"object_to_teleport", 0}},
             .create = teleporters_create, .step = teleporters_step, .timer = teleporters_timer,
             .draw = teleporters_draw, .tap_end = info_tap_end});
    reg.add({.name = "teleport_right", .parent = "teleporters", .picture = "teleport_right", .fields = {{"teleport_where", 0}}});
    reg.add({.name = "teleport_up", .parent = "teleporters", .picture = "teleport_up", .fields = {{"teleport_where", 1}}});
    reg.add({.name = "teleport_left", .parent = "teleporters", .picture = "teleport_left", .fields = {{"teleport_where", 2}}});
    reg.add({.name = "teleport_down", .parent = "teleporters", .picture = "teleport_down", .fields = {{"teleport_where", 3}}});
}

}  // namespace tess
