// wifi.cpp: wifi antennas and their frequency tags. An antenna beside a gun receives, any
// other one transmits to the receivers in its range that are tuned to its frequency.
#include <array>
#include <cmath>
#include <string>

#include "circuits/disruptor.hpp"
#include "circuits/influence.hpp"
#include "circuits/push_piece.hpp"
#include "circuits/register_circuits.hpp"
#include "circuits/signals.hpp"
#include "game/game.hpp"
#include "game/kind.hpp"
#include "player/lightning.hpp"

namespace tess {

namespace {

// The guns found beside a receiver, by side, kept as ids for the next frame.
constexpr std::array<FieldKey, 4> kGunOn{"_gun1", "_gun2", "_gun3", "_gun4"};

bool online(const Piece& p) { return p.flag("online"); }
bool receiver(const Piece& p) { return p.flag("connected_to_gun"); }
int frequency(const Piece& p) { return p.get_int("wifi_frq"); }

// Finds the other antennas in the circle round this one's centre, whether they send or receive and
// whatever their frequency, so callers do that filtering themselves. The last argument leaves out
// the searching antenna.
std::vector<Piece*> in_range(Game& game, Piece& self) {
    return game.collide_circle(self.get("cx"), self.get("cy"), self.get("wifi_range"), KindName("wifi"), &self);
}

void wifi_create(Game&, Piece& self) {
    self.frame_speed = 0;
    self.frame = 1;
    set_centre(self);
}

// Passes a held signal on once, then clears it. The receiver mark, gun ids and frequency it uses
// were stored by the previous wifi_step, which probes the sides only after this call. A receiver
// filled by a transmitter hands the signal to its guns in its own call.
void send(Game& game, Piece& self) {
    const double signal = self.get("signal");
    if (signal_shape(signal) == 0 || !online(self)) return;  // offline, it keeps what it holds
    if (!receiver(self)) {
        // Two untuned antennas match as well, both having frequency 0. The copy overwrites a
        // signal the receiver still holds.
        for (Piece* other : in_range(game, self))
            if (receiver(*other) && online(*other) && frequency(*other) == frequency(self)) (*other)["signal"] = signal;
    } else {
        // The ids date from the previous frame and 0 stands for no gun on that side, so each one
        // is looked up again and its kind checked before the write.
        for (FieldKey side : kGunOn)
            if (Piece* gun = game.find(self.get(side)); gun && game.is_a(*gun, KindName("shooter")))
                (*gun)["signal"] = signal;
    }
    // Cleared even if no receiver or gun took it, so a signal is neither repeated in the next
    // frame nor saved for a receiver that turns up later.
    self["signal"] = 0;
}

void wifi_step(Game& game, Piece& self) {
    draw_anchor(game, self, 4, 28);
    send(game, self);
    const bool touched = self.flag("touched");
    // A timer below 0 is idle. Arming only then lets the 120 run out; arming in every touched
    // frame would keep putting off the reset of touched.
    if (touched && self.timer[2] < 0) self.timer[2] = 120;

    // Range marks; frequencies play no part in them.
    if (!receiver(self)) {
        bool any = false;
        for (Piece* other : in_range(game, self)) {
            (*other)["wifi_in_range"] = 1;
            any = true;
        }
        if (any) self["wifi_in_range"] = 1;
        self.frame = self.flag("wifi_in_range") && online(self) ? 2 : 1;
    } else if (self.flag("wifi_in_range") && online(self)) {
        self.frame = 3;
        // The mark lasts 60 and is then cleared by wifi_timer. A transmitter still in range sets
        // it again in its own step, so the picture stays lit while the two are near each other.
        if (self.timer[3] < 0) self.timer[3] = 60;
    } else {
        self.frame = 1;
    }
    if (touched && online(self) && self.timer[4] < 0) self.timer[4] = 20;

    bool gun_beside = false;
    for (int side = 1; side <= 4; ++side) {
        Piece* gun = probe(game, self, side, "shooter");
        self[kGunOn[side - 1]] = gun ? gun->id : 0;
        gun_beside = gun_beside || gun;
    }
    // Settles the role for the next frame: with a gun on at least one side the antenna receives,
    // otherwise it transmits.
    self["connected_to_gun"] = gun_beside ? 1 : 0;
    self["connected_to_wififrq"] = 0;
    self["wifi_frq"] = 0;
    // All four sides are read without stopping, so with tags on sides 1 and 3 the one on side 3
    // wins. The zeros set just before make the antenna untuned once its tag is gone.
    for (int side = 1; side <= 4; ++side)
        if (Piece* tag = probe(game, self, side, "wifi_frq")) {
            self["connected_to_wififrq"] = 1;
            self["wifi_frq"] = tag->get("wifi_frq");
        }

    serve_push(game, self);
    // Follows serve_push, so the next range search starts from where the antenna stands after a
    // push.
    set_centre(self);
    if (!online(self) && self.timer[5] < 0) self.timer[5] = 50;
}

void show_links(Game& game, Piece& self) {
    const double range = self.get("wifi_range");
    const int frq = frequency(self);
    for (Piece* other : game.all(KindName("wifi"))) {
        if (std::hypot(other->x() - self.x(), other->y() - self.y()) >= range) continue;
        // Frequency 0 lifts this filter: an untuned antenna points at neighbours of any frequency,
        // one tuned to 2 only at others on 2.
        if (frq != 0 && frequency(*other) != frq) continue;
        send_arrow(game, self.get("cx"), self.get("cy"), *other);
    }
}

void wifi_timer(Game& game, Piece& self, int timer) {
    switch (timer) {
        case 2:
            self["touched"] = 0;
            break;
        case 3:
            self["wifi_in_range"] = 0;
            break;
        case 4:
            show_links(game, self);
            break;
        case 5:
            // If a disruptor still covers the centre, the antenna stays offline and the next step
            // arms timer 5 for another try.
            if (!covered_by_disruptor(game, self.get("cx"), self.get("cy"))) self["online"] = 1;
            break;
        default:
            break;
    }
}

void wifi_draw(Game& game, Piece& self) {
    game.draw_self(self);
    if (!online(self)) lightning(game, self.get("cx"), self.get("cy"), self.get("lx"), self.get("ly"), "red");
    if (self.flag("touched"))
        game.canvas().circle(self.get("cx"), self.get("cy"), self.get("wifi_range"), kWhite, 1, true);
}

// Into 1..4 by whole turns of four: 5 is 1, 0 is 4, 9 is 1.
int wrap_frequency(double v) {
    const int n = int(std::lround(v));
    // The remainder keeps the sign in C++, hence the added 4: for 0, -1 becomes 3 and the result
    // is 4. Without it the result would be 0, outside 1..4.
    return ((n - 1) % 4 + 4) % 4 + 1;
}

void wifi_frq_create(Game&, Piece& self) {
    self.frame_speed = 0;
    set_centre(self);
}

void wifi_frq_step(Game& game, Piece& self) {
    // The wrapped number is written back, so an antenna that probes the tag reads 1..4 and the
    // picture name built from it exists.
    const int frq = wrap_frequency(self.get("wifi_frq"));
    self["wifi_frq"] = frq;
    game.set_picture(self, "wifi_frq" + std::to_string(frq));
    serve_push(game, self);
    set_centre(self);
}

}  // namespace

// clang-format off
void register_wifi_kinds(KindRegistry& reg) {
    // Solid and pushable; an electric floor member, so a relay or filter beside it hands it signals
    // (with a lightning link to its anchor) that it then sends or forwards.
    reg.add({.name = "wifi", .parent = "wall", .also = {"electric_surf"}, .picture = "wifi", .depth = -30,
             .fields = {{"_gun1"}, {"_gun2"}, {"_gun3"}, {"_gun4"},
                        {"pushable", 1}, {"push_dir", 0}, {"online", 1}, {"signal", 0}, {"wifi_range", 300},
                        {"wifi_frq", 0}, {"connected_to_wififrq", 0}, {"connected_to_gun", 0},
                        {"wifi_in_range", 0}, {"touched", 0}},
             .create = wifi_create, .step = wifi_step, .timer = wifi_timer, .draw = wifi_draw,
             .explain = Explain::on_tap_end});
    reg.add({.name = "wifi_frq", .parent = "wall", .picture = "wifi_frq1", .depth = -30,
             .fields = {{"cx"}, {"cy"}, {"pushable", 1}, {"push_dir", 0}, {"wifi_frq", 1}}, .create = wifi_frq_create,
             .step = wifi_frq_step, .explain = Explain::on_tap_end});
    for (int f = 1; f <= 4; ++f) {
        const std::string name = "wifi_frq" + std::to_string(f);
        reg.add({.name = name, .parent = "wifi_frq", .picture = name, .depth = -30, .fields = {{"wifi_frq", double(f)}}});
    }
}
// clang-format on

}  // namespace tess
