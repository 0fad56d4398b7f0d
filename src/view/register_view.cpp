// register_view.cpp: one line per kind of the screen, camera and settings subsystem.
#include "game/game.hpp"

namespace tess {

void set_res_create(Game&, Piece&);

void register_view(KindRegistry& reg) {
    reg.add({.name = "general_settings", .visible = false});
    reg.add({.name = "dev_mode", .visible = false});
    reg.add({.name = "set_res", .visible = false, .create = set_res_create});
    reg.add({.name = "zoom", .visible = false});
}

}  // namespace tess
