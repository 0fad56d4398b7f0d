// teleporters.cpp: teleporters — hold a shape, the player or a pushable solid piece for 60 frames, then throw it ahead.
#include <cmath>

#include "creatures/register_creatures.hpp"
#include "creatures/teleport_piece.hpp"
#include "game/game.hpp"

namespace tess {

namespace {

constexpr int kHoldFrames = 60;
constexpr int kSoundGuardFrames = 120;
constexpr double kIdleSpeed = 0.2, kBusySpeed = 3;

int direction_of(const Piece& p) { return p.get_int("teleport_where"); }

void destination(const Piece& self, double& x, double& y) {
    double dx = 0, dy = 0;
    pad_offset(direction_of(self), self.get("tile_w") * self.get("range"), dx, dy);
    x = self.get("cx") + dx;
    y = self.get("cy") + dy;
}

void start_countdown(Piece& self) {
    if (self.timer[0] <= 0) self.timer[0] = kHoldFrames;
    self.frame_speed = kBusySpeed;
}

void teleporters_create(Game&, Piece& self) {
    self["cx"] = self.x() + self.get("tile_w") / 2;
    self["cy"] = self.y() + self.get("tile_w") / 2;
    self["can_teleport"] = 1;
    self.depth = 0;
    self.frame = 0;
    self.frame_speed = kIdleSpeed;
}

void teleporters_step(Game& game, Piece& self) {
    // Tested before anything is held: a piece standing on the teleporter in the level's first
    // frame must not start a countdown that throws it into a wall.
    double dx = 0, dy = 0;
    destination(self, dx, dy);
    self["can_teleport"] = game.piece_at_point(dx, dy, KindName("wall")) ? 0 : 1;

    Piece* shape = game.collide_at(self, self.x(), self.y(), KindName("enemy"));
    Piece* player = game.collide_at(self, self.x(), self.y(), KindName("player"));
    Piece* object = game.collide_at(self, self.x(), self.y(), KindName("wall"));
    self["enemy_to_teleport"] = shape ? shape->id : 0;
    self["player_to_teleport"] = player ? player->id : 0;
    self["object_to_teleport"] = object ? object->id : 0;

    // Timer 1 only keeps the hum from restarting while it may still be playing.
    if (self.timer[0] > 0 && !game.sound_playing("teleport_pos") && self.timer[1] < 0) {
        self.timer[1] = kSoundGuardFrames;
        game.play_sound("teleport_pos");
    }

    const bool free = self.flag("can_teleport");
    if (shape && free) {
        shape->set_pos(self.get("cx"), self.get("cy"));
        start_countdown(self);
    }
    if (player && free) start_countdown(self);  // the player may still walk off
    if (object && free && object->flag("pushable")) {
        object->set_pos(self.x(), self.y());
        start_countdown(self);
    }

    if (!free) {
        self.frame = 0;
        self.frame_speed = 0;
    } else if (!shape && !player && !object) {
        self.frame_speed = kIdleSpeed;
    }
}

void teleporters_timer(Game& game, Piece& self, int timer) {
    if (timer != 0) return;
    self.frame = 0;
    self.frame_speed = kIdleSpeed;
    // What stood on it in the frame before; the destination is not looked at again.
    const int dir = direction_of(self);
    const double tile = self.get("tile_w"), range = self.get("range");
    if (Piece* shape = game.find(self.get("enemy_to_teleport"))) teleport_piece(*shape, dir, tile, range);
    if (Piece* player = game.find(self.get("player_to_teleport"))) {
        player->set_pos(self.get("cx"), self.get("cy"));
        teleport_piece(*player, dir, tile, range);
    }
    if (Piece* object = game.find(self.get("object_to_teleport"))) {
        (*object)["push_dir"] = 0;  // a pending push would carry it off again
        teleport_piece(*object, dir, tile, range);
    }
}

void teleporters_draw(Game& game, Piece& self) {
    double dx = 0, dy = 0;
    destination(self, dx, dy);
    game.draw_picture("pos", 3, dx, dy, 1, 1, 0, kWhite, 0.8);
    game.draw_self(self);
}

// A destination inside a wall is hidden by the wall in the world; the player must still see
// why the teleporter refuses, so the marker is shown again, reddened, over the world.
void teleporters_draw_overlay(Game& game, Piece& self) {
    if (self.flag("can_teleport") || game.view.w <= 0 || game.view.h <= 0) return;
    double dx = 0, dy = 0;
    destination(self, dx, dy);
    const double kx = game.overlay_w / game.view.w, ky = game.overlay_h / game.view.h;
    game.draw_picture("pos", 3, (dx - game.view.x) * kx, (dy - game.view.y) * ky, kx, ky, 0, Colour{255, 90, 90}, 0.8);
}

}  // namespace

// clang-format off
void register_teleporters_kinds(KindRegistry& reg) {
    reg.add({.name = "teleporters", .depth = 0,
             .fields = {{"cx"}, {"cy"}, {"teleport_where", 0}, {"range", 4}, {"tile_w", 32}, {"can_teleport", 1},
                        {"enemy_to_teleport", 0}, {"player_to_teleport", 0}, {"object_to_teleport", 0}},
             .create = teleporters_create, .step = teleporters_step, .timer = teleporters_timer,
             .draw = teleporters_draw, .draw_overlay = teleporters_draw_overlay, .explain = Explain::on_tap_end});
    reg.add({.name = "teleport_right", .parent = "teleporters", .picture = "teleport_right", .fields = {{"teleport_where", 0}}});
    reg.add({.name = "teleport_up", .parent = "teleporters", .picture = "teleport_up", .fields = {{"teleport_where", 1}}});
    reg.add({.name = "teleport_left", .parent = "teleporters", .picture = "teleport_left", .fields = {{"teleport_where", 2}}});
    reg.add({.name = "teleport_down", .parent = "teleporters", .picture = "teleport_down", .fields = {{"teleport_where", 3}}});
}
// clang-format on

}  // namespace tess
