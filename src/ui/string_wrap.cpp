// string_wrap.cpp: word wrap for the dialogs and the information box.
#include "ui/string_wrap.hpp"

#include <algorithm>

#include "game/platform.hpp"

namespace tess {

double widest_line(Canvas& canvas, std::string_view font, std::string_view text) {
    double best = 0;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        best = std::max(best, canvas.text_width(font, text.substr(start, end - start)));
        start = end + 1;
    }
    return best;
}

std::string string_wrap(Canvas& canvas, std::string_view font, std::string_view text, double width) {
    std::string result;
    std::string_view rest = text;
    size_t space = 0;  // 1-based position of the last space seen on this line, 0 for none
    size_t pos = 1;
    while (pos <= rest.size()) {
        if (space > 0 && widest_line(canvas, font, rest.substr(0, pos)) > width) {
            result.append(rest.substr(0, space));
            result.push_back('\n');
            rest.remove_prefix(space);
            pos = 1;
            space = 0;
            continue;
        }
        if (rest[pos - 1] == ' ') space = pos;
        ++pos;
    }
    result.append(rest);
    return result;
}

}  // namespace tess
