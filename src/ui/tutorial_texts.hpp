// tutorial_texts.hpp: each screen's dialog lines and the routine that opens its dialog.
#pragma once
#include <optional>
#include <span>
#include <string_view>

namespace tess {

class Game;
struct Piece;

struct DialogScript {
    std::span<const std::string_view> lines;
    double wrap_width = 0;
};

// The dialog of a screen, or nothing for a screen without one.
std::optional<DialogScript> dialog_script(std::string_view screen);

// The line as this player needs it: a line that speaks of touch speaks of keys and pad buttons
// instead when the last input was a key or a pad.
std::string_view words_for_input(const Game& game, std::string_view line);

// Opens the current screen's dialog with its text's top-left corner at (x, y), line 0
// wrapped and typing. Returns the new dialog, or nullptr on a screen without one.
Piece* tutorial_texts(Game& game, double x, double y);

}  // namespace tess
