// zombie_shooter.cpp: the guns that shoot zorzopines — their own picture while ready, a dull one while reloading.
#include <string>
#include <string_view>

#include "creatures/register_creatures.hpp"
#include "game/game.hpp"

namespace tess {

namespace {

// Runs after the gun's own behaviour, which does the shooting.
void zombie_shooter_step(Game& game, Piece& self) {
    game.set_picture(
        self, self.flag("available") ? std::string_view(game.kind_name(self)) : std::string_view("zombie_unavailable"));
}

}  // namespace

// clang-format off
void register_zombie_shooter_kinds(KindRegistry& reg) {
    static constexpr const char* sides[] = {"right", "up", "left", "down"};
    for (int s = 0; s < 4; ++s) {
        const std::string name = std::string("zombie_shooter_") + sides[s];
        reg.add({.name = name, .parent = "shooter", .picture = name, .depth = -10,
                 .fields = {{"shoot", 2}, {"shooting_dir", double(s + 1)}}, .step = zombie_shooter_step});
    }
}
// clang-format on

}  // namespace tess
