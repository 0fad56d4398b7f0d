// menu_display_buttons.cpp: the still button pictures (start, levels, settings, quit) a layout may show.
#include "game/game.hpp"

namespace tess {

void menu_display_button_create(Game& game, Piece& self) {
    const std::string& kind = game.kind_name(self);
    self.frame = kind == "button_levels" ? 1 : kind == "button_settings" ? 2 : kind == "button_quit" ? 3 : 0;
    self.frame_speed = 0;
}

}  // namespace tess
