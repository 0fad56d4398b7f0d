// lightning.hpp: the flickering lightning effect and the timed piece that carries one.
#pragma once
#include <string_view>

namespace tess {
class Game;
struct Piece;

// Draws one random three-segment lightning from (x1, y1) to (x2, y2) in the world and starts
// its sound unless playing. Colour "red" or "blue"; any other word draws nothing (the sound still starts).
void lightning(Game& game, double x1, double y1, double x2, double y2, std::string_view colour);
// A lightning_dummy from a's (lx, ly) toward b's (lx, ly); nothing without a.
Piece* create_lightning_dummy(Game& game, const Piece* a, const Piece* b);

}  // namespace tess
