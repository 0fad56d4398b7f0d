// register_creatures.cpp: one line per kind of this subsystem.
#include "game/kind.hpp"

namespace tess {

void register_creatures(KindRegistry& reg) {
    (void)reg;
}

}  // namespace tess
