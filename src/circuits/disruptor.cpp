// disruptor.cpp: jammers — while lit they switch off every wifi antenna and turret whose centre
// lies in their range; the action button flips one, a signal swaps it for the other kind.
#include "circuits/disruptor.hpp"

#include <cmath>
#include <string_view>

#include "circuits/push_piece.hpp"
#include "circuits/register_circuits.hpp"
#include "circuits/signals.hpp"
#include "game/game.hpp"
#include "game/kind.hpp"

namespace tess {

namespace {

// Each frame a disruptor first serves its push and updates its centre, then, if its online flag is
// set, clears that same flag on the antennas and turrets around it. Nothing here sets their flag
// back to 1; covered_by_disruptor repeats jam's distance test so that a piece can ask before it
// does so itself. Both tests count a centre exactly on the rim as covered and must stay alike. The
// two concrete kinds differ in their starting flag, and a signal replaces one by the other.
bool online(const Piece& p) { return p.flag("online"); }

void disruptor_create(Game&, Piece& self) {
    self.frame_speed = 0;
    set_centre(self);
}

// With range 100, a centre 60 px across and 80 px down is exactly 100 away and is jammed; at 61
// and 80 it is about 100.6 away and is left alone, even if its box still meets the circle.
void jam(Game& game, Piece& self, const char* family) {
    const double cx = self.get("cx"), cy = self.get("cy"), range = self.get("range");
    // The circle finds every piece whose box meets it; the centre decides.
    for (Piece* p : game.collide_circle(cx, cy, range, KindName(family), &self))
        if (std::hypot(p->get("cx") - cx, p->get("cy") - cy) <= range) (*p)["online"] = 0;
}

void disruptor_step(Game& game, Piece& self) {
    serve_push(game, self);
    // Taken after the push, so this frame's jamming already works from the new tile.
    set_centre(self);
    if (self.flag("touched") && self.timer[0] < 0) self.timer[0] = 30;
    if (online(self)) {
        jam(game, self, "wifi");
        jam(game, self, "turret");
        game.set_picture(self, "disruptor_on");
        // Started only when idle (below 0), so the ring shows for 30 of about every 120 frames
        // while the piece stays lit.
        if (self.timer[1] < 0) self.timer[1] = 120;
    } else {
        game.set_picture(self, "disruptor_off");
        self["draw_range"] = 0;
    }
}

void disruptor_timer(Game&, Piece& self, int timer) {
    switch (timer) {
        case 0:
            self["touched"] = 0;
            break;
        case 1:
            self["draw_range"] = 1;
            self.timer[2] = 30;
            break;
        case 2:
            self["draw_range"] = 0;
            break;
        default:
            break;
    }
}

void disruptor_draw(Game& game, Piece& self) {
    game.draw_self(self);
    if (self.flag("touched") || self.flag("draw_range"))
        game.canvas().circle(self.get("cx"), self.get("cy"), self.get("range"), kWhite, 1, true);
}

// A signal swaps the piece for the other kind, which starts lit or dark as its kind does.
void swap_on_signal(Game& game, Piece& self, std::string_view other) {
    if (self.get_int("signal") == 0) return;
    // Read before the piece is removed: the new one starts with its kind's range of 100, so a
    // range of 160 would be lost in the swap.
    const double range = self.get("range");
    const double x = self.x(), y = self.y();
    game.remove(self);
    if (Piece* next = game.create(KindName(other), x, y)) {
        next->depth = -50;
        (*next)["range"] = range;
    }
}

void disruptor_on_step(Game& game, Piece& self) { swap_on_signal(game, self, "disruptor_off"); }
void disruptor_off_step(Game& game, Piece& self) { swap_on_signal(game, self, "disruptor_on"); }

}  // namespace

bool covered_by_disruptor(Game& game, double x, double y) {
    for (Piece* d : game.all(KindName("disruptor")))
        if (online(*d) && std::hypot(x - d->get("cx"), y - d->get("cy")) <= d->get("range")) return true;
    return false;
}

// clang-format off
void register_disruptor_kinds(KindRegistry& reg) {
    reg.add({.name = "disruptor", .parent = "toggle", .depth = -50,
             .fields = {{"cx"}, {"cy"},
                        {"toggle_type", 7}, {"toggle_shape", 0}, {"pushable", 1}, {"push_dir", 0}, {"range", 100},
                        {"signal", 0}, {"touched", 0}, {"draw_range", 1}},
             .create = disruptor_create, .step = disruptor_step, .timer = disruptor_timer, .draw = disruptor_draw,
             .explain = Explain::on_tap_end});
    reg.add({.name = "disruptor_on", .parent = "disruptor", .picture = "disruptor_on", .depth = -50,
             .fields = {{"online", 1}}, .step = disruptor_on_step});
    reg.add({.name = "disruptor_off", .parent = "disruptor", .picture = "disruptor_off", .depth = -50,
             .fields = {{"online", 0}}, .step = disruptor_off_step});
}
// clang-format on

}  // namespace tess
