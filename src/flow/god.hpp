// god.hpp: the game controller's behaviours.
#pragma once
namespace tess {
class Game;
struct Piece;
void god_create(Game& game, Piece& self);
}  // namespace tess
