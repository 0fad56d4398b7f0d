// register_circuits.cpp: one line per kind of this subsystem.
#include "game/kind.hpp"

namespace tess {

void register_circuits(KindRegistry& reg) {
    (void)reg;
}

}  // namespace tess
