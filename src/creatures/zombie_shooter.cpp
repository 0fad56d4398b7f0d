// zombie_shooter.cpp: the guns that shoot zorzopines — their own picture while ready, a dull one while reloading.
#include <string_view>

#include "creatures/register_creatures.hpp"
#include "game/game.hpp"

namespace tess {

namespace {
void show_readiness(Game& game, Piece& self, std::string_view ready) {
    game.set_picture(self, self.flag("available") ? ready : std::string_view("zombie_unavailable"));
}

void zombie_shooter_right_step(Game& game, Piece& self) { show_readiness(game, self, "zombie_shooter_right"); }
void zombie_shooter_up_step(Game& game, Piece& self) { show_readiness(game, self, "zombie_shooter_up"); }
void zombie_shooter_left_step(Game& game, Piece& self) { show_readiness(game, self, "zombie_shooter_left"); }
void zombie_shooter_down_step(Game& game, Piece& self) { show_readiness(game, self, "zombie_shooter_down"); }

}  // namespace

void register_zombie_shooter_kinds(KindRegistry& reg) {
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
}

}  // namespace tess
