// test_hints_for_keys.cpp: the game's hints speak of what the player last used — keys and pad buttons, or
// touch and the mouse — and a key line still fits where its touch line stood.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "drawing_log.hpp"
#include "game/screens.hpp"
#include "game/string_wrap.hpp"
#include "support.hpp"
#include "ui/dialog.hpp"
#include "ui/goal_texts.hpp"
#include "ui/tutorial_texts.hpp"

namespace tess {
namespace {

using testing::LevelRun;

// A word of touch; a drag said to be made with the mouse is one a player at a desk can make.
bool mentions_touch(std::string_view s) {
    if (s.find("mouse") != std::string_view::npos) return false;
    for (std::string_view w : {"Drag", "drag", "Touch", "touch", "tap", "Tap", "pinch", "swipe", "finger"})
        if (s.find(w) != std::string_view::npos) return true;
    return false;
}

TEST(Hints, TheLastInputDecidesAndEachKindOfInputSwitchesIt) {
    LevelRun run({}, "levels");
    Globals& g = run.game->globals;
    EXPECT_EQ(g.last_input_keys, 0) << "a new game speaks of touch";
    struct Step {
        const char* what;
        InputFrame in;
        int keys;
    } steps[] = {
        {"an arrow key", InputFrame{.keys_held = {39}}, 1},
        {"a touch", InputFrame{.touches = {Touch{.id = 1, .held = true, .x = 5, .y = 5}}}, 0},
        {"a pad's stick", InputFrame{.stick = Stick{.held = true, .x = 1, .y = 0}}, 1},
        {"the mouse wheel", InputFrame{.wheel = 1}, 0},
    };
    for (const Step& s : steps) {
        run.frames(1, s.in);
        EXPECT_EQ(g.last_input_keys, s.keys) << s.what;
        run.frames(3);  // nothing held: the last input stands
        EXPECT_EQ(g.last_input_keys, s.keys) << s.what << ", then nothing";
    }
}

TEST(Hints, EveryLineThatSpeaksOfTouchHasKeyWordsThatFitItsBand) {
    LevelRun run({});  // the real font measure
    Canvas& c = run.game->canvas();
    Globals& g = run.game->globals;
    int swapped = 0;
    for (int n = 1; n <= 24; ++n) {
        const auto script = dialog_script("level" + std::to_string(n));
        ASSERT_TRUE(script);
        for (std::string_view line : script->lines) {
            g.last_input_keys = 0;
            EXPECT_EQ(words_for_input(*run.game, line), line) << "touch keeps the line";
            g.last_input_keys = 1;
            const std::string_view keys = words_for_input(*run.game, line);
            if (keys == line) {
                EXPECT_FALSE(mentions_touch(line)) << "no key words for: " << line;
                continue;
            }
            ++swapped;
            EXPECT_FALSE(mentions_touch(keys)) << keys;
            // Two rows at most, as wide as the touch lines may be.
            const std::string wrapped = string_wrap(c, "11", keys, script->wrap_width);
            EXPECT_LE(std::count(wrapped.begin(), wrapped.end(), '\n'), 1) << wrapped;
            EXPECT_LE(widest_line(c, "11", wrapped), 450) << wrapped;
        }
    }
    EXPECT_GE(swapped, 5);
}

TEST(Hints, EveryGoalThatSpeaksOfTouchHasKeyWords) {
    LevelRun run({});
    Globals& g = run.game->globals;
    int swapped = 0;
    for (int n = 1; n <= kMaxLevel; ++n)
        for (const Goal& goal : level_goals(n)) {
            g.last_input_keys = 0;
            EXPECT_EQ(words_for_input(*run.game, goal.text), goal.text);
            g.last_input_keys = 1;
            const std::string_view keys = words_for_input(*run.game, goal.text);
            if (keys == goal.text) {
                EXPECT_FALSE(mentions_touch(goal.text)) << "no key words for level " << n << "'s goal: " << goal.text;
                continue;
            }
            ++swapped;
            EXPECT_FALSE(mentions_touch(keys)) << keys;
            EXPECT_LE(std::count(keys.begin(), keys.end(), '\n'), 2) << "three rows at most: " << keys;
        }
    EXPECT_GE(swapped, 4);
}

TEST(Hints, TheLevelSelectAddsTheKeysToItsHeadingAndTheDialogSwitchesAtItsNextLine) {
    struct RecRun : LevelRun {
        testing::DrawingLog rec;
        explicit RecRun(const char* screen) : LevelRun({}, "") {
            hp.platform().canvas = &rec;
            game->start_screen(screen);
        }
        bool shows(std::string_view words) {
            for (const auto& t : rec.texts)
                if (t.name.find(words) != std::string::npos) return true;
            return false;
        }
    };
    for (int keys : {0, 1}) {
        RecRun run("levels");
        run.game->globals.last_input_keys = keys;
        run.rec.clear();
        run.frames(1);
        EXPECT_TRUE(run.shows("LEVEL SELECT - swipe down for more")) << "the heading stays as it is";
        EXPECT_EQ(run.shows("arrow keys"), keys == 1);
    }
    // Level 1's second line is the joystick's: a key pressed before it comes gives the keys' words.
    RecRun run("level1");
    run.frames(2);
    Piece* d = run.game->first(KindName("dialog"));
    ASSERT_TRUE(d);
    run.frames(1, InputFrame{.keys_held = {16}});  // shows the first line whole
    run.frames(1);
    run.frames(1, InputFrame{.keys_held = {16}});  // on to the second
    const std::string line = dialog_line(*d, 1);
    EXPECT_EQ(line.find("joystick"), std::string::npos) << line;
    EXPECT_NE(line.find("arrow keys"), std::string::npos) << line;
}

}  // namespace
}  // namespace tess
