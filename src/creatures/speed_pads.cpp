// speed_pads.cpp: speed_up and speed_down — shapes and the player that cross one keep its speed afterwards.
#include "creatures/register_creatures.hpp"
#include "game/game.hpp"

namespace tess {

namespace {

void set_speeds(Game& game, Piece& self, double shape_speed, double player_speed) {
    const Box area{self.x(), self.y(), self.x() + self.width(), self.y() + self.height()};
    for (Piece* shape : game.collide_rect(area, KindName("enemy"))) (*shape)["speed"] = shape_speed;
    if (Piece* player = game.collide_at(self, self.x(), self.y(), KindName("player")))
        (*player)["movespeed"] = player_speed;
}

void speed_up_step(Game& game, Piece& self) { set_speeds(game, self, 5, 5); }
// 2 is the player's normal speed; 0.3 a roaming shape's slowest.
void speed_down_step(Game& game, Piece& self) { set_speeds(game, self, 0.3, 2); }

}  // namespace

// clang-format off
void register_speed_pads_kinds(KindRegistry& reg) {
    reg.add({.name = "speed_up", .picture = "speed_up", .depth = 10, .step = speed_up_step, .explain = Explain::on_tap_end});
    reg.add({.name = "speed_down", .picture = "speed_down", .depth = 10, .step = speed_down_step, .explain = Explain::on_tap_end});
}
// clang-format on

}  // namespace tess
