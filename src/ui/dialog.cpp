// dialog.cpp: the typed-out level dialog and the marker that opens it.
#include "game/game.hpp"

namespace tess {

void dialog_position_create(Game&, Piece&) {}
void dialog_create(Game&, Piece&) {}
void dialog_step(Game&, Piece&) {}
void dialog_draw(Game&, Piece&) {}
void dialog_draw_overlay(Game&, Piece&) {}
void dialog_destroy(Game&, Piece&) {}

}  // namespace tess
