// door.cpp: the shape doors (coloured and plain) — open while the player has the door's shape.
#include <cmath>
#include <string>

#include "game/game.hpp"
#include "game/shapes.hpp"
#include "tiles/register_tiles.hpp"

namespace tess {

namespace {

void door_create(Game&, Piece& self) {
    self.frame_speed = 0;  // frame 0 closed, frame 1 open, chosen every frame
    self.frame = 0;
}

void shape_door_create(Game&, Piece& self) { self["door_open"] = 0; }

void shape_door_step(Game& game, Piece& self) {
    const int type = self.get_int("door_type");
    if (Piece* player = game.first("player")) {
        const bool open = player->get_int("player_points") == type;
        self["door_open"] = open ? 1 : 0;
        self.frame = open ? 1 : 0;
    } else if (Piece* form = game.first("player1")) {
        // On a negative button only the picture follows the shape; the door opens again
        // once the player is back.
        self.frame = form->get_int("player_points") == type ? 1 : 0;
    }
}

}  // namespace

namespace {

// A shape door: door_type from the shape, door_reality from the colour (4: every reality).
KindDef shape_door(const std::string& name, double type, double reality) {
    return {.name = name,
            .parent = "door",
            .picture = name,
            .depth = -10,
            .fields = {{"door_type", type}, {"door_reality", reality}, {"door_open", 0}},
            .create = shape_door_create,
            .step = shape_door_step};
}

}  // namespace

// clang-format off
void register_door_kinds(KindRegistry& reg) {
    reg.add({.name = "door", .parent = "wall", .depth = -10,
             .fields = {{"push_dir"}, {"touched"}},
             .create = door_create, .explain = Explain::on_tap_end});
    for (int c = kRealityBlack; c <= kRealityBlue; ++c)
        for (int s = kDot; s <= kSquare; ++s)
            reg.add(shape_door(std::string("door_") + shape_word(s) + "_" + door_colour_word(c), s, c));
    for (int s = kDot; s <= kSquare; ++s) reg.add(shape_door(std::string("door_") + shape_word(s), s, kEveryReality));
}
// clang-format on

}  // namespace tess
