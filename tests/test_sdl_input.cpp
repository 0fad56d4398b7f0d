// test_sdl_input.cpp: SDL events become game keys and touches, and quick taps are not lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/keys.hpp"
#include "platform/sdl_input.hpp"

namespace tess {
namespace {

// Builds SDL events by hand, passes them to SdlInput::handle() and checks the InputFrame that
// frame() gives back: key codes held, steering, touches, wheel, focus and quit. Calling frame() is
// itself a step of each test, since it ends the one-frame hold of a quick tap and empties the
// wheel count. Key and button tables are also checked directly through game_key_codes() and
// gamepad_key_code(), and steering directions through steer_direction(). One test leaves the
// hand-made events aside and drives a virtual pad through SDL's own queue.
SDL_Event key(Uint32 type, SDL_Keycode k, SDL_Scancode sc = SDL_SCANCODE_UNKNOWN, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    return e;
}

// The default pad id 3 is shared with pad_axis, so buttons and axes in one test belong to one pad,
// and the removal event further down names the same id.
SDL_Event pad_button(Uint32 type, SDL_GameControllerButton b, SDL_JoystickID pad = 3) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = pad;
    e.cbutton.button = Uint8(b);
    return e;
}

SDL_Event pad_axis(SDL_GameControllerAxis axis, double v, SDL_JoystickID pad = 3) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = Uint8(axis);
    e.caxis.value = Sint16(v * 32767);
    return e;
}

// Fills only the button fields, with the left button. A test that wants the right button
// overwrites it, and motion events are built separately because they use other fields of the
// union.
SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

bool has(const std::vector<int>& v, int k) { return std::find(v.begin(), v.end(), k) != v.end(); }

// Gives SdlInput a real renderer that draws into a 640 x 360 surface in memory, so no window is
// needed. The renderer is destroyed before the surface, because it draws into it.
struct Input : ::testing::Test {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 360, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~Input() override {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

// Leaves the scancode at zero, so the answer rests on the key symbol and the modifiers alone.
std::vector<int> codes(SDL_Keycode k, Uint16 mod = KMOD_NONE) {
    SDL_Keysym sym{};
    sym.sym = k;
    sym.mod = mod;
    return game_key_codes(sym);
}

// After the table, the last loop tries key symbols 0 to 0x80, jumps to 0x40000000, where SDL puts
// keys that have no character, and goes on to 0x400001FF. The jump skips about a billion values
// between the two ranges.
TEST(KeyCodes, EveryGameCodeHasAKeyAndLettersUsedForSteeringPressNone) {
    using V = std::vector<int>;
    // An empty list means the key presses nothing in the game. The modifiers go in with the key,
    // so R appears twice: nothing alone, 82 with Ctrl.
    struct Case {
        SDL_Keycode sdl;
        Uint16 mod;
        V game;
    } cases[] = {
        {SDLK_SPACE, 0, {32}},
        {SDLK_RETURN, 0, {32}},
        {SDLK_KP_ENTER, 0, {32}},
        {SDLK_ESCAPE, 0, {8}},
        {SDLK_BACKSPACE, 0, {8}},
        {SDLK_AC_BACK, 0, {8}},
        {SDLK_LSHIFT, 0, {16}},
        {SDLK_LCTRL, 0, {}},  // no camera cursor: Ctrl alone presses nothing
        {SDLK_LCTRL, KMOD_LCTRL, {}},
        {SDLK_PAUSE, 0, {19}},
        {SDLK_PAGEUP, 0, {33}},
        {SDLK_PAGEDOWN, 0, {34}},
        {SDLK_h, 0, {65}},
        {SDLK_F1, 0, {65}},
        {SDLK_F2, 0, {68}},
        {SDLK_e, 0, {69}},
        {SDLK_f, 0, {70}},
        {SDLK_g, 0, {71}},
        {SDLK_k, 0, {75}},
        {SDLK_l, 0, {76, 87}},
        {SDLK_m, 0, {77}},
        {SDLK_o, 0, {79}},
        {SDLK_y, 0, {79}},
        {SDLK_p, 0, {80}},
        {SDLK_n, 0, {80}},
        {SDLK_q, 0, {81}},
        {SDLK_t, 0, {84}},
        {SDLK_KP_0, 0, {96}},
        {SDLK_END, 0, {96}},
        {SDLK_HOME, 0, {97}},
        {SDLK_F7, 0, {100}},
        {SDLK_F8, 0, {102}},
        {SDLK_KP_MULTIPLY, 0, {106}},
        {SDLK_KP_PLUS, 0, {107}},
        {SDLK_KP_MINUS, 0, {109}},
        {SDLK_KP_PERIOD, 0, {110}},
        {SDLK_KP_DIVIDE, 0, {111}},
        // R ends the game on the main menu, so the restart of a level wants Ctrl.
        {SDLK_r, 0, {}},
        {SDLK_r, KMOD_LCTRL, {82}},
        // Letters that are the game's codes but steer on a keyboard, and keys with desktop modifiers.
        {SDLK_a, 0, {}},
        {SDLK_d, 0, {}},
        {SDLK_w, 0, {}},
        {SDLK_s, 0, {}},
        {SDLK_e, KMOD_LALT, {}},
        {SDLK_q, KMOD_LGUI, {}},
        {SDLK_z, 0, {}},
        {SDLK_1, 0, {}},
    };
    // Compares whole lists in order, so a surplus code fails as much as a missing one, and L must
    // give 76 before 87.
    for (const Case& c : cases) EXPECT_EQ(codes(c.sdl, c.mod), c.game) << SDL_GetKeyName(c.sdl) << " mod " << c.mod;
    // Escape no longer ends anything: the game-ending code 27 is on no key.
    for (int k = 0; k < 0x4000'0200; k = k < 0x80 ? k + 1 : (k == 0x80 ? 0x4000'0000 : k + 1))
        for (Uint16 mod : {KMOD_NONE, KMOD_LSHIFT})
            EXPECT_FALSE(has(codes(SDL_Keycode(k), mod), 27)) << SDL_GetKeyName(SDL_Keycode(k));
}

// A pad button maps to a single code, not a list, and 0 stands for a button that presses nothing.
TEST(KeyCodes, GamepadButtons) {
    struct Case {
        SDL_GameControllerButton b;
        int game;
    } cases[] = {{SDL_CONTROLLER_BUTTON_A, 32},
                 {SDL_CONTROLLER_BUTTON_B, 8},
                 {SDL_CONTROLLER_BUTTON_START, 8},
                 {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 75},
                 {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 76},
                 {SDL_CONTROLLER_BUTTON_X, 16},
                 {SDL_CONTROLLER_BUTTON_RIGHTSTICK, kKeyPadRestart},
                 {SDL_CONTROLLER_BUTTON_GUIDE, 0}};
    for (const Case& c : cases) EXPECT_EQ(gamepad_key_code(c.b), c.game) << int(c.b);
}

// A diagonal must be as long as a straight push: x and y are each sqrt(0.5), about 0.707, and
// their squares add up to 1. W A S D report the arrow codes 37 to 40 and not their letters.
TEST_F(Input, ArrowsAndWasdSteerAtFullLengthAndPressOnlyArrowCodes) {
    const double r = std::sqrt(0.5);
    struct Case {
        // Both names of a key are given because steer_direction() goes by scancode while
        // game_key_codes() reads the key symbol.
        std::vector<std::pair<SDL_Keycode, SDL_Scancode>> held;
        double x, y;
        std::vector<int> codes;
    } cases[] = {
        {{{SDLK_RIGHT, SDL_SCANCODE_RIGHT}}, 1, 0, {39}},
        {{{SDLK_a, SDL_SCANCODE_A}}, -1, 0, {37}},
        {{{SDLK_w, SDL_SCANCODE_W}}, 0, -1, {38}},
        {{{SDLK_s, SDL_SCANCODE_S}}, 0, 1, {40}},
        {{{SDLK_w, SDL_SCANCODE_W}, {SDLK_d, SDL_SCANCODE_D}}, r, -r, {38, 39}},
        {{{SDLK_DOWN, SDL_SCANCODE_DOWN}, {SDLK_LEFT, SDL_SCANCODE_LEFT}}, -r, r, {37, 40}},
        {{{SDLK_KP_9, SDL_SCANCODE_KP_9}}, r, -r, {38, 39}},
        {{{SDLK_KP_4, SDL_SCANCODE_KP_4}}, -1, 0, {37}},
        // Opposite keys cancel; the steering rests.
        {{{SDLK_LEFT, SDL_SCANCODE_LEFT}, {SDLK_d, SDL_SCANCODE_D}}, 0, 0, {37, 39}},
    };
    for (const Case& c : cases) {
        // A new SdlInput for each case, so that no key is left held from the one before.
        SdlInput in(renderer);
        for (auto [k, sc] : c.held) in.handle(key(SDL_KEYDOWN, k, sc));
        InputFrame f = in.frame();
        // Steering counts as held only when the directions leave something over. Left with D
        // presses 37 and 39 and still leaves the stick at rest.
        EXPECT_EQ(f.stick.held, c.x != 0 || c.y != 0);
        EXPECT_NEAR(f.stick.x, c.x, 1e-12);
        EXPECT_NEAR(f.stick.y, c.y, 1e-12);
        // Sorted because the order of the held codes is not part of the rule; the expected lists
        // are written in ascending order.
        std::vector<int> got = f.keys_held;
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.codes);
        // The frame above has already seen these keys down, so letting go shows in the very next
        // frame instead of being stretched like a tap.
        for (auto [k, sc] : c.held) in.handle(key(SDL_KEYUP, k, sc));
        f = in.frame();
        EXPECT_FALSE(f.stick.held);
        EXPECT_TRUE(f.keys_held.empty());
    }
}

TEST_F(Input, CtrlQQuitsAndLosingTheFocusLetsEverythingGo) {
    SdlInput in(renderer);
    in.handle(key(SDL_KEYDOWN, SDLK_q, SDL_SCANCODE_Q));
    InputFrame f = in.frame();
    EXPECT_FALSE(f.quit);
    EXPECT_TRUE(has(f.keys_held, 81));
    in.handle(key(SDL_KEYUP, SDLK_q, SDL_SCANCODE_Q));
    in.handle(key(SDL_KEYDOWN, SDLK_RIGHT, SDL_SCANCODE_RIGHT));
    in.handle(key(SDL_KEYDOWN, SDLK_SPACE, SDL_SCANCODE_SPACE));
    in.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    f = in.frame();
    // Proves that key, steering and touch were all down beforehand. No release events follow, so
    // what is empty after the next frame was let go by the focus loss alone.
    EXPECT_TRUE(f.focused && f.stick.held && has(f.keys_held, 32) && f.touches[0].held);
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    in.handle(lost);
    f = in.frame();
    EXPECT_FALSE(f.focused);
    EXPECT_FALSE(f.stick.held);
    EXPECT_TRUE(f.keys_held.empty());
    // A finished touch may be gone from the list or still be in it with held false; both count as
    // released.
    EXPECT_TRUE(f.touches.empty() || !f.touches[0].held);
    lost.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    in.handle(lost);
    EXPECT_TRUE(in.frame().focused);
    // The same key as at the start, now with Ctrl in its modifiers: it asks to quit and must not
    // also press 81.
    in.handle(key(SDL_KEYDOWN, SDLK_q, SDL_SCANCODE_Q, KMOD_LCTRL));
    f = in.frame();
    EXPECT_TRUE(f.quit);
    EXPECT_FALSE(has(f.keys_held, 81));
}

// The hints name the pad's buttons only while the pad is what the player last pressed or moved.
TEST_F(Input, TheNewestPressSaysWhetherAPadMadeIt) {
    SdlInput in(renderer);
    EXPECT_FALSE(in.frame().from_pad);
    // The steps run in order on one SdlInput, so each expected value depends on those before it.
    // "A key let go" expects true only because the stick was pushed just before; a release does
    // not change who pressed last.
    struct Step {
        const char* what;
        SDL_Event e;
        bool pad;
    } steps[] = {
        {"a pad button", pad_button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), true},
        {"a key", key(SDL_KEYDOWN, SDLK_SPACE, SDL_SCANCODE_SPACE), false},
        {"the stick resting", pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 0.1), false},
        {"the stick pushed", pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 0.9), true},
        {"a key let go", key(SDL_KEYUP, SDLK_SPACE, SDL_SCANCODE_SPACE), true},
        {"an arrow", key(SDL_KEYDOWN, SDLK_LEFT, SDL_SCANCODE_LEFT), false},
    };
    for (const Step& s : steps) {
        in.handle(s.e);
        EXPECT_EQ(in.frame().from_pad, s.pad) << s.what;
    }
}

TEST_F(Input, GamepadStickHasADeadZoneAndTheLastSourceMovedSteers) {
    SdlInput in(renderer);
    in.handle(pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 0.15));  // resting drift
    EXPECT_FALSE(in.frame().stick.held);
    in.handle(pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 0.6));
    InputFrame f = in.frame();
    ASSERT_TRUE(f.stick.held);
    EXPECT_NEAR(f.stick.x, 0.5, 1e-3);  // (0.6 - 0.2) / 0.8
    EXPECT_NEAR(f.stick.y, 0, 1e-12);
    EXPECT_FALSE(has(f.keys_held, 39));  // not far enough over to be an arrow
    in.handle(pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 1));
    f = in.frame();
    EXPECT_NEAR(f.stick.x, 1, 1e-3);
    EXPECT_TRUE(has(f.keys_held, 39));
    // A key pressed while the stick is held steers; the stick takes over again once it moves.
    in.handle(key(SDL_KEYDOWN, SDLK_UP, SDL_SCANCODE_UP));
    f = in.frame();
    // The stick is still fully to the right here. Mixing the two at full length would give y of
    // about -0.71, so -1 shows that the key steers alone.
    EXPECT_NEAR(f.stick.y, -1, 1e-12);
    in.handle(pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 0.99));  // drift of the held stick changes nothing
    EXPECT_NEAR(in.frame().stick.y, -1, 1e-12);
    // A change from 0.99 to 0.6 is a real movement and hands steering back to the stick, though
    // the Up key is still down.
    in.handle(pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 0.6));
    f = in.frame();
    EXPECT_NEAR(f.stick.x, 0.5, 1e-3);
    EXPECT_NEAR(f.stick.y, 0, 1e-12);
    in.handle(pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 0));
    f = in.frame();
    EXPECT_NEAR(f.stick.y, -1, 1e-12);  // back to the key still held
    // The D-pad steers as the arrows do, and its buttons let go when the pad is unplugged.
    in.handle(key(SDL_KEYUP, SDLK_UP, SDL_SCANCODE_UP));
    in.handle(pad_button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
    in.handle(pad_button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
    f = in.frame();
    EXPECT_NEAR(f.stick.x, -1, 1e-12);
    EXPECT_TRUE(has(f.keys_held, 37) && has(f.keys_held, 32));
    // Only the removal is sent, with no button-up events, so the D-pad and A must be let go
    // because their pad is gone.
    SDL_Event gone{};
    gone.type = SDL_CONTROLLERDEVICEREMOVED;
    gone.cdevice.which = 3;
    in.handle(gone);
    f = in.frame();
    EXPECT_FALSE(f.stick.held);
    EXPECT_TRUE(f.keys_held.empty());
}

// A pad plugged in while the game runs, through SDL's own virtual joystick and its event queue.
TEST(Gamepad, APadPluggedInWhileRunningIsOpenedPlaysAndLetsGoWhenUnplugged) {
    // Lets SDL report pad input while no window of the program has the focus, so the result does
    // not hang on the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    SdlInput in(nullptr);
    // Stands for one turn of the main loop: SDL reads the pads and queues what changed, the queue
    // is emptied into the input, and one frame is taken. Pad changes made by the test stay unseen
    // until it runs.
    auto pump = [&] {
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) in.handle(e);
        return in.frame();
    };
    // Clears what starting the subsystem queued before the test pad is attached.
    pump();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    pump();  // the game opens it on SDL's "added" notice
    // This call finds a joystick only if it is already open. The test never opens the pad itself,
    // so a result proves that SdlInput did.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_TRUE(stick);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    InputFrame f = pump();
    EXPECT_TRUE(has(f.keys_held, 32));
    ASSERT_TRUE(f.stick.held);
    EXPECT_NEAR(f.stick.x, 1, 1e-3);
    SDL_JoystickDetachVirtual(index);
    f = pump();
    EXPECT_FALSE(has(f.keys_held, 32));
    EXPECT_FALSE(f.stick.held);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

TEST_F(Input, TheWheelCountsNotchesAndTheRightButtonIsAFinger) {
    SdlInput in(renderer);
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.y = 1;
    in.handle(w);
    in.handle(w);
    w.wheel.y = -1;
    w.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    // A flipped wheel reports the opposite sign, so -1 counts as +1 and the total is 1 + 1 + 1 =
    // 3. Ignoring the direction would give 1.
    in.handle(w);
    EXPECT_EQ(in.frame().wheel, 3);
    // Taking a frame uses the notches up, or one turn of the wheel would scroll on in later
    // frames.
    EXPECT_EQ(in.frame().wheel, 0);
    SDL_Event right = mouse(SDL_MOUSEBUTTONDOWN, 40, 30);
    right.button.button = SDL_BUTTON_RIGHT;
    in.handle(right);
    // The motion event names no button; it must still move the touch that the right button began,
    // from 40 to 60.
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 60;
    move.motion.y = 35;
    in.handle(move);
    InputFrame f = in.frame();
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_TRUE(f.touches[0].held);
    EXPECT_EQ(f.touches[0].x, 60);
    right.type = SDL_MOUSEBUTTONUP;
    in.handle(right);
    f = in.frame();
    EXPECT_TRUE(f.touches.empty() || !f.touches[0].held);
}

TEST_F(Input, AKeyTappedBetweenFramesIsHeldForOneFrame) {
    SdlInput in(renderer);
    in.handle(key(SDL_KEYDOWN, SDLK_SPACE, SDL_SCANCODE_SPACE));
    in.handle(key(SDL_KEYUP, SDLK_SPACE, SDL_SCANCODE_SPACE));
    EXPECT_TRUE(has(in.frame().keys_held, 32));
    EXPECT_FALSE(has(in.frame().keys_held, 32));
    // A key held across frames is released as soon as it goes up.
    in.handle(key(SDL_KEYDOWN, SDLK_r, SDL_SCANCODE_R, KMOD_LCTRL));
    EXPECT_TRUE(has(in.frame().keys_held, 82));
    // Without Ctrl the table gives R no code, so looking the key up again on release would find
    // nothing to let go. What was pressed has to be remembered from the key going down.
    in.handle(key(SDL_KEYUP, SDLK_r, SDL_SCANCODE_R));  // Ctrl may go up first: the key still lets go
    EXPECT_FALSE(has(in.frame().keys_held, 82));
}

TEST_F(Input, AQuickClickIsSeenOnceAndTheMouseIsFingerZero) {
    SdlInput in(renderer);
    in.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 50));
    in.handle(mouse(SDL_MOUSEBUTTONUP, 100, 50));
    InputFrame f = in.frame();
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_TRUE(f.touches[0].held);
    EXPECT_EQ(f.touches[0].x, 100);
    EXPECT_EQ(f.touches[0].y, 50);
    f = in.frame();
    EXPECT_TRUE(f.touches.empty() || !f.touches[0].held);
    // A held press stays held until it is released.
    in.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    EXPECT_TRUE(in.frame().touches[0].held);
    // The second call in a row separates a real hold from a tap, which would be gone by now.
    EXPECT_TRUE(in.frame().touches[0].held);
    in.handle(mouse(SDL_MOUSEBUTTONUP, 10, 20));
    f = in.frame();
    EXPECT_TRUE(f.touches.empty() || !f.touches[0].held);
}

// Every steering key and the way it steers: the arrows, W A S D and the numeric keypad's eight
// directions (7 up-left, 9 up-right, 1 down-left, 3 down-right), with 5 steering nowhere.
TEST(Steering, EveryKeySteersItsOwnWay) {
    // y grows downwards, so up is -1. Diagonal keys give a full 1 on both axes here; the
    // shortening to length 1 shows only in the frame's stick. Space stands for keys that do not
    // steer.
    struct Case {
        SDL_Scancode key;
        int dx, dy;
    } cases[] = {
        {SDL_SCANCODE_LEFT, -1, 0},  {SDL_SCANCODE_RIGHT, 1, 0}, {SDL_SCANCODE_UP, 0, -1},   {SDL_SCANCODE_DOWN, 0, 1},
        {SDL_SCANCODE_A, -1, 0},     {SDL_SCANCODE_D, 1, 0},     {SDL_SCANCODE_W, 0, -1},    {SDL_SCANCODE_S, 0, 1},
        {SDL_SCANCODE_KP_4, -1, 0},  {SDL_SCANCODE_KP_6, 1, 0},  {SDL_SCANCODE_KP_8, 0, -1}, {SDL_SCANCODE_KP_2, 0, 1},
        {SDL_SCANCODE_KP_7, -1, -1}, {SDL_SCANCODE_KP_9, 1, -1}, {SDL_SCANCODE_KP_1, -1, 1}, {SDL_SCANCODE_KP_3, 1, 1},
        {SDL_SCANCODE_KP_5, 0, 0},   {SDL_SCANCODE_SPACE, 0, 0},
    };
    for (const Case& c : cases) {
        int dx = 0, dy = 0;
        steer_direction(c.key, dx, dy);
        EXPECT_EQ(dx, c.dx) << SDL_GetScancodeName(c.key);
        EXPECT_EQ(dy, c.dy) << SDL_GetScancodeName(c.key);
    }
}

}  // namespace
}  // namespace tess
