// test_play_through.cpp: the whole game played as a player does — level after level in one running
// game from an empty save folder, by touch, keys and pad, through the dialogs and the level select.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/keys.hpp"
#include "game/replay.hpp"
#include "game/screens.hpp"
#include "platform/sdl_input.hpp"
#include "test_flow_support.hpp"

namespace tess {
namespace {

using hubtest::HubRun;
using hubtest::TempDir;

enum class Steer { touch, keys };
enum class Press { touch, keys };

std::string replay_file(int n) { return std::string(TESSARINE_TEST_DIR) + "/replays/" + level_screen(n) + ".txt"; }

// A level's replay as a player without a touch screen plays it: the joystick becomes the stick
// (keys and pads share it; the knob stands where the finger held it) and a tap, which in the
// replays only ever starts a film, becomes the action key. Empty when the replay needs a finger
// for something else.
std::string without_touch(const std::string& script) {
    std::istringstream in(script);
    std::string line, out;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string frame, what;
        words >> frame >> what;
        if (frame.empty() || frame[0] == '#' || frame == "seed") {
            out += line + "\n";
        } else if (what == "joy") {
            std::string a, b;
            words >> a >> b;
            if (a == "off") out += frame + " stick off\n";
            else
                out += frame + " stick " + std::to_string(std::stod(a) / 150) + " " +
                       std::to_string(std::stod(b) / 150) + "\n";
        } else if (what == "tap") {
            out += frame + " press 32\n";
        } else if (what == "touch" || what == "lift" || what == "drag") {
            return "";
        } else {
            out += line + "\n";
        }
    }
    return out;
}

// The arrow a player holds to steer this way.
int arrow_for(const Stick& s) {
    if (std::abs(s.x) >= std::abs(s.y)) return s.x < 0 ? kKeyArrowLeft : kKeyArrowRight;
    return s.y < 0 ? kKeyArrowUp : kKeyArrowDown;
}

struct PlayThrough {
    Catalogue cat = testing::real_catalogue();
    KindRegistry kinds = make_game_kinds();
    TempDir dir;
    HubRun run{cat, kinds, dir.path.string()};
    InputFrame held;  // what the player keeps held between actions: a finger, the stick, an arrow
    // How a frame's input reaches the game: directly, or through a real input device first.
    std::function<void(const InputFrame&)> feed = [this](const InputFrame& in) { game().frame(in); };

    Game& game() { return *run.game; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) feed(held);
    }
    bool frames_until_screen(const std::string& screen, int limit) {
        for (int i = 0; i < limit && game().screen() != screen; ++i) frames(1);
        return game().screen() == screen;
    }
    // One press of a key code, as a keyboard gives it (with whatever else is held).
    void press(int key) {
        InputFrame in = held;
        in.keys_held.push_back(key);
        feed(in);
        frames(1);
    }
    // A tap with a second finger on the control that holds `key`; false when none is shown.
    bool tap_control(int key) {
        for (const KeyRegion& r : game().key_regions()) {
            if (r.key != key || !r.shown) continue;
            const double to_display = game().globals.screen_width / game().overlay_w;
            InputFrame in = held;
            in.touches.push_back(
                {.id = 4242, .held = true, .x = (r.x + r.w / 2) * to_display, .y = (r.y + r.h / 2) * to_display});
            feed(in);
            frames(1);
            return true;
        }
        return false;
    }
    // Plays level n by its replay from the frame it opened until it is finished; with
    // `hold_at_end` the last steering stays held (an arrow too, for keys) for a while after.
    ::testing::AssertionResult play_level(int n, Steer steer, bool hold_at_end) {
        const std::string screen = level_screen(n);
        if (game().screen() != screen)
            return ::testing::AssertionFailure() << "on " << game().screen() << ", not " << screen;
        auto text = read_text_file(replay_file(n));
        if (!text) return ::testing::AssertionFailure() << "no replay for " << screen;
        std::string script = steer == Steer::keys ? without_touch(*text) : *text;
        if (script.empty()) return ::testing::AssertionFailure() << screen << "'s replay needs a finger";
        Replay replay;
        if (auto err = replay.parse(script, replay_file(n))) return ::testing::AssertionFailure() << *err;
        replay.origin = game().frame_count();
        // A replay is proven with a handful of seeds, not with whatever state the generator has
        // reached after the levels before; from here on the level draws what its replay was made with.
        game().rng.reseed(replay.seed.value_or(1));
        InputFrame last;
        const uint64_t end = replay.origin + replay.last_frame() + 240;
        while (game().frame_count() < end && game().screen() == screen && game().globals.finished_levels[n] != 1) {
            last = replay.next(game());
            feed(last);
        }
        if (game().globals.finished_levels[n] != 1)
            return ::testing::AssertionFailure() << screen << " not finished by its replay, now on " << game().screen()
                                                 << " at frame " << game().frame_count() - replay.origin;
        held = {};
        if (hold_at_end) {
            held.touches = last.touches;
            held.stick = last.stick;
            if (last.stick.held) held.keys_held.push_back(arrow_for(last.stick));
            frames(45);  // past the keys' repeat delay
        }
        held = {};
        frames(2);
        return ::testing::AssertionSuccess();
    }
    // On the next-level dialog: its play button, by a tap or by the keys (the focus starts on it).
    void play_next(Press how) {
        frames(5);
        if (how == Press::touch) EXPECT_TRUE(tap_control(kKeyYes)) << "no play button on " << game().screen();
        else press_focused();
    }
    // The action key on the focused button; after touch play the first key only shows the focus.
    void press_focused() {
        if (!game().focus().shown()) press(kKeyAction);
        press(kKeyAction);
    }
};

// Every level from the main menu to the game-finished screen, each by its replay, in one game.
TEST(PlayThrough, EveryLevelInOneGameFromTheMainMenuToTheEnd) {
    PlayThrough t;
    t.run.game->start_screen("mainmenu");
    t.frames(30);
    ASSERT_TRUE(t.tap_control(kKeyMenuStart));
    ASSERT_TRUE(t.frames_until_screen("level1", 120));
    for (int n = 1; n <= kMaxLevel; ++n) {
        SCOPED_TRACE(level_screen(n));
        // Touch steering for most; every third level by the stick; the joystick (or the arrow) still
        // held as every other level ends; the next level entered by touch and by keys in turn.
        const Steer steer =
            n % 3 == 0 && !without_touch(*read_text_file(replay_file(n))).empty() ? Steer::keys : Steer::touch;
        ASSERT_TRUE(t.play_level(n, steer, n % 2 == 1));
        if (n == kMaxLevel) break;
        t.play_next(n % 2 == 0 ? Press::touch : Press::keys);
        ASSERT_TRUE(t.frames_until_screen(level_screen(n + 1), 200))
            << "after " << level_screen(n) << ": on " << t.game().screen();
    }
    EXPECT_TRUE(t.frames_until_screen("gamefinished", 200)) << t.game().screen();
    // The save file holds every level, as a fresh start of the game reads it.
    HubRun again(t.cat, t.kinds, t.dir.path.string());
    again.frames(2);
    for (int n = 1; n <= kMaxLevel; ++n) EXPECT_EQ(again.g().finished_levels[n], 1) << "level " << n;
}

// The level select as the way on: from each level's dialog to the level select, or Back to the
// main menu and in again, and the next level opened there by keys and by touch.
TEST(PlayThrough, TheLevelSelectAndTheMainMenuBetweenLevels) {
    PlayThrough t;
    t.run.game->start_screen("mainmenu");
    t.frames(30);
    t.press(kKeyMenuLevels);
    ASSERT_TRUE(t.frames_until_screen("levels", 60));
    t.frames(10);
    t.press_focused();  // the focus starts on the first level not finished
    ASSERT_TRUE(t.frames_until_screen("level1", 120));
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE(level_screen(n));
        ASSERT_TRUE(t.play_level(n, Steer::touch, n % 2 == 0));
        t.frames(5);
        if (n % 3 == 0) {
            // Back out of the level's dialog to the main menu, then in through the level select.
            ASSERT_TRUE(t.tap_control(kKeyNo));
            ASSERT_TRUE(t.frames_until_screen("levels", 120));
            t.frames(10);
            t.press(kKeyBack);
            ASSERT_TRUE(t.frames_until_screen("mainmenu", 120));
            t.frames(30);
            ASSERT_TRUE(t.tap_control(kKeyMenuLevels));
            ASSERT_TRUE(t.frames_until_screen("levels", 120));
        } else {
            ASSERT_TRUE(t.tap_control(kKeyNo));
            ASSERT_TRUE(t.frames_until_screen("levels", 120));
        }
        t.frames(10);
        t.press_focused();  // the focus waits on the first level not finished: the next one
        ASSERT_TRUE(t.frames_until_screen(level_screen(n + 1), 120)) << "on " << t.game().screen();
    }
}

// Levels 1-5 with no touch at all: films started, doors passed and dialogs answered by keys.
TEST(PlayThrough, KeysAloneFromTheMenuThroughTheFirstFiveLevels) {
    PlayThrough t;
    t.run.game->start_screen("mainmenu");
    t.frames(30);
    t.press_focused();  // the start button
    ASSERT_TRUE(t.frames_until_screen("level1", 120)) << t.game().screen();
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(level_screen(n));
        ASSERT_TRUE(t.play_level(n, Steer::keys, true));
        t.play_next(Press::keys);
        ASSERT_TRUE(t.frames_until_screen(level_screen(n + 1), 200)) << "on " << t.game().screen();
    }
}

// Levels 1-3 with nothing but a gamepad, through SDL's own virtual pad and the game's input layer:
// its stick steers (as the replays' joystick, past the dead zone), A starts the films, acts and
// presses the dialogs' buttons.
TEST(PlayThrough, APadAloneThroughTheFirstThreeLevels) {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    SdlInput input(nullptr);
    auto pump = [&] {
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) input.handle(e);
    };
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "play-through pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    pump();
    SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_TRUE(pad);

    PlayThrough t;
    // What the player wants this frame, made with the pad: the stick's deflection (raw travel
    // past the game's dead zone of 0.2) and A for the action key; nothing else reaches the game.
    t.feed = [&](const InputFrame& want) {
        double x = 0, y = 0;
        if (want.stick.held) {
            const double len = std::hypot(want.stick.x, want.stick.y);
            const double raw = len > 0 ? (0.2 + 0.8 * std::min(1.0, len)) / len : 0;
            x = want.stick.x * raw, y = want.stick.y * raw;
        }
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, Sint16(std::lround(x * 32767)));
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, Sint16(std::lround(y * 32767)));
        const bool a = std::find(want.keys_held.begin(), want.keys_held.end(), kKeyAction) != want.keys_held.end();
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, a ? 1 : 0);
        pump();
        const InputFrame got = input.frame();
        EXPECT_TRUE(got.touches.empty());
        t.game().frame(got);
    };
    t.run.game->start_screen("mainmenu");
    t.frames(30);
    t.press_focused();
    EXPECT_TRUE(t.frames_until_screen("level1", 120)) << t.game().screen();
    for (int n = 1; n <= 3 && !::testing::Test::HasFailure(); ++n) {
        SCOPED_TRACE(level_screen(n));
        EXPECT_TRUE(t.play_level(n, Steer::keys, false));
        t.play_next(Press::keys);
        EXPECT_TRUE(t.frames_until_screen(level_screen(n + 1), 200)) << "on " << t.game().screen();
    }
    SDL_JoystickDetachVirtual(index);
    pump();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
}  // namespace tess
