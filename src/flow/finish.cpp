// finish.cpp: the green area that ends a level. The player notices it (state 8);
// the kind itself only needs to exist as a walkable tile.
#include "game/game.hpp"
