// test_desktop_play.cpp: keyboard and gamepad play through the real input path, safe keys, wheel zoom, focus.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <set>

#include "game/replay.hpp"
#include "platform/sdl_input.hpp"
#include "support.hpp"

namespace tess {
namespace {

using testing::LevelRun;

// The key is given by its place on the keyboard and SDL's current key map supplies the symbol, so
// the map must be loaded first, which the Desktop fixture sees to. Fields not set here stay zero,
// so the event does not count as an auto-repeat.
SDL_Event key(Uint32 type, SDL_Scancode sc, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
    e.key.keysym.mod = mod;
    return e;
}

// Turns -1 to 1 into SDL's 16-bit axis range. 0.6 becomes 19660, and -1 becomes -32767, so both
// directions reach equally far. The clamp keeps a larger value from overflowing Sint16.
SDL_Event pad_axis(SDL_GameControllerAxis axis, double v) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 0;
    e.caxis.axis = Uint8(axis);
    e.caxis.value = Sint16(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
    return e;
}

SDL_Event pad_button(Uint32 type, SDL_GameControllerButton b) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = 0;
    e.cbutton.button = Uint8(b);
    return e;
}

// SDL's default key map (names of scancodes) needs the video subsystem; the dummy driver will do.
struct Desktop : ::testing::Test {
    void SetUp() override {
        // The hint must come before the subsystem starts, because SDL picks its video driver at
        // that moment.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

// A finger held at the joystick centre plus (dx, dy) overlay units.
InputFrame finger(LevelRun& run, double dx, double dy) {
    Piece* p = run.player();
    const double jx = p ? p->get("joystickStableX") : 0, jy = p ? p->get("joystickStableY") : 0;
    // Touches arrive in display units and the joystick fields are in overlay units. With a screen
    // 2000 wide and an overlay 1000 wide, for example, an offset of 100 would become 200.
    const double to_display = run.game->globals.screen_width / run.game->overlay_w;
    InputFrame in;
    // The id is the same on each call, so touches in successive frames describe one finger held
    // down and not a series of taps.
    in.touches.push_back({7, true, (jx + dx) * to_display, (jy + dy) * to_display});
    return in;
}

// What two runs are compared by in each frame: where the player is and how far the knob stands
// from the joystick's centre.
struct Spot {
    double x, y, knob_dx, knob_dy;
};
Spot spot(LevelRun& run) {
    Piece* p = run.player();
    if (!p) return {-1, -1, 0, 0};
    return {p->x(), p->y(), p->get("joystickMouseX") - p->get("joystickStableX"),
            p->get("joystickMouseY") - p->get("joystickStableY")};
}

void expect_same_road(const std::vector<Spot>& a, const std::vector<Spot>& b, const std::string& what) {
    // The loop below indexes b by a's length, so a difference in size has to end the comparison
    // here.
    ASSERT_EQ(a.size(), b.size());
    bool moved = false;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].x, b[i].x, 1e-9) << what << ", frame " << i;
        EXPECT_NEAR(a[i].y, b[i].y, 1e-9) << what << ", frame " << i;
        EXPECT_NEAR(a[i].knob_dx, b[i].knob_dx, 1e-9) << what << ", frame " << i;
        EXPECT_NEAR(a[i].knob_dy, b[i].knob_dy, 1e-9) << what << ", frame " << i;
        // Two runs that both stand still would agree perfectly, so the road must also leave its
        // first point by more than 1 in x and y together. Looking at a alone is enough, since b is
        // held to it within 1e-9.
        moved = moved || std::abs(a[i].x - a[0].x) + std::abs(a[i].y - a[0].y) > 1;
    }
    EXPECT_TRUE(moved) << what << ": the player never moved";
}

constexpr int kSettle = 31;  // past the entry fade and the player's action lock
constexpr int kSteps = 90;

TEST_F(Desktop, ArrowsAndWasdMoveThePlayerAsTheJoystickAtFullDeflection) {
    using SC = SDL_Scancode;
    struct Case {
        const char* what;
        std::vector<SC> keys;
        double dx, dy;  // the finger's direction beyond the rim
    } cases[] = {
        {"right", {SDL_SCANCODE_RIGHT}, 1, 0},
        {"left (A)", {SDL_SCANCODE_A}, -1, 0},
        {"up (W)", {SDL_SCANCODE_W}, 0, -1},
        {"down", {SDL_SCANCODE_DOWN}, 0, 1},
        {"up-right (W+D)", {SDL_SCANCODE_W, SDL_SCANCODE_D}, 1, -1},
        {"down-left", {SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT}, -1, 1},
        {"up-left", {SDL_SCANCODE_UP, SDL_SCANCODE_LEFT}, -1, -1},
        {"down-right (S+D)", {SDL_SCANCODE_S, SDL_SCANCODE_D}, 1, 1},
    };
    for (const Case& c : cases) {
        // The finger engages at the centre and is then dragged far beyond the rim: full deflection.
        LevelRun by_finger({});
        by_finger.frames(kSettle);
        by_finger.frames(1, finger(by_finger, 0, 0));
        std::vector<Spot> finger_road;
        for (int i = 0; i < kSteps; ++i) {
            // The centre is read afresh for each frame, so the finger keeps its offset even if the
            // joystick's centre shifts.
            by_finger.frames(1, finger(by_finger, c.dx * 400, c.dy * 400));
            finger_road.push_back(spot(by_finger));
        }
        LevelRun by_keys({});
        SdlInput in(nullptr);
        // One idle frame more than kSettle, to match the frame in which the finger engaged. Both
        // runs begin to steer after 32 frames; otherwise the two roads would be compared one frame
        // apart.
        for (int i = 0; i < kSettle + 1; ++i) by_keys.game->frame(in.frame());
        for (SC k : c.keys) in.handle(key(SDL_KEYDOWN, k));
        std::vector<Spot> key_road;
        for (int i = 0; i < kSteps; ++i) {
            by_keys.game->frame(in.frame());
            key_road.push_back(spot(by_keys));
        }
        expect_same_road(finger_road, key_road, c.what);
        // Let go: the knob goes home and the player stops.
        for (SC k : c.keys) in.handle(key(SDL_KEYUP, k));
        // The first frame after the release may still settle things. The position it leaves is the
        // one the next frame must keep exactly.
        by_keys.game->frame(in.frame());
        const Spot rest = spot(by_keys);
        by_keys.game->frame(in.frame());
        EXPECT_EQ(spot(by_keys).x, rest.x) << c.what;
        EXPECT_EQ(rest.knob_dx, 0) << c.what;
        EXPECT_EQ(rest.knob_dy, 0) << c.what;
    }
}

TEST_F(Desktop, AGamepadStickMovesThePlayerAsTheJoystickAtTheSameDeflection) {
    struct Case {
        double x, y;  // raw stick position
    } cases[] = {{0.6, 0}, {0, -0.9}, {-0.45, 0.45}, {0.7, 0.7}};
    for (const Case& c : cases) {
        SdlInput in(nullptr);
        LevelRun by_pad({});
        for (int i = 0; i < kSettle; ++i) by_pad.game->frame(in.frame());
        // Each axis arrives as an event of its own, and both are handed over before frame() so
        // that the first steering frame already has the full direction.
        in.handle(pad_axis(SDL_CONTROLLER_AXIS_LEFTX, c.x));
        in.handle(pad_axis(SDL_CONTROLLER_AXIS_LEFTY, c.y));
        std::vector<Spot> pad_road;
        InputFrame f = in.frame();
        ASSERT_TRUE(f.stick.held);
        // The finger is later placed by the stick values the input layer reports, not by the raw
        // position, so whatever shaping SdlInput applies to the raw axes does not upset the
        // comparison.
        const double sx = f.stick.x, sy = f.stick.y;
        for (int i = 0; i < kSteps; ++i) {
            // f was already fetched for the check above, so it is played first and the next one is
            // fetched at the end of the loop. Asking for a new frame here would drop the first.
            by_pad.game->frame(f);
            pad_road.push_back(spot(by_pad));
            f = in.frame();
        }
        LevelRun by_finger({});
        by_finger.frames(kSettle);
        std::vector<Spot> finger_road;
        ASSERT_LT(std::hypot(sx, sy), 1);  // full length is the keyboard's case
        for (int i = 0; i < kSteps; ++i) {
            // 150 overlay units is the knob's full reach, so a reported stick of 0.5 would put the
            // finger 75 units out. It lands inside the circle at once and needs no engaging frame,
            // so both runs start to steer after kSettle frames.
            by_finger.frames(1, finger(by_finger, sx * 150, sy * 150));
            finger_road.push_back(spot(by_finger));
        }
        expect_same_road(finger_road, pad_road, "stick " + std::to_string(c.x) + "," + std::to_string(c.y));
    }
}

TEST_F(Desktop, TheLastOneUsedSteersTheKeyboardOrTheFinger) {
    LevelRun run({});
    SdlInput in(nullptr);
    run.frames(kSettle);
    // A finger steering left inside the circle; then the right arrow goes down and steers.
    InputFrame f = finger(run, -100, 0);
    run.game->frame(f);
    // A second frame with the same touch: this test looks at the knob after one frame and at moveh
    // after two.
    run.game->frame(f);
    EXPECT_LT(run.player()->get("moveh"), 0);
    in.handle(key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT));
    InputFrame both = in.frame();
    // The finger is still down but has not moved since the last frame, so it must not win the
    // steering back from the new key press.
    both.touches = f.touches;
    run.game->frame(both);
    EXPECT_NEAR(run.player()->get("joystickMouseX") - run.player()->get("joystickStableX"), 150, 1e-9);
    run.game->frame(both);
    EXPECT_GT(run.player()->get("moveh"), 0);
    // The finger moving inside the circle takes the steering back while the key is still held.
    both.touches[0].x += 50;
    run.game->frame(both);
    // The finger stood at -100 and moved by 50, which gives -50. The 50 was added in display
    // units, so the sum relies on one display unit being one overlay unit here.
    EXPECT_NEAR(run.player()->get("joystickMouseX") - run.player()->get("joystickStableX"), -50, 1e-6);
}

// Each key on its own, pressed and let go on a fresh screen, then a few frames to act: the game
// must not end. (Keys that press the same codes as an earlier one are not tried again.)
TEST_F(Desktop, NoUnmodifiedKeyEndsTheGameFromALevelOrTheMainMenu) {
    std::vector<SDL_Scancode> keys;
    for (int sc = SDL_SCANCODE_A; sc < SDL_NUM_SCANCODES; ++sc)
        if (SDL_GetKeyFromScancode(SDL_Scancode(sc)) != SDLK_UNKNOWN) keys.push_back(SDL_Scancode(sc));
    // Without a loaded key map nearly every scancode would be skipped and the test would pass
    // having tried almost nothing.
    ASSERT_GT(keys.size(), 100u);
    for (const char* screen : {"mainmenu", "level1"}) {
        std::unique_ptr<LevelRun> run;
        SdlInput in(nullptr);
        std::set<std::vector<int>> tried;
        for (SDL_Scancode sc : keys) {
            in.handle(key(SDL_KEYDOWN, sc));
            InputFrame f = in.frame();
            // A key is known by the codes it holds, sorted so that order does not matter, plus a
            // last entry that tells whether it also steers. Codes {65} without steering become
            // {65, 0}, and with steering {65, 1000}.
            std::vector<int> codes = f.keys_held;
            std::sort(codes.begin(), codes.end());
            codes.push_back(f.stick.held ? 1000 : 0);
            // Released before the duplicate check, because the input object is shared by the whole
            // loop: a skipped key left down would be held in each later frame.
            in.handle(key(SDL_KEYUP, sc));
            if (!tried.insert(codes).second) continue;  // the same codes as an earlier key
            run = std::make_unique<LevelRun>(std::map<std::string, std::string>{}, screen);
            run->frames(kSettle);
            // Plays the frame captured while the key was down; the frames after it come from the
            // input object, where the key is already up.
            run->game->frame(f);
            for (int i = 0; i < 40; ++i) run->game->frame(in.frame());
            EXPECT_FALSE(run->game->ended()) << screen << ": " << SDL_GetScancodeName(sc);
        }
        EXPECT_GT(tried.size(), 30u);
    }
    // The window's close button and Ctrl+Q still end it.
    LevelRun run({});
    SdlInput in(nullptr);
    in.handle(key(SDL_KEYDOWN, SDL_SCANCODE_Q, KMOD_LCTRL));
    run.game->frame(in.frame());
    EXPECT_TRUE(run.game->ended());
}

TEST_F(Desktop, EscapeOrStartInALevelAsksGoToMenuAndNoCarriesOn) {
    // The same steps are played twice, first opened with Escape and then with the gamepad's Start
    // button.
    for (bool pad : {false, true}) {
        LevelRun run({});
        SdlInput in(nullptr);
        run.frames(kSettle);
        // Runs one game frame for each change, so the press and the release fall in separate
        // frames and the game sees both.
        auto press = [&](bool down) {
            if (pad)
                in.handle(
                    pad_button(down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_START));
            else in.handle(key(down ? SDL_KEYDOWN : SDL_KEYUP, SDL_SCANCODE_ESCAPE));
            run.game->frame(in.frame());
        };
        press(true);
        press(false);
        EXPECT_TRUE(run.game->exists("yes_no_dialog")) << (pad ? "Start" : "Escape");
        EXPECT_FALSE(run.game->ended());
        EXPECT_EQ(run.game->screen(), "level1");
        // Back again is ignored while the question stands; N (or P) answers no.
        press(true);
        press(false);
        run.frames(3);
        EXPECT_TRUE(run.game->exists("yes_no_dialog")) << (pad ? "Start" : "Escape");
        EXPECT_EQ(run.game->count("yes_no_dialog"), 1);
        EXPECT_EQ(run.game->screen(), "level1");
        // The answer comes from the keyboard in both passes, even when the pad asked the question.
        in.handle(key(SDL_KEYDOWN, SDL_SCANCODE_N));
        run.game->frame(in.frame());
        in.handle(key(SDL_KEYUP, SDL_SCANCODE_N));
        run.frames(2);
        EXPECT_FALSE(run.game->exists("yes_no_dialog")) << (pad ? "Start" : "Escape");
        EXPECT_TRUE(run.player());
        EXPECT_EQ(run.game->screen(), "level1");
    }
}

TEST(DesktopWheel, TheWheelZoomsAsAPinchAboutTheViewCentre) {
    LevelRun run({});
    run.frames(400);  // the camera has come to rest on the player
    Globals& g = run.game->globals;
    const double m = g.multiplyer;
    // The world point in the middle of the screen: the view's corner plus half the screen, scaled
    // down by the zoom. With a width of 1280 and a zoom of 2 that is view.x + 320. It reads g by
    // reference, so each call uses the current zoom.
    auto centre = [&] {
        return std::pair(run.game->view.x + g.screen_width / 2 / g.multiplyer,
                         run.game->view.y + g.screen_height / 2 / g.multiplyer);
    };
    const auto c0 = centre();
    InputFrame up;
    up.wheel = 3;
    run.game->frame(up);
    // Each notch is worth 0.05, so three up add 0.15 and the one down below leaves 0.10.
    EXPECT_NEAR(g.multiplyer, m + 0.15, 1e-9);
    EXPECT_NEAR(run.game->view.w, g.screen_width / g.multiplyer, 1e-9);
    EXPECT_NEAR(centre().first, c0.first, 1e-9);
    EXPECT_NEAR(centre().second, c0.second, 1e-9);
    InputFrame down;
    down.wheel = -1;
    run.game->frame(down);
    EXPECT_NEAR(g.multiplyer, m + 0.10, 1e-9);
    // As with a pinch, steering blocks it.
    InputFrame steer;
    steer.stick = {true, 1, 0};
    // One frame of steering alone first, so the joystick is already engaged when the wheel turns.
    run.game->frame(steer);
    steer.wheel = 2;
    run.game->frame(steer);
    EXPECT_NEAR(g.multiplyer, m + 0.10, 1e-9);
}

TEST(DesktopFocus, LosingTheFocusFreezesTheLevelAndTheMusicAndReturningResumes) {
    LevelRun run({});
    run.frames(kSettle);
    InputFrame steer;
    steer.stick = {true, 1, 0};
    run.frames(10, steer);
    Piece* p = run.player();
    ASSERT_TRUE(p);
    // Pieces are remembered by id and looked up again after the frames, since a pointer would not
    // survive a piece being removed.
    const PieceId id = p->id;
    const double x = p->x();
    std::vector<std::pair<PieceId, int>> timers;
    for (Piece* q : run.game->all_pieces()) timers.push_back({q->id, q->timer[0]});
    // The stick stays held while the focus is away, so a player who stands still was stopped by
    // the loss of focus and not by a lack of input.
    InputFrame away = steer;
    away.focused = false;
    run.frames(50, away);
    EXPECT_TRUE(run.game->suspended());
    ASSERT_TRUE(run.game->find(id));
    EXPECT_EQ(run.game->find(id)->x(), x);
    for (auto [pid, t] : timers)
        if (Piece* q = run.game->find(pid)) {
            EXPECT_EQ(q->timer[0], t) << run.game->kind_name(*q);
        }
    EXPECT_NEAR(run.hp.audio().group_gain(2), 0, 1e-9);  // the music has faded out
    run.frames(3, steer);
    EXPECT_FALSE(run.game->suspended());
    EXPECT_GT(run.game->find(id)->x(), x);
    run.frames(40, steer);
    EXPECT_NEAR(run.hp.audio().group_gain(2), 1, 1e-9);
}

TEST(DesktopReplay, StickWheelAndFocusCommandsReachTheGameAndBadOnesAreRefused) {
    Replay r;
    // parse() gives a false result on success and a true one when it refuses the script, as the
    // bad lines below show.
    ASSERT_FALSE(r.parse("31 stick 0.5 -0.5\n33 wheel -2\n34 focus off\n36 focus on\n40 stick off\n", "s"));
    LevelRun run({});
    std::vector<InputFrame> seen;
    // Starts at 0 and asks the replay before each game frame, so seen[i] is the input for frame i.
    // Stick and focus hold until a later command changes them: the stick set at 31 lasts until 40.
    for (int i = 0; i <= 40; ++i) {
        seen.push_back(r.next(*run.game));
        run.game->frame(seen.back());
    }
    EXPECT_FALSE(seen[30].stick.held);
    EXPECT_TRUE(seen[31].stick.held);
    EXPECT_EQ(seen[31].stick.x, 0.5);
    EXPECT_EQ(seen[31].stick.y, -0.5);
    EXPECT_EQ(seen[33].wheel, -2);
    EXPECT_EQ(seen[34].wheel, 0);  // notches come in one frame only
    EXPECT_FALSE(seen[35].focused);
    EXPECT_TRUE(seen[36].focused);
    EXPECT_FALSE(seen[40].stick.held);
    // In turn: a stick without its second value, a focus word that is neither on nor off, a wheel
    // without its notches, and a stick given words for numbers. Each gets a new Replay so that
    // nothing carries over from the one before.
    for (const char* bad : {"1 stick 1\n", "1 focus maybe\n", "1 wheel\n", "1 stick on off\n"}) {
        Replay b;
        EXPECT_TRUE(b.parse(bad, "s")) << bad;
    }
}

}  // namespace
}  // namespace tess
