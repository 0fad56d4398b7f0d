// fades.cpp: the black fades at a level's start (fade_out) and end (fade_in).
#include "flow/register_flow.hpp"
#include "game/game.hpp"

#include <algorithm>
#include <cmath>

namespace tess {

namespace {
void draw_fade(Game& game, Piece& self) {
    const ViewRect& v = game.view;
    // Cover the whole view, also while it is tilted.
    const double pad = std::hypot(v.w, v.h);
    game.canvas().rect(v.x - pad, v.y - pad, v.x + v.w + pad, v.y + v.h + pad, kBlack, self.get("opacity"), false);
}

void fade_out_create(Game&, Piece& self) { self["opacity"] = 1; }

void fade_out_step(Game&, Piece& self) { self["opacity"] = std::clamp(self.get("opacity") - 0.05, 0.0, 1.0); }

void fade_out_draw(Game& game, Piece& self) {
    draw_fade(game, self);
    if (self.get("opacity") <= 1e-9) game.remove(self);
}

void fade_in_create(Game&, Piece& self) { self["opacity"] = 0; }

void fade_in_step(Game&, Piece& self) { self["opacity"] = std::min(1.0, self.get("opacity") + 0.05); }

void fade_in_draw(Game& game, Piece& self) {
    draw_fade(game, self);
    // Twenty steps of 0.05 need not add up to exactly 1.
    if (self.get("opacity") >= 1 - 1e-6) game.goto_next_screen();
}

}  // namespace

// clang-format off
void register_fades_kinds(KindRegistry& reg) {
    reg.add({.name = "fade_out", .depth = -9999,
             .fields = {{"opacity"}},
             .create = fade_out_create, .step = fade_out_step, .draw = fade_out_draw});
    reg.add({.name = "fade_in", .depth = -9999,
             .fields = {{"opacity"}},
             .create = fade_in_create, .step = fade_in_step, .draw = fade_in_draw});
}
// clang-format on

}  // namespace tess
