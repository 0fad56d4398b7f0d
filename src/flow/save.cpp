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

// The file's lines, line n at index n - 1. A byte-order mark before the first (editors add
// one), CR line ends and blanks around a value are no part of it. One value a line is the
// format the game has always written, so reading by line reads every such file as before,
// and a damaged line, an empty one or one with two words costs only its own value.
std::vector<std::string_view> file_lines(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<std::string_view> out;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
            line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        out.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return out;
}

// A line that is wholly one finite decimal number, else nothing.
std::optional<double> line_value(std::string_view line) {
    // strtod, not from_chars: the browser build's C++ library has no floating-point from_chars.
    // Only plain decimal words are numbers (strtod alone would also take hex, "inf" and "nan").
    const std::string word(line);
    if (word.empty() || word.find_first_not_of("0123456789+-.eE") != std::string::npos) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    if (end != word.c_str() + word.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Anything written past the lines the game writes.
bool text_after(const std::vector<std::string_view>& lines, size_t used) {
    for (size_t i = used; i < lines.size(); ++i)
        if (!lines[i].empty()) return true;
    return false;
}

bool is_whole(double v) { return std::abs(v - std::round(v)) < 1e-9; }

// The game writes zoom and scale only inside these; a value far outside would size
// the menu box or the view absurdly (zero zoom makes endless rows of walls).
bool sane_zoom(double v) { return v >= 0.5 && v <= 20; }
bool sane_scale(double v) { return v >= 0.05 && v <= 8; }
bool sane_position(double v) { return std::abs(v) < 1e6; }
bool any_value(double) { return true; }

// True when a line of the settings text is missing or not a value the game could have written.
bool settings_damaged(std::string_view text) {
    const auto lines = file_lines(text);
    static constexpr bool (*kSane[9])(double) = {sane_zoom,     sane_scale,    sane_position,
                                                 sane_position, sane_position, sane_position,
                                                 sane_position, any_value,     any_value};
    for (size_t i = 0; i < 9; ++i) {
        const auto v = i < lines.size() ? line_value(lines[i]) : std::nullopt;
        if (!v || !kSane[i](*v)) return true;
    }
    return text_after(lines, 9);
}

// Reads a progress text into the marks: a level is marked finished where its line says 1,
// and no mark already set is cleared. True when any line was not what the game writes.
bool read_progress(Globals& g, std::string_view text) {
    const auto lines = file_lines(text);
    bool damaged = false;
    int ones = 0;
    for (int n = 1; n <= kMaxLevel; ++n) {
        const auto v = size_t(n) <= lines.size() ? line_value(lines[n - 1]) : std::nullopt;
        if (v && *v == 1) g.finished_levels[n] = 1;
        else if (!v || *v != 0) damaged = true;
        ones += v && *v == 1;
    }
    // Line 71, the count, gives no marks (the marks themselves are the truth), but a count that
    // does not match tells of a mark that was 1 and now reads 0.
    const bool counted = lines.size() > size_t(kMaxLevel) && lines[kMaxLevel] == "terminate:" + std::to_string(ones);
    return damaged || !counted || text_after(lines, kMaxLevel + 1);
}

struct FileNames {
    const char* name;
    const char* backup;
    const char* damaged;  // the notices' words
    const char* unreadable;
    const char* not_written;
};
constexpr FileNames kProgress = {
    kSaveFile, "tessarine_save.sav.bak",
    "Progress file was damaged; a copy was kept\n(tessarine_save.sav.bak, beside it).",
    "The progress file could not be read.\nNothing is saved over it until it can be.",
    "Progress could not be saved.\nYou can play on; the game tries again at the next save."};
constexpr FileNames kSettings = {kSettingsFile, "tessarine_settings.sav.bak",
                                 "Settings file was damaged; a copy was kept\n(tessarine_settings.sav.bak, beside it).",
                                 "The settings file could not be read.\nNothing is saved over it until it can be.",
                                 "Settings could not be saved.\nThe game tries again when they are next saved."};

// A damaged file is copied whole, one copy, before anything is written over it.
void keep_damaged(Game& game, Globals::SaveFile& state, const FileNames& f) {
    if (!state.keep) return;
    if (!game.files().write(f.backup, *state.keep)) return;  // tried again before the next write
    state.keep.reset();
    show_save_notice(game, f.damaged);
}

// What a file read at start-up holds, and whether it may be written over: a file that is there
// and cannot be read never is, and a damaged one only once it is kept.
void take_file(Game& game, Globals::SaveFile& state, const FileNames& f, const FileText& file, bool damaged) {
    state.unreadable = file.status == FileText::Status::unreadable;
    if (state.unreadable) show_save_notice(game, f.unreadable);
    if (file.status == FileText::Status::ok && damaged) state.keep = file.text;
    keep_damaged(game, state, f);
}

// Before a write over the file: one that could not be read is read again first (`merge` takes
// what it holds), a damaged one kept. False while the file may not be written over yet.
template <class Merge>
bool may_write(Game& game, Globals::SaveFile& state, const FileNames& f, Merge merge) {
    if (state.unreadable) {
        const FileText file = game.files().read_file(f.name);
        if (file.status == FileText::Status::unreadable) return false;
        state.unreadable = false;
        if (file.status == FileText::Status::ok && merge(file.text)) state.keep = file.text;
    }
    keep_damaged(game, state, f);
    return !state.keep;
}

// A failed write keeps what it held in the globals, whole, for the next save to write; the
// player is told at every one.
bool after_write(Game& game, Globals::SaveFile& state, const FileNames& f, bool written) {
    state.failed = !written;
    if (!written) show_save_notice(game, state.unreadable ? f.unreadable : f.not_written);
    return written;
}

// `with_current`: the level being played is written as finished (the next-level dialog's save).
bool write_progress(Game& game, bool with_current) {
    Globals& g = game.globals;
    const bool ok =
        may_write(game, g.progress_file, kProgress, [&](std::string_view t) { return read_progress(g, t); });
    Globals marks = g;  // after may_write: a file read late has added its marks
    if (!with_current) marks.current_level = 0;
    return after_write(game, g.progress_file, kProgress, ok && game.files().write(kSaveFile, progress_text(marks)));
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
    write_progress(game, true);
    int count = 0;
    for (int n = 1; n <= kMaxLevel; ++n) count += g.finished_levels[n] == 1;
    g.how_many_finished_levels = count;
    g.finished_levels[0] = count;
    if (count == kMaxLevel) game.goto_screen(Hub::gamefinished);
}

bool save_unsaved(Game& game) {
    Globals& g = game.globals;
    if (g.progress_file.failed) write_progress(game, false);  // leaving a level does not finish it
    if (g.settings_file.failed) save_settings(game);
    return !g.progress_file.failed && !g.settings_file.failed;
}

void load_default_game(Game& game) {
    for (int n = 1; n <= kMaxLevel; ++n) game.globals.finished_levels[n] = 0;
}

void load_game(Game& game) {
    load_default_game(game);
    const FileText file = game.files().read_file(kSaveFile);
    const bool damaged = file.status == FileText::Status::ok && read_progress(game.globals, file.text);
    take_file(game, game.globals.progress_file, kProgress, file, damaged);
}

void load_default_settings(Game& game) { set_default_settings(game.globals); }

void save_settings(Game& game) {
    Globals& g = game.globals;
    // The settings in memory are the player's newest: a file read late only needs keeping.
    const bool ok = may_write(game, g.settings_file, kSettings, [](std::string_view t) { return settings_damaged(t); });
    after_write(game, g.settings_file, kSettings, ok && game.files().write(kSettingsFile, settings_text(g)));
}

void load_settings(Game& game) {
    Globals& g = game.globals;
    const FileText file = game.files().read_file(kSettingsFile);
    if (file.status != FileText::Status::ok) {
        load_default_settings(game);
        take_file(game, g.settings_file, kSettings, file, false);
        return;
    }
    const auto lines = file_lines(file.text);
    auto value = [&](size_t line, bool (*ok)(double)) -> std::optional<double> {
        if (line > lines.size()) return std::nullopt;
        const auto v = line_value(lines[line - 1]);
        if (!v || !ok(*v)) return std::nullopt;
        return v;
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
    if (auto v = value(8, any_value)) g.soundfx = *v > 0.5 ? 1 : 0;
    if (auto v = value(9, any_value)) g.music = *v > 0.5 ? 1 : 0;
    game.audio().set_group_gain(2, g.music == 1 ? 1 : 0, 2000);
    game.audio().set_group_gain(1, g.soundfx == 1 ? 1 : 0, 2000);
    take_file(game, g.settings_file, kSettings, file, settings_damaged(file.text));
}

}  // namespace tess
