// string_wrap.cpp: word wrap for every text the game fits to a width.
#include "game/string_wrap.hpp"

#include <algorithm>

#include "game/platform.hpp"

namespace tess {

double widest_line(std::string_view text, const LineWidth& line_width) {
    double best = 0;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        best = std::max(best, line_width(text.substr(start, end - start)));
        start = end + 1;
    }
    return best;
}

double widest_line(Canvas& canvas, std::string_view font, std::string_view text) {
    return widest_line(text, [&](std::string_view line) { return canvas.text_width(font, line); });
}

std::string string_wrap(std::string_view text, double width, const LineWidth& line_width, BreakSpace mode) {
    const bool kept = mode == BreakSpace::kept;
    std::string result;
    std::string_view rest = text;
    size_t space = 0;  // 1-based position of the last space seen on this line, 0 for none
    size_t line = 0;  // where the current line of `rest` starts (dropped: after the text's own breaks)
    size_t pos = 1;
    while (pos <= rest.size()) {
        const char c = rest[pos - 1];
        if (!kept && c == '\n') {
            line = pos;
            space = 0;
            ++pos;
            continue;
        }
        const bool measured = space > 0 && (kept || c != ' ');
        if (measured &&
            (kept ? widest_line(rest.substr(0, pos), line_width) : line_width(rest.substr(line, pos - line))) > width) {
            result.append(rest.substr(0, kept ? space : space - 1));
            result.push_back('\n');
            rest.remove_prefix(space);
            line = 0;
            pos = 1;
            space = 0;
            continue;
        }
        if (c == ' ') space = pos;
        ++pos;
    }
    result.append(rest);
    return result;
}

std::string string_wrap(Canvas& canvas, std::string_view font, std::string_view text, double width, BreakSpace mode) {
    return string_wrap(
        text, width, [&](std::string_view s) { return canvas.text_width(font, s); }, mode);
}

}  // namespace tess
