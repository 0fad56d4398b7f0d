// creditsbox.cpp: the box that, once activated, opens the screen's dialog above itself (the credits on gamefinished).
#include "game/game.hpp"

namespace tess {

void creditsbox_step(Game& game, Piece& self) {
    if (self.get("online") < 0.5) return;
    self["online"] = 0;
    // A dialog marker opens the screen's dialog where it stands.
    game.create(KindName("dialog_position"), self.x(), self.y() - 200);
}

}  // namespace tess
