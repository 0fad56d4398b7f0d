// eff_door.cpp: the passage effects — scattering particles and the player's appear animation.
#include <cmath>

#include "game/game.hpp"
#include "game/motion.hpp"
#include "tiles/register_tiles.hpp"
#include "tiles/tiles.hpp"

namespace tess {
namespace {

// Maps any value outside 1..4 to 1, so callers can subtract 1 and index their four-entry picture
// tables: 3 picks entry 2, while 0 or 5 picks entry 0.
int shape_of(const Piece& p) {
    const int s = p.get_int("player_points");
    return s >= 1 && s <= 4 ? s : 1;
}

void eff_door_create(Game& game, Piece& self) {
    set_motion(self, game.rng.range(0, 360), game.rng.range(0, 1.5));
    // Stops the animation, so the random frame chosen below stays for the particle's whole life.
    self.frame_speed = 0;
    // Without a player the particle keeps its registered eff_door_1 picture.
    if (Piece* player = game.first("player")) {
        static constexpr const char* kSparks[] = {"eff_door_1", "eff_door_2", "eff_door_3", "eff_door_4"};
        game.set_picture(self, kSparks[shape_of(*player) - 1]);
        self.frame = game.rng.irange(0, 2);
    }
    // Either timer ends the particle. Timer 0 gives each one a different life of up to 15, and
    // timer 1 caps it at 20.
    self.timer[0] = game.rng.irange(0, 15);
    self.timer[1] = 20;
}

void eff_door_step(Game& game, Piece& self) {
    move_along(self);
    if (outside_level_area(game, self)) game.remove(self);
}

// The timer number is ignored on purpose, since whichever fires first removes the piece.
void eff_door_timer(Game& game, Piece& self, int) { game.remove(self); }

// Plays the appear animation on the player itself; this invisible piece only keeps the time until
// the normal picture returns.
void eff_door_create_create(Game& game, Piece& self) {
    static constexpr const char* kAppear[] = {"dot_create", "line_create", "triangle_create", "square_create"};
    if (Piece* player = game.first("player")) {
        game.set_picture(*player, kAppear[shape_of(*player) - 1]);
        player->frame = 0;
    }
    self.timer[0] = 36;
}

void eff_door_create_step(Game& game, Piece& self) {
    if (outside_level_area(game, self)) game.remove(self);
}

// Reads the shape afresh, so a player whose points changed during the animation gets the picture
// of its present shape. With no player left, only the effect is removed.
void eff_door_create_timer(Game& game, Piece& self, int timer) {
    if (timer != 0) return;
    if (Piece* player = game.first("player")) {
        game.set_picture(*player, player_picture(shape_of(*player)));
        player->frame = 0;
    }
    game.remove(self);
}

}  // namespace

// clang-format off
void register_eff_door_kinds(KindRegistry& reg) {
    reg.add({.name = "eff_door", .picture = "eff_door_1", .depth = -50,
             .fields = {{"direction"}, {"speed"}},
             .create = eff_door_create, .step = eff_door_step, .timer = eff_door_timer});
    reg.add({.name = "eff_door_create", .visible = false, .create = eff_door_create_create, .step = eff_door_create_step, .timer = eff_door_create_timer});
}
// clang-format on

}  // namespace tess
