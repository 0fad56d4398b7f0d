// shooter.cpp: guns — a signal becomes a roaming shape (or, for the zorzopine guns, a
// zorzopine) of its shape in the next tile, then the gun reloads for 120 frames.
#include <string>

#include "circuits/push_piece.hpp"
#include "circuits/register_circuits.hpp"
#include "circuits/signals.hpp"
#include "game/game.hpp"
#include "game/kind.hpp"

namespace tess {

namespace {

constexpr int kReload = 120;
constexpr double kShotSpeed = 0.3;

void shooter_create(Game&, Piece& self) {
    self.frame_speed = 0;
    set_centre(self);
    self["available"] = 1;
    self["signal"] = 0;
    self["push_dir"] = 0;
}

void fire(Game& game, Piece& self, int shape) {
    const int side = self.get_int("shooting_dir");
    double x = self.get("cx"), y = self.get("cy"), heading = 0;
    switch (side) {
        case 1:
            x += 32;
            heading = 0;
            break;
        case 2:
            y -= 32;
            heading = 90;
            break;
        case 3:
            x -= 32;
            heading = 180;
            break;
        default:
            y += 32;
            heading = 270;
            break;
    }
    const bool zorzopine = self.get("shoot") > 1.5;
    // The gun does not look at the target tile: the shape appears even inside a wall.
    const std::string kind = std::string(zorzopine ? "zombie_" : "enemy_") + shape_word(shape);
    Piece* shot = game.create(KindName(kind), x, y);
    if (!shot) return;
    if (!game.sound_playing("gun_shot")) game.play_sound("gun_shot");
    shot->depth = -5;
    if (!zorzopine) {
        (*shot)["direction"] = heading;
        (*shot)["speed"] = kShotSpeed;
    }
}

void shooter_step(Game& game, Piece& self) {
    serve_push(game, self);
    set_centre(self);
    draw_anchor(game, self, 4, 28);
    const int shape = signal_shape(self.get("signal"));
    // A signal that comes while reloading waits for the gun.
    if (shape != 0 && self.flag("available")) {
        self["available"] = 0;
        fire(game, self, shape);
        self["signal"] = 0;
    }
    if (!self.flag("available") && self.timer[0] < 0) self.timer[0] = kReload;
}

void shooter_timer(Game&, Piece& self, int timer) {
    if (timer == 0) self["available"] = 1;
}

// The four roaming-shape guns show their own picture while ready.
void toggle_shooter_step(Game& game, Piece& self) {
    game.set_picture(self, self.flag("available") ? std::string_view(game.kind_name(self))
                                                  : std::string_view("shooter_unavailable"));
}

}  // namespace

// clang-format off
void register_shooter_kinds(KindRegistry& reg) {
    // Solid and pushable, and an electric floor member so relays and filters hand it signals.
    reg.add({.name = "shooter", .parent = "wall", .also = {"electric_surf"}, .depth = -10,
             .fields = {{"touched"},
                        {"pushable", 1}, {"push_dir", 0}, {"signal", 0}, {"available", 1}, {"shooting_dir", 1},
                        {"shoot", 1}},
             .create = shooter_create, .step = shooter_step, .timer = shooter_timer, .explain = Explain::on_tap_end});
    static constexpr const char* sides[] = {"right", "up", "left", "down"};
    for (int s = 0; s < 4; ++s) {
        const std::string name = std::string("toggle_shooter_") + sides[s];
        reg.add({.name = name, .parent = "shooter", .picture = name, .depth = -10,
                 .fields = {{"shooting_dir", double(s + 1)}, {"shoot", 1}}, .step = toggle_shooter_step});
    }
}
// clang-format on

}  // namespace tess
