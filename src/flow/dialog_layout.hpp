// dialog_layout.hpp: the shared look of the three small level dialogs (text and two square buttons).
#pragma once
#include <string_view>

#include "game/keys.hpp"
#include "game/piece.hpp"

namespace tess {
class Game;

struct DialogLayout {
    double x = 0, y = 0;  // centre of the display, overlay units
    double left_x = 0, left_y = 0;  // top-left corners of the 64 x 64 buttons
    double right_x = 0, right_y = 0;
};

// Recomputed from the globals, so a changed overlay scale shows at once.
DialogLayout dialog_layout(const Game& game);
// The two button regions, as the buttons stand now (kKeyYes and kKeyNo).
void add_dialog_regions(Game& game, Piece& self);
// Offers the two buttons to the keyboard focus; it starts on the left one or the right one.
void offer_dialog_focus(Game& game, const Piece& self, bool start_left);
// Background, text (font "levels", centred 50 units above the centre) and buttons.
void draw_dialog(Game& game, std::string_view text, std::string_view buttons, Colour text_colour);
// Removes the player and its on-button form: the dialogs replace it.
void remove_player(Game& game);

}  // namespace tess
