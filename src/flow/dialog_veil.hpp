// dialog_veil.hpp: the dark veil the level dialogs stand on, so their words read over any level.
#pragma once

namespace tess {
class Game;

// Dims the whole display and lays a solid plate under the dialog's backdrop.
void draw_dialog_veil(Game& game);

}  // namespace tess
