// register_player.cpp: one line per kind of this subsystem.
#include "game/kind.hpp"

namespace tess {

void register_player(KindRegistry& reg) {
    (void)reg;
}

}  // namespace tess
