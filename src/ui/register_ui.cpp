// register_ui.cpp: one line per kind of this subsystem.
#include "game/kind.hpp"

namespace tess {

void register_ui(KindRegistry& reg) {
    (void)reg;
}

}  // namespace tess
