// screens.cpp: screen names and order.
#include "game/screens.hpp"

namespace tess {

namespace {
// Converts between screen names and indices, with kHubs giving the first four and the levels
// following: level1 is 4 and level70 is 73. Names are looked up in kHubs first, then read by
// level_number.
constexpr bool hubs_in_order() {
    for (int i = 0; i < kHubCount; ++i)
        if (kHubs[size_t(i)].hub != Hub(i)) return false;
    return true;
}
// screen_name indexes kHubs by position while screen_index returns the enum value, so the two
// agree only in this order.
static_assert(hubs_in_order(), "kHubs lists the hubs in the order of Hub");
}  // namespace

std::string screen_name(int index) {
    if (index < 0 || index >= kScreenCount) return {};
    if (index < kHubCount) return std::string(kHubs[size_t(index)].name);
    return level_screen(index - kHubCount + 1);
}

int level_number(std::string_view name) {
    if (name.size() < 6 || name.substr(0, 5) != "level") return 0;
    int n = 0;
    for (char c : name.substr(5)) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
        // Stopping here also keeps a long run of digits from overflowing n.
        if (n > kMaxLevel) return 0;
    }
    // Refuses "level0" and "level07", so each level has one spelling.
    return name[5] == '0' ? 0 : n;
}

int screen_index(std::string_view name) {
    for (const HubScreen& h : kHubs)
        if (h.name == name) return int(h.hub);
    const int n = level_number(name);
    return n >= 1 ? kHubCount + n - 1 : -1;
}

std::string level_screen(int number) { return "level" + std::to_string(number); }

BackKey back_key(std::string_view screen) {
    for (const HubScreen& h : kHubs)
        if (h.name == screen) return h.back;
    return level_number(screen) ? kLevelBack : BackKey::ignored;
}

std::string screen_list() {
    std::string s;
    for (const HubScreen& h : kHubs) s += std::string(h.name) + ", ";
    return s + level_screen(1) + ".." + level_screen(kMaxLevel);
}

}  // namespace tess
