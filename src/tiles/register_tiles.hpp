// register_tiles.hpp: the registration function of each kind file of the doors, walls and buttons subsystem.
#pragma once

namespace tess {
class KindRegistry;

// Every kind of the subsystem, one call per kind file.
void register_tiles(KindRegistry& reg);

void register_anim_wall_kinds(KindRegistry& reg);
void register_button_subtract_kinds(KindRegistry& reg);
void register_door_kinds(KindRegistry& reg);
void register_door_grey_kinds(KindRegistry& reg);
void register_door_key_kinds(KindRegistry& reg);
void register_eff_door_kinds(KindRegistry& reg);
void register_empty_kinds(KindRegistry& reg);
void register_toggles_kinds(KindRegistry& reg);
void register_wall_kinds(KindRegistry& reg);
void register_wall_p_kinds(KindRegistry& reg);

}  // namespace tess
