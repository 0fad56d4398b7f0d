// save.hpp: the progress and settings files and the routines that read and write them.
#pragma once
#include <string>
#include <string_view>

namespace tess {
class Game;
struct Globals;

inline constexpr const char* kSaveFile = "tessarine_save.sav";
inline constexpr const char* kSettingsFile = "tessarine_settings.sav";

// A whole number bare ("0", "12"), anything else with two decimals ("0.90").
std::string number_text(double v);

// The file texts, as written.
std::string progress_text(const Globals& g);
std::string settings_text(const Globals& g);

// Marks the current level finished, rewrites the progress file and, when every
// level is now finished, goes to the game-finished screen.
void save_game(Game& game);
void load_game(Game& game);
void load_default_game(Game& game);
void save_settings(Game& game);
void load_settings(Game& game);
void load_default_settings(Game& game);

// After failed saves, writes what they held once more (the level being played is not marked
// by it). True when nothing is left unsaved.
bool save_unsaved(Game& game);

// Shows the small note at the top of the display with `text`, over every screen for a few
// seconds; a note already showing gains the line unless it holds it, and starts its time over.
void show_save_notice(Game& game, std::string_view text);

// Every level finished.
bool game_finished(const Globals& g);

}  // namespace tess
