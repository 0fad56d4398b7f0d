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
    if (Piece* player = game.first(KindName("player")); player && self.get("hold") > 0) (*player)["cam_is_follow"] = 1;
}

// With `hold` frames set in the layout, the view stays on the marker that long (past the
// entry fade, so the player sees what it shows) before it sweeps back to the player, or to a
// film that is still to bring the player in; steering ends the look at once. Layouts place it
// after a film, so that its view is the one drawn.
void camera_dummy_step(Game& game, Piece& self) {
    const double hold = self.get("hold");
    if (hold <= 0) return;
    Piece* player = game.first(KindName("player"));
    const double seen = self.get("_held") + 1;
    self["_held"] = seen;
    if (seen >= hold || (player && player->get("playerInAction") > 0.5)) {
        if (player) (*player)["cam_is_follow"] = 0;
        self["hold"] = 0;
        return;
    }
    if (player) (*player)["cam_is_follow"] = 1;
    // The view controller starts following the player in the first frame; keep the marker's view.
    game.view_unfollow();
    const Globals& g = game.globals;
    game.view.x = self.x() - g.screen_width / 2 / g.multiplyer;
    game.view.y = self.y() - g.screen_height / 2 / g.multiplyer;
}

}  // namespace

// clang-format off
void register_camera_dummy_kinds(KindRegistry& reg) {
    reg.add({.name = "camera_dummy", .visible = false,
             .fields = {{"_held"}, {"hold"}},
             .create = camera_dummy_create, .step = camera_dummy_step});
}
// clang-format on

}  // namespace tess
