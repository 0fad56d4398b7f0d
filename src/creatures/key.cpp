// key.cpp: the level's key — picked up by the player for every key door — and the key box that hands one out.
#include "creatures/register_creatures.hpp"
#include "game/game.hpp"

namespace tess {

namespace {

void key_step(Game& game, Piece& self) {
    if (self.timer[0] < 0) self.timer[0] = 3;
    if (game.collide_at(self, self.x(), self.y(), KindName("player"))) {
        game.play_sound("key_pickup", 1);
        if (Piece* level = game.first(KindName("variable_exchange"))) (*level)["has_key"] = 1;
        game.remove(self);
    }
}

void key_timer(Game&, Piece& self, int timer) {
    if (timer == 0) self.angle += 1;
}

void key_draw(Game& game, Piece& self) {
    if (self.picture)
        game.canvas().picture(*self.picture, 0, self.x() - 2, self.y() + 2, self.xscale, self.yscale, self.angle,
                              kBlack, 0.5);
    game.draw_self(self);
}

// One key lying in the level at a time: a use while it lies there gives nothing.
void keybox_step(Game& game, Piece& self) {
    if (!self.flag("online")) return;
    if (!game.exists(KindName("key")))
        if (Piece* key = game.create(KindName("key"), self.x() + 24, self.y() - 32)) key->depth = -50;
    self["online"] = 0;
}

}  // namespace

// clang-format off
void register_key_kinds(KindRegistry& reg) {
    reg.add({.name = "key", .picture = "key", .depth = -50,
             .fields = {{"speed"}},
             .step = key_step, .timer = key_timer, .draw = key_draw,
             .explain = Explain::on_tap_end});
    // A button of the toggle family that hands out a key.
    reg.add({.name = "keybox", .parent = "toggle", .picture = "keybox", .depth = -10,
             .fields = {{"toggle_type", 8}, {"toggle_shape", 0}, {"pushable", 0}}, .step = keybox_step});
}
// clang-format on

}  // namespace tess
