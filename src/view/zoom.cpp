// zoom.cpp: the pinch controller — two-finger pinch zoom and two-finger drag of the view.
#include "view/zoom.hpp"

#include <cmath>

#include "game/game.hpp"
#include "view/camera.hpp"
#include "view/register_view.hpp"

namespace tess {

namespace {
constexpr double kPinchInches = 0.1;  // finger travel that counts as one pinch event
constexpr double kPixelsPerInch = 160;  // the display's density is not known; a phone's baseline
constexpr double kZoomStep = 0.05;
constexpr double kZoomMin = 1, kZoomMax = 10;
constexpr double kEps = 1e-9;

bool steering(const Game& game) { return game.globals.playerInAction != 0; }

// Touch positions are display pixels; the pinch is measured there so it does
// not depend on the zoom it changes.
double finger_distance(const Game& game) {
    return std::hypot(game.touch_screen_x(1) - game.touch_screen_x(0), game.touch_screen_y(1) - game.touch_screen_y(0));
}

// Turns the change of distance between two held fingers into pinch events, one
// per minimum travel, the way a gesture recogniser reports them.
void recognise_pinch(Game& game, Piece& self, bool both) {
    if (!both) {
        if (self.get("_pinch_ref") > 0) pinch_end(game);
        self["_pinch_ref"] = 0;
        return;
    }
    const double d = finger_distance(game);
    const double travel = self.get("pinch_travel") * kPixelsPerInch;
    double& ref = self["_pinch_ref"];
    // A finger that has just come down starts a new measure rather than a jump.
    if (ref <= 0 || travel <= 0 || game.touch_began(0) || game.touch_began(1)) {
        ref = std::max(d, kEps);
        return;
    }
    while (d <= ref - travel) {
        pinch_in(game);
        ref -= travel;
    }
    while (d >= ref + travel) {
        pinch_out(game);
        ref += travel;
    }
}

// The mouse wheel is a pinch of one step per notch; the world point at the view's centre
// stays there, as it would under two fingers pinching about the middle of the display.
void wheel_zoom(Game& game, int notches) {
    const Globals& g = game.globals;
    for (int i = 0; i != notches; i += notches > 0 ? 1 : -1) {
        const double cx = game.view.x + g.screen_width / 2 / g.multiplyer;
        const double cy = game.view.y + g.screen_height / 2 / g.multiplyer;
        if (notches > 0) pinch_out(game);
        else pinch_in(game);
        game.view.x = cx - g.screen_width / 2 / g.multiplyer;
        game.view.y = cy - g.screen_height / 2 / g.multiplyer;
    }
    if (notches != 0) pinch_end(game);
}

void remove_all(Game& game, const char* kind) {
    for (Piece* p : game.all(KindName(kind))) game.remove(*p);
}
}  // namespace

void pinch_in(Game& game) {
    Globals& g = game.globals;
    if (!game.exists("player") || steering(game) || g.multiplyer <= kZoomMin + kEps) return;
    // Rounded to the step grid so twenty steps from 2 land on 1 exactly.
    g.multiplyer = std::round((g.multiplyer - kZoomStep) * 1e6) / 1e6;
    apply_world_zoom(game);
}

void pinch_out(Game& game) {
    Globals& g = game.globals;
    if (!game.exists("player") || steering(game) || g.multiplyer >= kZoomMax - kEps) return;
    g.multiplyer = std::round((g.multiplyer + kZoomStep) * 1e6) / 1e6;
    apply_world_zoom(game);
}

void pinch_end(Game&) {}

namespace {

void zoom_create(Game&, Piece& self) {
    self["pinch_travel"] = kPinchInches;
    self["_pinch_ref"] = 0;
}

void zoom_step(Game& game, Piece& self) {
    if (!game.exists("player")) return;
    const bool both = game.touch_held(0) && game.touch_held(1);
    // The zoom goes first: the drag below then keeps the world point under the
    // fingers' midpoint in place, so a pinch zooms about the fingers.
    recognise_pinch(game, self, both);
    wheel_zoom(game, game.wheel());
    if (both) {
        // A second finger always ends a one-finger drag.
        remove_all(game, "cam_pan_finger");
        remove_all(game, "pellet");
    }
    if (both && !steering(game)) {
        const double mx = (game.touch_world_x(0) + game.touch_world_x(1)) / 2;
        const double my = (game.touch_world_y(0) + game.touch_world_y(1)) / 2;
        Piece* now = game.first(KindName("finger1_dummy"));
        if (!now) now = game.create(KindName("finger1_dummy"), mx, my);
        Piece* start = game.first(KindName("finger2_dummy"));
        if (!start) start = game.create(KindName("finger2_dummy"), mx, my);
        if (!now || !start) return;
        now->set_pos(mx, my);
        game.view.x += start->x() - now->x();
        game.view.y += start->y() - now->y();
    } else {
        remove_all(game, "finger1_dummy");
        remove_all(game, "finger2_dummy");
    }
}

}  // namespace

// clang-format off
void register_zoom_kinds(KindRegistry& reg) {
    reg.add({.name = "zoom", .visible = false,
             .fields = {{"_pinch_ref"}, {"pinch_travel"}},
             .create = zoom_create, .step = zoom_step});
}
// clang-format on

}  // namespace tess
