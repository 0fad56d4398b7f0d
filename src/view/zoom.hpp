// zoom.hpp: the pinch events the pinch controller reacts to.
#pragma once

namespace tess {
class Game;

// One pinch step: fingers closing show more of the world, opening show less.
// Only while a player exists and is not steering; the zoom stays within 1 to 10.
void pinch_in(Game& game);
void pinch_out(Game& game);
void pinch_end(Game& game);

}  // namespace tess
