// surf_type1c.cpp: the relay floor that shows itself — the first signal pans the camera onto it.
#include "circuits/register_circuits.hpp"
#include "circuits/signals.hpp"
#include "game/game.hpp"

namespace tess {

namespace {

void surf_type1c_create(Game&, Piece& self) {
    self["player_is_notified"] = 0;
    self["blinking"] = 0;
}

void surf_type1c_step(Game& game, Piece& self) { pan_camera_once(game, self); }

void surf_type1c_timer(Game& game, Piece&, int timer) {
    if (timer == 0) game.play_sound("electric");
}

void surf_type1c_draw(Game& game, Piece& self) {
    game.draw_self(self);
    if (self.get("signal") > 0.5 && self.flag("blinking")) game.draw_picture("wallsurf_light", 0, self.x(), self.y());
}

}  // namespace

// clang-format off
void register_surf_type1c_kinds(KindRegistry& reg) {
    reg.add({.name = "surf_type1c", .parent = "surf_relay", .picture = "surf_type1c", .depth = 50,
             .fields = {{"_pan_look"}, {"blinking"}, {"player_is_notified"}},
             .create = surf_type1c_create,
             .step = surf_type1c_step, .timer = surf_type1c_timer, .draw = surf_type1c_draw,
             .explain = Explain::on_tap_end, .explains_as = "surf_type1c"});  // no text: a tap closes the box
}
// clang-format on

}  // namespace tess
