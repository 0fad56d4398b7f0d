// save.cpp: the progress and settings files — one number per line, rewritten whole.
#include "flow/save.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.hpp"
#include "game/screens.hpp"

namespace tess {

namespace {

// The whitespace-separated words of a file; a word that is not wholly a finite
// number reads as nothing, so a damaged line costs only its own value.
std::vector<std::optional<double>> read_numbers(std::string_view text) {
    std::vector<std::optional<double>> out;
    size_t i = 0;
    auto space = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\v'; };
    while (i < text.size()) {
        while (i < text.size() && space(text[i])) ++i;
        if (i >= text.size()) break;
        size_t j = i;
        while (j < text.size() && !space(text[j])) ++j;
        const char* first = text.data() + i;
        const char* last = text.data() + j;
        // strtod, not from_chars: the browser build's C++ library has no floating-point from_chars.
        // Only plain decimal words are numbers (strtod alone would also take hex, "inf" and "nan").
        const std::string word(first, last);
        const bool decimal = !word.empty() && word.find_first_not_of("0123456789+-.eE") == std::string::npos;
        char* end = nullptr;
        const double v = decimal ? std::strtod(word.c_str(), &end) : 0;
        if (decimal && end == word.c_str() + word.size() && std::isfinite(v)) out.emplace_back(v);
        else out.emplace_back(std::nullopt);
        i = j;
    }
    return out;
}

bool is_whole(double v) { return std::abs(v - std::round(v)) < 1e-9; }

// The game writes zoom and scale only inside these; a value far outside would size
// the menu box or the view absurdly (zero zoom makes endless rows of walls).
bool sane_zoom(double v) { return v >= 0.5 && v <= 20; }
bool sane_scale(double v) { return v >= 0.05 && v <= 8; }
bool sane_position(double v) { return std::abs(v) < 1e6; }

// A failed write keeps the progress in the globals, whole, for the next save to write;
// the player is told once, not at every failed save.
constexpr int kProgressBit = 1, kSettingsBit = 2;
void after_write(Game& game, int file_bit, bool written) {
    Globals& g = game.globals;
    if (written) {
        g.save_failed &= ~file_bit;
        return;
    }
    if (g.save_failed & file_bit) return;
    g.save_failed |= file_bit;
    if (!game.exists("save_notice")) game.create(KindName("save_notice"), 0, 0);
}

}  // namespace

std::string number_text(double v) {
    if (is_whole(v)) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", std::round(v) == 0 ? 0.0 : std::round(v));
        return buf;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

bool game_finished(const Globals& g) {
    for (int n = 1; n <= kMaxLevel; ++n)
        if (g.finished_levels[n] != 1) return false;
    return true;
}

std::string progress_text(const Globals& g) {
    std::string out;
    int count = 0;
    for (int n = 1; n <= kMaxLevel; ++n) {
        const bool done = n == g.current_level || g.finished_levels[n] == 1;
        out += done ? "1\n" : "0\n";
        count += done;
    }
    out += "terminate:" + number_text(count) + "\n";
    return out;
}

std::string settings_text(const Globals& g) {
    std::string out;
    for (double v : {g.multiplyer, g.gui_multiplyer, g.joystickStableX, g.joystickStableY, g.joystickMouseY,
                     g.actionButtonX, g.actionButtonY, double(g.soundfx), double(g.music)})
        out += number_text(v) + "\n";
    return out;
}

void save_game(Game& game) {
    Globals& g = game.globals;
    if (g.current_level >= 1 && g.current_level <= kMaxLevel) g.finished_levels[g.current_level] = 1;
    // write() puts the new text beside the old file and swaps it in one rename, so a
    // game killed mid-save keeps the previous progress whole.
    after_write(game, kProgressBit, game.files().write(kSaveFile, progress_text(g)));
    int count = 0;
    for (int n = 1; n <= kMaxLevel; ++n) count += g.finished_levels[n] == 1;
    g.how_many_finished_levels = count;
    g.finished_levels[0] = count;
    if (count == kMaxLevel) game.goto_screen("gamefinished");
}

void load_default_game(Game& game) {
    for (int n = 1; n <= kMaxLevel; ++n) game.globals.finished_levels[n] = 0;
}

void load_game(Game& game) {
    load_default_game(game);
    auto text = game.files().read(kSaveFile);
    if (!text) return;
    // Line 71 (the count) is never read: the marks themselves are the truth.
    auto values = read_numbers(*text);
    for (int n = 1; n <= kMaxLevel && n <= int(values.size()); ++n)
        game.globals.finished_levels[n] = values[n - 1] && *values[n - 1] == 1 ? 1 : 0;
}

void load_default_settings(Game& game) { set_default_settings(game.globals); }

void save_settings(Game& game) {
    after_write(game, kSettingsBit, game.files().write(kSettingsFile, settings_text(game.globals)));
}

void load_settings(Game& game) {
    Globals& g = game.globals;
    auto text = game.files().read(kSettingsFile);
    if (!text) {
        load_default_settings(game);
        return;
    }
    auto values = read_numbers(*text);
    auto value = [&](size_t line, bool (*ok)(double)) -> std::optional<double> {
        if (line > values.size() || !values[line - 1] || !ok(*values[line - 1])) return std::nullopt;
        return values[line - 1];
    };
    // Missing or damaged lines take their defaults; positions default in the scale read.
    const double gui =
        value(2, sane_scale).value_or(default_overlay_scale(g.screen_width, g.screen_height, g.pixel_density));
    set_default_settings(g, gui);
    g.multiplyer = value(1, sane_zoom).value_or(g.multiplyer);
    g.joystickStableX = value(3, sane_position).value_or(g.joystickStableX);
    g.joystickStableY = value(4, sane_position).value_or(g.joystickStableY);
    g.joystickMouseY = value(5, sane_position).value_or(g.joystickStableY);
    g.actionButtonX = value(6, sane_position).value_or(g.actionButtonX);
    g.actionButtonY = value(7, sane_position).value_or(g.actionButtonY);
    auto any = [](double) { return true; };
    if (auto v = value(8, any)) g.soundfx = *v > 0.5 ? 1 : 0;
    if (auto v = value(9, any)) g.music = *v > 0.5 ? 1 : 0;
    game.audio().set_group_gain(2, g.music == 1 ? 1 : 0, 2000);
    game.audio().set_group_gain(1, g.soundfx == 1 ? 1 : 0, 2000);
}

}  // namespace tess
