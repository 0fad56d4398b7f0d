// anim_wall.cpp: now and then sets one random obstacle's picture playing.
#include "game/game.hpp"
#include "tiles/register_tiles.hpp"

namespace tess {

namespace {

void anim_wall_create(Game&, Piece& self) { self.timer[0] = 100; }

void anim_wall_timer(Game& game, Piece& self, int timer) {
    if (timer != 0) return;
    std::vector<Piece*> walls = game.all("obstacle");
    if (!walls.empty()) walls[size_t(game.rng.irange(0, int(walls.size()) - 1))]->frame_speed = 1;
    self.timer[0] = int(game.rng.range(1, 101));
}

}  // namespace

// clang-format off
void register_anim_wall_kinds(KindRegistry& reg) {
    reg.add({.name = "anim_wall", .visible = false, .create = anim_wall_create, .timer = anim_wall_timer});
}
// clang-format on

}  // namespace tess
