// restart_control.cpp: the level's restart button, under the action button, and the hint that
// points at it when the player has been steering for a while without getting anywhere.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "flow/register_flow.hpp"
#include "game/game.hpp"
#include "game/keys.hpp"
#include "game/player_controls.hpp"

namespace tess {

namespace {

constexpr double kSize = 96;  // overlay units: a comfortable thumb target on a phone
constexpr double kGap = 14;  // from the action button
constexpr double kMargin = 10;  // from the display's edges
constexpr int kStuckFrames = 180;  // three seconds of steering without moving
constexpr int kHintFrames = 300;
constexpr double kStill = 2;  // pixels the player may drift and still count as not moving

// Where the button stands now: right-aligned under the action button, or above it when the
// player has moved the action button too low for that.
void place(Game& game, double& x, double& y) {
    double ax = 0, ay = 0;
    action_button_corner(game, ax, ay);
    const double aw = 200;
    x = std::clamp(ax + aw - kSize, kMargin, game.overlay_w - kSize - kMargin);
    y = ay + aw + kGap;
    if (y + kSize > game.overlay_h - kMargin) y = ay - kGap - kSize;
    y = std::clamp(y, kMargin, game.overlay_h - kSize - kMargin);
}

// Dialogs at the level's end offer their own way on; layout mode moves the controls about.
bool hidden(Game& game) {
    return game.globals.dev_mode == 1 || game.exists("next_level_dialog") || game.exists("restart_dialog");
}

void register_region(Game& game, Piece& self) {
    double x = 0, y = 0;
    place(game, x, y);
    if (self.get("_region") > 0.5 && std::abs(self.get("_x") - x) < 1e-6 && std::abs(self.get("_y") - y) < 1e-6) return;
    if (self.get("_region") > 0.5) game.delete_key_region(int(self.get("_region")));
    self["_region"] = game.add_key_region(x, y, kSize, kSize, kKeyRestart);
    self["_x"] = x;
    self["_y"] = y;
}

void restart_control_create(Game& game, Piece& self) {
    self["_region"] = 0;
    self["_stuck"] = 0;
    self["_hint"] = 0;
    register_region(game, self);
}

void watch_for_stuck(Game& game, Piece& self) {
    Piece* p = game.first(KindName("player"));
    const bool steering = p && std::hypot(p->get("moveh"), p->get("movev")) > 0.3;
    if (!steering || std::hypot(p->x() - self.get("_px"), p->y() - self.get("_py")) > kStill) {
        self["_stuck"] = 0;
        if (p) self["_px"] = p->x(), self["_py"] = p->y();
    } else if (self.get("_stuck") + 1 >= kStuckFrames && self.get("_hint") <= 0) {
        self["_hint"] = kHintFrames;
        self["_stuck"] = 0;
    } else {
        self["_stuck"] = self.get("_stuck") + 1;
    }
    if (self.get("_hint") > 0) self["_hint"] = self.get("_hint") - 1;
}

void restart_control_step(Game& game, Piece& self) {
    register_region(game, self);
    const bool off = hidden(game);
    game.show_key_region(int(self.get("_region")), !off);
    if (off) {
        self["_hint"] = 0;
        return;
    }
    // The player restarts on this key itself; its on-button form and a film waiting for its
    // first tap do not, and a player stuck there needs the button most.
    if (restart_pressed(game) && !game.first(KindName("player"))) game.restart_screen();
    watch_for_stuck(game, self);
}

void draw_arrow(Canvas& c, double cx, double cy, double r, Colour ink) {
    // Three quarters of a circle, clockwise from the top, and the head at its end.
    constexpr int kSegments = 18;
    const double from = -std::numbers::pi / 2, sweep = 1.5 * std::numbers::pi;
    auto at = [&](double a, double rr, double& x, double& y) {
        x = cx + rr * std::cos(a);
        y = cy + rr * std::sin(a);
    };
    for (int i = 0; i < kSegments; ++i) {
        double x1, y1, x2, y2;
        at(from + sweep * i / kSegments, r, x1, y1);
        at(from + sweep * (i + 1) / kSegments, r, x2, y2);
        c.line(x1, y1, x2, y2, r * 0.28, ink, 1);
    }
    double tx, ty;
    at(from, r, tx, ty);  // the head points on round the circle, back at its start
    const double h = r * 0.55;
    c.line(tx - h, ty - h * 0.75, tx + h * 0.2, ty, r * 0.26, ink, 1);
    c.line(tx - h, ty + h * 0.75, tx + h * 0.2, ty, r * 0.26, ink, 1);
}

void restart_control_draw_overlay(Game& game, Piece& self) {
    if (hidden(game)) return;
    Canvas& c = game.canvas();
    const double x = self.get("_x"), y = self.get("_y");
    const double cx = x + kSize / 2, cy = y + kSize / 2;
    const bool pressed = restart_held(game);
    c.circle(cx, cy, kSize / 2 - 2, kWhite, pressed ? 0.85 : 0.55, false);
    c.circle(cx, cy, kSize / 2 - 2, hex_colour(0x3A3F4B), 0.8, true);
    draw_arrow(c, cx, cy, kSize * 0.24, hex_colour(0x3A3F4B));
    if (self.get("_hint") <= 0) return;
    const std::string_view hint = game.globals.last_input_keys != 1  ? "Stuck? Tap here to restart"
                                  : game.globals.last_input_pad == 1 ? "Stuck? Press the right stick to restart"
                                                                     : "Stuck? Ctrl+R restarts";
    const TextStyle style{.font = "12", .colour = kBlack, .halign = HAlign::right, .valign = VAlign::middle};
    const double w = c.text_width(style.font, hint), h = c.text_height(style.font, hint);
    const double right = x - 18, left = right - w - 16;
    const double alpha = std::min(1.0, self.get("_hint") / 30);
    c.rect(left, cy - h / 2 - 8, right + 6, cy + h / 2 + 8, kWhite, 0.85 * alpha, false);
    c.text(right - 8, cy, hint, TextStyle{style.font, style.colour, alpha, style.halign, style.valign});
    c.line(right + 6, cy, x + 4, cy, 4, hex_colour(0x3A3F4B), alpha);
}

}  // namespace

// clang-format off
void register_restart_control_kinds(KindRegistry& reg) {
    reg.add({.name = "restart_control", .depth = -90,
             .fields = {{"_hint"}, {"_px"}, {"_py"}, {"_region"}, {"_stuck"}, {"_x"}, {"_y"}},
             .create = restart_control_create,
             .step = restart_control_step, .draw_overlay = restart_control_draw_overlay});
}
// clang-format on

}  // namespace tess
