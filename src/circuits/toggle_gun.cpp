// toggle_gun.cpp: gun buttons — used by a player of their shape, they send their signal (a dot
// when they hold none) into the relays beside them and into a wifi antenna, a few times only.
#include <array>
#include <cmath>
#include <string>

#include "circuits/push_piece.hpp"
#include "circuits/register_circuits.hpp"
#include "circuits/signals.hpp"
#include "game/game.hpp"
#include "game/kind.hpp"

namespace tess {

namespace {

// Turns a press into a delayed delivery. The step refreshes the centre, looks for antennas and
// relays on the four sides, and consumes `activated` by arming timer 1 for the antenna and timer 3
// for the relays. When one of these fires, its delivery probes again and takes a use only if it
// finds a receiver. Timer 2 ends a held signal and timer 4 a touch. The step arms a timer only
// while its count is below 0, so a running countdown is not restarted.
constexpr int kDelivery = 5;
constexpr int kHold = 120;
constexpr int kTouch = 10;
// Indexed by side - 1, so the order is right, up, left, down, as `probe` counts the sides.
constexpr std::array<FieldKey, 4> kWifiOn{"_wifi1", "_wifi2", "_wifi3", "_wifi4"};

int uses(const Piece& self) { return self.get_int("how_many_uses"); }
// Read when the delivery runs, not at the press: a signal that arrives or lapses during those 5
// frames changes what goes out.
double to_send(const Piece& self) {
    const int s = signal_shape(self.get("signal"));
    return s == 0 ? 1 : s;
}

void refuse(Game& game) {
    if (!game.sound_playing("pass_through_door_NOT")) game.play_sound("pass_through_door_NOT");
}

Piece* relay_on(Game& game, Piece& self, int side) {
    Piece* p = probe(game, self, side, "surf_type1");
    return p ? p : probe(game, self, side, "wallsurf_type1");
}

void toggle_gun_create(Game& game, Piece& self) {
    self.frame_speed = 0;
    set_centre(self);
    draw_anchor(game, self, 4, 28);
}

void toggle_gun_step(Game& game, Piece& self) {
    // Drawn on creation, and again after a push: a bolt must end on the tile it stands on.
    if (serve_push(game, self)) draw_anchor(game, self, 4, 28);
    // The probes below start from `cx`, `cy`, so the centre has to follow a push before they run.
    set_centre(self);

    self["connected_to_wifi"] = 0;
    for (int side = 1; side <= 4; ++side) {
        Piece* antenna = probe(game, self, side, "wifi");
        self[kWifiOn[side - 1]] = antenna ? antenna->id : 0;
        if (antenna) {
            self["connected_to_wifi"] = 1;
            // With antennas on several sides the last one found wins: right and left give 3. The
            // ids of all of them are still kept, for the touch below.
            self["wifi_on"] = side;
        }
    }
    bool circuit = false;
    for (int side = 1; side <= 4 && !circuit; ++side) circuit = relay_on(game, self, side) != nullptr;
    self["connected_to_circuit"] = circuit ? 1 : 0;

    const int held = signal_shape(self.get("signal"));
    // No signal and a dot share frame 0, line to square take 1 to 3; the used-up frame 4 further
    // down overrides them.
    self.frame = held <= 1 ? 0 : held - 1;
    // Counted from the first frame a signal is seen; another one written within the 120 frames
    // does not extend the hold.
    if (held != 0 && self.timer[2] < 0) self.timer[2] = kHold;
    if (self.flag("activated")) {
        // Cleared even when nothing is connected or a delivery is already counting down, so such a
        // press is dropped, not queued, and costs no use.
        self["activated"] = 0;
        if (uses(self) > 0) {
            // One press can arm both deliveries, and each then costs a use of its own. With one
            // use left, the delivery that runs first takes it and the other stops at its check of
            // `uses`.
            if (self.flag("connected_to_wifi") && self.timer[1] < 0) self.timer[1] = kDelivery;
            if (circuit && self.timer[3] < 0) self.timer[3] = kDelivery;
        } else {
            refuse(game);  // used up
        }
    }
    if (uses(self) <= 0) self.frame = 4;
    if (self.flag("touched")) {
        for (FieldKey side : kWifiOn)
            if (Piece* antenna = game.find(self.get(side))) (*antenna)["touched"] = 1;
        if (self.timer[4] < 0) self.timer[4] = kTouch;
    }
}

// Into the antenna that was beside it at the use, if it still stands on that side.
void deliver_to_wifi(Game& game, Piece& self) {
    if (uses(self) <= 0) return;
    Piece* antenna = probe(game, self, self.get_int("wifi_on"), "wifi");
    if (!antenna) return;
    self["how_many_uses"] = uses(self) - 1;
    (*antenna)["signal"] = to_send(self);
}

// Into every relay beside it that holds nothing; one use for the whole delivery.
void deliver_to_circuit(Game& game, Piece& self) {
    if (uses(self) <= 0) return;
    bool spent = false;
    for (int side = 1; side <= 4; ++side)
        for (const char* family : {"surf_type1", "wallsurf_type1"}) {
            Piece* relay = probe(game, self, side, family);
            // A relay that still holds a signal keeps it; when every relay beside the button does,
            // nothing is sent and the use is kept.
            if (!relay || signal_shape(relay->get("signal")) != 0) continue;
            (*relay)["signal"] = to_send(self);
            spent = true;
        }
    // Counted once after the loop: two empty relays take 3 uses down to 2, not to 1.
    if (spent) self["how_many_uses"] = uses(self) - 1;
}

void toggle_gun_timer(Game& game, Piece& self, int timer) {
    switch (timer) {
        case 1:
            deliver_to_wifi(game, self);
            break;
        case 2:
            self["signal"] = 0;
            break;
        case 3:
            deliver_to_circuit(game, self);
            break;
        case 4:
            self["touched"] = 0;
            break;
        default:
            break;
    }
}

void toggle_gun_draw(Game& game, Piece& self) {
    game.draw_self(self);
    const Colour colour = signal_shape(self.get("signal")) == 4 ? kBlack : kWhite;
    game.canvas().text(self.get("cx"), self.get("cy") + 10, std::to_string(std::max(uses(self), 0)) + "x",
                       {.font = "4", .colour = colour, .halign = HAlign::centre, .valign = VAlign::middle});
}

}  // namespace

// clang-format off
void register_toggle_gun_kinds(KindRegistry& reg) {
    reg.add({.name = "toggle_gun", .parent = "toggle", .depth = -10,
             .fields = {{"_wifi1"}, {"_wifi2"}, {"_wifi3"}, {"_wifi4"}, {"cx"}, {"cy"}, {"lx"}, {"ly"},
                        {"toggle_type", 3}, {"pushable", 1}, {"push_dir", 0}, {"signal", 0}, {"how_many_uses", 1},
                        {"connected_to_wifi", 0}, {"wifi_on", 0}, {"connected_to_circuit", 0}, {"touched", 0}},
             .create = toggle_gun_create, .step = toggle_gun_step, .timer = toggle_gun_timer, .draw = toggle_gun_draw,
             .explain = Explain::on_tap_end});
    // The shape kinds add only a picture and their `toggle_shape`; the behaviour and the single
    // starting use come from `toggle_gun`.
    for (int s = 1; s <= 4; ++s) {
        const std::string name = std::string("toggle_gun_") + shape_word(s);
        reg.add({.name = name, .parent = "toggle_gun", .picture = name, .depth = -10,
                 .fields = {{"toggle_type", 3}, {"toggle_shape", double(s)}}});
    }
}
// clang-format on

}  // namespace tess
