// surf_relay.cpp: relay floors — a shape standing on one feeds it its code, and the floor relays it.
#include "circuits/register_circuits.hpp"
#include "circuits/signals.hpp"
#include "game/game.hpp"

namespace tess {

namespace {

void surf_relay_create(Game&, Piece& self) {
    relay_init(self);
    self["signal_on_top"] = 0;
}

void surf_relay_step(Game& game, Piece& self) {
    self["lx"] = game.rng.irange(int(self.x()) + 4, int(self.x()) + 28);
    self["ly"] = game.rng.irange(int(self.y()) + 4, int(self.y()) + 28);
    // The player wins over a roaming shape on the same tile.
    double on_top = 0;
    if (Piece* pl = game.collide_at(self, self.x(), self.y(), KindName("player"))) on_top = pl->get("player_points");
    else if (Piece* shape = game.collide_at(self, self.x(), self.y(), KindName("enemy")))
        on_top = shape->get("enemy_points");
    self["signal_on_top"] = on_top;
    if (on_top > 0.5) self["signal"] = on_top;
    relay_cycle(game, self);
}

void surf_relay_timer(Game& game, Piece& self, int timer) { relay_timer(game, self, timer); }

}  // namespace

// clang-format off
void register_surf_relay_kinds(KindRegistry& reg) {
    // Relay floors share one cycle; 1b and 1c are not surf_type1 kinds (tap keys stay apart).
    reg.add({.name = "surf_relay", .parent = "electric_surf", .depth = 50,
             .fields = {{"marked"}, {"signal_on_top"}},
             .create = surf_relay_create,
             .step = surf_relay_step, .timer = surf_relay_timer});
    reg.add({.name = "surf_type1", .parent = "surf_relay", .picture = "surf_type1", .depth = 50, .explain = Explain::on_tap_end});
}
// clang-format on

}  // namespace tess
