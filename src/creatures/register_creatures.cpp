// register_creatures.cpp: the kinds of the creatures subsystem, one line per kind file.
#include "creatures/register_creatures.hpp"

namespace tess {

void register_creatures(KindRegistry& reg) {
    register_enemy_kinds(reg);
    register_zombie_kinds(reg);
    register_zombie_shooter_kinds(reg);
    register_key_kinds(reg);
    register_firework_kinds(reg);
    register_pad_change_dir_kinds(reg);
    register_speed_pads_kinds(reg);
    register_teleporters_kinds(reg);
    register_turret_kinds(reg);
}

}  // namespace tess
