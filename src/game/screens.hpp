// screens.hpp: the 74 screens in their fixed order.
#pragma once
#include <string>
#include <string_view>

namespace tess {

constexpr int kScreenCount = 74;
constexpr int kMaxLevel = 70;

// Screen order: mainmenu, levels, settings, gamefinished, level1 ... level70.
std::string screen_name(int index);
int screen_index(std::string_view name);  // -1 if no such screen
// The number after "level" in a level screen's name, else 0.
int level_number(std::string_view name);
std::string level_screen(int number);

}  // namespace tess
