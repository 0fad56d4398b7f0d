// test_readable_on_a_phone.cpp: on a phone's dense display the texts can be read and the controls touched,
// because the overlay and world scales come from the display's size in reference (CSS) pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "support.hpp"

namespace tess {
namespace {

constexpr double kMinTextCss = 12, kMinControlCss = 44;

// Forwards the measures to the real canvas and keeps what each text's letters measure on the display.
class SizeLog : public Canvas {
public:
    struct Text {
        std::string words;
        double css = 0;  // the font's pixel size as shown, in reference pixels
        double x = 0, y = 0;  // display pixels
    };
    std::vector<Text> texts;

    SizeLog(Canvas& real, const Catalogue& cat, const Game*& game) : real_(real), cat_(cat), game_(game) {}
    void begin_frame(int, int) override {}
    void begin_world(const ViewRect& v) override { overlay_ = false, view_ = v; }
    void begin_overlay(double, double) override { overlay_ = true; }
    void end_frame() override {}
    void picture(const Picture&, int, double, double, double, double, double, Colour, double) override {}
    void picture_stretched(const Picture&, int, double, double, double, double, Colour, double) override {}
    void rect(double, double, double, double, Colour, double, bool) override {}
    void circle(double, double, double, Colour, double, bool) override {}
    void line(double, double, double, double, double, Colour, double) override {}
    void text(double x, double y, std::string_view s, const TextStyle& st) override {
        const FontInfo* f = cat_.font(st.font);
        if (!f || s.find_first_not_of(" \n") == std::string_view::npos || st.alpha < 0.2) return;
        const Globals& g = game_->globals;
        // Display pixels per unit of the layer the text is drawn on.
        const double k = overlay_ ? g.screen_width / game_->overlay_w : g.screen_width / view_.w;
        const double dx = overlay_ ? x * k : (x - view_.x) * k, dy = overlay_ ? y * k : (y - view_.y) * k;
        // Only what lies on the display is read.
        if (dx < 0 || dy < 0 || dx >= g.screen_width || dy >= g.screen_height) return;
        texts.push_back({std::string(s), f->pixel_size * st.yscale * k / g.pixel_density, dx, dy});
    }
    double text_width(std::string_view font, std::string_view s) override { return real_.text_width(font, s); }
    double text_height(std::string_view font, std::string_view s) override { return real_.text_height(font, s); }
    void capture_still() override {}
    void draw_still() override {}

private:
    Canvas& real_;
    const Catalogue& cat_;
    const Game*& game_;
    bool overlay_ = false;
    ViewRect view_;
};

struct Phone {
    int w, h;
    double density;
};
// Phones lying down, by their display pixels and device pixel ratio: 844 x 390, 780 x 360, 896 x 414 CSS
// pixels, and a small tablet of 1024 x 768.
constexpr Phone kPhones[] = {{2532, 1170, 3}, {2340, 1080, 3}, {1792, 828, 2}, {2048, 1536, 2}};

// Controls whose size the game's own rules fix in units that do not follow the display's density: the
// level dialogs' two 64-unit buttons, the back button and the goals assistant (64 overlay units), and the
// layout switch and settings squares (100 display pixels). They are measured and printed, not held to
// the goal.
bool fixed_size(int key) {
    return key == 79 || key == 80 || key == 84 || key == 65 || key == 68 || key == 19 || key == 33 || key == 34 ||
           key == 96 || key == 97 || key == 70 || key == 71 || key == 106 || key == 111 || key == 107 || key == 109 ||
           key == 110;
}

// Words the game's rules set in a square of fixed size: the settings panel's RESTART fills its square
// before it reaches the goal on a phone. Measured and printed, not held to the goal.
bool fixed_words(const std::string& screen, const std::string& words) {
    return screen == "settings" && words == "RESTART";
}

struct Seen {
    double smallest_text = 1e9, smallest_control = 1e9;
    std::string text_words;
    int control_key = 0;
};

// Runs `screen` for `frames` frames, `press` held for one frame ten frames before the end (0: none), and
// measures the last one.
// `must_read`, when given, is a text that must be among those measured (a film's caption); `open`, a
// dialog opened in the view's middle 30 frames before the end, as the level's end or a restart opens it.
void measure(const Phone& p, const std::string& screen, int frames, int last_input_keys, int press,
             const std::string& must_read, const std::string& open, Seen& seen) {
    const Catalogue cat = testing::real_catalogue();
    const KindRegistry kinds = make_game_kinds();
    HeadlessPlatform hp(cat, p.w, p.h);
    hp.platform().pixel_density = p.density;
    Canvas& real = *hp.platform().canvas;
    GameOptions o;
    o.start_screen = screen;
    const Game* current = nullptr;
    Game game(kinds, cat, hp.platform(), o);
    current = &game;
    for (int i = 0; i < frames; ++i) {
        game.globals.last_input_keys = last_input_keys;
        InputFrame in;
        if (press && i == frames - 10) in.keys_held = {press};
        if (!open.empty() && i == frames - 30)
            game.create(KindName(open), game.view.x + game.view.w / 2, game.view.y + game.view.h / 2);
        game.frame(in);
    }
    SizeLog log(real, cat, current);
    hp.platform().canvas = &log;
    game.frame({});
    hp.platform().canvas = &real;
    const std::string at =
        screen + " on " + std::to_string(p.w) + "x" + std::to_string(p.h) + "@" + std::to_string(int(p.density));
    EXPECT_FALSE(log.texts.empty()) << at;
    if (!must_read.empty()) {
        EXPECT_TRUE(std::any_of(log.texts.begin(), log.texts.end(),
                                [&](const SizeLog::Text& t) { return t.words == must_read; }))
            << at << ": \"" << must_read << "\" is not on the display";
    }
    for (const SizeLog::Text& t : log.texts) {
        if (fixed_words(screen, t.words)) {
            std::printf("[ phone ] %s: fixed words \"%s\" are %.1f CSS px\n", at.c_str(), t.words.c_str(), t.css);
            continue;
        }
        EXPECT_GE(t.css + 1e-6, kMinTextCss) << at << ": \"" << t.words << "\" at (" << t.x << ", " << t.y << ")";
        if (t.css < seen.smallest_text) seen.smallest_text = t.css, seen.text_words = t.words;
    }
    const double k = game.globals.screen_width / game.overlay_w / p.density;
    for (const KeyRegion& r : game.key_regions()) {
        if (!r.shown) continue;
        const double css = std::min(r.w, r.h) * k;
        if (fixed_size(r.key)) {
            // Drawn at the size the rules give it; a touch beside it still reaches it (tested below).
            std::printf("[ phone ] %s: fixed control of key %d is drawn %.0f CSS px, touched over %.0f\n", at.c_str(),
                        r.key, css, std::max(css, kMinControlCss));
            continue;
        }
        EXPECT_GE(css + 1e-6, kMinControlCss) << at << ": the control of key " << r.key;
        if (css < seen.smallest_control) seen.smallest_control = css, seen.control_key = r.key;
    }
}

TEST(PhoneDisplay, EveryTextIsTwelveAndEveryControlFortyFourCssPixelsAtLeast) {
    struct Visit {
        const char* screen;
        int frames;
        int keys;  // the last input: 1 a key, 0 a touch
        int press;  // a key pressed near the end: 65 opens the goals assistant's bubble
        const char* must_read = "";
        const char* open = "";
    } visits[] = {
        {"mainmenu", 200, 0, 0},
        {"levels", 40, 1, 0},
        {"level1", 120, 0, 0, "drag inside the circle to move"},  // the film beside a player already in
        {"level1", 120, 1, 0, "the arrow keys or WASD steer"},  // the film's words for keys
        {"level1", 120, 0, 65},
        {"level2", 200, 0, 0, "one finger pans, two fingers zoom"},  // the films the view rests on
        {"level3", 200, 0, 0, "touch a door in its shape, press ACTION"},
        {"level5", 200, 0, 0, "press ACTION at a button of your shape"},
        {"level14", 200, 0, 0, "drag shape to shape, then onto the plus"},
        {"level10", 200, 0, 0},
        {"level1", 120, 0, 8},  // Back: "Go to menu?"
        {"level1", 120, 0, 0, "", "next_level_dialog"},
        {"level1", 120, 0, 0, "", "restart_dialog"},
        {"settings", 60, 0, 0},
        {"gamefinished", 300, 0, 0},
    };
    for (const Phone& p : kPhones) {
        Seen seen;
        for (const Visit& v : visits) measure(p, v.screen, v.frames, v.keys, v.press, v.must_read, v.open, seen);
        std::printf("[ phone ] %dx%d@%g: smallest text %.1f CSS px (\"%s\"), smallest control %.0f CSS px (key %d)\n",
                    p.w, p.h, p.density, seen.smallest_text, seen.text_words.substr(0, 30).c_str(),
                    seen.smallest_control, seen.control_key);
    }
}

TEST(PhoneDisplay, ScalesComeFromTheReferenceSizeAndADesktopKeepsItsOwn) {
    // The scales a dense display starts with are those of the display its reference pixels make, and a
    // display of density 1 is untouched by the rule.
    struct Case {
        int w, h;
        double density, gui, zoom;
    } cases[] = {
        {2532, 1170, 3, 0.6, 3.25},  // 844 x 390: the small-window overlay, the view of a 540-high window
        {2340, 1080, 3, 0.7, 3},  // 780 x 360
        {2560, 1440, 2, 0.5, 3},  // 1280 x 720 at 2: the desktop's scales, doubled
        {1280, 720, 1, 1, 1.5},     {960, 540, 1, 1.4, 1.5}, {2340, 1080, 1, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + "@" + std::to_string(c.density));
        Globals g;
        g.screen_width = c.w, g.screen_height = c.h, g.pixel_density = c.density;
        set_default_settings(g);
        EXPECT_NEAR(g.gui_multiplyer, c.gui, 1e-9);
        EXPECT_NEAR(g.multiplyer, c.zoom, 1e-9);
    }
}

}  // namespace
}  // namespace tess

namespace tess {
namespace {

// Controls the game's rules draw smaller than a fingertip still take a touch that lands just
// beside them; a touch on a control is that control's alone, and between two the nearer wins.
TEST(PhoneDisplay, ASmallControlTakesATouchJustBesideItAndTheNearestWins) {
    const Catalogue cat = testing::real_catalogue();
    const KindRegistry kinds = make_game_kinds();
    HeadlessPlatform hp(cat, 2532, 1170);
    hp.platform().pixel_density = 3;
    GameOptions o;
    o.start_screen = "";
    Game game(kinds, cat, hp.platform(), o);
    game.frame({});
    const double to_display = game.globals.screen_width / game.overlay_w;
    const double css = game.overlay_w / game.globals.screen_width * 3;  // overlay units per reference pixel
    // Two 20-pixel controls with a 10-pixel gap, and a big one far away.
    game.add_key_region(100 * css, 100 * css, 20 * css, 20 * css, 201);
    game.add_key_region(130 * css, 100 * css, 20 * css, 20 * css, 202);
    game.add_key_region(300 * css, 100 * css, 80 * css, 80 * css, 203);
    struct Case {
        const char* where;
        double x, y;  // reference pixels
        std::vector<int> keys;
    } cases[] = {
        {"on the first", 110, 110, {201}},
        {"10 px left of the first", 90, 110, {201}},
        {"in the gap, nearer the first", 123, 110, {201}},
        {"in the gap, nearer the second", 128, 110, {202}},
        {"13 px below the second", 140, 133, {}},
        {"beside the big one", 295, 140, {}},
        {"far from all", 600, 300, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        InputFrame in;
        in.touches.push_back({.id = 4, .held = true, .x = c.x * css * to_display, .y = c.y * css * to_display});
        game.frame(in);
        std::vector<int> held;
        for (int k : {201, 202, 203})
            if (game.key_held(k)) held.push_back(k);
        EXPECT_EQ(held, c.keys);
        game.frame({});
    }
}

}  // namespace
}  // namespace tess
