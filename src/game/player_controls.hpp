// player_controls.hpp: the player found from anywhere, its steering globals put back, and where its
// on-screen controls stand — what the level controller, the restart button and layout mode need
// without knowing the player's own workings.
#pragma once

namespace tess {
class Game;
struct Piece;

constexpr double kJoystickRadius = 150;

// The player, or its on-button form (player1) while it stands on a negative button; nullptr
// when the level has neither.
Piece* player_or_form(Game& game);

// The globals only a steering player keeps (`playerInAction`, `pressing_button`) back at rest.
// Called wherever the player stops steering without seeing the finger lift: it is removed, it
// takes its on-button form, its screen ends, a new attempt starts. Left set, they would make the
// next level's film and every tap-to-explain box refuse taps, with no player to clear them.
void release_player_globals(Game& game);

// The joystick centre in overlay units from the control-position globals.
void player_joystick_centre(const Game& game, double& x, double& y);
// Top-left corner of the 200 x 200 action button in overlay units.
void action_button_corner(const Game& game, double& x, double& y);

// The restart control, Ctrl+R or a pad's restart button pressed this frame / held now.
bool restart_pressed(const Game& game);
bool restart_held(const Game& game);

}  // namespace tess
