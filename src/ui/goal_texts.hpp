// goal_texts.hpp: each teaching level's goals for the assistant — the words and the moment each one is reached.
#pragma once
#include <span>
#include <string_view>

namespace tess {

// What reaches a goal, measured from the moment the goal became the current one.
enum class GoalReached {
    moved,  // the player has moved at all
    finish_seen,  // a green area of the level has come into the view
    zoomed,  // the world zoom has changed
    grew,  // the player is a bigger shape
    grew_twice,  // two sizes bigger
    shrank,  // a smaller shape
    passed_door,  // the player has passed a door
    doors_turned,  // a button has turned the doors
    on_negative_button,  // the player stands on a negative button in its on-button form
    reality_changed,  // the current reality is another one
    ability_taken,  // an ability pickup has been taken
    key_taken,  // the level's key is held
    never,  // the last goal: the green area
};

struct Goal {
    std::string_view text;
    GoalReached reached;
};

// The goals of a level, in order; empty for a level without them.
std::span<const Goal> level_goals(int level);

}  // namespace tess
