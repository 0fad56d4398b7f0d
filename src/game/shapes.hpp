// shapes.hpp: the four shapes and the four realities, by the codes pieces hold and by the words
// kind and picture names are made of.
#pragma once
#include <string_view>

namespace tess {

// A shape code, as the player (`player_points`), roaming shapes (`enemy_points`), doors
// (`door_type`), buttons (`toggle_shape`) and signals hold it; 0 is none (or "any" on a button).
enum Shape : int { kNoShape = 0, kDot = 1, kLine = 2, kTriangle = 3, kSquare = 4 };
inline constexpr int kShapeCount = 4;
inline constexpr const char* kShapeWords[kShapeCount] = {"dot", "line", "triangle", "square"};

constexpr bool is_shape(int code) { return code >= kDot && code <= kSquare; }
// The word a shape code gives kind and picture names ("dot" ... "square"); empty for any other code.
constexpr const char* shape_word(int code) { return is_shape(code) ? kShapeWords[code - 1] : ""; }
// The code of a shape word, 0 for any other word.
constexpr int shape_code(std::string_view word) {
    for (int c = kDot; c <= kSquare; ++c)
        if (word == kShapeWords[c - 1]) return c;
    return kNoShape;
}

// A reality index (`currentReality`, `door_reality`); a shape of code c lives in reality c - 1.
enum Reality : int { kRealityBlack = 0, kRealityRed = 1, kRealityYellow = 2, kRealityBlue = 3 };
inline constexpr int kRealityCount = 4;
inline constexpr int kEveryReality = 4;  // a door's reality when it stands in all of them
inline constexpr const char* kRealityWords[kRealityCount] = {"black", "red", "yellow", "blue"};
// The upper-case colour door kinds are named with (`door_dot_RED`): yellow's doors are GREEN.
inline constexpr const char* kDoorColourWords[kRealityCount] = {"BLACK", "RED", "GREEN", "BLUE"};

constexpr bool is_reality(int r) { return r >= kRealityBlack && r <= kRealityBlue; }
constexpr const char* reality_word(int r) { return is_reality(r) ? kRealityWords[r] : ""; }
constexpr const char* door_colour_word(int r) { return is_reality(r) ? kDoorColourWords[r] : ""; }
constexpr int reality_of_shape(int code) { return code - 1; }

}  // namespace tess
