// string_wrap.hpp: word wrap that fits a text to a width as the canvas measures it.
#pragma once
#include <string>
#include <string_view>

namespace tess {

class Canvas;

// Width of the widest line of `text` in `font`, in the canvas's current units.
double widest_line(Canvas& canvas, std::string_view font, std::string_view text);

// Inserts a line break after the last space before each point where the text grows
// wider than `width`. A broken line keeps its trailing space; a word wider than the
// width is never split; breaks already in the text stay but are not break points.
std::string string_wrap(Canvas& canvas, std::string_view font, std::string_view text, double width);

}  // namespace tess
