// screens.hpp: every screen of the game, in its fixed order: the menu screens, then the levels.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tess {

// The number of levels: the one place it is written. Everything sized by the levels (the
// screens, the level select, the progress file's lines, the globals' arrays) follows from it.
inline constexpr int kMaxLevel = 70;

// The screens that are not levels, in screen order.
enum class Hub { mainmenu, levels, settings, gamefinished };

// What the device Back key does on a screen.
enum class BackKey {
    ignored,  // the main menu: there is nothing behind it
    to_menu,  // straight back to the main menu
    leave_settings,  // back to the main menu, keeping what was set
    ask,  // "Go to menu?" first (a level, the game-finished screen)
};

struct HubScreen {
    Hub hub;
    std::string_view name;
    BackKey back;
};

inline constexpr std::array<HubScreen, 4> kHubs = {{
    {Hub::mainmenu, "mainmenu", BackKey::ignored},
    {Hub::levels, "levels", BackKey::to_menu},
    {Hub::settings, "settings", BackKey::leave_settings},
    {Hub::gamefinished, "gamefinished", BackKey::ask},
}};
inline constexpr BackKey kLevelBack = BackKey::ask;

inline constexpr int kHubCount = int(kHubs.size());
inline constexpr int kScreenCount = kHubCount + kMaxLevel;

constexpr std::string_view hub_name(Hub h) { return kHubs[size_t(h)].name; }

// Screen order: the hubs as listed above, then level1 ... level70.
std::string screen_name(int index);
int screen_index(std::string_view name);  // -1 if no such screen
// The number after "level" in a level screen's name, else 0.
int level_number(std::string_view name);
std::string level_screen(int number);
// What Back does on the named screen (ignored on an unknown one).
BackKey back_key(std::string_view screen);
// Every screen's name for a reader: "mainmenu, levels, settings, gamefinished, level1..level70".
std::string screen_list();

}  // namespace tess
