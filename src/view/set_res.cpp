// set_res.cpp: the screen set-up controller — level number, world zoom and background for this screen.
#include "game/game.hpp"
#include "game/screens.hpp"
#include "view/camera.hpp"

namespace tess {

void set_res_create(Game& game, Piece& self) {
    Globals& g = game.globals;
    g.current_level = level_number(game.screen());
    // A zoom chosen by pinching or in the panel lasts only until the screen changes.
    g.multiplyer = g.screen_height > 720 ? 2 : 1.5;
    apply_world_zoom(game);
    randomize_background(game);
}

}  // namespace tess
