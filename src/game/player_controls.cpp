// player_controls.cpp: the player found from anywhere and the places of its on-screen controls.
#include "game/player_controls.hpp"

#include "game/game.hpp"
#include "game/keys.hpp"

namespace tess {

Piece* player_or_form(Game& game) {
    if (Piece* p = game.first(KindName("player"))) return p;
    return game.first(KindName("player1"));
}

void release_player_globals(Game& game) {
    game.globals.playerInAction = 0;
    game.globals.pressing_button = 0;
}

void player_joystick_centre(const Game& game, double& x, double& y) {
    const Globals& g = game.globals;
    // Only y takes the overlay scale: the stored x is already in overlay units.
    x = g.joystickStableX - kJoystickRadius * (1 - g.gui_multiplyer);
    y = g.joystickStableY * g.gui_multiplyer - kJoystickRadius * (1 - g.gui_multiplyer);
}

void action_button_corner(const Game& game, double& x, double& y) {
    const Globals& g = game.globals;
    x = g.actionButtonX * g.gui_multiplyer - 200 * (1 - g.gui_multiplyer);
    y = g.actionButtonY * g.gui_multiplyer - 200 * (1 - g.gui_multiplyer);
}

bool restart_pressed(const Game& game) { return game.key_pressed(kKeyRestart) || game.key_pressed(kKeyPadRestart); }
bool restart_held(const Game& game) { return game.key_held(kKeyRestart) || game.key_held(kKeyPadRestart); }

}  // namespace tess
