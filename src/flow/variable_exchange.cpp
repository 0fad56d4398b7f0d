// variable_exchange.cpp: the level controller — holds abilities and key, starts the level's controllers.
#include "flow/register_flow.hpp"
#include "game/game.hpp"
#include "game/player_controls.hpp"

namespace tess {

namespace {

void variable_exchange_create(Game& game, Piece& self) {
    for (const char* f :
         {"can_teleport", "can_see", "can_combine", "can_push", "has_key", "_nr_pt_pl", "_nr_pt_pl1", "_did_i_invert"})
        self[f] = 0;
    // A new attempt: nothing steers until its player does (film levels have none yet).
    release_player_globals(game);
    // The order matters: later controllers read what earlier ones set up.
    for (const char* kind : {"general_settings", "dev_mode", "set_res", "anim_wall", "change_reality", "fade_out",
                             "zoom", "draw_abilities", "restart_control"})
        game.create(KindName(kind), self.x(), self.y());
}

}  // namespace

// clang-format off
void register_variable_exchange_kinds(KindRegistry& reg) {
    reg.add({.name = "variable_exchange", .visible = false,
             .fields = {{"_did_i_invert"}, {"_nr_pt_pl"}, {"_nr_pt_pl1"}, {"can_combine"}, {"can_push"}, {"can_see"},
                        {"can_teleport"}, {"has_key"}},
             .create = variable_exchange_create});
}
// clang-format on

}  // namespace tess
