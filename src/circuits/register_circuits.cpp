// register_circuits.cpp: the kinds of the circuits subsystem, one line per kind file.
#include "circuits/register_circuits.hpp"

namespace tess {

// Hands one registry to each kind file's register function in turn. The signals file goes first
// and adds the electric_surf and electric_wall roots, the first of which kinds from later files,
// such as only and shooter, name as a second family.
void register_circuits(KindRegistry& reg) {
    register_signals_kinds(reg);
    register_surf_relay_kinds(reg);
    register_surf_type1b_kinds(reg);
    register_surf_type1c_kinds(reg);
    register_surf_type2_kinds(reg);
    register_surf_type3_kinds(reg);
    register_wallsurf_relay_kinds(reg);
    register_wallsurf_converters_kinds(reg);
    register_only_kinds(reg);
    register_and_kinds(reg);
    register_or_kinds(reg);
    register_out_kinds(reg);
    register_influence_kinds(reg);
    register_wifi_kinds(reg);
    register_toggle_range_kinds(reg);
    register_disruptor_kinds(reg);
    register_shooter_kinds(reg);
    register_toggle_gun_kinds(reg);
    register_kinetic_kinds(reg);
}

}  // namespace tess
