// surf_reality.cpp: reality pads — a shape standing on one tilts the camera and switches to the pad's reality.
#include "game/game.hpp"
#include "realities/realities.hpp"
#include "realities/register_realities.hpp"

namespace tess {

namespace {

// Runs a camera tilt when a player or enemy stands on the pad, and hands the pad's reality to the
// controller when the tilt ends. Each pad keeps its own tilt fields, which tilt_step advances once
// per step. The controller notices the new currentReality in its own step and repaints walls and
// doors.
void surf_reality_create(Game&, Piece& self) {
    self["stop_counting"] = 1;
    self["count_up"] = 1;
    self["count"] = 0;
}

void surf_reality_step(Game& game, Piece& self) {
    Piece* controller = reality_controller(game);
    const double target = self.get("change_to");
    const bool stood_on = game.collide_at(self, self.x(), self.y(), KindName("player")) ||
                          game.collide_at(self, self.x(), self.y(), KindName("enemy"));
    // Left untouched when nobody stands here, so a tilt already begun runs to its end after the
    // shape steps off. Without a controller no tilt starts.
    if (stood_on && controller) self["stop_counting"] = controller->get("currentReality") != target ? 0 : 1;
    if (self.flag("stop_counting")) return;
    const bool ended = tilt_step(self);
    game.view.angle = self.get("count");
    if (ended && controller) {
        (*controller)["currentReality"] = target;
        play_reality_sound(game);
    }
}

}  // namespace

// clang-format off
void register_surf_reality_kinds(KindRegistry& reg) {
    // Reality pads: walkable floor tiles.
    reg.add({.name = "surf_reality", .depth = 10,
             .fields = {{"count"}, {"count_up"}, {"stop_counting"}, {"change_to", 0}},
             .create = surf_reality_create,
             .step = surf_reality_step, .explain = Explain::on_tap_end});
    reg.add({.name = "surf_reality_black", .parent = "surf_reality", .picture = "surf_reality_black", .depth = 10,
             .fields = {{"change_to", 0}}});
    reg.add({.name = "surf_reality_red", .parent = "surf_reality", .picture = "surf_reality_red", .depth = 10,
             .fields = {{"change_to", 1}}});
    // Reality 2 is the one whose door kinds are named GREEN.
    reg.add({.name = "surf_reality_yellow", .parent = "surf_reality", .picture = "surf_reality_yellow", .depth = 10,
             .fields = {{"change_to", 2}}});
    reg.add({.name = "surf_reality_blue", .parent = "surf_reality", .picture = "surf_reality_blue", .depth = 10,
             .fields = {{"change_to", 3}}});
}
// clang-format on

}  // namespace tess
