// wallsurf_relay.cpp: relay walls — solid tiles that pass a signal on like relay floors, in the
// current reality's colour; wallsurf_type1b also pans the camera onto itself for its first signal.
#include "circuits/register_circuits.hpp"
#include "circuits/signals.hpp"
#include "game/game.hpp"
#include "game/kind.hpp"
#include "tiles/tiles.hpp"

namespace tess {

namespace {

constexpr const char* kRealityPictures[] = {"wallsurf_black", "wallsurf_red", "wallsurf_green", "wallsurf_blue"};

void relay_wall_create(Game& game, Piece& self) {
    relay_init(self);
    draw_anchor(game, self, 0, 32);  // once: the wall never moves
    self["_reality"] = -1;  // the reality whose picture it shows; none yet
}

void relay_wall_step(Game& game, Piece& self) {
    if (game.exists(KindName("change_reality"))) {
        // Looked up only when the reality changed: a level may hold a thousand of these.
        const int reality = current_reality(game);  // 0..3
        if (reality != self.get_int("_reality")) {
            if (const Picture* pic = game.picture(kRealityPictures[reality])) self.set_picture(pic);
            self["_reality"] = reality;
        }
    }
    relay_cycle(game, self);
}

void relay_wall_timer(Game& game, Piece& self, int timer) {
    relay_timer(game, self, timer);
    if (timer == 0) game.play_sound("electric");
}

void camera_wall_create(Game&, Piece& self) {
    self["player_is_notified"] = 0;
    self["blinking"] = 0;
}

void camera_wall_step(Game& game, Piece& self) { pan_camera_once(game, self); }

void camera_wall_draw(Game& game, Piece& self) {
    game.draw_self(self);
    if (signal_shape(self.get("signal")) != 0 && self.flag("blinking"))
        game.draw_picture("wallsurf_light", 0, self.x(), self.y());
}

}  // namespace

// clang-format off
void register_wallsurf_relay_kinds(KindRegistry& reg) {
    // Like the relay floors, the two relay walls share a parent and are not each other's kinds.
    reg.add({.name = "wallsurf_relay", .parent = "electric_wall", .depth = -10,
             .fields = {{"_reality"}, {"marked"}, {"pushable", 0}},
             .create = relay_wall_create, .step = relay_wall_step, .timer = relay_wall_timer});
    reg.add({.name = "wallsurf_type1", .parent = "wallsurf_relay", .picture = "wallsurf_type1", .depth = -10,
             .explain = Explain::on_tap_end});
    reg.add({.name = "wallsurf_type1b", .parent = "wallsurf_relay", .picture = "wallsurf_type1b", .depth = -10,
             .fields = {{"_pan_look"}, {"blinking"}, {"player_is_notified"}},
             .create = camera_wall_create, .step = camera_wall_step, .draw = camera_wall_draw, .explain = Explain::on_tap_end});
}
// clang-format on

}  // namespace tess
