// cam_pan_finger.cpp: the one-finger pan and its anchor — the world glides after a dragging finger.
#include "game/game.hpp"
#include "view/register_view.hpp"

namespace tess {

namespace {
constexpr double kEase = 20;

void cam_pan_finger_create(Game& game, Piece& self) {
    // The layout-mode toggle tells a pan already under way from the tap that made this one.
    self["_born_frame"] = double(game.frame_count());
    // Panning leaves the camera where the finger puts it until the player steers again.
    if (Piece* player = game.first(KindName("player"))) (*player)["cam_is_follow"] = 1;
    const double gm = game.globals.gui_multiplyer;
    Piece* anchor = game.create(KindName("pellet"), self.x() / gm + game.view.x, self.y() / gm + game.view.y);
    self["pellet"] = anchor ? anchor->id : 0;
}

void cam_pan_finger_step(Game& game, Piece& self) {
    Piece* anchor = game.find(self.get("pellet"));
    if (!game.touch_held(0)) {
        if (anchor) game.remove(*anchor);
        game.remove(self);
        return;
    }
    self.set_pos(game.touch_world_x(0), game.touch_world_y(0));
    // The level select scrolls only up and down.
    if (anchor && game.screen_is(Hub::levels)) anchor->set_x(self.x());
    // The combine gesture uses the finger for itself.
    if (!anchor || game.exists("found_one")) return;
    game.view_unfollow();
    game.view.x += (anchor->x() - self.x()) / kEase;
    game.view.y += (anchor->y() - self.y()) / kEase;
}

void pellet_step(Game& game, Piece& self) {
    if (!game.exists("cam_pan_finger")) game.remove(self);
}

}  // namespace

// clang-format off
void register_cam_pan_finger_kinds(KindRegistry& reg) {
    reg.add({.name = "cam_pan_finger", .visible = false,
             .fields = {{"_born_frame"}, {"pellet"}},
             .create = cam_pan_finger_create,
             .step = cam_pan_finger_step});
    reg.add({.name = "pellet", .visible = false, .step = pellet_step});
    reg.add({.name = "finger1_dummy", .visible = false});
    reg.add({.name = "finger2_dummy", .visible = false});
}
// clang-format on

}  // namespace tess
