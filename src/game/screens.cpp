// screens.cpp: screen names and order.
#include "game/screens.hpp"

#include <array>

namespace tess {

namespace {
// Converts between screen names and positions: the four names here take indexes 0 to 3 and the
// numbered levels follow, so an index is the level number plus 3.
constexpr std::array<std::string_view, 4> kHubScreens = {"mainmenu", "levels", "settings", "gamefinished"};
}

std::string screen_name(int index) {
    if (index < 0 || index >= kScreenCount) return {};
    if (index < 4) return std::string(kHubScreens[index]);
    return level_screen(index - 3);
}

int level_number(std::string_view name) {
    if (name.size() < 6 || name.substr(0, 5) != "level") return 0;
    int n = 0;
    for (char c : name.substr(5)) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
        // Stopping inside the loop keeps a long run of digits from overflowing n.
        if (n > kMaxLevel) return 0;
    }
    // Refusing a leading zero gives each level one spelling: "level7" is 7, "level07" is 0.
    return name[5] == '0' ? 0 : n;
}

int screen_index(std::string_view name) {
    for (int i = 0; i < 4; ++i)
        if (kHubScreens[i] == name) return i;
    int n = level_number(name);
    return n >= 1 ? 3 + n : -1;
}

std::string level_screen(int number) { return "level" + std::to_string(number); }

}  // namespace tess
