// and.cpp: the AND gate — it activates its out pieces while every filter attached to it has
// passed its shape within the last 120 frames.
#include "circuits/register_circuits.hpp"
#include "circuits/signals.hpp"
#include "game/game.hpp"
#include "game/kind.hpp"

namespace tess {

namespace {

constexpr int kInputFrames = 120;
constexpr FieldKey kInputs[] = {"var1", "var2", "var3", "var4"};  // right, upper, left, lower side

void and_create(Game&, Piece& self) {
    self.frame_speed = 0;
    self.frame = 0;
    set_centre(self);
    for (FieldKey k : kInputs) self[k] = 0;
    self["nr_of_only_components_attached"] = 0;
    self["_counted"] = 0;
}

void and_step(Game& game, Piece& self) {
    // Counted on the first frame, when every piece of the layout exists (pieces are created in
    // file order, so a count at creation would miss the filters to the right and below).
    if (!self.flag("_counted")) {
        int attached = 0;
        for (int side = 1; side <= 4; ++side)
            if (probe(game, self, side, "only")) ++attached;
        self["nr_of_only_components_attached"] = attached;
        self["_counted"] = 1;
    }
    Piece* outs[4] = {};
    for (int side = 1; side <= 4; ++side) outs[side - 1] = probe(game, self, side, "out");
    int on = 0;
    for (int k = 0; k < 4; ++k) {
        if (self.flag(kInputs[k])) {
            ++on;
            if (self.timer[k + 1] < 0) self.timer[k + 1] = kInputFrames;
        }
    }
    const int attached = int(self.get("nr_of_only_components_attached"));
    const bool firing = attached >= 1 && attached <= 3 && on == attached;
    self.frame = firing ? 1 : 0;
    if (!firing) return;
    for (Piece* out : outs)
        if (out) (*out)["activated"] = 1;
}

// Timer k clears input k 120 frames after it turned on.
void and_timer(Game&, Piece& self, int timer) {
    if (timer >= 1 && timer <= 4) self[kInputs[timer - 1]] = 0;
}

}  // namespace

// clang-format off
void register_and_kinds(KindRegistry& reg) {
    reg.add({.name = "and", .parent = "wall", .picture = "and", .depth = -30,
             .fields = {{"_counted"}, {"cx"}, {"cy"}, {"nr_of_only_components_attached"}, {"push_dir"}, {"var1"},
                        {"var2"}, {"var3"}, {"var4"}, {"pushable", 0}},
             .create = and_create, .step = and_step, .timer = and_timer, .explain = Explain::on_tap_end});
}
// clang-format on

}  // namespace tess
