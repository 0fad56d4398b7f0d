// restart_dialog.hpp: opening the restart dialog when the player is lost.
#pragma once

namespace tess {
class Game;

// True while a level-end or restart dialog is open: the attempt is over.
bool level_dialog_open(Game& game);
// Opens the restart dialog (drawing order -100) unless a level-end or restart dialog is
// already open, so an eater, a zorzopine and turrets acting in one frame give one dialog.
// True when it opened one.
bool open_restart_dialog(Game& game, double x, double y);

}  // namespace tess
