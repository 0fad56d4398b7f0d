// signals.cpp: the neighbour probe and the relay cycle shared by electric floors and walls.
#include "circuits/signals.hpp"

#include <cmath>
#include <string>

#include "circuits/register_circuits.hpp"
#include "game/game.hpp"
#include "game/motion.hpp"
#include "game/shapes.hpp"
#include "player/lightning.hpp"
#include "view/camera.hpp"

namespace tess {

namespace {

// Signals travel by writing the `signal` field of the piece that probe finds beside the sender,
// measured from cx and cy, which must be current. relay_cycle arms the timers whose ends
// relay_timer handles: pass the signal on, forget it, and be ready to send again. Converters
// instead wait for the one shape in their unlock_on field. The lx and ly fields hold the point
// where a lightning meets a piece, and pan_camera_once keeps its progress in the piece's own
// fields between frames.
constexpr double kReach = 20;  // 4 px into the next tile: orthogonal neighbours only

}  // namespace

// Side 1 is right, 2 up, 3 left, 4 down; any other gives null. For a piece at (64, 96) the centre
// is (80, 112), and side 1 tests the line to (100, 112), which crosses the tile edge at x = 96.
// The piece itself is left out, as the line starts inside it.
Piece* probe(Game& game, const Piece& p, int side, const char* family) {
    const double cx = p.get("cx"), cy = p.get("cy");
    double tx = cx, ty = cy;
    switch (side) {
        case 1:
            tx += kReach;
            break;
        case 2:
            ty -= kReach;
            break;
        case 3:
            tx -= kReach;
            break;
        case 4:
            ty += kReach;
            break;
        default:
            return nullptr;
    }
    return game.collide_line(cx, cy, tx, ty, KindName(family), &p);
}

void set_centre(Piece& self) {
    self["cx"] = self.x() + 16;
    self["cy"] = self.y() + 16;
}

void relay_init(Piece& self) {
    self.frame_speed = 0;  // the frame shows the held signal
    set_centre(self);
    self["signal"] = 0;
    self["marked"] = 0;
}

// The mark keeps two neighbours from handing a signal back and forth without end. A lights up and
// writes to B after 5 frames; B writes back to A about 5 frames later, but A is still marked and
// does not send again. Some 120 frames after lighting up, A drops signal and mark together.
void relay_cycle(Game&, Piece& self) {
    const int signal = self.get_int("signal");
    self.frame = signal;
    const bool marked = self.flag("marked");
    if (signal != 0 && !marked) {
        if (self.timer[0] < 0) self.timer[0] = 5;
        self["marked"] = 1;
    }
    if (self.flag("marked") && self.timer[2] < 0) self.timer[2] = 120;
    if (signal != 0 && self.timer[1] < 0) self.timer[1] = 120;
}

void relay_timer(Game& game, Piece& self, int timer) {
    if (timer == 0) propagate_signal(game, self);
    if (timer == 1) self["signal"] = 0;
    if (timer == 2) self["marked"] = 0;
}

void propagate_signal(Game& game, Piece& self) {
    const double signal = self.get("signal");
    const int shape = self.get_int("signal");
    for (int side = 1; side <= 4; ++side) {
        // Signal takers with a lightning link.
        for (const char* family : {"electric_surf", "electric_wall", "toggle_gun"}) {
            if (Piece* n = probe(game, self, side, family)) {
                (*n)["signal"] = signal;
                create_lightning_dummy(game, &self, n);
            }
        }
        if (Piece* door = probe(game, self, side, "door_GREY")) {
            // The zero test keeps an empty signal from opening a door whose type is 0.
            if (door->get_int("door_type") == shape && shape != 0) {
                (*door)["door_open"] = 1;
                create_lightning_dummy(game, &self, door);
            }
        }
        if (Piece* range = probe(game, self, side, "toggle_range")) {
            (*range)["activated"] = 1;  // any propagation, even of 0
            create_lightning_dummy(game, &self, range);
        }
        if (Piece* jammer = probe(game, self, side, "disruptor")) (*jammer)["signal"] = signal;
    }
}

void converter_init(Game& game, Piece& self) {
    self.frame_speed = 0;  // the picture shows the shape it waits for, whatever it holds
    self.frame = 0;
    set_centre(self);
    self["lx"] = game.rng.irange(int(self.x()), int(self.x()) + 32);
    self["ly"] = game.rng.irange(int(self.y()), int(self.y()) + 32);
}

// Only an exact match starts the 10 frames; the zero test keeps a converter whose unlock_on is 0
// from starting on no signal.
void converter_arm(Piece& self) {
    const int signal = self.get_int("signal");
    if (signal != 0 && signal == self.get_int("unlock_on") && self.timer[0] < 0) self.timer[0] = 10;
}

void surf_converter_create(Game& game, Piece& self) { converter_init(game, self); }

void surf_converter_step(Game&, Piece& self) { converter_arm(self); }

// The bits fly off diagonally: 135 is up-left, 45 up-right, 225 down-left, 315 down-right. Each
// picture name is the prefix followed by 1 to 4, and a bit that cannot be created is skipped
// without stopping the others.
void burst_debris(Game& game, double x, double y, const char* prefix, int frame) {
    static constexpr struct {
        int number;
        double direction;
    } debris[] = {{1, 135}, {2, 45}, {3, 225}, {4, 315}};
    for (const auto& d : debris) {
        Piece* bit = game.create(KindName("wall_p"), x, y);
        if (!bit) continue;
        game.set_picture(*bit, std::string(prefix) + std::to_string(d.number));
        bit->depth = -100;
        bit->frame_speed = 0;
        bit->frame = frame;
        set_motion(*bit, d.direction, 1);
    }
}

void converter_hand_on(Game& game, Piece& self, const char* family_a, const char* family_b) {
    const double signal = self.get("signal");
    for (int side = 1; side <= 4; ++side)
        for (const char* family : {family_a, family_b})
            if (Piece* n = probe(game, self, side, family)) (*n)["signal"] = signal;
}

bool tile_occupied(Game& game, const Piece& self) {
    for (const char* family : {"player", "enemy", "zombie", "kinetic"})
        if (game.collide_at(self, self.x(), self.y(), KindName(family))) return true;
    return false;
}

// Rounds before checking, so 2.6 is tested as 3 and 0.4 as 0; a number that is no shape comes back
// as kNoShape.
int signal_shape(double value) {
    const int shape = int(std::lround(value));
    return is_shape(shape) ? shape : kNoShape;
}

void draw_anchor(Game& game, Piece& self, int lo, int hi) {
    // Floored before the cast, so that -0.5 gives -1 and not 0. With x at 64.7, lo 8 and hi 16,
    // the anchor is drawn from 72 to 80.
    const int x = int(std::floor(self.x())), y = int(std::floor(self.y()));
    self["lx"] = game.rng.irange(x + lo, x + hi);
    self["ly"] = game.rng.irange(y + lo, y + hi);
}

void lightning_from(Game& game, double x, double y, const Piece& target) {
    Piece* dummy = game.create(KindName("lightning_dummy"), x, y);
    if (!dummy) return;
    dummy->depth = -50;
    (*dummy)["connect_x"] = target.get("lx");
    (*dummy)["connect_y"] = target.get("ly");
}

void write_neighbours(Game& game, Piece& self, const char* family, double shape, bool linked) {
    for (int side = 1; side <= 4; ++side)
        if (Piece* n = probe(game, self, side, family)) {
            (*n)["signal"] = shape;
            if (linked) create_lightning_dummy(game, &self, n);
        }
}

namespace {
constexpr int kPanLookFrames = 45;  // the view rests on the piece this long before going back

// The player skips its own camera follow in the next frame it runs (it clears the flag).
void hold_player_follow(Game& game) {
    if (Piece* player = game.first(KindName("player"))) (*player)["_pan_hold"] = 1;
}
}  // namespace

void pan_camera_once(Game& game, Piece& self) {
    if (self.flag("player_is_notified")) {
        // The short look at the piece, then the view goes back to the player.
        const double look = self.get("_pan_look");
        if (look < 0.5) return;
        // From 45 the count holds the player's follow for 44 frames; the step from 1 to 0 releases
        // the view, and later calls stop at the test above. The half values separate whole counts
        // kept as doubles.
        self["_pan_look"] = look - 1;
        if (look > 1.5) {
            hold_player_follow(game);
        } else if (Piece* player = game.first(KindName("player"))) {
            (*player)["cam_is_follow"] = 0;
        }
        return;
    }
    // The pan goes on only while a shape is held: if it fades before the view arrives,
    // player_is_notified stays unset and a later signal takes the pan up again.
    if (signal_shape(self.get("signal")) == 0) return;
    self["blinking"] = 1;
    hold_player_follow(game);
    if (move_camera(game, self.x(), self.y(), 10) > 5) {
        // Twice a frame: the view covers about a fifth of the way each frame.
        move_camera(game, self.x(), self.y(), 10);
        if (Piece* mark = game.create(KindName("exclamation_mark"), self.get("cx"), self.get("cy") - 20))
            mark->depth = -75;
    } else {
        self["player_is_notified"] = 1;
        self["_pan_look"] = kPanLookFrames;
    }
}

// clang-format off
void register_signals_kinds(KindRegistry& reg) {
    // Family roots: one test finds every electric floor, or every electric wall.
    reg.add({.name = "electric_surf", .depth = 50, .fields = {{"cx"}, {"cy"}, {"lx"}, {"ly"}, {"signal", 0}}});
    // This root hangs under wall, while electric_surf does not; solid pieces that take floor
    // signals, such as filters and guns, join that family through their `also` list.
    reg.add({.name = "electric_wall", .parent = "wall", .depth = -10, .fields = {{"cx"}, {"cy"}, {"lx"}, {"ly"}, {"signal", 0}}});
}
// clang-format on

}  // namespace tess
