// register_ui.cpp: the kinds of the menus, level select and dialogs subsystem, one line per kind file.
#include "ui/register_ui.hpp"

namespace tess {

void register_ui(KindRegistry& reg) {
    register_menu_buttons_kinds(reg);
    register_back_button_kinds(reg);
    register_menu_display_buttons_kinds(reg);
    register_set_levels_kinds(reg);
    register_goto_room_kinds(reg);
    register_caption_kinds(reg);
    register_levels_pan_kinds(reg);
    register_dialog_kinds(reg);
    register_info_kinds(reg);
    register_creditsbox_kinds(reg);
    register_tutorials_kinds(reg);
    register_goals_kinds(reg);
}

}  // namespace tess
