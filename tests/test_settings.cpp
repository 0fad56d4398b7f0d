// test_settings.cpp: the settings panel — its keys, bounds, sound switches, reset, level keys, restart, drawing and saving.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "flow/save.hpp"
#include "game/screens.hpp"
#include "game/string_wrap.hpp"
#include "settings/settings_panel.hpp"
#include "support.hpp"
#include "view_support.hpp"

namespace tess {
namespace {

using viewtest::keys;
using viewtest::layout;
using viewtest::ViewRun;

// Runs the settings controller, the piece set_res, in a headless game and checks what its keys
// change, when the change takes effect and what gets drawn. Panel holds a screen with that piece
// alone and swaps in PanelCanvas, which records the last frame's rectangles and texts; LevelPanel
// adds a chosen set of level screens. Tests set globals, hold a key for a number of frames, idle,
// then look at the globals, key regions, sound groups or recorded drawing. Frame counts matter,
// because many changes wait five frames. The SettingsScreen tests at the end use the game's full
// set of pieces.
constexpr double kTol = 1e-6;

// Remembers the rectangles and texts of the last frame, by layer.
class PanelCanvas : public Canvas {
public:
    // Coordinates are kept as passed in, in units of the layer that was active. Overlay and world
    // units differ, hence the flag.
    struct Rect {
        bool overlay;
        double x1, y1, x2, y2;
        Colour colour;
        double alpha;
        bool outline;
    };
    // Owns copies of the string and the font name, because the views passed to text() need not
    // outlive the call. Only the horizontal scale is kept.
    struct Text {
        bool overlay;
        double x, y;
        std::string s, font;
        HAlign halign;
        VAlign valign;
        double scale;
    };
    std::vector<Rect> rects;
    std::vector<Text> texts;

    // Dropping the old drawing here means that after several frames the lists hold just the last
    // one.
    void begin_frame(int, int) override { rects.clear(), texts.clear(), overlay_ = false; }
    void begin_world(const ViewRect&) override { overlay_ = false; }
    void begin_overlay(double, double) override { overlay_ = true; }
    void end_frame() override {}
    void picture(const Picture&, int, double, double, double, double, double, Colour, double) override {}
    void picture_stretched(const Picture&, int, double, double, double, double, Colour, double) override {}
    void rect(double x1, double y1, double x2, double y2, Colour c, double alpha, bool outline) override {
        // The filter goes by colour alone; without it the focus ring would upset the exact counts
        // of rectangles in the tests.
        if (c == kFocusRing) return;  // the keys' focus, drawn over the panel, is not part of it
        rects.push_back({overlay_, x1, y1, x2, y2, c, alpha, outline});
    }
    void circle(double, double, double, Colour, double, bool) override {}
    void line(double, double, double, double, double, Colour, double) override {}
    void text(double x, double y, std::string_view s, const TextStyle& st) override {
        texts.push_back({overlay_, x, y, std::string(s), std::string(st.font), st.halign, st.valign, st.xscale});
    }
    // Twelve units a character: the help text is long enough to need wrapping on the right.
    double text_width(std::string_view, std::string_view s) override { return 12.0 * double(s.size()); }
    // The height is the same for one line or many, so this canvas says nothing about how tall a
    // wrapped text is.
    double text_height(std::string_view, std::string_view) override { return 22; }
    void capture_still() override {}
    void draw_still() override {}

    // Needs the whole text to match, on the overlay. The pointer leads into texts and is good only
    // until the next frame clears the list.
    const Text* find(std::string_view s) const {
        for (const Text& t : texts)
            if (t.overlay && t.s == s) return &t;
        return nullptr;
    }
    std::vector<Rect> outlines() const {
        std::vector<Rect> out;
        for (const Rect& r : rects)
            if (r.overlay && r.outline) out.push_back(r);
        return out;
    }

private:
    bool overlay_ = false;
};

// A screen holding only the settings controller, with layout mode on as the settings screen has it.
struct Panel {
    ViewRun run;
    PanelCanvas canvas;
    // The recording canvas goes in after the screen has started, so it sees the frames the test
    // runs from then on. Layout mode is switched on by hand because the controller ignores its
    // keys without it.
    explicit Panel(const std::string& screen = "settings", int w = 1280, int h = 720, bool layout_mode = true)
        : run({{screen, layout("piece set_res 0 0\n")}}, screen, w, h) {
        run.hp.platform().canvas = &canvas;
        if (layout_mode) run.g().globals.dev_mode = 1;
    }
    Game& g() { return run.g(); }
    Globals& gl() { return run.g().globals; }
    // The key is down in each of these frames and nothing is run afterwards; a following idle() is
    // what lets go of it.
    void hold(int key, int frames) { run.frames(frames, keys({key})); }
    void idle(int frames) { run.frames(frames); }
    // Looks the piece up afresh on each call, and expects it to exist.
    Piece& controller() { return *run.g().first(KindName("set_res")); }
};

// Any name other than the first two falls through to joystickStableY.
double& global_of(Globals& g, const std::string& name) {
    if (name == "multiplyer") return g.multiplyer;
    if (name == "gui_multiplyer") return g.gui_multiplyer;
    return g.joystickStableY;
}

TEST(SettingsPanel, EachStepKeyMovesItsValueOncePerFiveFramesAndStopsOnItsBound) {
    struct Case {
        const char* what;
        int key;
        const char* global;
        double start;
        int frames;
        double want;
    } cases[] = {
        {"RES + held 40 frames from 2: eight steps", 107, "multiplyer", 2, 40, 2.8},
        {"RES + held 4 frames: one step", 107, "multiplyer", 2, 4, 2.1},
        {"RES - stops on 1", 109, "multiplyer", 1.5, 200, 1},
        {"RES + stops on 10", 107, "multiplyer", 1.5, 1000, 10},
        {"RES - from a pinched 1.05 takes one step past 1", 109, "multiplyer", 1.05, 100, 0.95},
        {"RES - does nothing below 1", 109, "multiplyer", 0.95, 20, 0.95},
        {"GUI SIZE + from 1 reaches 0.1 in nine steps", 34, "gui_multiplyer", 1, 45, 0.1},
        {"GUI SIZE + stops on 0.1", 34, "gui_multiplyer", 1, 300, 0.1},
        {"GUI SIZE - stops on 4", 33, "gui_multiplyer", 1, 400, 4},
        {"GUI SIZE - two steps", 33, "gui_multiplyer", 1, 10, 1.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Panel p("settings", 1280, 800);
        // Set once the screen is running, because starting it sets the zoom itself.
        global_of(p.gl(), c.global) = c.start;
        p.hold(c.key, c.frames);
        EXPECT_NEAR(global_of(p.gl(), c.global), c.want, kTol);
    }
}

TEST(SettingsPanel, TheViewFollowsEachZoomStepFiveFramesLater) {
    Panel p("settings", 1280, 800);  // zoom 2 on a display above 720
    ASSERT_NEAR(p.gl().multiplyer, 2, kTol);
    p.hold(107, 1);
    // The number changes in the frame of the key press, while the view keeps 1280 / 2 = 640 until
    // the fifth frame after it.
    EXPECT_NEAR(p.gl().multiplyer, 2.1, kTol);
    EXPECT_NEAR(p.g().view.w, 640, kTol) << "not yet";
    p.idle(4);
    EXPECT_NEAR(p.g().view.w, 640, kTol) << "four frames on";
    p.idle(1);
    EXPECT_NEAR(p.g().view.w, 1280 / 2.1, kTol);
    EXPECT_NEAR(p.g().view.h, 800 / 2.1, kTol);
}

TEST(SettingsPanel, GuiSizeAppliesTheOverlayAtTheRelayoutAndMovesEveryRegion) {
    Panel p;
    p.hold(34, 1);
    EXPECT_NEAR(p.gl().gui_multiplyer, 0.9, kTol);
    EXPECT_NEAR(p.g().overlay_w, 1280, kTol) << "the overlay waits for the relayout";
    p.idle(5);
    EXPECT_NEAR(p.g().overlay_w, 1280 * 0.9, kTol);
    EXPECT_NEAR(p.g().overlay_h, 720 * 0.9, kTol);
    // Every region now at screen position x 0.9, with the sound column moved to x = 1000.
    struct Want {
        // Positions as they are at overlay scale 1; the loop multiplies them by 0.9. RES "-" goes
        // from 300 to 270, and the sound column from 1000 to 900.
        int key;
        double x, y;
    } wants[] = {{109, 300, 100}, {107, 450, 100}, {34, 450, 250},   {33, 300, 250},   {96, 300, 400}, {97, 450, 400},
                 {70, 300, 550},  {71, 450, 550},  {106, 1000, 100}, {111, 1000, 250}, {19, 100, 250}, {110, 100, 400}};
    // Exactly twelve: a relayout that added regions without removing the earlier ones would leave
    // 24, and the old places would still answer.
    EXPECT_EQ(p.g().key_regions().size(), 12u) << "the old regions are gone";
    for (const Want& w : wants) {
        const auto& rs = p.g().key_regions();
        // Searched by key, so the order in which the regions are laid out does not matter.
        auto it = std::find_if(rs.begin(), rs.end(), [&](const KeyRegion& r) { return r.key == w.key; });
        ASSERT_NE(it, rs.end()) << w.key;
        EXPECT_NEAR(it->x, w.x * 0.9, kTol) << w.key;
        EXPECT_NEAR(it->y, w.y * 0.9, kTol) << w.key;
        EXPECT_NEAR(it->w, 90, kTol) << w.key;
        EXPECT_NEAR(it->h, 90, kTol) << w.key;
    }
}

TEST(SettingsPanel, ControlsAnswerTouchesWhereTheyAreDrawnAtAnyOverlayScale) {
    // A finger at display (350, 150) is on RES "-" both before and after a GUI SIZE change.
    Panel p("settings", 1280, 800);
    // At scale 1 the square covers 300 to 400 across and 100 to 200 down. At 0.5 it covers 150 to
    // 200 and 50 to 100 in overlay units, and the finger's place becomes (175, 75), still inside.
    InputFrame touch = viewtest::fingers({{350, 150}});
    p.run.frames(1, touch);
    EXPECT_NEAR(p.gl().multiplyer, 1.9, kTol);
    // Lets the first step's five frames pass, so the second touch counts as a new step.
    p.idle(5);
    p.gl().gui_multiplyer = 0.5;
    p.controller().timer[1] = 1;  // the relayout a GUI SIZE step asks for
    p.idle(1);
    p.run.frames(1, touch);
    EXPECT_NEAR(p.gl().multiplyer, 1.8, kTol);
    // The layout-mode toggle's region follows the new scale as well.
    Panel q;
    // The toggle belongs to the layout mode and not to the panel's twelve squares, so the test
    // adds its region itself and stores the id where the controller looks for it.
    q.gl().dev_button = q.g().add_key_region(100, 100, 100, 100, 68);
    q.hold(34, 1);
    q.idle(5);
    // The id is read from the globals again, so the check holds whether the region was moved or
    // replaced.
    const KeyRegion* toggle = q.g().key_region(q.gl().dev_button);
    ASSERT_NE(toggle, nullptr);
    EXPECT_NEAR(toggle->x, 90, kTol);
    EXPECT_NEAR(toggle->w, 90, kTol);
    EXPECT_EQ(toggle->key, 68);
}

// Each frame moves by 5 times the overlay scale, with no five-frame wait: 10 frames at 0.5 give
// 25, and 3 frames upwards at 2 give -30. The 200-frame case goes 1000 down, past the bottom of
// the display, to show that nothing stops it.
TEST(SettingsPanel, GuiPosMovesJoystickAndActionButtonEveryFrameWithoutBounds) {
    struct Case {
        int key;
        double gui;
        int frames;
        double dy;
    } cases[] = {{96, 1, 10, 50}, {97, 1, 10, -50}, {96, 0.5, 10, 25}, {97, 2, 3, -30}, {96, 1, 200, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.key) + " at " + std::to_string(c.gui));
        Panel p;
        p.gl().gui_multiplyer = c.gui;
        // A full copy, taken before the key goes down, so the checks measure movement and do not
        // depend on the starting places.
        const Globals before = p.gl();
        p.hold(c.key, c.frames);
        EXPECT_NEAR(p.gl().joystickStableY, before.joystickStableY + c.dy, kTol);
        EXPECT_NEAR(p.gl().joystickMouseY, before.joystickMouseY + c.dy, kTol);
        EXPECT_NEAR(p.gl().actionButtonY, before.actionButtonY + c.dy, kTol);
        EXPECT_EQ(p.gl().joystickStableX, before.joystickStableX);
        EXPECT_EQ(p.gl().actionButtonX, before.actionButtonX);
    }
}

// A press is taken in frames 1, 6 and 11 while the key stays down, and each flips the switch five
// frames later. So 5 frames held flip it once, 7 twice and 12 three times, the last flip falling
// after the key is up.
TEST(SettingsPanel, SoundSwitchesFlipAfterFiveFramesAndFadeTheirGroup) {
    struct Case {
        const char* what;
        int key;
        bool music;
        int start;
        int held;
        int want;
    } cases[] = {
        {"a tap turns sound effects off", 106, false, 1, 1, 0},
        {"a tap turns sound effects on", 106, false, 0, 1, 1},
        {"held 5 frames switches once", 106, false, 1, 5, 0},
        {"held 7 frames switches twice", 106, false, 1, 7, 1},
        {"held 12 frames switches three times", 106, false, 1, 12, 0},
        {"a tap turns the music off", 111, true, 1, 1, 0},
        {"a tap turns the music on", 111, true, 0, 1, 1},
        {"held 12 frames switches the music three times", 111, true, 0, 12, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Panel p;
        int& flag = c.music ? p.gl().music : p.gl().soundfx;
        const int group = c.music ? 2 : 1;
        flag = c.start;
        // Brings the group's volume in line with the starting switch at once, so the later value
        // can come only from the fade.
        p.run.hp.audio().set_group_gain(group, c.start, 0);
        p.hold(c.key, c.held);
        // Long enough for the last press taken to have its flip.
        p.idle(5);
        EXPECT_EQ(flag, c.want);
        p.idle(130);  // past the 2000 ms fade
        EXPECT_NEAR(p.run.hp.audio().group_gain(group), c.want, kTol);
        // The groups are numbered 1 and 2, so 3 minus one gives the other.
        EXPECT_NEAR(p.run.hp.audio().group_gain(3 - group), 1, kTol) << "the other group is untouched";
    }
    // The switch waits its five frames: four frames after a tap nothing has changed yet.
    Panel p;
    p.hold(106, 1);
    p.idle(4);
    EXPECT_EQ(p.gl().soundfx, 1);
    p.idle(1);
    EXPECT_EQ(p.gl().soundfx, 0);
}

TEST(SettingsPanel, ResetRestoresTheDefaultsBothGroupsTheZoomAndTheOverlay) {
    Panel p;
    Globals& g = p.gl();
    g.multiplyer = 3;
    g.gui_multiplyer = 0.5;
    // Five different wrong values, so a field that is left alone or mixed up with another shows.
    g.joystickStableX = 10, g.joystickStableY = 11, g.joystickMouseY = 12, g.actionButtonX = 13, g.actionButtonY = 14;
    g.soundfx = 0, g.music = 0;
    p.run.hp.audio().set_group_gain(1, 0, 0);
    p.run.hp.audio().set_group_gain(2, 0, 0);
    // Makes the overlay and view agree with the scales set above: 1280 x 0.5 = 640 and 1280 / 3.
    // The relayout then has something to undo.
    p.g().set_overlay_size(640, 360);
    p.g().view.w = 1280 / 3.0;
    p.hold(19, 1);
    p.idle(4);
    EXPECT_NEAR(g.multiplyer, 3, kTol) << "nothing before five frames";
    p.idle(1);
    EXPECT_NEAR(g.multiplyer, 1.5, kTol);
    EXPECT_NEAR(g.gui_multiplyer, 1, kTol);
    EXPECT_NEAR(g.joystickStableX, 200, kTol);
    EXPECT_NEAR(g.joystickStableY, 420, kTol);
    EXPECT_NEAR(g.joystickMouseY, 420, kTol);
    EXPECT_NEAR(g.actionButtonX, 980, kTol);
    EXPECT_NEAR(g.actionButtonY, 320, kTol);
    EXPECT_EQ(g.soundfx, 1);
    EXPECT_EQ(g.music, 1);
    // The globals are already reset in this frame, but the overlay is still the old size; the
    // relayout comes with the next one.
    EXPECT_NEAR(p.g().overlay_w, 640, kTol);
    p.idle(1);
    EXPECT_NEAR(p.g().overlay_w, 1280, kTol) << "relayout one frame later";
    EXPECT_NEAR(p.g().view.w, 1280 / 1.5, kTol);
    p.idle(130);
    EXPECT_NEAR(p.run.hp.audio().group_gain(1), 1, kTol);
    EXPECT_NEAR(p.run.hp.audio().group_gain(2), 1, kTol);
    // The music box shows its X again.
    const auto& sq = p.canvas.outlines();
    ASSERT_EQ(sq.size(), 12u);
    // Both sound boxes hold an "X", so it is picked by place: the column at 1000 plus half a
    // square is 1050, and 250 plus 50 is 300.
    const PanelCanvas::Text* x = nullptr;
    for (const auto& t : p.canvas.texts)
        if (t.s == "X" && std::abs(t.x - 1050) < kTol && std::abs(t.y - 300) < kTol) x = &t;
    EXPECT_NE(x, nullptr) << "X centred in the MUSIC box at x = 1000";
}

// Level screens for the level keys: only those listed exist.
struct LevelPanel {
    testing::LevelRun run;
    // Begins without a screen. The layouts and their source must be in place before
    // start_screen(), which reads the layout through them. The source keeps a pointer to this
    // object, so a LevelPanel must stay where it was built.
    explicit LevelPanel(std::string start, std::vector<std::string> screens) : run({}, "", 1280, 720) {
        for (const std::string& s : screens) run.screens[s] = layout("piece set_res 0 0\n");
        run.game->set_layout_source([this](const std::string& s) -> std::optional<std::string> {
            if (auto it = run.screens.find(s); it != run.screens.end()) return it->second;
            return std::nullopt;
        });
        run.game->start_screen(start);
    }
};

// Level numbers run in a ring from 1 to 70, and numbers without a layout are skipped. Back from
// level1 with only level9 beside it goes 70, 69 and so on down to 9; with no other level the
// search ends on level1 itself. The settings screen is not a level, so the keys leave it alone.
TEST(SettingsPanel, LevelKeysStepThroughTheLevelsFiveFramesLaterAndWrap) {
    const std::vector<std::string> all = {"settings", "level1", "level2",  "level4",
                                          "level5",   "level6", "level69", "level70"};
    struct Case {
        const char* from;
        int key;
        bool layout_mode;
        const char* to;
        std::vector<std::string> screens;
    } cases[] = {
        {"level5", 70, true, "level4", all},
        {"level5", 71, true, "level6", all},
        {"level1", 70, true, "level70", all},
        {"level70", 71, true, "level1", all},
        {"level69", 71, true, "level70", all},
        {"level5", 71, false, "level5", all},
        {"settings", 70, true, "settings", all},
        {"settings", 71, true, "settings", all},
        // Levels with no layout are passed over.
        {"level2", 71, true, "level4", all},
        {"level1", 70, true, "level9", {"level1", "level9"}},
        {"level1", 71, true, "level1", {"level1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " key " + std::to_string(c.key));
        LevelPanel p(c.from, c.screens);
        Game& g = *p.run.game;
        g.globals.dev_mode = c.layout_mode ? 1 : 0;
        // Held for 20 frames: still a single step.
        p.run.frames(4, keys({c.key}));
        EXPECT_EQ(g.screen(), c.from) << "not before five frames";
        // Twenty frames held in all, across the screen change. The key must not start another step
        // on the new screen, and the twenty free frames below would bring out a late one.
        p.run.frames(16, keys({c.key}));
        EXPECT_EQ(g.screen(), c.to);
        EXPECT_EQ(g.globals.current_level, level_number(c.to));
        p.run.frames(20);
        EXPECT_EQ(g.screen(), c.to);
    }
}

TEST(SettingsPanel, RestartStartsTheScreenAfreshAndTheSettingsScreenKeepsItsMode) {
    for (const char* screen : {"level3", "settings"}) {
        SCOPED_TRACE(screen);
        LevelPanel p(screen, {screen});
        Game& g = *p.run.game;
        g.globals.dev_mode = 1;
        // A restart creates the pieces anew with new ids, so a different id shows that the screen
        // really began again, even though its name is the same.
        const PieceId before = g.first(KindName("set_res"))->id;
        g.globals.multiplyer = 4;
        // One frame is enough: unlike the level keys, restart does not wait five.
        p.run.frames(1, keys({110}));
        EXPECT_EQ(g.screen(), screen);
        ASSERT_TRUE(g.exists("set_res"));
        EXPECT_NE(g.first(KindName("set_res"))->id, before) << "a new controller";
        EXPECT_NEAR(g.globals.multiplyer, 1.5, kTol) << "the zoom starts over";
    }
    // Without layout mode the key does nothing in a level.
    LevelPanel p("level3", {"level3"});
    Game& g = *p.run.game;
    const PieceId before = g.first(KindName("set_res"))->id;
    p.run.frames(3, keys({110}));
    EXPECT_EQ(g.first(KindName("set_res"))->id, before);
}

TEST(SettingsPanel, KeysDoNothingWhileLayoutModeIsOffThoughTheRegionsStand) {
    Panel p("level4", 1280, 720, false);
    const Globals before = p.gl();
    // Twelve frames for each key outlast the five-frame wait, so a delayed change would show as
    // well. The level and restart keys have their own cases without layout mode above.
    for (int key : {109, 107, 34, 33, 96, 97, 106, 111, 19}) p.hold(key, 12);
    p.idle(10);
    // Compares the text that would be saved, which holds the zoom, the overlay scale, the button
    // places and both sound switches in one string.
    EXPECT_EQ(settings_text(p.gl()), settings_text(before));
    EXPECT_EQ(p.g().key_regions().size(), 12u);
    EXPECT_TRUE(p.canvas.rects.empty()) << "nothing drawn";
    EXPECT_TRUE(p.canvas.texts.empty());
}

TEST(SettingsPanel, DrawsTheDarkCoverTwelveSquaresCaptionsLabelsAndHelp) {
    Panel p;
    // Half a unit makes the label print decimals, 437.50, whereas the whole GUI SIZE prints as
    // plain 1x.
    p.gl().joystickStableY = 437.5;
    p.idle(1);
    const auto& rects = p.canvas.rects;
    ASSERT_FALSE(rects.empty());
    // The cover has to come first in the drawing order, or it would darken the squares and labels.
    EXPECT_TRUE(rects[0].overlay && !rects[0].outline);
    EXPECT_EQ(rects[0].colour, kBlack);
    EXPECT_DOUBLE_EQ(rects[0].alpha, 0.8);
    EXPECT_DOUBLE_EQ(rects[0].x2, 1280);
    EXPECT_DOUBLE_EQ(rects[0].y2, 720);
    // Top-left corners in overlay units at scale 1, each square being 100 wide. The sound column
    // still stands at 800 here; it moves to 1000 only with a relayout.
    struct Square {
        double x, y;
        const char* caption;
        const char* font;
    } squares[] = {{300, 100, "-", "levels"}, {450, 100, "+", "levels"}, {450, 250, "+", "levels"},
                   {300, 250, "-", "levels"}, {300, 400, "DOWN", "10"},  {450, 400, "UP", "10"},
                   {300, 550, "<", "10"},     {450, 550, ">", "10"},     {800, 100, "X", "levels"},
                   {800, 250, "X", "levels"}, {100, 250, "RESET", "10"}, {100, 400, "RESTART", "10"}};
    const auto outlines = p.canvas.outlines();
    ASSERT_EQ(outlines.size(), 12u);
    for (const Square& s : squares) {
        SCOPED_TRACE(s.caption);
        // Looks for a match anywhere in the list, so the order of the squares is free; the count
        // above rules out extra ones.
        EXPECT_TRUE(std::any_of(outlines.begin(), outlines.end(), [&](const auto& r) {
            return r.x1 == s.x && r.y1 == s.y && r.x2 == s.x + 100 && r.y2 == s.y + 100 && r.colour == kWhite;
        }));
        EXPECT_TRUE(std::any_of(p.canvas.texts.begin(), p.canvas.texts.end(), [&](const auto& t) {
            return t.s == s.caption && t.x == s.x + 50 && t.y == s.y + 50 && t.font == s.font &&
                   t.halign == HAlign::centre && t.valign == VAlign::middle;
        }));
    }
    struct Label {
        const char* text;
        double x, y;
    } labels[] = {{"RES: 1.50x", 600, 150}, {"GUI SIZE: 1x", 600, 300}, {"GUI POS: 437.50", 600, 450},
                  {"LVL: 0", 600, 600},     {"SOUND FX", 950, 150},     {"MUSIC", 950, 300}};
    for (const Label& l : labels) {
        const PanelCanvas::Text* t = p.canvas.find(l.text);
        ASSERT_NE(t, nullptr) << l.text;
        EXPECT_DOUBLE_EQ(t->x, l.x) << l.text;
        EXPECT_DOUBLE_EQ(t->y, l.y) << l.text;
        EXPECT_EQ(t->font, "10");
        EXPECT_EQ(t->halign, HAlign::left);
        EXPECT_EQ(t->valign, VAlign::middle);
    }
    // The help text starts under the music box's left edge, level with DOWN, and stays on the display.
    const PanelCanvas::Text* help = nullptr;
    for (const auto& t : p.canvas.texts)
        if (t.s.rfind("During game", 0) == 0) help = &t;
    ASSERT_NE(help, nullptr);
    EXPECT_DOUBLE_EQ(help->x, 800);
    EXPECT_DOUBLE_EQ(help->y, 400);
    EXPECT_EQ(help->valign, VAlign::top);
    std::string joined = help->s;
    // Wrapping may break a sentence anywhere between words. Turning the breaks back into spaces
    // lets the sentences be found whole.
    std::replace(joined.begin(), joined.end(), '\n', ' ');
    for (const char* words : {"press BACK to return to menu.", "Press RESET button to restore settings to defaults.",
                              "Press RESTART button to restart the level."})
        EXPECT_NE(joined.find(words), std::string::npos) << words;
    size_t start = 0;
    while (start <= help->s.size()) {
        // When there is no further break, find() gives its largest value and min() cuts that to
        // the end of the text, so the last line is measured too and the loop then ends.
        const size_t end = std::min(help->s.find('\n', start), help->s.size());
        // At 12 units a character there is room for (1280 - 800) / 12 = 40 characters in a line.
        EXPECT_LE(help->x + 12.0 * double(end - start), 1280) << help->s.substr(start, end - start);
        start = end + 1;
    }

    // Sound effects off: an empty box, no X in it.
    p.gl().soundfx = 0;
    // A new frame is needed for the change to be drawn, and it ends the life of the text pointers
    // taken above.
    p.idle(1);
    int xs = 0;
    for (const auto& t : p.canvas.texts) xs += t.s == "X";
    // The one left belongs to the music, which is still on.
    EXPECT_EQ(xs, 1);
}

TEST(SettingsPanel, DuringAGuiSizeStepOnlyTheCoverShowsAndTheSoundColumnMovesRight) {
    Panel p;
    p.hold(34, 1);
    EXPECT_EQ(p.canvas.rects.size(), 1u) << "the cover alone";
    EXPECT_TRUE(p.canvas.texts.empty());
    p.idle(4);
    EXPECT_EQ(p.canvas.rects.size(), 1u);
    p.idle(1);
    EXPECT_EQ(p.canvas.outlines().size(), 12u) << "back five frames after";
    const PanelCanvas::Text* label = p.canvas.find("SOUND FX");
    ASSERT_NE(label, nullptr);
    // The label moves with its column, 200 to the right: 950 becomes 1150, and times 0.9 that is
    // 1035.
    EXPECT_NEAR(label->x, 1150 * 0.9, kTol);
    EXPECT_NEAR(label->scale, 0.9, kTol);
    EXPECT_NE(p.canvas.find("GUI SIZE: 0.90x"), nullptr);
}

TEST(SettingsPanel, ASmallDisplayShowsTheWholePanelShrunkToFit) {
    Panel p("settings", 960, 540);
    // From the overlay scale 1 (a small window's default scale is larger).
    p.gl().gui_multiplyer = 1;
    // The overlay must match the scale just set, and the screen is started again so that the
    // controller lays itself out for both. Layout mode is then switched on after the start.
    p.g().set_overlay_size(960, 540);
    p.g().start_screen("settings");
    p.gl().dev_mode = 1;
    p.hold(34, 1);
    p.idle(5);  // after the relayout the sound column stands furthest right
    const double w = p.g().overlay_w, h = p.g().overlay_h;
    const auto outlines = p.canvas.outlines();
    ASSERT_EQ(outlines.size(), 12u);
    for (const auto& r : outlines) {
        EXPECT_GE(r.x1, 0);
        EXPECT_LE(r.x2, w);
        EXPECT_LE(r.y2, h);
        // 960 x 540 is three quarters of 1280 x 720, so a square is 100 x 0.9 x 0.75 = 67.5
        // overlay units wide.
        EXPECT_NEAR(r.x2 - r.x1, 100 * 0.9 * 0.75, kTol);
    }
    for (const auto& t : p.canvas.texts) {
        // World texts are measured in other units and cannot be compared with the overlay's size.
        if (!t.overlay) continue;
        size_t start = 0;
        while (start <= t.s.size()) {
            const size_t end = std::min(t.s.find('\n', start), t.s.size());
            EXPECT_LE(t.x + 12.0 * double(end - start) * t.scale, w) << t.s.substr(start, end - start);
            start = end + 1;
        }
        EXPECT_LE(t.y, h) << t.s;
    }
    // The touch regions shrink with the squares: display (262, 112) is the middle of RES "-".
    p.run.frames(1, viewtest::fingers({{262, 112}}));
    // On the display the square covers 225 to 300 across and 75 to 150 down, whatever the overlay
    // scale. One step takes the zoom from 1.5 to 1.4.
    EXPECT_NEAR(p.gl().multiplyer, 1.4, kTol);
}

TEST(SettingsPanel, WrappingKeepsBreaksAndPutsALongWordOnItsOwnLine) {
    // Each character counts as one, so the widths in the table are numbers of characters: "one
    // two" just fits in 7, while "three four" needs 10 and breaks at 9.
    auto len = [](std::string_view s) { return double(s.size()); };
    struct Case {
        const char* text;
        double width;
        const char* want;
    } cases[] = {
        {"one two three", 100, "one two three"},
        {"one two three", 7, "one two\nthree"},
        {"one two\n\nthree four", 9, "one two\n\nthree\nfour"},
        {"a enormousword b", 5, "a\nenormousword\nb"},
        {"", 5, ""},
        {"one two", -20, "one\ntwo"},  // no room at all: one word a line, and the wrap ends
    };
    // With dropped, the space at a break disappears and the line break takes its place.
    for (const Case& c : cases) EXPECT_EQ(string_wrap(c.text, c.width, len, BreakSpace::dropped), c.want) << c.text;
}

// --- with every kind of the game ---------------------------------------------------

TEST(SettingsScreen, BackAndTheArrowSaveWhatThePanelSetInTheFileFormat) {
    // The two ways out of the screen must save alike, so the whole run is repeated for each.
    for (int key : {8, 84}) {
        SCOPED_TRACE(key);
        testing::LevelRun run({}, "settings");
        Game& g = *run.game;
        ASSERT_EQ(g.globals.dev_mode, 1) << "the settings screen opens with its panel";
        run.frames(1, keys({107}));  // RES + : 1.60
        // Six free frames let the five-frame relayout finish before the next key, so the changes
        // do not overlap.
        run.frames(6);
        run.frames(1, keys({34}));  // GUI SIZE + : 0.90
        run.frames(6);
        // 4 x 5 x 0.9 = 18, which takes the joystick from 420 to 438 and the action button from
        // 320 to 338, as the saved file shows.
        run.frames(4, keys({96}));  // DOWN four frames: + 4 x 5 x 0.9
        run.frames(1, keys({111}));  // music off
        run.frames(6);
        ASSERT_EQ(g.globals.music, 0);
        run.frames(1, keys({key}));
        run.frames(1);
        EXPECT_EQ(g.screen(), "mainmenu");
        // One value a line, in fixed order: zoom, overlay scale, joystick x, its two y values,
        // action button x and y, sound effects, music. The two scales have two decimals and the
        // places none.
        EXPECT_EQ(g.files().read(kSettingsFile).value_or("missing"), "1.60\n0.90\n200\n438\n438\n980\n338\n1\n0\n");
        EXPECT_EQ(g.globals.dev_mode, 0) << "the menus are not in layout mode";
        EXPECT_NEAR(g.overlay_w, 1280 * 0.9, kTol);
        // So the level select still opens a level on a tap.
        g.goto_screen("levels");
        run.frames(1);
        Piece* first = nullptr;
        for (Piece* b : g.all(KindName("goto_room")))
            if (b->get("room_nr") == 1) first = b;
        ASSERT_NE(first, nullptr);
        // Turns a point 32 units into the button from world to display pixels: subtract the view's
        // corner, then scale by display size over view size. Touches are given in display pixels.
        const double dx = (first->x() + 32 - g.view.x) * 1280 / g.view.w;
        const double dy = (first->y() + 32 - g.view.y) * 720 / g.view.h;
        run.frames(1, viewtest::fingers({{dx, dy}}));
        run.frames(1);
        EXPECT_EQ(g.screen(), "level1");
    }
}

TEST(SettingsScreen, RoamingDotsFillABoxThatRefitsTheViewWhenTheZoomChanges) {
    testing::LevelRun run({}, "settings", 960, 540);
    Game& g = *run.game;
    EXPECT_GT(g.count("enemy"), 20);
    auto within_view = [&] {
        for (Piece* w : g.all(KindName("obstacle")))
            if (w->x() < 0 || w->x() + 32 > g.view.w || w->y() + 32 > g.view.h) return false;
        // A room without obstacles must not pass as one that fits.
        return !g.all(KindName("obstacle")).empty();
    };
    auto right_edge = [&] {
        double right = 0;
        for (Piece* w : g.all(KindName("obstacle"))) right = std::max(right, w->x() + 32);
        return right;
    };
    EXPECT_TRUE(within_view());
    // 64 + 16 x 32 = 576, and the view is 960 / 1.5 = 640 wide.
    EXPECT_DOUBLE_EQ(right_edge(), 576);  // the menu's box: 16 tiles from x = 64 in a 640-wide view
    run.frames(1, keys({109}));  // zoom 1.4
    run.frames(6);
    EXPECT_TRUE(within_view());
    // At zoom 1.4 the view is about 686 wide, so a box refitted to it reaches further right than
    // before.
    EXPECT_GT(right_edge(), 576);
    EXPECT_GT(g.count("enemy"), 20);
    // The dots there merge and split by themselves.
    bool bigger = false;
    // Runs up to 200 frames and stops at the first dot worth more than one point, which takes a
    // merge.
    for (int i = 0; i < 200 && !bigger; ++i) {
        run.frames(1);
        for (Piece* e : g.all(KindName("enemy"))) bigger |= e->get("enemy_points") > 1;
    }
    EXPECT_TRUE(bigger);
}

TEST(SettingsScreen, AZoomChangeOnTheMainMenuRebuildsTheMenuForTheNewZoom) {
    testing::LevelRun run({{"mainmenu", layout("piece menu_buttons 0 0\npiece set_res 0 0\n")}}, "mainmenu");
    Game& g = *run.game;
    g.globals.dev_mode = 1;
    const PieceId old = g.first(KindName("menu_buttons"))->id;
    // 1280 / 32 / 1.5 is about 26.67; the fraction is dropped before the 1 is added.
    EXPECT_DOUBLE_EQ(g.first(KindName("menu_buttons"))->get("nr_of_walls_x"), 27);  // 1280 / 32 / 1.5 + 1
    run.frames(1, keys({107}));
    run.frames(4);
    // Still the old menu four frames after the key; the rebuild comes with the relayout in the
    // fifth.
    EXPECT_EQ(g.first(KindName("menu_buttons"))->id, old);
    run.frames(1);
    // Exactly one: the new menu replaces the old one and does not stand beside it.
    ASSERT_EQ(g.count("menu_buttons"), 1);
    Piece* menu = g.first(KindName("menu_buttons"));
    EXPECT_NE(menu->id, old);
    EXPECT_DOUBLE_EQ(menu->get("nr_of_walls_x"), 26);  // floor(1280 / 32 / 1.6) + 1
    // Twelve regions for the panel and four for the menu. Buttons left over from the old menu
    // would raise the count.
    EXPECT_EQ(g.key_regions().size(), 12u + 4u) << "the old menu's buttons went with it";
    // The view is now 1280 / 1.6 = 800 wide, narrower than before, so walls kept from the old menu
    // could stick out on the right.
    for (Piece* w : g.all(KindName("obstacle"))) EXPECT_LE(w->x() + 32, g.view.w);
}

}  // namespace
}  // namespace tess
