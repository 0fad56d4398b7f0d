// zombie.cpp: zorzopines — wander, hunt their own shape, double their rank per meal, burst into a key.
#include <cmath>
#include <numbers>
#include <string_view>

#include "creatures/register_creatures.hpp"
#include "flow/restart_dialog.hpp"
#include "game/game.hpp"
#include "game/motion.hpp"
#include "realities/realities.hpp"
#include "tiles/tiles.hpp"

namespace tess {

namespace {

// Moves the zombies, which wander until a player or shape with points equal to their rank comes
// near, then chase and eat it. zombie_step probes for walls, lets search_prey choose the prey and
// state, and runs the hunting, wandering or exploding handler before updating picture and
// position. The handlers share the piece's fields: "z_state" is the state, "_in_circle" the prey's
// id, "enemy_points" a copy of the prey's points and "zombie_ranq" the rank. A meal adds to the
// rank, and a rank above 4 makes the next step burst the zombie into fragments and a key.
constexpr double kDepth = -50;
constexpr double kShapeReach =
    100;  // roaming shapes are looked for this far; the player only within dist_to_check_enemy
constexpr int kFragments = 30;
constexpr int kWander = 0, kHunt = 1, kExplode = 2;

struct Point {
    double x, y;
};

// Heading is in degrees, anticlockwise; y is subtracted because it grows downwards on the screen.
Point ahead(const Piece& p, double heading, double dist) {
    const double a = heading * std::numbers::pi / 180;
    return {p.x() + std::cos(a) * dist, p.y() - std::sin(a) * dist};
}

bool wall_between(Game& game, const Piece& self, double x, double y) {
    return game.collide_line(self.x(), self.y(), x, y, KindName("wall")) != nullptr;
}

// An empty result means there is no picture for this rank. That happens for the rest of the step
// in which a meal takes the rank past 4, and zombie_step then keeps the old picture.
std::string_view rank_picture(int rank) {
    static constexpr std::string_view pictures[] = {"zombie_dot", "zombie_line", "zombie_triangle", "zombie_square"};
    return rank >= 1 && rank <= 4 ? pictures[rank - 1] : std::string_view{};
}

// A player in reach comes first and ends the search, even when its points do not match and the
// zombie just wanders. Walls are not tested for the player here; hunt does that.
void search_prey(Game& game, Piece& self, int rank) {
    self["_player_in_circle"] = 0;
    auto players = game.collide_circle(self.x(), self.y(), self.get("dist_to_check_enemy"), KindName("player"));
    if (!players.empty()) {
        Piece& player = *players.front();
        self["_in_circle"] = player.id;
        self["_player_in_circle"] = player.id;
        // This is the prey's value, not the zombie's own: hunt compares it with the rank and eat
        // adds it.
        self["enemy_points"] = player.get("player_points");
        self["z_state"] = player.get_int("player_points") == rank ? kHunt : kWander;
        return;
    }
    auto shapes = game.collide_circle(self.x(), self.y(), kShapeReach, KindName("enemy"));
    for (Piece* shape : shapes) {
        self["_in_circle"] = shape->id;
        self["enemy_points"] = shape->get("enemy_points");
        // The first visible shape of equal rank wins. Without one, "_in_circle" is left on the
        // last shape looked at.
        if (shape->get_int("enemy_points") == rank && !wall_between(game, self, shape->x(), shape->y())) {
            self["z_state"] = kHunt;
            return;
        }
    }
    // Nothing near keeps the old prey: a hunt goes on past the reach.
    if (!shapes.empty() && shapes.back()->get_int("enemy_points") != rank) self["z_state"] = kWander;
}

void eat(Game& game, Piece& self, Piece& prey) {
    // Eating the player opens the restart dialog; search_prey set this id earlier in the same step
    // if the player was in reach.
    if (self.get("_player_in_circle") == prey.id) open_restart_dialog(game, prey.x(), prey.y());
    const double code = self.get("enemy_points");
    if (code <= self.get("zombie_ranq")) {
        // Equal prey doubles the rank: a dot goes 1, 2, 4, 8 and bursts after three meals, while a
        // triangle goes from 3 to 6 and bursts after one.
        self["zombie_ranq"] = self.get("zombie_ranq") + code;
        // A meal that takes the rank past 4 gets no teleport effect, as the explosion follows on
        // the next step.
        if (self.get("zombie_ranq") <= 4) {
            if (!game.sound_playing("teleport")) game.play_sound("teleport");
            if (Piece* effect = game.create(KindName("teleport"), self.x(), self.y())) {
                effect->depth = kDepth;
                effect->angle = self.get("direction");
            }
        }
    }
    // The prey goes whether or not its points were added. This stays last, because its id and
    // position are read above, and hunt does not use the prey afterwards.
    game.remove(prey);
}

void hunt(Game& game, Piece& self, Piece& prey, int rank) {
    // Every test below runs even after an earlier one gave up the hunt. Doors belong to the wall family.
    if (wall_between(game, self, prey.x(), prey.y())) self["z_state"] = kWander;
    // Set even if the hunt was just given up, so the wander that follows in the same step starts
    // from the heading towards the prey.
    self["direction"] = point_direction(self.x(), self.y(), prey.x(), prey.y());
    if (self.get_int("enemy_points") != rank) self["z_state"] = kWander;
    if (self.box().overlaps(prey.box())) eat(game, self, prey);
}

// Steers by three probes. A wall on one side turns the zombie 1 to 3 degrees away from it, and a
// wall ahead alone changes nothing.
void wander(Game& game, Piece& self, Point forward, Point right, Point left) {
    const bool f = wall_between(game, self, forward.x, forward.y);
    const bool r = wall_between(game, self, right.x, right.y);
    const bool l = wall_between(game, self, left.x, left.y);
    self["collided_f"] = f;
    self["collided_r"] = r;
    self["collided_l"] = l;
    double heading = self.get("direction");
    if (l && !r) {
        // Smaller angles lie to the right: at heading 90 with a wall on the left, a roll of 2
        // gives 88.
        heading -= game.rng.irange(1, 3);
        // Holding the timer at 5 puts off the random drift below for as long as a wall is followed
        // on one side.
        self.timer[1] = 5;
    }
    if (r && !l) {
        heading += game.rng.irange(1, 3);
        self.timer[1] = 5;
    }
    // Blocked on all three probes means a dead end, so the zombie turns round.
    if (f && r && l) heading += 180;
    if (self.timer[1] < 0) {
        // Drift is at most one degree per 30 steps; zombie_timer rolls a new value when timer 1
        // runs out.
        heading += self.get("rand_dir");
        self.timer[1] = 30;
    }
    self["direction"] = normal_degrees(heading);
}

void explode(Game& game, Piece& self) {
    if (!game.sound_playing("explode")) game.play_sound("explode");
    for (int i = 0; i < kFragments; ++i) {
        Piece* bit = game.create(KindName("fragment"), self.x(), self.y());
        // If no more fragments can be made the loop ends early, but the key is still attempted.
        if (!bit) break;
        bit->depth = kDepth;
        set_motion(*bit, game.rng.random(360), game.rng.range(0.1, 0.6));
    }
    if (Piece* key = game.create(KindName("key"), self.x(), self.y())) key->depth = kDepth;
    game.remove(self);
}

void show_by_reality(Game& game, Piece& self, int rank) {
    if (!reality_controller(game)) return;
    const Piece* level = game.first(KindName("variable_exchange"));
    // Realities count from 0 and ranks from 1, so a zombie of rank 2 is fully shown and available
    // in reality 1. In other realities it is half transparent if "can_see" is set, otherwise
    // invisible.
    if (rank == current_reality(game) + 1) {
        self.alpha = 1;
        self["availability"] = 1;
    } else {
        self.alpha = level && level->flag("can_see") ? 0.5 : 0;
        self["availability"] = 0;
    }
}

void start_member(Game& game, Piece& self, double alpha) {
    self.alpha = alpha;
    self.depth = kDepth;
    // A direction already given to the piece is kept; otherwise a random one is rolled.
    if (!self.has("direction")) self["direction"] = game.rng.random(360);
    self["speed"] = 0.5;
    game.set_picture(self, rank_picture(self.get_int("zombie_ranq")));
    self.angle = self.get("direction");
}

void zombie_dot_create(Game& game, Piece& self) { start_member(game, self, 1); }
void zombie_line_create(Game& game, Piece& self) { start_member(game, self, 0.5); }
void zombie_triangle_create(Game& game, Piece& self) { start_member(game, self, 0.5); }
void zombie_square_create(Game& game, Piece& self) { start_member(game, self, 0.5); }

void zombie_step(Game& game, Piece& self) {
    const double heading = self.get("direction");
    const double scan = self.get("angle_to_scan");
    // The probes use the heading from the end of the last step, before hunt or wander changes it.
    const Point forward = ahead(self, heading, self.get("dist_f"));
    const Point right = ahead(self, heading - scan, self.get("dist_lat"));
    const Point left = ahead(self, heading + scan, self.get("dist_lat"));

    // Rearming timer 2 makes zombie_timer roll a new side probe angle about every 15 steps.
    if (self.timer[2] < 0) self.timer[2] = 15;

    int rank = self.get_int("zombie_ranq");
    search_prey(game, self, rank);
    Piece* prey = game.find(self.get("_in_circle"));
    // The id outlives the prey, so a prey that was eaten or removed ends the hunt here.
    if (self.get_int("z_state") == kHunt && !prey) self["z_state"] = kWander;
    // Comes after the search so that bursting overrides whatever state was chosen there.
    if (rank > 4) self["z_state"] = kExplode;

    if (self.get_int("z_state") == kHunt && prey) hunt(game, self, *prey, rank);
    // Separate tests rather than a switch, because hunt can change the state to wandering within
    // this step.
    if (self.get_int("z_state") == kWander) wander(game, self, forward, right, left);
    if (self.get_int("z_state") == kExplode) {
        explode(game, self);
        // The zombie has been removed, so nothing below may touch it.
        return;
    }

    // Read again because a meal in hunt may have raised it: a dot that just ate shows the line
    // picture at once.
    rank = self.get_int("zombie_ranq");
    show_by_reality(game, self, rank);
    if (std::string_view pic = rank_picture(rank); !pic.empty()) game.set_picture(self, pic);
    self.angle = self.get("direction");
    move_along(self);
}

void zombie_timer(Game& game, Piece& self, int timer) {
    if (timer == 1) self["rand_dir"] = game.rng.irange(-1, 1);
    // Side probes open to 15, 30, ..., 90 degrees; the two ends are half as likely.
    if (timer == 2) self["angle_to_scan"] = 15 * std::round(game.rng.irange(15, 90) / 15.0);
}

// The eating effect: gone when its animation has played through, or after 40 frames.
void teleport_create(Game&, Piece& self) {
    self.timer[0] = 40;
    self["_last_frame"] = self.frame;
}

void teleport_step(Game& game, Piece& self) {
    // A frame number lower than the last one means the animation has started over, so it has
    // played through once.
    if (self.frame < self.get("_last_frame")) {
        if (game.sound_playing("teleport")) game.stop_sound("teleport");
        game.remove(self);
        return;
    }
    self["_last_frame"] = self.frame;
}

void teleport_timer(Game& game, Piece& self, int timer) {
    if (timer == 0) game.remove(self);
}

void fragment_create(Game& game, Piece& self) {
    // The fragment stops after 10 to 30 frames and disappears after 30 to 90, so it does not
    // vanish before its stopping time.
    self.timer[0] = game.rng.irange(10, 30);
    self.timer[1] = game.rng.irange(30, 90);
}

void fragment_step(Game&, Piece& self) { move_along(self); }

void fragment_timer(Game& game, Piece& self, int timer) {
    if (timer == 0) self["speed"] = 0;
    if (timer == 1) game.remove(self);
}

}  // namespace

// clang-format off
void register_zombie_kinds(KindRegistry& reg) {
    // Zorzopines: a family of their own, never found by searches for roaming shapes. Tapped when the touch begins.
    reg.add({.name = "zombie", .picture = "zombie_dot", .depth = -50,
             .fields = {{"direction"}, {"speed"},
                        {"zombie_ranq", 1}, {"z_state", 0}, {"_in_circle", 0}, {"_player_in_circle", 0},
                        {"enemy_points", 0}, {"dist_to_check_enemy", 50}, {"availability", 1}, {"dist_f", 20},
                        {"dist_lat", 30}, {"angle_to_scan", 45}, {"rand_dir", 1}, {"collided_f", 0},
                        {"collided_r", 0}, {"collided_l", 0}},
             .step = zombie_step, .timer = zombie_timer, .explain = Explain::on_tap_begin});
    // The four starting forms differ in rank, picture and create function; stepping and timers
    // come from the parent "zombie".
    reg.add({.name = "zombie_dot", .parent = "zombie", .picture = "zombie_dot", .depth = -50,
             .fields = {{"zombie_ranq", 1}}, .create = zombie_dot_create});
    reg.add({.name = "zombie_line", .parent = "zombie", .picture = "zombie_line", .depth = -50,
             .fields = {{"zombie_ranq", 2}}, .create = zombie_line_create});
    reg.add({.name = "zombie_triangle", .parent = "zombie", .picture = "zombie_triangle", .depth = -50,
             .fields = {{"zombie_ranq", 3}}, .create = zombie_triangle_create});
    reg.add({.name = "zombie_square", .parent = "zombie", .picture = "zombie_square", .depth = -50,
             .fields = {{"zombie_ranq", 4}}, .create = zombie_square_create});
    reg.add({.name = "teleport", .picture = "teleport", .depth = -50,
             .fields = {{"_last_frame"}},
             .create = teleport_create, .step = teleport_step,
             .timer = teleport_timer});
    reg.add({.name = "fragment", .picture = "fragment", .depth = -50,
             .fields = {{"direction"}, {"speed"}},
             .create = fragment_create, .step = fragment_step,
             .timer = fragment_timer});
}
// clang-format on

}  // namespace tess
