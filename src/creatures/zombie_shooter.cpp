// zombie_shooter.cpp: the guns that shoot zorzopines — their own picture while ready, a dull one while reloading.
#include <string_view>

#include "game/game.hpp"

namespace tess {

namespace {
void show_readiness(Game& game, Piece& self, std::string_view ready) {
    game.set_picture(self, self.get("available") > 0.5 ? ready : std::string_view("zombie_unavailable"));
}
}  // namespace

void zombie_shooter_right_step(Game& game, Piece& self) { show_readiness(game, self, "zombie_shooter_right"); }
void zombie_shooter_up_step(Game& game, Piece& self) { show_readiness(game, self, "zombie_shooter_up"); }
void zombie_shooter_left_step(Game& game, Piece& self) { show_readiness(game, self, "zombie_shooter_left"); }
void zombie_shooter_down_step(Game& game, Piece& self) { show_readiness(game, self, "zombie_shooter_down"); }

}  // namespace tess
