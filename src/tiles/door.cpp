// door.cpp: the shape doors (coloured and plain) — open while the player has the door's shape.
#include <cmath>
#include <string>

#include "game/game.hpp"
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
    static constexpr std::string_view kShapes[] = {"dot", "line", "triangle", "square"};
    static constexpr std::string_view kColours[] = {"BLACK", "RED", "GREEN", "BLUE"};
    for (int c = 0; c < 4; ++c)
        for (int s = 0; s < 4; ++s)
            reg.add(shape_door("door_" + std::string(kShapes[s]) + "_" + std::string(kColours[c]), s + 1, c));
    for (int s = 0; s < 4; ++s) reg.add(shape_door("door_" + std::string(kShapes[s]), s + 1, 4));
}
// clang-format on

}  // namespace tess
