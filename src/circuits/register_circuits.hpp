// register_circuits.hpp: the registration function of each kind file of the circuits subsystem.
#pragma once

namespace tess {
class KindRegistry;

// Every kind of the subsystem, one call per kind file.
void register_circuits(KindRegistry& reg);

void register_signals_kinds(KindRegistry& reg);
void register_surf_relay_kinds(KindRegistry& reg);
void register_surf_type1b_kinds(KindRegistry& reg);
void register_surf_type1c_kinds(KindRegistry& reg);
void register_surf_type2_kinds(KindRegistry& reg);
void register_surf_type3_kinds(KindRegistry& reg);
void register_wallsurf_relay_kinds(KindRegistry& reg);
void register_wallsurf_converters_kinds(KindRegistry& reg);
void register_only_kinds(KindRegistry& reg);
void register_and_kinds(KindRegistry& reg);
void register_or_kinds(KindRegistry& reg);
void register_out_kinds(KindRegistry& reg);
void register_influence_kinds(KindRegistry& reg);
void register_wifi_kinds(KindRegistry& reg);
void register_toggle_range_kinds(KindRegistry& reg);
void register_disruptor_kinds(KindRegistry& reg);
void register_shooter_kinds(KindRegistry& reg);
void register_toggle_gun_kinds(KindRegistry& reg);
void register_kinetic_kinds(KindRegistry& reg);

}  // namespace tess
