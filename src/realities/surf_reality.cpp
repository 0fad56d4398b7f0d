// surf_reality.cpp: reality pads — a shape standing on one tilts the camera and switches to the pad's reality.
#include "game/game.hpp"
#include "realities/realities.hpp"

namespace tess {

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
    if (stood_on && controller)
        self["stop_counting"] = controller->get("currentReality") != target ? 0 : 1;
    if (self.get("stop_counting") > 0.5) return;
    const bool ended = tilt_step(self);
    game.view.angle = self.get("count");
    if (ended && controller) {
        (*controller)["currentReality"] = target;
        play_reality_sound(game);
    }
}

}  // namespace tess
