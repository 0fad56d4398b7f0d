// levels_pan.cpp: starts one-finger scrolling of the level select, once the screen has settled.
#include "game/game.hpp"
#include "ui/register_ui.hpp"

namespace tess {

namespace {

void levels_pan_create(Game&, Piece& self) { self.timer[0] = 30; }

void levels_pan_step(Game& game, Piece& self) {
    if (!game.touch_held(0)) {
        self["_held_early"] = 0;
        return;
    }
    // A finger that came down in the first 30 frames (often the one that chose this
    // screen) scrolls nothing until it is lifted.
    if (self.timer[0] > 0) {
        self["_held_early"] = 1;
        return;
    }
    if (self.flag("_held_early") || game.exists("cam_pan_finger")) return;
    const double g = game.globals.gui_multiplyer;
    game.create(KindName("cam_pan_finger"), (game.touch_world_x(0) - game.view.x) * g,
                (game.touch_world_y(0) - game.view.y) * g);
}

}  // namespace

// clang-format off
void register_levels_pan_kinds(KindRegistry& reg) {
    reg.add({.name = "levels_pan", .visible = false,
             .fields = {{"_held_early"}},
             .create = levels_pan_create, .step = levels_pan_step});
}
// clang-format on

}  // namespace tess
