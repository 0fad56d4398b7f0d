// firework.cpp: the fire box's show — rockets that lean and burst into sparks or rings, and their fading trails.
#include "creatures/register_creatures.hpp"
#include "game/game.hpp"
#include "game/motion.hpp"
#include "view/camera.hpp"

namespace tess {

namespace {

// While the box is online it launches this many in every frame, so a show of 30 to 60 frames sends
// up roughly 300 to 600 rockets.
constexpr int kRocketsPerFrame = 10;
constexpr int kSparks = 199;
constexpr int kRingSparks = 36;
constexpr int kLife = 80;
constexpr double kFloor = 639;  // sparks settle on this line instead of falling off the show

// A trail piece every `every` frames, in the picture frame of its maker.
void leave_trail(Game& game, Piece& self, int every) {
    // The count is tested before it is raised. Starting from 0 with every = 2, the first trail
    // piece comes on the third step and then one on every second step.
    if (self.get("trail_count") >= every) {
        if (Piece* trail = game.create(KindName("firetrail"), self.x(), self.y())) {
            trail->depth = -30;
            trail->frame = self.frame;
            trail->frame_speed = 0;
        }
        self["trail_count"] = 0;
    }
    self["trail_count"] = self.get("trail_count") + 1;
}

// Picks one picture frame from 0 to last and stops the animation, so the piece keeps that look;
// its trail copies the same frame.
void still_on_random_frame(Game& game, Piece& self, int last) {
    self.frame = game.rng.irange(0, last);
    self.frame_speed = 0;
}

void firebox_step(Game& game, Piece& self) {
    if (!self.flag("online")) return;
    const Piece* player = game.first(KindName("player"));
    for (int i = 0; i < kRocketsPerFrame; ++i) {
        if (Piece* rocket = game.create(KindName("fires"), self.x() + 32, self.y() - 10)) rocket->depth = -50;
        // Issued once per rocket, so ten times a frame, and left out when there is no player.
        if (player) move_camera(game, player->x() + 64, player->y() - 150, 100);
    }
    game.play_sound("fire1", 200);
    // Armed only while idle, so the show ends 30 to 60 after it began; firebox_timer then takes
    // the box offline.
    if (self.timer[0] < 0) self.timer[0] = 30 + game.rng.irange(0, 30);
}

void firebox_timer(Game&, Piece& self, int timer) {
    if (timer == 0) self["online"] = 0;
}

// Sends the rocket up at 45 to 135 degrees with a speed of 1 to 7. Both timers get 80 to 120, and
// the one that runs out first decides between sparks (0) and a ring (1).
void fires_create(Game& game, Piece& self) {
    set_motion(self, 45 + game.rng.random(90), 1 + game.rng.random(6));
    still_on_random_frame(game, self, 10);
    self.timer[0] = kLife + game.rng.irange(0, 40);
    self.timer[1] = kLife + game.rng.irange(0, 40);
    self["bend_interval"] = 10;
    self["bend_count"] = 0;
    self["trail_count"] = 0;
}

void fires_step(Game& game, Piece& self) {
    leave_trail(game, self, 2);
    // Ever shorter gaps between bends, each leaning the rocket further from upright.
    self["bend_count"] = self.get("bend_count") + 1;
    // The gaps run 10, 9, 8 and so on, which puts the bends at steps 10, 19, 27. After step 55 the
    // interval is 0, which the count, now at least 1, no longer meets, so a surviving rocket flies
    // on straight.
    if (self.get("bend_count") == self.get("bend_interval")) {
        self["bend_count"] = 0;
        self["bend_interval"] = self.get("bend_interval") - 1;
        const double heading = self.get("direction");
        if (heading < 90) {
            // Too flat already, so it goes without a burst, and returning here skips the move of a
            // removed piece.
            if (heading <= 30) return game.remove(self);
            // The lean from upright grows by half at each bend: heading 80 becomes 75, 67.5,
            // 56.25, 39.375 and 14.0625, and the sixth bend, at step 45, removes the rocket. An
            // exact 90 has no lean to grow and stays upright.
            self["direction"] = heading - (90 - heading) / 2;
        } else {
            if (heading >= 150) return game.remove(self);
            self["direction"] = heading + (heading - 90) / 2;
        }
    }
    move_along(self);
}

void fires_timer(Game& game, Piece& self, int timer) {
    if (timer == 0) {
        // Half of the rockets that get this far burst; the others just vanish.
        if (game.rng.chance(0.5)) {
            game.play_sound("fire2", 5);
            for (int i = 0; i < kSparks; ++i)
                if (Piece* spark = game.create(KindName("fires2"), self.x(), self.y())) spark->depth = -50;
        }
        game.remove(self);
    } else if (timer == 1) {
        if (game.rng.chance(0.5)) {
            game.play_sound("fire2", 6);
            // One piece is enough here, as fires3_create makes the whole ring.
            game.create(KindName("fires3"), self.x(), self.y());
        }
        game.remove(self);
    }
}

void fires2_create(Game& game, Piece& self) {
    set_motion(self, game.rng.random(360), game.rng.random(3));
    still_on_random_frame(game, self, 3);
    self.timer[0] = kLife;
    self["trail_count"] = 0;
}

void fires2_step(Game& game, Piece& self) {
    leave_trail(game, self, 3);
    move_along(self);
    // Only y is held, so a spark on the floor still slides sideways until its time is up.
    if (self.y() >= kFloor) self.set_y(kFloor);
}

// Sends 36 sparks out 10 degrees apart, from 10 round to 360. All have speed 1, so they form a
// circle whose radius grows by a pixel a step. A failed creation leaves the ring incomplete.
void fires3_create(Game& game, Piece& self) {
    for (int i = 1; i <= kRingSparks; ++i) {
        Piece* spark = game.create(KindName("fires4"), self.x(), self.y());
        if (!spark) break;
        spark->depth = -50;
        // Set by the maker, because fires4_create gives the spark no motion of its own.
        set_motion(*spark, 10.0 * i, 1);
    }
    self.timer[0] = kLife;
}

void fires4_create(Game&, Piece& self) {
    self.frame = 5;
    self.frame_speed = 0;
    self.timer[0] = kLife;
}

// Sparks and rings fly straight until their time is up.
void fires_spark_step(Game&, Piece& self) { move_along(self); }

void firework_expire(Game& game, Piece& self, int timer) {
    if (timer == 0) game.remove(self);
}

void firetrail_step(Game& game, Piece& self) {
    self.alpha -= 0.1;
    // Removal hangs on the alpha alone, with no timer: a trail piece that starts opaque lasts
    // about ten steps.
    if (self.alpha < 0.1) game.remove(self);
}

}  // namespace

// clang-format off
void register_firework_kinds(KindRegistry& reg) {
    // Fireworks of the fire box (and the ring burst of the level-up piece).
    reg.add({.name = "fires", .picture = "fires", .depth = -50,
             .fields = {{"bend_count"}, {"bend_interval"}, {"direction"}, {"speed"}, {"trail_count"}},
             .create = fires_create, .step = fires_step,
             .timer = fires_timer});
    reg.add({.name = "fires2", .picture = "fires2", .depth = -50,
             .fields = {{"direction"}, {"speed"}, {"trail_count"}},
             .create = fires2_create, .step = fires2_step,
             .timer = firework_expire});
    // Needs no step or motion fields: it stays where the rocket burst until its timer removes it.
    reg.add({.name = "fires3", .picture = "fires3", .depth = -50, .create = fires3_create, .timer = firework_expire});
    // Has no trail_count, since its step only moves it; a step that calls leave_trail would need
    // that field.
    reg.add({.name = "fires4", .picture = "fires4", .depth = -50,
             .fields = {{"direction"}, {"speed"}},
             .create = fires4_create, .step = fires_spark_step,
             .timer = firework_expire});
    reg.add({.name = "firetrail", .picture = "firetrail", .depth = -30, .step = firetrail_step});
    // A button of the toggle family that sets off the fireworks.
    reg.add({.name = "firebox", .parent = "toggle", .picture = "firebox", .depth = -10,
             .fields = {{"toggle_type", 8}, {"toggle_shape", 0}, {"pushable", 0}}, .step = firebox_step,
             .timer = firebox_timer});
}
// clang-format on

}  // namespace tess
