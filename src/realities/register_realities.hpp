// register_realities.hpp: the registration function of each kind file of the realities and abilities subsystem.
#pragma once

namespace tess {
class KindRegistry;

// Every kind of the subsystem, one call per kind file.
void register_realities(KindRegistry& reg);

void register_abilities_kinds(KindRegistry& reg);
void register_ability_dialog_kinds(KindRegistry& reg);
void register_change_reality_kinds(KindRegistry& reg);
void register_combine_kinds(KindRegistry& reg);
void register_draw_abilities_kinds(KindRegistry& reg);
void register_push_kinds(KindRegistry& reg);
void register_surf_reality_kinds(KindRegistry& reg);

}  // namespace tess
