// register_flow.hpp: the registration function of each kind file of the game flow.
#pragma once

namespace tess {
class KindRegistry;

// Every kind of the subsystem, one call per kind file.
void register_flow(KindRegistry& reg);

void register_fades_kinds(KindRegistry& reg);
void register_god_kinds(KindRegistry& reg);
void register_next_level_dialog_kinds(KindRegistry& reg);
void register_restart_control_kinds(KindRegistry& reg);
void register_restart_dialog_kinds(KindRegistry& reg);
void register_save_notice_kinds(KindRegistry& reg);
void register_sound_control_kinds(KindRegistry& reg);
void register_variable_exchange_kinds(KindRegistry& reg);
void register_yes_no_dialog_kinds(KindRegistry& reg);

}  // namespace tess
