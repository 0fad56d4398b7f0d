// or.cpp: the OR gate — it collects the shapes its filters pass for 120 frames, then hands one
// of them, chosen at random, to its out pieces.
#include <string>

#include "circuits/register_circuits.hpp"
#include "circuits/signals.hpp"
#include "game/game.hpp"
#include "game/kind.hpp"

namespace tess {

namespace {

constexpr int kWindow = 120;
constexpr FieldKey kInputs[] = {"var1", "var2", "var3", "var4"};  // right, upper, left, lower side
constexpr FieldKey kCopies[] = {"_var1", "_var2", "_var3", "_var4"};

void or_create(Game&, Piece& self) {
    self.frame_speed = 0;
    self.frame = 0;
    set_centre(self);
    for (FieldKey k : kInputs) self[k] = 0;
    for (FieldKey k : kCopies) self[k] = 0;
    self["activated"] = 0;
    self["chosen_one"] = 0;
}

void or_step(Game&, Piece& self) {
    if (self.flag("activated")) {
        self.frame = 1;
        if (self.timer[0] < 0) self.timer[0] = kWindow;
    } else {
        self.frame = 0;
    }
}

void or_timer(Game& game, Piece& self, int timer) {
    if (timer == 0) {
        // The window closes: choose among what came in, a side carrying a shape counting once.
        self["activated"] = 0;
        int listed[4], n = 0;
        for (int k = 0; k < 4; ++k) {
            const double v = self.get(kInputs[k]);
            self[kCopies[k]] = v;
            if (signal_shape(v) != 0) listed[n++] = signal_shape(v);
        }
        if (n > 0) {
            self.frame = 0;
            for (FieldKey k : kInputs) self[k] = 0;
        }
        self["chosen_one"] = n > 0 ? listed[game.rng.irange(1, n) - 1] : 0;
        if (self.timer[5] < 0) self.timer[5] = 1;
    } else if (timer == 5) {
        for (int side = 1; side <= 4; ++side)
            if (Piece* out = probe(game, self, side, "out")) (*out)["signal"] = self.get("chosen_one");
        self["chosen_one"] = 0;
        for (FieldKey k : kCopies) self[k] = 0;
    }
}

// The four inputs as numbers beside the sides they came in from.
void or_draw(Game& game, Piece& self) {
    game.draw_self(self);
    const double cx = self.get("cx"), cy = self.get("cy");
    const struct { double x, y; } at[] = {{cx + 10, cy}, {cx, cy - 10}, {cx - 10, cy}, {cx, cy + 10}};
    const TextStyle style{.font = "7", .colour = kWhite, .halign = HAlign::centre, .valign = VAlign::middle};
    for (int k = 0; k < 4; ++k)
        game.canvas().text(at[k].x, at[k].y, std::to_string(signal_shape(self.get(kInputs[k]))), style);
}

}  // namespace

// clang-format off
void register_or_kinds(KindRegistry& reg) {
    reg.add({.name = "or", .parent = "wall", .picture = "or", .depth = -30,
             .fields = {{"_var1"}, {"_var2"}, {"_var3"}, {"_var4"}, {"activated"}, {"chosen_one"}, {"cx"}, {"cy"},
                        {"push_dir"}, {"var1"}, {"var2"}, {"var3"}, {"var4"}, {"pushable", 0}},
             .create = or_create, .step = or_step, .timer = or_timer, .draw = or_draw, .explain = Explain::on_tap_end});
}
// clang-format on

}  // namespace tess
