// out.cpp: out pieces — pushable pieces that turn a gate's activation or a received shape into a
// signal on the electric floors and walls beside them.
#include <string>

#include "circuits/push_piece.hpp"
#include "circuits/register_circuits.hpp"
#include "circuits/signals.hpp"
#include "game/game.hpp"
#include "game/kind.hpp"
#include "game/shapes.hpp"

namespace tess {

namespace {

constexpr int kActiveFrames = 120;
constexpr int kEmitDelay = 5;

void out_create(Game&, Piece& self) {
    self.frame_speed = 0;
    self.frame = 0;
    set_centre(self);
    self["activated"] = 0;
    self["signal"] = 0;
    self["push_dir"] = 0;
}

void out_step(Game& game, Piece& self) {
    if (self.flag("activated")) {
        self.frame = 1;
        if (self.timer[0] < 0) self.timer[0] = kActiveFrames;
        if (self.timer[1] < 0) self.timer[1] = kEmitDelay;
    } else {
        self.frame = 0;
    }
    if (signal_shape(self.get("signal")) != 0) {
        self["activated"] = 1;
        self.frame = 1;
        if (self.timer[2] < 0) self.timer[2] = 1;
    }
    serve_push(game, self);
    set_centre(self);
}

void out_timer(Game& game, Piece& self, int timer) {
    switch (timer) {
        case 0:
            self["activated"] = 0;
            self["signal"] = 0;
            break;
        case 1: {
            // Emission. Nothing to give (out_any) writes nothing, so a shape passed through from an
            // OR gate is not wiped; walls get it as floors do, with a lightning from the centre.
            const int shape = signal_shape(self.get("shape_out"));
            if (shape != 0) {
                write_neighbours(game, self, "electric_surf", shape, false);
                for (int side = 1; side <= 4; ++side)
                    if (Piece* wall = probe(game, self, side, "electric_wall")) {
                        (*wall)["signal"] = shape;
                        lightning_from(game, self.get("cx"), self.get("cy"), *wall);
                    }
            }
            self["signal"] = 0;
            self["activated"] = 0;
            break;
        }
        case 2: {
            // Pass-through of a shape from an OR gate, one frame after it came.
            const int shape = signal_shape(self.get("signal"));
            if (shape != 0) write_neighbours(game, self, "electric_surf", shape, false);
            self["signal"] = 0;
            break;
        }
        default:
            break;
    }
}

}  // namespace

// clang-format off
void register_out_kinds(KindRegistry& reg) {
    reg.add({.name = "out", .parent = "wall", .depth = -30,
             .fields = {{"cx"}, {"cy"}, {"pushable", 1}, {"shape_out", 0}, {"activated", 0}, {"signal", 0},
                        {"push_dir", 0}},
             .create = out_create, .step = out_step, .timer = out_timer, .explain = Explain::on_tap_end});
    for (int s = kNoShape; s <= kSquare; ++s) {
        const std::string name = std::string("out_") + (s == kNoShape ? "any" : shape_word(s));
        reg.add({.name = name, .parent = "out", .picture = name, .depth = -30, .fields = {{"shape_out", double(s)}}});
    }
}
// clang-format on

}  // namespace tess
