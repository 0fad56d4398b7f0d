// register_tiles.cpp: the kinds of the doors, walls and buttons subsystem, one line per kind file.
#include "tiles/register_tiles.hpp"

namespace tess {

void register_tiles(KindRegistry& reg) {
    register_wall_kinds(reg);
    register_empty_kinds(reg);
    register_wall_p_kinds(reg);
    register_anim_wall_kinds(reg);
    register_door_kinds(reg);
    register_door_grey_kinds(reg);
    register_door_key_kinds(reg);
    register_eff_door_kinds(reg);
    register_toggles_kinds(reg);
    register_button_subtract_kinds(reg);
}

}  // namespace tess
