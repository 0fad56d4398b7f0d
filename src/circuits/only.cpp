// only.cpp: filters — pushable pieces that let one shape through, at most once per 120 frames,
// and the only pieces that feed the AND and OR gates.
#include <string>

#include "circuits/push_piece.hpp"
#include "circuits/register_circuits.hpp"
#include "circuits/signals.hpp"
#include "game/game.hpp"
#include "game/kind.hpp"
#include "game/shapes.hpp"

namespace tess {

namespace {

constexpr int kLockout = 120;

// The gate's input a filter feeds when it finds the gate toward `side`: a gate on the
// filter's left has the filter on its right, and so on.
const char* gate_input(int side) {
    switch (side) {
        case 1:
            return "var3";
        case 2:
            return "var4";
        case 3:
            return "var1";
        default:
            return "var2";
    }
}

void only_create(Game&, Piece& self) {
    self.frame_speed = 0;
    self["signal"] = 0;
    self["push_dir"] = 0;
}

void only_step(Game& game, Piece& self) {
    draw_anchor(game, self, 8, 16);
    serve_push(game, self);
    set_centre(self);  // a push moved it a tile

    const int signal = signal_shape(self.get("signal"));
    const int accept = signal_shape(self.get("accept"));
    const bool match = signal != 0 && signal == accept;
    self.frame = match ? 1 : 0;
    if (match) {
        for (int side = 1; side <= 4; ++side) {
            if (Piece* gate = probe(game, self, side, "and")) (*gate)[FieldKey(gate_input(side))] = 1;
            if (Piece* gate = probe(game, self, side, "or")) {
                (*gate)[FieldKey(gate_input(side))] = accept;
                (*gate)["activated"] = 1;
            }
        }
    }
    if (signal != 0 && self.timer[0] < 0) {
        if (match) {
            write_neighbours(game, self, "electric_surf", accept, false);
            write_neighbours(game, self, "electric_wall", accept, true);
        }
        // Matched or swallowed, it takes nothing more for 120 frames.
        self.timer[0] = kLockout;
        self["signal"] = 0;
    }
}

void only_timer(Game&, Piece& self, int timer) {
    if (timer == 0) self["signal"] = 0;
}

}  // namespace

// clang-format off
void register_only_kinds(KindRegistry& reg) {
    // Solid and pushable, and a member of the electric floors so relays write into it.
    reg.add({.name = "only", .parent = "wall", .also = {"electric_surf"}, .depth = -30,
             .fields = {{"pushable", 1}, {"accept", 0}, {"signal", 0}, {"push_dir", 0}}, .create = only_create,
             .step = only_step, .timer = only_timer, .explain = Explain::on_tap_end});
    for (int s = kDot; s <= kSquare; ++s) {
        const std::string name = std::string("only_") + shape_word(s);
        reg.add({.name = name, .parent = "only", .picture = name, .depth = -30, .fields = {{"accept", double(s)}}});
    }
}
// clang-format on

}  // namespace tess
