// moon.cpp: the moon decoration — its opacity pulses between half and nine tenths.
#include "game/game.hpp"
#include "view/register_view.hpp"

namespace tess {

namespace {
constexpr double kLow = 0.5, kHigh = 0.9, kStep = 0.01;
constexpr double kEps = 1e-9;  // opacity steps by hundredths; keep rounding from adding a frame

void moon_create(Game&, Piece& self) {
    self.alpha = 1;
    self["rise"] = 1;
    self.frame_speed = 0;
}

void moon_step(Game&, Piece& self) {
    if (self.flag("rise")) {
        if (self.alpha > kLow + kEps) self.alpha -= kStep;
        else self["rise"] = 0;
    } else {
        if (self.alpha < kHigh - kEps) self.alpha += kStep;
        else self["rise"] = 1;
    }
}

}  // namespace

// clang-format off
void register_moon_kinds(KindRegistry& reg) {
    reg.add({.name = "moon", .picture = "moon", .fields = {{"rise"}}, .create = moon_create, .step = moon_step});
}
// clang-format on

}  // namespace tess
