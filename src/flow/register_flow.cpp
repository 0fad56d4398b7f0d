// register_flow.cpp: the kinds of the game flow, one line per kind file.
#include "flow/register_flow.hpp"

namespace tess {

void register_flow(KindRegistry& reg) {
    register_god_kinds(reg);
    register_sound_control_kinds(reg);
    register_variable_exchange_kinds(reg);
    register_fades_kinds(reg);
    register_next_level_dialog_kinds(reg);
    register_restart_dialog_kinds(reg);
    register_restart_control_kinds(reg);
    register_yes_no_dialog_kinds(reg);
    register_save_notice_kinds(reg);
}

}  // namespace tess
