// morph.hpp: keeping the player's picture and its shape code in step.
#pragma once
#include <string_view>

namespace tess {
class Game;
struct Piece;

// player_dot, player_line, player_triangle, player_square for 1..4; empty for anything else.
std::string_view shape_picture(int shape);
// The shape code a player picture stands for, 0 for any other picture (player_pentagon included).
int picture_shape(const Piece& p);

// Sets the player's picture for shape 1..4; other values change nothing.
void change_player_sprite(Game& game, Piece& player, int shape);
// Sets the player's picture from its own player_points.
void player_sprite(Game& game, Piece& player);
// Sets player_points from the player's picture; other pictures keep the code.
void PLAYER_INIT(Game& game, Piece& player);

}  // namespace tess
