// door.cpp: the shape doors (coloured and plain) — open while the player has the door's shape.
#include <cmath>

#include "game/game.hpp"

namespace tess {

void door_create(Game&, Piece& self) {
    self.frame_speed = 0;  // frame 0 closed, frame 1 open, chosen every frame
    self.frame = 0;
}

void shape_door_create(Game&, Piece& self) { self["door_open"] = 0; }

void shape_door_step(Game& game, Piece& self) {
    const int type = int(std::lround(self.get("door_type")));
    if (Piece* player = game.first("player")) {
        const bool open = int(std::lround(player->get("player_points"))) == type;
        self["door_open"] = open ? 1 : 0;
        self.frame = open ? 1 : 0;
    } else if (Piece* form = game.first("player1")) {
        // On a negative button only the picture follows the shape; the door opens again
        // once the player is back.
        self.frame = int(std::lround(form->get("player_points"))) == type ? 1 : 0;
    }
}

}  // namespace tess
