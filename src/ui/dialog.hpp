// dialog.hpp: the typed-out dialog — its lines, its look and its skip/next button.
#pragma once
#include <span>
#include <string>
#include <string_view>

#include "game/piece.hpp"

namespace tess {

class Game;

// Game-finished credits are white on the dark room; level dialogs are black on the floor.
std::string_view dialog_font(const Game& game);
Colour dialog_colour(const Game& game);

// The button's square in overlay units: screen position (screen width - 20 - size, 20), size 100
// (on a dense display 52 reference pixels if that is more),
// scaled by the overlay scale.
struct DialogButton {
    double x = 0, y = 0, size = 0;
};
DialogButton dialog_button(const Game& game);

// Gives a dialog its lines, unwrapped; the opener wraps line 0.
void dialog_set_lines(Piece& dialog, std::span<const std::string_view> lines);
const std::string& dialog_line(const Piece& dialog, int index);
// Wraps line `index` in place at the dialog's `text_width`.
void dialog_wrap_line(Game& game, Piece& dialog, int index);
// The current line as it is drawn: where (world pixels), wrapped whole, and its typed part.
// It stands at the dialog's text point, moved only as far as keeps it off the overlay's top
// row, and beside the next button between it and the layout switch, wrapped narrower there
// when it would not fit.
struct DialogText {
    double x = 0, y = 0;
    std::string line, typed;
};
DialogText dialog_text_layout(Game& game, const Piece& dialog);
// The part of the current line typed so far.
std::string dialog_typed(const Piece& dialog);

}  // namespace tess
