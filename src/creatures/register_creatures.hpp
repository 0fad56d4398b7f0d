// register_creatures.hpp: the registration function of each kind file of the creatures subsystem.
#pragma once

namespace tess {
class KindRegistry;

// Every kind of the subsystem, one call per kind file.
void register_creatures(KindRegistry& reg);

void register_enemy_kinds(KindRegistry& reg);
void register_firework_kinds(KindRegistry& reg);
void register_key_kinds(KindRegistry& reg);
void register_pad_change_dir_kinds(KindRegistry& reg);
void register_speed_pads_kinds(KindRegistry& reg);
void register_teleporters_kinds(KindRegistry& reg);
void register_turret_kinds(KindRegistry& reg);
void register_zombie_kinds(KindRegistry& reg);
void register_zombie_shooter_kinds(KindRegistry& reg);

}  // namespace tess
