// lightning.cpp: the lightning routine, lightning_dummy, and the short-lived trace and exclamation marks.
#include "player/lightning.hpp"

#include <cmath>
#include <numbers>

#include "game/assets.hpp"
#include "game/game.hpp"
#include "player/register_player.hpp"

namespace tess {

namespace {

// Draws a bolt as three stretched pictures through two random inner points, thrown anew on each
// call, so a piece that draws one every frame flickers. A lightning_dummy does that from its own
// position to connect_x, connect_y. It and the two mark kinds set timer 0 on creation and share
// remove_on_timer to end themselves.
constexpr double kBend = 45;  // degrees either side of the straight line

// Degrees, counterclockwise, y growing downward.
double direction(double x1, double y1, double x2, double y2) {
    // The y difference is negated to turn screen coordinates into a counterclockwise angle: from
    // (0, 0) to (0, -10), straight up, gives 90.
    return std::atan2(-(y2 - y1), x2 - x1) * 180 / std::numbers::pi;
}

void segment(Game& game, const Picture& pic, double x1, double y1, double x2, double y2) {
    // The picture is one pixel long with its origin at its left end: stretched, it covers the segment.
    const double length = std::hypot(x2 - x1, y2 - y1);
    game.canvas().picture(pic, 0, x1, y1, length, 1, direction(x1, y1, x2, y2), kWhite, 1);
}

}  // namespace

void lightning(Game& game, double x1, double y1, double x2, double y2, std::string_view colour) {
    const Picture* pic = nullptr;
    if (colour == "red") pic = game.picture("connect");
    else if (colour == "blue") pic = game.picture("connect_blue");
    // One angle looks from the start to the end, the other back from the end, so each inner point
    // is thrown toward the opposite end.
    const double alpha = direction(x1, y1, x2, y2), beta = direction(x2, y2, x1, y1);
    const double a = game.rng.range(alpha - kBend, alpha + kBend) * std::numbers::pi / 180;
    const double b = game.rng.range(beta - kBend, beta + kBend) * std::numbers::pi / 180;
    const double half = std::hypot(x2 - x1, y2 - y1) / 2;
    // Neither inner point can pass the middle: with ends 100 apart each lies at most 50 from its
    // own end.
    const double r1 = game.rng.range(0, half), r2 = game.rng.range(0, half);
    // The sine is subtracted because the angle counts counterclockwise while y grows downward.
    const double x4 = x1 + r1 * std::cos(a), y4 = y1 - r1 * std::sin(a);
    const double x5 = x2 + r2 * std::cos(b), y5 = y2 - r2 * std::sin(b);
    if (pic) {
        segment(game, *pic, x1, y1, x4, y4);
        segment(game, *pic, x4, y4, x5, y5);
        segment(game, *pic, x5, y5, x2, y2);
    }
    if (!game.sound_playing("lightning")) game.play_sound("lightning", 0, false);
}

Piece* create_lightning_dummy(Game& game, const Piece* a, const Piece* b) {
    if (!a) return nullptr;
    Piece* dummy = game.create(KindName("lightning_dummy"), a->get("lx"), a->get("ly"));
    if (!dummy) return nullptr;
    dummy->depth = -50;
    // Without b the target keeps its starting value of 0, 0.
    if (b) {
        (*dummy)["connect_x"] = b->get("lx");
        (*dummy)["connect_y"] = b->get("ly");
    }
    return dummy;
}

namespace {

void lightning_dummy_create(Game&, Piece& self) {
    self.timer[0] = 30;
    self["connect_x"] = 0;
    self["connect_y"] = 0;
}
void lightning_dummy_draw(Game& game, Piece& self) {
    lightning(game, self.x(), self.y(), self.get("connect_x"), self.get("connect_y"), "blue");
}
// Acts on timer 0 alone; any other timer of these kinds would leave the piece in place.
void remove_on_timer(Game& game, Piece& self, int timer) {
    if (timer == 0) game.remove(self);
}

void trace_create(Game&, Piece& self) {
    self.timer[0] = 300;
    self.depth = -5;
}
// 300 steps take an alpha of 1 down to 0, matching the 300 set on timer 0; max stops rounding from
// going below zero.
void trace_step(Game&, Piece& self) { self.alpha = std::max(0.0, self.alpha - 1.0 / 300); }

void exclamation_mark_create(Game&, Piece& self) { self.timer[0] = 180; }

}  // namespace

// clang-format off
void register_lightning_kinds(KindRegistry& reg) {
    reg.add({.name = "lightning_dummy", .depth = -50, .fields = {{"connect_x", 0}, {"connect_y", 0}},
             .create = lightning_dummy_create, .timer = remove_on_timer, .draw = lightning_dummy_draw});
    reg.add({.name = "trace", .depth = -5, .create = trace_create, .step = trace_step, .timer = remove_on_timer});
    reg.add({.name = "exclamation_mark", .picture = "exclamation_mark", .depth = -100,
             .create = exclamation_mark_create, .timer = remove_on_timer});
}
// clang-format on

}  // namespace tess
