// highlight.cpp: the player's halo and arrival pulse. On a busy level the player is a small dark dot or a
// thin dash among many tiles; a light disc under it with a blue rim sets it apart from every tile and
// shape without touching the shape's own picture.
#include "player/highlight.hpp"

#include <algorithm>
#include <cmath>

#include "game/assets.hpp"
#include "game/game.hpp"

namespace tess {

namespace {
constexpr Colour kHalo = kWhite;
constexpr Colour kRim = hex_colour(0x2E8BD0);  // the joystick's knob blue: "this is you"
constexpr double kMargin = 7;  // world pixels round the picture
constexpr double kPulseReach = 48;  // how far the arrival ring grows
constexpr int kPulseRings = 2;
}  // namespace

void draw_player_highlight(Game& game, Piece& p) {
    if (!p.visible) return;
    const double half = p.picture ? std::max(p.picture->width, p.picture->height) / 2.0 : 16;
    const double r = half + kMargin;
    Canvas& c = game.canvas();
    c.circle(p.x(), p.y(), r, kHalo, 0.55, false);
    c.circle(p.x(), p.y(), r, kRim, 0.9, true);
    c.circle(p.x(), p.y(), r - 1, kRim, 0.9, true);
    // The frames since it arrived: a restart or the next level brings a new player, and a new pulse.
    const double age = p.get("_highlight_age");
    if (age < kHighlightPulseFrames) {
        const double period = double(kHighlightPulseFrames) / kPulseRings;
        const double t = std::fmod(age, period) / period;
        c.circle(p.x(), p.y(), r + kPulseReach * t, kRim, 0.8 * (1 - t), true);
        p["_highlight_age"] = age + 1;
    }
}

}  // namespace tess
