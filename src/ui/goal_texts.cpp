// goal_texts.cpp: what the goals assistant says in each teaching level, written from that level's own idea.
#include "ui/goal_texts.hpp"

#include <array>

namespace tess {

namespace {

using enum GoalReached;
using namespace std::string_view_literals;

// Rows are broken by hand: the bubble is as wide as its longest row and stands at the
// bottom centre, between the joystick and the action button.
constexpr std::array kLevel1 = {
    Goal{"Hi, I am your guide! Tap me to show\nor hide your goal. To move, drag\ninside the joystick circle."sv, moved},
    Goal{"Find the way round the walls\nto the green area."sv, never},
};

// Looking around: the first goal is met when this level's own green area comes into view.
constexpr std::array kLevel2 = {
    Goal{"The green area is out of sight.\nDrag one finger away from the joystick\nto look for it."sv, finish_seen},
    Goal{"Pinch with two fingers\nto zoom in and out."sv, zoomed},
    Goal{"Now walk to the green area."sv, never},
};

constexpr std::array kLevel3 = {
    Goal{"A door lets through only its own shape.\nBeside a dot, hold Action to grow."sv, grew},
    Goal{"Touch a door of your shape\nand press Action to pass it."sv, passed_door},
    Goal{"Where no shape is near,\nhold Action to split off a dot."sv, shrank},
    Goal{"Pass the last door and\nreach the green area."sv, never},
};

constexpr std::array kLevel4 = {
    Goal{"The way round needs a bigger shape.\nAbsorb dots to grow two sizes."sv, grew_twice},
    Goal{"Now split off dots, away from each one,\nuntil you fit the dot door."sv, shrank},
    Goal{"Reach the green area."sv, never},
};

constexpr std::array kLevel5 = {
    Goal{"Press Action at the button:\nevery door turns into the next shape."sv, doors_turned},
    Goal{"Press until the door is your shape,\nthen reach the green area."sv, never},
};

constexpr std::array kLevel6 = {
    Goal{"This button works only for the shape\ndrawn on it. Become that shape, then press."sv, doors_turned},
    Goal{"Press until the door fits you,\nthen reach the green area."sv, never},
};

constexpr std::array kLevel7 = {
    Goal{"Each button wants its own shape, and\nevery press turns every door. Count them!"sv, doors_turned},
    Goal{"Fit each door in turn\nand reach the green area."sv, never},
};

constexpr std::array kLevel8 = {
    Goal{"A negative button swaps light walls\nand bare floor. Step on it."sv, on_negative_button},
    Goal{"The swap works both ways. Find the way\nback into the green area."sv, never},
};

constexpr std::array kLevel9 = {
    Goal{"A coloured door is a door only in its\nown reality. Step on a pad to enter one."sv, reality_changed},
    Goal{"Open each coloured door in its reality\nand reach the green area."sv, never},
};

constexpr std::span<const Goal> kLevels[] = {{}, kLevel1, kLevel2, kLevel3, kLevel4, kLevel5,
                                             kLevel6, kLevel7, kLevel8, kLevel9};

}  // namespace

std::span<const Goal> level_goals(int level) {
    if (level < 0 || level >= int(std::size(kLevels))) return {};
    return kLevels[level];
}

}  // namespace tess
