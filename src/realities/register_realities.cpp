// register_realities.cpp: one line per kind of the realities and abilities subsystem.
#include "game/game.hpp"

namespace tess {

void register_realities(KindRegistry& reg) {
    reg.add({.name = "change_reality", .visible = false, .fields = {{"currentReality", 0}}});
    reg.add({.name = "draw_abilities", .visible = false});
}

}  // namespace tess
