// save.hpp: the progress and settings files and the routines that read and write them.
#pragma once
#include <string>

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

// Every level finished.
bool game_finished(const Globals& g);

}  // namespace tess
