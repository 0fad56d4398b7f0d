// register_realities.cpp: the kinds of the realities and abilities subsystem, one line per kind file.
#include "realities/register_realities.hpp"

namespace tess {

void register_realities(KindRegistry& reg) {
    register_change_reality_kinds(reg);
    register_draw_abilities_kinds(reg);
    register_abilities_kinds(reg);
    register_push_kinds(reg);
    register_ability_dialog_kinds(reg);
    register_combine_kinds(reg);
    register_surf_reality_kinds(reg);
}

}  // namespace tess
