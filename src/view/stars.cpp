// stars.cpp: twinkling star decoration — shows a new random frame every few frames.
#include "game/game.hpp"
#include "view/register_view.hpp"

namespace tess {

namespace {

void stars_create(Game& game, Piece& self) {
    self["stars_frq"] = 0;
    self["change_when"] = game.rng.irange(10, 40);
    self.set_scale(2, 2);
    self.frame_speed = 0;
}

void stars_step(Game& game, Piece& self) {
    if (self.get("stars_frq") == self.get("change_when")) {
        self.frame = game.rng.irange(0, 7);
        self["stars_frq"] = 0;
    }
    self["stars_frq"] += 1;
}

}  // namespace

// clang-format off
void register_stars_kinds(KindRegistry& reg) {
    reg.add({.name = "stars", .picture = "stars",
             .fields = {{"change_when"}, {"stars_frq"}},
             .create = stars_create, .step = stars_step});
}
// clang-format on

}  // namespace tess
