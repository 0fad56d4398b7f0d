// player.hpp: the routines the player and its on-button form share.
#pragma once
#include "game/field.hpp"
#include "game/player_controls.hpp"

namespace tess {
class Game;
struct Piece;

// Places the joystick centre, the knob's height and the action button from the globals.
void place_player_controls(Game& game, Piece& p);

// Reads one frame of the joystick into the piece's fields: the knob, playerInAction,
// variableSpeed (from the knob's offset of the previous frame), moveh and movev.
// (fx, fy) is the touch point in overlay units. Returns true when the joystick engaged.
bool read_joystick(Piece& p, bool touched, double fx, double fy);
// The player's drawing behaviours (overlay.cpp), registered with the player kinds.
void player_draw(Game& game, Piece& self);
void player_draw_overlay(Game& game, Piece& self);
void player1_draw_overlay(Game& game, Piece& self);

// The same for the keyboard's or a gamepad's stick: the knob stands at the stick's deflection
// (on the rim at full length), as a finger there would put it.
void read_stick(Piece& p, double sx, double sy);
// One frame of steering by whichever was used last, the finger or the stick. Returns true
// when the joystick engaged inside its circle (or the stick steers).
bool read_steering(Game& game, Piece& p, bool touched, double fx, double fy);
// Takes one step of (hsp, vsp) with the axis-separated collision against `blockers`.
void move_player(Game& game, Piece& p, FieldKey blockers);
// One frame of the camera gliding after the player until it rests centred on it.
void camera_follow(Game& game, Piece& player);

}  // namespace tess
