// abilities.cpp: the ability pickups — their sparkle and what a tap on one explains.
#include <cmath>
#include <numbers>
#include <string_view>

#include "game/game.hpp"
#include "realities/register_realities.hpp"

namespace tess {

namespace {

// Each ability pickup sheds one sparkle per step, which drifts in a random direction until its
// timer removes it. The shared kind holds the step and the tap explanation, and its four children
// add a picture and a topic. Granting the ability happens in the player's collect_pickups, which
// finds the pickups by these kind names.
constexpr double kSparkleSpeed = 1.5;
constexpr int kSparkleLife = 10;

// One new sparkle per step with a timer of 10 keeps about ten alive around a pickup.
void abilities_step(Game& game, Piece& self) {
    if (Piece* s = game.create(KindName("ability_particles"), self.x(), self.y())) s->depth = -49;
}

void ability_particles_create(Game& game, Piece& self) {
    self["direction"] = game.rng.random(360);
    self["speed"] = kSparkleSpeed;
    self.frame = game.rng.irange(0, 8);
    // Stops the animation, so each sparkle keeps the random frame it was given.
    self.frame_speed = 0;
    self.timer[0] = kSparkleLife;
}

void ability_particles_step(Game&, Piece& self) {
    // For a direction of 90 and a speed of 1.5, x stays put and y falls by 1.5, which is upward on
    // screen.
    const double a = self.get("direction") * std::numbers::pi / 180, v = self.get("speed");
    // Degrees run counterclockwise while y grows downward.
    self.set_pos(self.x() + v * std::cos(a), self.y() - v * std::sin(a));
}

// Only timer 0 is ever started, so the timer number need not be looked at.
void ability_particles_timer(Game& game, Piece& self, int) { game.remove(self); }

}  // namespace

// clang-format off
void register_abilities_kinds(KindRegistry& reg) {
    // Ability pickups: touching one gives its ability (the player collects them).
    reg.add({.name = "abilities", .depth = -50, .step = abilities_step, .explain = Explain::on_tap_end});
    // This name and the three below must match the player's pickup table, or touching the piece
    // gives nothing.
    reg.add({.name = "ability_teleport", .parent = "abilities", .picture = "ability_teleport", .depth = -50,
             .explains_as = "teleport"});
    reg.add({.name = "ability_see", .parent = "abilities", .picture = "ability_see", .depth = -50,
             .explains_as = "see"});
    reg.add({.name = "ability_combine", .parent = "abilities", .picture = "ability_combine", .depth = -50,
             .explains_as = "combine"});
    reg.add({.name = "ability_push", .parent = "abilities", .picture = "ability_push", .depth = -50,
             .explains_as = "push"});
    // Kept outside the abilities family, so a sparkle does not run abilities_step and shed
    // sparkles itself.
    reg.add({.name = "ability_particles", .picture = "ability_particles", .depth = -49,
             .fields = {{"direction"}, {"speed"}},
             .create = ability_particles_create, .step = ability_particles_step, .timer = ability_particles_timer});
}
// clang-format on

}  // namespace tess
