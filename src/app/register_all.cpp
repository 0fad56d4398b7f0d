// register_all.cpp: the composition root — every subsystem adds its kinds to the registry.
#include "circuits/register_circuits.hpp"
#include "creatures/register_creatures.hpp"
#include "flow/register_flow.hpp"
#include "game/kind.hpp"
#include "player/register_player.hpp"
#include "realities/register_realities.hpp"
#include "settings/register_settings.hpp"
#include "tiles/register_tiles.hpp"
#include "ui/register_ui.hpp"
#include "view/register_view.hpp"

namespace tess {

void register_all_kinds(KindRegistry& reg) {
    register_flow(reg);
    register_player(reg);
    register_tiles(reg);
    register_creatures(reg);
    register_realities(reg);
    register_circuits(reg);
    register_view(reg);
    register_settings(reg);
    register_ui(reg);
}

}  // namespace tess
