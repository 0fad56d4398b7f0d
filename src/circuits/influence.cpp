// influence.cpp: link arrows — fly straight at their goal and end there.
#include "circuits/influence.hpp"

#include <cmath>
#include <numbers>

#include "circuits/register_circuits.hpp"
#include "game/game.hpp"
#include "game/kind.hpp"
#include "game/motion.hpp"

namespace tess {

namespace {

// send_arrow works out the heading once, from the start point to the centre of the goal's box, and
// influence_step repeats the same step along it each frame without aiming again. The goal travels
// as an id and is looked up every frame, so its removal is noticed in flight. The distance left is
// kept from frame to frame to tell an approach from a miss.
constexpr double kSpeed = 2;

double goal_distance(const Piece& self, const Piece& goal) {
    const Box b = goal.box();
    return std::hypot((b.left + b.right) / 2 - self.x(), (b.top + b.bottom) / 2 - self.y());
}

void influence_step(Game& game, Piece& self) {
    Piece* goal = game.find(self.get("goal"));
    if (!goal) {
        game.remove(self);
        return;
    }
    const double a = self.get("direction") * std::numbers::pi / 180;
    // Angles turn anticlockwise while y grows downward, hence the minus: 90 degrees moves the
    // arrow from (50, 80) to (50, 78).
    self.set_pos(self.x() + std::cos(a) * kSpeed, self.y() - std::sin(a) * kSpeed);
    const double d = goal_distance(self, *goal);
    // Straight flight only comes nearer until it passes its goal: farther means it missed.
    if (self.box().overlaps(goal->box()) || d > self.get("_last_distance", d + 1)) {
        game.remove(self);
        return;
    }
    self["_last_distance"] = d;
}

}  // namespace

// Gives null when no arrow could be created. The starting distance is stored so that even the
// first step can count as a miss.
Piece* send_arrow(Game& game, double x, double y, const Piece& goal) {
    Piece* arrow = game.create(KindName("influence"), x, y);
    if (!arrow) return nullptr;
    const Box b = goal.box();
    const double gx = (b.left + b.right) / 2, gy = (b.top + b.bottom) / 2;
    arrow->depth = -100;
    (*arrow)["goal"] = goal.id;
    (*arrow)["direction"] = point_direction(x, y, gx, gy);
    (*arrow)["speed"] = kSpeed;
    arrow->angle = (*arrow)["direction"];
    (*arrow)["_last_distance"] = std::hypot(gx - x, gy - y);
    return arrow;
}

// clang-format off
void register_influence_kinds(KindRegistry& reg) {
    reg.add({.name = "influence", .picture = "influence", .depth = -100,
             .fields = {{"_last_distance"}, {"direction"}, {"speed"}, {"goal", 0}},
             .step = influence_step});
}
// clang-format on

}  // namespace tess
