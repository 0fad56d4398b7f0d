// settings_backdrop.cpp: the walled box of roaming dots behind the settings panel, refitted when the zoom changes.
#include <cmath>

#include "game/game.hpp"
#include "settings/register_settings.hpp"

namespace tess {

namespace {

constexpr double kTile = 32;
constexpr int kDotAttempts = 150;

void clear(Game& game) {
    for (const char* kind : {"obstacle", "empty_forever", "enemy"})
        for (Piece* p : game.all(KindName(kind))) game.remove(*p);
}

// The same box the main menu stands in: one tile in from the view's top-left corner,
// a floor inside, and dots scattered over the floor (a dot that lands in a wall goes).
void build(Game& game, Piece& self) {
    const int nx = int(std::floor(game.view.w / kTile)) + 1, ny = int(std::floor(game.view.h / kTile));
    int blocks_x = 0, blocks_y = 0;
    for (int c = 2; c <= nx - 4; ++c, ++blocks_x) game.create(KindName("obstacle"), kTile * c, kTile);
    for (int r = 2; r <= ny - 3; ++r, ++blocks_y) {
        game.create(KindName("obstacle"), 2 * kTile, kTile * r);
        game.create(KindName("obstacle"), kTile * blocks_x + kTile, kTile * r);
    }
    for (int c = 2; c <= nx - 4; ++c) game.create(KindName("obstacle"), kTile * c, kTile * blocks_y + 2 * kTile);
    for (int c = 3; c <= nx - 4; ++c)
        for (int r = 2; r <= ny - 3; ++r) game.create(KindName("empty_forever"), kTile * c, kTile * r);

    const int span_x = (blocks_x - 3) * int(kTile), span_y = (blocks_y - 3) * int(kTile);
    if (span_x >= 0 && span_y >= 0) {
        for (int attempt = 0; attempt < kDotAttempts; ++attempt) {
            const double x = 3 * kTile + game.rng.irange(0, span_x), y = 3 * kTile + game.rng.irange(0, span_y);
            Piece* dot = game.create(KindName("enemy_dot"), x, y);
            if (dot && game.collide_at(*dot, dot->x(), dot->y(), KindName("wall"))) game.remove(*dot);
        }
    }
    self["_built_w"] = game.view.w;
    self["_built_h"] = game.view.h;
}

void settings_backdrop_create(Game& game, Piece& self) { build(game, self); }

void settings_backdrop_step(Game& game, Piece& self) {
    if (std::abs(game.view.w - self.get("_built_w")) < 0.5 && std::abs(game.view.h - self.get("_built_h")) < 0.5)
        return;
    clear(game);
    build(game, self);
}

}  // namespace

// clang-format off
void register_settings_backdrop_kinds(KindRegistry& reg) {
    reg.add({.name = "settings_backdrop", .visible = false,
             .fields = {{"_built_h"}, {"_built_w"}},
             .create = settings_backdrop_create,
             .step = settings_backdrop_step});
}
// clang-format on

}  // namespace tess
