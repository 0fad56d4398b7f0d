// signals.cpp: the neighbour probe and the relay cycle shared by electric floors and walls.
#include "circuits/signals.hpp"

#include <cmath>

#include "circuits/register_circuits.hpp"
#include "game/game.hpp"
#include "player/lightning.hpp"

namespace tess {

namespace {

constexpr double kReach = 20;  // 4 px into the next tile: orthogonal neighbours only

int shape_of(double v) { return int(std::lround(v)); }

}  // namespace

Piece* probe(Game& game, const Piece& p, int side, const char* family) {
    const double cx = p.get("cx"), cy = p.get("cy");
    double tx = cx, ty = cy;
    switch (side) {
        case 1: tx += kReach; break;
        case 2: ty -= kReach; break;
        case 3: tx -= kReach; break;
        case 4: ty += kReach; break;
        default: return nullptr;
    }
    return game.collide_line(cx, cy, tx, ty, KindName(family), &p);
}

void relay_init(Piece& self) {
    self.frame_speed = 0;  // the frame shows the held signal
    self["cx"] = self.x() + 16;
    self["cy"] = self.y() + 16;
    self["signal"] = 0;
    self["marked"] = 0;
}

void relay_cycle(Game&, Piece& self) {
    const double signal = self.get("signal");
    self.frame = shape_of(signal);
    const bool marked = self.get("marked") > 0.5;
    if (shape_of(signal) != 0 && !marked) {
        if (self.timer[0] < 0) self.timer[0] = 5;
        self["marked"] = 1;
    }
    if (self.get("marked") > 0.5 && self.timer[2] < 0) self.timer[2] = 120;
    if (shape_of(signal) != 0 && self.timer[1] < 0) self.timer[1] = 120;
}

void relay_timer(Game& game, Piece& self, int timer) {
    if (timer == 0) propagate_signal(game, self);
    if (timer == 1) self["signal"] = 0;
    if (timer == 2) self["marked"] = 0;
}

void propagate_signal(Game& game, Piece& self) {
    const double signal = self.get("signal");
    for (int side = 1; side <= 4; ++side) {
        // Signal takers with a lightning link.
        for (const char* family : {"electric_surf", "electric_wall", "toggle_gun"}) {
            if (Piece* n = probe(game, self, side, family)) {
                (*n)["signal"] = signal;
                create_lightning_dummy(game, &self, n);
            }
        }
        if (Piece* door = probe(game, self, side, "door_GREY")) {
            if (shape_of(door->get("door_type")) == shape_of(signal) && shape_of(signal) != 0) {
                (*door)["door_open"] = 1;
                create_lightning_dummy(game, &self, door);
            }
        }
        if (Piece* range = probe(game, self, side, "toggle_range")) {
            (*range)["activated"] = 1;  // any propagation, even of 0
            create_lightning_dummy(game, &self, range);
        }
        if (Piece* jammer = probe(game, self, side, "disruptor")) (*jammer)["signal"] = signal;
    }
}

void converter_init(Game& game, Piece& self) {
    self.frame_speed = 0;  // the picture shows the shape it waits for, whatever it holds
    self.frame = 0;
    self["cx"] = self.x() + 16;
    self["cy"] = self.y() + 16;
    self["lx"] = game.rng.irange(int(self.x()), int(self.x()) + 32);
    self["ly"] = game.rng.irange(int(self.y()), int(self.y()) + 32);
}

void converter_arm(Piece& self) {
    const int signal = shape_of(self.get("signal"));
    if (signal != 0 && signal == shape_of(self.get("unlock_on")) && self.timer[0] < 0) self.timer[0] = 10;
}

void surf_converter_create(Game& game, Piece& self) { converter_init(game, self); }

void surf_converter_step(Game&, Piece& self) { converter_arm(self); }

void converter_hand_on(Game& game, Piece& self, const char* family_a, const char* family_b) {
    const double signal = self.get("signal");
    for (int side = 1; side <= 4; ++side)
        for (const char* family : {family_a, family_b})
            if (Piece* n = probe(game, self, side, family)) (*n)["signal"] = signal;
}

bool tile_occupied(Game& game, const Piece& self) {
    for (const char* family : {"player", "enemy", "zombie", "kinetic"})
        if (game.collide_at(self, self.x(), self.y(), KindName(family))) return true;
    return false;
}

void register_signals_kinds(KindRegistry& reg) {
    // Family roots: one test finds every electric floor, or every electric wall.
    reg.add({.name = "electric_surf", .depth = 50, .fields = {{"signal", 0}}});
    reg.add({.name = "electric_wall", .parent = "wall", .depth = -10, .fields = {{"signal", 0}}});
}

}  // namespace tess
