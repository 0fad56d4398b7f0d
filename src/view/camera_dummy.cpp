// camera_dummy.cpp: a screen layout's camera marker — the view starts centred on it.
#include "game/game.hpp"
#include "view/camera.hpp"
#include "view/register_view.hpp"

namespace tess {

namespace {

void camera_dummy_create(Game& game, Piece& self) {
    move_camera(game, self.x(), self.y(), 20);
    // The eased step alone would leave the view short of the marker; snap it there.
    const Globals& g = game.globals;
    game.view.x = self.x() - g.screen_width / 2 / g.multiplyer;
    game.view.y = self.y() - g.screen_height / 2 / g.multiplyer;
}

}  // namespace

void register_camera_dummy_kinds(KindRegistry& reg) {
    reg.add({.name = "camera_dummy", .visible = false, .create = camera_dummy_create});
}

}  // namespace tess
