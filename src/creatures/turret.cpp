// turret.cpp: turrets on their bases — turn while searching, lock on to the player or a roaming
// shape in sight, aim for 90 frames with a charge bar, then shoot one dot out of it.
#include <cmath>
#include <numbers>

#include "circuits/disruptor.hpp"
#include "creatures/register_creatures.hpp"
#include "flow/restart_dialog.hpp"
#include "game/game.hpp"
#include "game/kind.hpp"
#include "game/motion.hpp"
#include "player/lightning.hpp"
#include "player/morph.hpp"
#include "view/camera.hpp"

namespace tess {

namespace {

// Each turret is a small state machine kept in its "state" field: searching turns the gun and
// picks a target id, aiming follows that target while timer 0 counts down, and firing takes one
// point off it and returns to searching. turret_step runs the handler for the current state, then
// derives the picture and the charge bar from the angle and timer 0 for turret_draw. Timer 0
// running out is what moves a turret to firing. A turret found offline is jammed until timer 1
// brings it back. The target is held as an id, so it is looked up and tested for null on each use.
constexpr int kSearch = 0, kAim = 1, kFire = 2, kJammed = 4;
constexpr double kMuzzle = 16;
constexpr double kTooClose = 16;
constexpr double kBarLength = 28;
constexpr int kRecover = 30;

int state_of(const Piece& self) { return self.get_int("state"); }
bool online(const Piece& self) { return self.flag("online"); }

double heading_to(const Piece& self, const Piece& target) {
    return point_direction(self.get("cx"), self.get("cy"), target.x(), target.y());
}

// Its own base is solid and stands under it: leave it out of the sight test.
bool wall_between(Game& game, const Piece& self, const Piece& target) {
    // Just the turret's own base is left out; the bases of other turrets also register under
    // "wall" and still block the view.
    Piece* base = game.find(self.get("base"));
    return game.collide_line(self.get("cx"), self.get("cy"), target.x(), target.y(), KindName("wall"), base) != nullptr;
}

void drop_target(Piece& self) {
    self["target_locked"] = 0;
    // A timer below zero counts as idle, which is how aim knows to begin a full countdown for the
    // next target.
    self.timer[0] = -1;
}

void turret_create(Game&, Piece& self) {
    // turret_step picks the frame from the angle, so the picture must not animate by itself.
    self.frame_speed = 0;
    self["cx"] = self.x();
    self["cy"] = self.y();
}

void search(Game& game, Piece& self) {
    if (!online(self)) {
        self["state"] = kJammed;
        return;
    }
    const double cx = self.get("cx"), cy = self.get("cy"), range = self.get("range");
    const auto shapes = game.collide_circle(cx, cy, range, KindName("enemy"));
    Piece* player = game.first(KindName("player"));
    const bool player_near = player && !game.collide_circle(cx, cy, range, KindName("player")).empty();
    self["player"] = player_near ? player->id : 0;
    // No player at all counts as in sight, so roaming shapes are considered just when a player
    // exists and a wall hides it.
    const bool player_in_sight = !player || !wall_between(game, self, *player);
    if (player_in_sight) {
        // A player in plain sight holds the turret's eye, in reach or not.
        if (player_near) self["target_locked"] = player->id;
    } else {
        // The loop does not stop at the first match, so the last visible shape in the list gets
        // the lock.
        for (Piece* shape : shapes)
            if (!wall_between(game, self, *shape)) self["target_locked"] = shape->id;
    }
    // The lock may be fresh or left over from before a jam, so sight is tested again here. Range
    // is tested by aim on the next step.
    if (self.flag("target_locked")) {
        Piece* target = game.find(self.get("target_locked"));
        if (target && !wall_between(game, self, *target)) self["state"] = kAim;
        else self["target_locked"] = 0;
    }
    // Keeps the countdown idle while searching, so a lock made in this step starts from the full
    // time.
    self.timer[0] = -1;
    self.angle = normal_degrees(self.angle + 1);
}

void aim(Game& game, Piece& self) {
    if (!online(self)) {
        self["state"] = kJammed;
        return;
    }
    Piece* target = game.find(self.get("target_locked"));
    const double d = target ? std::hypot(target->x() - self.get("cx"), target->y() - self.get("cy")) : 0;
    // With the registered range of 160, a target is kept from 16 to 160 units away; at 10 or 170
    // the turret gives up and the charge is lost.
    if (!target || d > self.get("range") || d < kTooClose || wall_between(game, self, *target)) {
        self["state"] = kSearch;
        drop_target(self);
        return;
    }
    self.angle = heading_to(self, *target);
    // Started once per lock: later steps find the timer at zero or above and leave it running.
    if (self.timer[0] < 0) self.timer[0] = self.get_int("time_until_shoot");
    if (self.timer[0] < 5 && !game.sound_playing("turret_shoot")) game.play_sound("turret_shoot", 10);
}

// One dot out of the target; a dot itself is destroyed, a dot player loses the level.
void hit(Game& game, Piece& target) {
    const bool is_player = game.is_a(target, KindName("player"));
    const FieldKey points = is_player ? FieldKey("player_points") : FieldKey("enemy_points");
    const int n = target.get_int(points);
    if (n > 1) {
        // A target with 3 points goes to 2 and leaves one enemy_dot where it stands; at 1 point
        // the branches below end it instead.
        target[points] = n - 1;
        if (Piece* dot = game.create(KindName("enemy_dot"), target.x(), target.y())) dot->depth = -50;
        if (is_player) change_player_sprite(game, target, n - 1);
    } else if (is_player) {
        open_restart_dialog(game, target.x(), target.y());
    } else {
        game.remove(target);
    }
}

void fire(Game& game, Piece& self) {
    // The turret can go offline between the last aiming step and this one, and timer 0 keeps
    // running through a jam, so the flag is tested again before the shot.
    if (!online(self)) {
        self["state"] = kJammed;
        return;
    }
    Piece* target = game.find(self.get("target_locked"));
    // Once the attempt is over (a dialog is open) it shoots no more.
    if (target && !level_dialog_open(game)) {
        if (wall_between(game, self, *target)) {
            drop_target(self);
        } else {
            self.angle = heading_to(self, *target);
            hit(game, *target);
            self["target_locked"] = 0;
        }
    }
    // Reached whether or not a shot was made, so one countdown gives at most one shot.
    self["state"] = kSearch;
}

void turret_step(Game& game, Piece& self) {
    const double cx = self.get("cx"), cy = self.get("cy");
    const double a = self.angle * std::numbers::pi / 180;
    // The tip uses the angle from before this step's handler runs. The sine is subtracted because
    // y grows downwards on the screen while angles grow anticlockwise.
    self["tip_x"] = cx + std::cos(a) * kMuzzle;
    self["tip_y"] = cy - std::sin(a) * kMuzzle;
    self["lx"] = game.rng.irange(int(std::floor(cx)) - 14, int(std::floor(cx)) + 14);
    self["ly"] = game.rng.irange(int(std::floor(cy)) - 14, int(std::floor(cy)) + 14);
    switch (state_of(self)) {
        case kJammed:
            if (online(self)) self["state"] = kSearch;
            // Rearmed whenever it is idle, so a turret still covered by a disruptor when the timer
            // runs out gets another try 30 frames later.
            if (self.timer[1] < 0) self.timer[1] = kRecover;
            self.angle = 0;
            break;
        case kSearch:
            search(game, self);
            break;
        case kAim:
            aim(game, self);
            break;
        case kFire:
            fire(game, self);
            break;
        default:
            self["state"] = kSearch;
            break;
    }
    // Sixteen pictures of 22.5 degrees each: an angle of 50 gives floor(2.2), frame 2.
    self.frame = wrap(std::floor(self.angle / 22.5), 0, 16);
    if (self.timer[0] >= 0) {
        // The time left becomes the share already charged: 45 of 90 frames left gives 50, which
        // maps to a bar length of 14 out of 28.
        const double shown = 100 - std::lround(self.timer[0] * 100.0 / self.get("time_until_shoot", 90));
        self["percent"] = remap_values(shown, 0, 100, 0, kBarLength);
    } else {
        self["percent"] = 0;
    }
}

void turret_timer(Game& game, Piece& self, int timer) {
    if (timer == 0) self["state"] = kFire;
    if (timer == 1 && !covered_by_disruptor(game, self.get("cx"), self.get("cy"))) self["online"] = 1;
}

void turret_draw(Game& game, Piece& self) {
    const double cx = self.get("cx"), cy = self.get("cy");
    if (state_of(self) == kAim) {
        // The target may be gone since the step, so the beam is skipped when the lookup gives
        // null.
        if (Piece* target = game.find(self.get("target_locked"))) {
            game.canvas().line(self.get("tip_x"), self.get("tip_y"), target->x(), target->y(), 1, hex_colour(0xFF0000),
                               1);
            if (self.timer[0] >= 0 && self.timer[0] < 5)
                lightning(game, self.get("tip_x"), self.get("tip_y"), target->x(), target->y(), "red");
        }
        game.draw_picture("connect", 0, cx - 14, cy + 11, self.get("percent"), 1);
    }
    game.draw_self(self);
    if (state_of(self) == kJammed) lightning(game, cx, cy, self.get("lx"), self.get("ly"), "red");
}

void turret_base_create(Game& game, Piece& self) {
    if (Piece* turret = game.create(KindName("turret"), self.x() + 16, self.y() + 16)) {
        // Base and turret hold each other's id; wall_between needs this one to look past the base.
        turret->depth = -50;
        (*turret)["base"] = self.id;
        self["turret"] = turret->id;
    }
}

}  // namespace

// clang-format off
void register_turret_kinds(KindRegistry& reg) {
    reg.add({.name = "turret_base", .parent = "wall", .picture = "turret_base", .depth = 20,
             .fields = {{"pushable", 0}, {"turret", 0}}, .create = turret_base_create,
             .explain = Explain::on_tap_begin, .explains_as = "turret"});
    reg.add({.name = "turret", .picture = "turret", .depth = -50,
             .fields = {{"cx"}, {"cy"}, {"lx"}, {"ly"}, {"tip_x"}, {"tip_y"},
                        {"range", 160}, {"state", kSearch}, {"target_locked", 0}, {"player", 0}, {"online", 1},
                        {"time_until_shoot", 90}, {"percent", 0}, {"base", 0}},
             .create = turret_create, .step = turret_step, .timer = turret_timer, .draw = turret_draw});
}
// clang-format on

}  // namespace tess
