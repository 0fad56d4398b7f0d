// empty.cpp: bare floor — the floor an obstacle leaves behind, and the floor no button changes.
#include "game/game.hpp"
#include "tiles/register_tiles.hpp"

namespace tess {

namespace {

void empty_create(Game& game, Piece& self) { self.set_mask(game.picture("wallsurf_light")); }

}  // namespace

// clang-format off
void register_empty_kinds(KindRegistry& reg) {
    // Walkable tiles.
    reg.add({.name = "empty", .picture = "empty", .depth = 10, .create = empty_create, .explain = Explain::on_tap_end});
    reg.add({.name = "empty_forever", .picture = "empty_forever", .depth = 10, .fields = {{"signal", 0}, {"created_by", 0}}, .create = empty_create, .explain = Explain::on_tap_end});
    reg.add({.name = "attention", .picture = "attention", .depth = 10, .fields = {{"pushable", 0}}, .explain = Explain::on_tap_end});
}
// clang-format on

}  // namespace tess
