// pad_change_dir.cpp: direction pads — send a roaming shape along their arrow; each reality turns the arrow a quarter.
#include <array>
#include <cmath>
#include <string_view>

#include "creatures/register_creatures.hpp"
#include "creatures/teleport_piece.hpp"
#include "game/game.hpp"
#include "realities/realities.hpp"

namespace tess {

namespace {
constexpr std::array<std::string_view, 4> kArrows{"move_right", "move_up", "move_left", "move_down"};
constexpr double kHalfTile = 16;
int direction_of(const Piece& p) { return ((p.get_int("teleport_where") % 4) + 4) % 4; }

void change_dir_create(Game&, Piece& self) {
    // The arrow the kind (or the layout) starts with; the reality turns it from there.
    self["_base_where"] = self.get("teleport_where");
}

void change_dir_step(Game& game, Piece& self) {
    // Only the first shape found: two on one pad do not both turn while they overlap it.
    if (Piece* shape = game.collide_at(self, self.x(), self.y(), KindName("enemy"))) {
        const int dir = direction_of(self);
        (*shape)["direction"] = pad_heading(dir);
        // Centred on the pad's row or column, so it travels straight down the middle.
        if (dir == 0 || dir == 2) shape->set_y(self.y() + kHalfTile);
        else shape->set_x(self.x() + kHalfTile);
    }
    if (reality_controller(game)) {
        const int base = self.get_int("_base_where");
        const int reality = current_reality(game);
        self["teleport_where"] = ((base + reality) % 4 + 4) % 4;
        game.set_picture(self, kArrows[direction_of(self)]);
    }
}

}  // namespace

// clang-format off
void register_pad_change_dir_kinds(KindRegistry& reg) {
    // Pads: walkable floor tiles that steer what crosses them.
    reg.add({.name = "change_dir", .depth = 10,
             .fields = {{"_base_where"}, {"teleport_where", 0}},
             .create = change_dir_create,
             .step = change_dir_step, .explain = Explain::on_tap_end});
    reg.add({.name = "move_right", .parent = "change_dir", .picture = "move_right", .depth = 10, .fields = {{"teleport_where", 0}}});
    reg.add({.name = "move_up", .parent = "change_dir", .picture = "move_up", .depth = 10, .fields = {{"teleport_where", 1}}});
    reg.add({.name = "move_left", .parent = "change_dir", .picture = "move_left", .depth = 10, .fields = {{"teleport_where", 2}}});
    reg.add({.name = "move_down", .parent = "change_dir", .picture = "move_down", .depth = 10, .fields = {{"teleport_where", 3}}});
}
// clang-format on

}  // namespace tess
