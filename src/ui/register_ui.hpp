// register_ui.hpp: the registration function of each kind file of the menus, level select and dialogs subsystem.
#pragma once

namespace tess {
class KindRegistry;

// Every kind of the subsystem, one call per kind file.
void register_ui(KindRegistry& reg);

void register_back_button_kinds(KindRegistry& reg);
void register_caption_kinds(KindRegistry& reg);
void register_dialog_kinds(KindRegistry& reg);
void register_creditsbox_kinds(KindRegistry& reg);
void register_goals_kinds(KindRegistry& reg);
void register_goto_room_kinds(KindRegistry& reg);
void register_info_kinds(KindRegistry& reg);
void register_levels_pan_kinds(KindRegistry& reg);
void register_menu_buttons_kinds(KindRegistry& reg);
void register_menu_display_buttons_kinds(KindRegistry& reg);
void register_set_levels_kinds(KindRegistry& reg);
void register_tutorials_kinds(KindRegistry& reg);

}  // namespace tess
