// door_GREY.cpp: grey doors — opened by a circuit signal of their shape, closing 120 frames later.
#include "game/game.hpp"
#include "tiles/register_tiles.hpp"

namespace tess {

namespace {

void door_grey_create(Game& game, Piece& self) {
    self["door_open"] = 0;
    self.timer[0] = -1;  // a door changed by a door button loses its open time too
    self["cx"] = self.x() + 16;
    self["cy"] = self.y() + 16;
    // Lightning from circuit pieces ends at this point.
    self["lx"] = game.rng.irange(int(self.x()), int(self.x()) + 32);
    self["ly"] = game.rng.irange(int(self.y()), int(self.y()) + 32);
}

void door_grey_step(Game&, Piece& self) {
    if (self.flag("door_open")) {
        self.frame = 1;
        if (self.timer[0] < 0) self.timer[0] = 120;
    } else {
        self.frame = 0;
    }
}

void door_grey_timer(Game&, Piece& self, int timer) {
    if (timer == 0) self["door_open"] = 0;
}

}  // namespace

// clang-format off
void register_door_grey_kinds(KindRegistry& reg) {
    reg.add({.name = "door_GREY", .parent = "door", .depth = -10,
             .fields = {{"cx"}, {"cy"}, {"lx"}, {"ly"}},
             .create = door_grey_create, .step = door_grey_step, .timer = door_grey_timer});
    static constexpr const char* kNames[] = {"door_dot_GREY", "door_line_GREY", "door_triangle_GREY", "door_square_GREY"};
    for (int s = 0; s < 4; ++s)
        reg.add({.name = kNames[s], .parent = "door_GREY", .picture = kNames[s], .depth = -10,
                 .fields = {{"door_type", double(s + 1)}, {"door_reality", 4}, {"door_open", 0}}});
}
// clang-format on

}  // namespace tess
