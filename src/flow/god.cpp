// god.cpp: the game controller — created first, fills the globals, lives for the whole game.
#include "flow/god.hpp"

#include "game/game.hpp"

namespace tess {

void god_create(Game& game, Piece& self) {
    Globals& g = game.globals;
    game.create(KindName("sound_control"), 0, 0);
    g.screen_width = game.platform().display_w;
    g.screen_height = game.platform().display_h;
    g.current_level = 0;
    g.max_level = 70;
    g.how_many_finished_levels = 0;
    g.pressing_button = 0;
    g.playerInAction = 0;
    g.action_button = 32;
    set_default_settings(g);
    game.set_overlay_size(g.screen_width * g.gui_multiplyer, g.screen_height * g.gui_multiplyer);
    for (int i = 1; i <= g.max_level; ++i) g.finished_levels[i] = 0;
}

}  // namespace tess
