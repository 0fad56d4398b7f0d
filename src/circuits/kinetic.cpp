// kinetic.cpp: the printer — a pushable block that erases the relay floor under it or prints
// one on the bare tile under it, once per tile — and the printer button that flips its mode.
#include "circuits/influence.hpp"
#include "circuits/push_piece.hpp"
#include "circuits/register_circuits.hpp"
#include "circuits/signals.hpp"
#include "game/game.hpp"
#include "game/kind.hpp"

namespace tess {

namespace {

void kinetic_create(Game&, Piece& self) {
    self.frame_speed = 0;
    set_centre(self);
}

// Replaces the floor of kind `from` under the printer with a fresh `to`.
bool replace_under(Game& game, Piece& self, const char* from, const char* to) {
    Piece* floor = game.collide_at(self, self.x(), self.y(), KindName(from));
    if (!floor) return false;
    game.remove(*floor);
    game.create(KindName(to), self.x(), self.y());
    if (!game.sound_playing("printer")) game.play_sound("printer");
    return true;
}

void kinetic_step(Game& game, Piece& self) {
    set_centre(self);
    const bool printing = self.flag("inst_to_create");
    self.frame = printing ? 1 : 0;
    if (self.get_int("push_dir") != 0) {
        serve_push(game, self);
        self["marked"] = 0;  // it may act again where it stands now
        set_centre(self);
    }
    if (self.flag("marked")) return;
    if (printing ? replace_under(game, self, "empty_forever", "surf_type1")
                 : replace_under(game, self, "surf_type1", "empty_forever"))
        self["marked"] = 1;
}

void toggle_kinetic_step(Game&, Piece& self) {
    if (!self.flag("touched")) return;
    if (self.timer[0] < 0) self.timer[0] = 5;
    if (self.timer[1] < 0) self.timer[1] = 20;
}

void toggle_kinetic_timer(Game& game, Piece& self, int timer) {
    if (timer == 0) self["touched"] = 0;
    if (timer == 1)
        for (Piece* printer : game.all(KindName("kinetic"))) send_arrow(game, self.x() + 16, self.y() + 16, *printer);
}

}  // namespace

// clang-format off
void register_kinetic_kinds(KindRegistry& reg) {
    reg.add({.name = "kinetic", .parent = "wall", .picture = "kinetic", .depth = -50,
             .fields = {{"cx"}, {"cy"}, {"touched"}, {"pushable", 1}, {"push_dir", 0}, {"inst_to_create", 0},
                        {"marked", 0}},
             .create = kinetic_create, .step = kinetic_step, .explain = Explain::on_tap_end});
    // Activation (flipping every printer) is the toggle family's.
    reg.add({.name = "toggle_kinetic", .parent = "toggle", .picture = "toggle_kinetic", .depth = -10,
             .fields = {{"push_dir"}, {"toggle_type", 5}, {"toggle_shape", 0}, {"pushable", 0}, {"touched", 0}},
             .step = toggle_kinetic_step, .timer = toggle_kinetic_timer, .explain = Explain::on_tap_end});
}
// clang-format on

}  // namespace tess
