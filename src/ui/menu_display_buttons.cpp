// menu_display_buttons.cpp: the still button pictures (start, levels, settings, quit) a layout may show.
#include "game/game.hpp"
#include "ui/register_ui.hpp"

namespace tess {

namespace {

void menu_display_button_create(Game& game, Piece& self) {
    const std::string& kind = game.kind_name(self);
    self.frame = kind == "button_levels" ? 1 : kind == "button_settings" ? 2 : kind == "button_quit" ? 3 : 0;
    self.frame_speed = 0;
}

}  // namespace

// clang-format off
void register_menu_display_buttons_kinds(KindRegistry& reg) {
    for (const char* name : {"button_start", "button_levels", "button_settings", "button_quit"})
        reg.add({.name = name, .picture = name, .fields = {{"button_w", 210}, {"button_h", 64}},
                 .create = menu_display_button_create});
}
// clang-format on

}  // namespace tess
