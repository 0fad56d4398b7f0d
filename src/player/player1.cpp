// player1.cpp: the player's reduced form while it stands on a negative button.
#include <algorithm>
#include <cmath>

#include "game/game.hpp"
#include "player/morph.hpp"
#include "player/player.hpp"
#include "player/probes.hpp"
#include "player/register_player.hpp"

namespace tess {

namespace {

constexpr const char* kNegativeButtons[] = {"toggle_negative_dot", "toggle_negative_line", "toggle_negative_triangle",
                                            "toggle_negative_square"};
constexpr double kStepOff = 16;
// How far the form may be shifted to land clear of walls: under a tile, so it never comes out
// on the far side of one.
constexpr int kLandReach = 20;  // how far the form may land from where it stepped off

bool on_negative_button(Game& game, const Piece& p) {
    for (const char* kind : kNegativeButtons)
        if (game.collide_at(p, p.x(), p.y(), KindName(kind))) return true;
    return false;
}

void player1_create(Game& game, Piece& p) {
    p.depth = -50;
    // The form steers without touching the globals; the player's own values must not linger.
    release_player_globals(game);
    if (Piece* level = game.first(KindName("variable_exchange"))) {
        (*level)["_did_i_invert"] = 1;
        p["player_points"] = level->get("_nr_pt_pl");
        player_sprite(game, p);
    }
    // Fixed in overlay units, without the overlay-scale correction the player uses.
    const double jx = 300, jy = game.globals.joystickStableY;
    p["joystickStableX"] = jx;
    p["joystickStableY"] = jy;
    p["joystickMouseX"] = jx;
    p["joystickMouseY"] = jy;
    p["joystickWidth"] = kJoystickRadius;
    p["movespeed"] = 2;
    p["playerInAction"] = 0;
}

void player1_step(Game& game, Piece& p) {
    const double m = game.globals.multiplyer;
    const bool touched = game.touch_held(0);
    const double fx = (game.touch_world_x(0) - game.view.x) * m;
    const double fy = (game.touch_world_y(0) - game.view.y) * m;
    read_steering(game, p, touched, fx, fy);
    p["hsp"] = p.get("moveh") * p.get("movespeed");
    p["vsp"] = p.get("movev") * p.get("movespeed");
    // Only light walls block it: the button under it and every other solid piece let it through.
    const double before_x = p.x(), before_y = p.y();
    move_player(game, p, "obstacle");

    if (!on_negative_button(game, p)) {
        switch (collision_plus_location(game, p, p.x(), p.y(), p.width(), p.height())) {
            case 1:
                p.set_x(p.x() - kStepOff);
                break;
            case 2:
                p.set_y(p.y() + kStepOff);
                break;
            case 3:
                p.set_x(p.x() + kStepOff);
                break;
            case 4:
                p.set_y(p.y() - kStepOff);
                break;
            default:
                break;
        }
        // The form walks through walls, the player cannot: it must come back where it can move.
        if (!move_clear_of_walls(game, p, kLandReach)) {
            p.set_x(before_x);
            p.set_y(before_y);
            return;
        }
        if (Piece* level = game.first(KindName("variable_exchange"))) (*level)["_nr_pt_pl1"] = p.get("player_points");
        game.change_kind(p, "player");
    }
    game.background.x = game.view.x * 0.25;
    game.background.y = game.view.y * 0.25;
}

}  // namespace

// clang-format off
void register_player1_kinds(KindRegistry& reg) {
    reg.add({.name = "player1", .picture = "player_dot", .depth = -50,
             .fields = {{"_inst"}, {"_stick_steers"}, {"counter"}, {"hsp"}, {"joystickMouseX"}, {"joystickMouseY"},
                        {"joystickStableX"}, {"joystickStableY"}, {"joystickWidth"}, {"moveh"}, {"movespeed"},
                        {"movev"}, {"playerInAction"}, {"playerState"}, {"player_points"}, {"variableSpeed"}, {"vsp"}},
             .create = player1_create, .step = player1_step,
             .draw_overlay = player1_draw_overlay});
}
// clang-format on

}  // namespace tess
