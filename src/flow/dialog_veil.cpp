// dialog_veil.cpp: the dark veil the level dialogs stand on.
#include "flow/dialog_veil.hpp"

#include "flow/dialog_layout.hpp"
#include "game/game.hpp"

namespace tess {

namespace {
constexpr Colour kPlate = hex_colour(0x1F232C);  // the backdrop's own dark blue-grey
constexpr double kVeil = 0.6;
constexpr double kPlateHalfW = 264, kPlateHalfH = 104;  // inside the backdrop's rounded corners
}  // namespace

void draw_dialog_veil(Game& game) {
    Canvas& c = game.canvas();
    // A busy level showed through the backdrop and round it: the words must win.
    c.rect(0, 0, game.overlay_w, game.overlay_h, kBlack, kVeil, false);
    const DialogLayout d = dialog_layout(game);
    c.rect(d.x - kPlateHalfW, d.y - kPlateHalfH, d.x + kPlateHalfW, d.y + kPlateHalfH, kPlate, 1, false);
}

}  // namespace tess
