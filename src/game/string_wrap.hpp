// string_wrap.hpp: the one word wrap — dialogs, the information box, notices and the settings panel.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace tess {

class Canvas;

// Width of one line of text (no line breaks in it), in whatever units the caller wraps to.
using LineWidth = std::function<double(std::string_view)>;

// Width of the widest line of `text`.
double widest_line(std::string_view text, const LineWidth& line_width);
// The same in `font`, in the canvas's current units.
double widest_line(Canvas& canvas, std::string_view font, std::string_view text);

// What a break does with the space it breaks at.
enum class BreakSpace {
    // The dialogs' rule: a broken line keeps its trailing space, which counts toward the width;
    // breaks already in the text stay but are not break points (the last space before one still is).
    kept,
    // The settings panel's rule: the break takes the space's place, a trailing space does not
    // count, and each line of the text wraps on its own.
    dropped,
};

// Inserts a line break at the last space before each point where the text grows wider than
// `width`; a word wider than the width is never split.
std::string string_wrap(std::string_view text, double width, const LineWidth& line_width,
                        BreakSpace space = BreakSpace::kept);
// The same as the canvas measures `font`.
std::string string_wrap(Canvas& canvas, std::string_view font, std::string_view text, double width,
                        BreakSpace space = BreakSpace::kept);

}  // namespace tess
