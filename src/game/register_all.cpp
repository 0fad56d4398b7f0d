// register_all.cpp: every subsystem adds its kinds to the registry.
#include "game/kind.hpp"

namespace tess {

// Gathers the kinds of eight subsystems into one registry: their register functions are declared
// here directly, and register_all_kinds hands each of them the same registry in a fixed order,
// flow first and ui last.
void register_flow(KindRegistry& reg);
void register_player(KindRegistry& reg);
void register_tiles(KindRegistry& reg);
void register_creatures(KindRegistry& reg);
void register_realities(KindRegistry& reg);
void register_circuits(KindRegistry& reg);
void register_view(KindRegistry& reg);
void register_ui(KindRegistry& reg);

void register_all_kinds(KindRegistry& reg) {
    register_flow(reg);
    register_player(reg);
    register_tiles(reg);
    register_creatures(reg);
    register_realities(reg);
    register_circuits(reg);
    register_view(reg);
    register_ui(reg);
}

}  // namespace tess
