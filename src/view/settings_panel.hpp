// settings_panel.hpp: the settings panel's twelve controls — keys, captions and where they stand.
#pragma once
#include <algorithm>
#include <string>

namespace tess {
class Game;
struct Globals;
struct Piece;

constexpr int kSettingsControlCount = 12;

// Control indices, also the slots of their region handles in Globals::settings_regions.
enum SettingsControl {
    kResDown, kResUp, kGuiLarger, kGuiSmaller, kPosDown, kPosUp, kLevelPrev, kLevelNext,
    kSoundFx, kMusic, kReset, kRestart,
};

int settings_control_key(int control);

// The panel is laid out for a 1280 x 720 display; a smaller one shows it shrunk by this factor.
double settings_panel_fit(const Globals& g);

// A control's square on the overlay; the sound column stands at `sound_x` (screen pixels).
struct PanelSquare {
    double x, y, size;
};
PanelSquare settings_control_square(const Globals& g, int control, double sound_x);

// "RES: 1.50x", "GUI SIZE: 1x", "GUI POS: 420", "LVL: 3".
std::string settings_value_label(const Globals& g, int control);

// Breaks `text` at spaces so no line is wider than `width` (as measured); explicit
// line breaks stay, and a single word wider than `width` keeps a line of its own.
template <class Measure>
std::string wrap_to_width(const std::string& text, double width, Measure measure);

void settings_panel_draw(Game& game, Piece& self);

template <class Measure>
std::string wrap_to_width(const std::string& text, double width, Measure measure) {
    std::string out, line;
    size_t i = 0;
    auto flush_word = [&](const std::string& word) {
        const std::string joined = line.empty() ? word : line + " " + word;
        if (line.empty() || measure(joined) <= width) {
            line = joined;
        } else {
            out += line + "\n";
            line = word;
        }
    };
    while (i <= text.size()) {
        const size_t nl = std::min(text.find('\n', i), text.size());
        const std::string para = text.substr(i, nl - i);
        line.clear();
        size_t j = 0;
        while (j < para.size()) {
            const size_t sp = std::min(para.find(' ', j), para.size());
            if (sp > j) flush_word(para.substr(j, sp - j));
            j = sp + 1;
        }
        out += line;
        if (nl < text.size()) out += "\n";
        i = nl + 1;
    }
    return out;
}

}  // namespace tess
