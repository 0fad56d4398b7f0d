// test_dialog_box.cpp: word wrap, the typed-out dialog, its button, and which screens open one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing_log.hpp"
#include "game/string_wrap.hpp"
#include "support.hpp"
#include "ui/dialog.hpp"
#include "ui/tutorial_texts.hpp"

namespace tess {
namespace {

using testing::DrawingLog;
using testing::Held;
using testing::hold;
using testing::LevelRun;

constexpr int kKey = 16;

std::string room_with_marker(bool marker) {
    std::string s = "tessarine-level 1\npiece variable_exchange 0 0\nmap\n##########\n#P.......#\n##########\nend\n";
    if (marker) s += "piece dialog_position 48 72\n";
    return s;
}

// A level whose drawing goes to a recording canvas (8 pixels a character) from its first frame.
struct DialogRun : LevelRun {
    DrawingLog rec;
    explicit DialogRun(std::string screen = "level1", std::string layout = room_with_marker(true), int w = 1280,
                       int h = 720)
        : LevelRun({{screen, layout}}, screen, w, h) {
        hp.platform().canvas = &rec;
        game->start_screen(screen);
    }
    Piece* dialog() { return game->first(KindName("dialog")); }
    void frame(bool press = false) {
        rec.clear();
        InputFrame in;
        if (press) in.keys_held = {kKey};
        game->frame(in);
    }
    void press() { frame(true); }
    // The key region pressing 16, if any, and how many there are.
    std::vector<KeyRegion> regions() {
        std::vector<KeyRegion> out;
        for (const KeyRegion& r : game->key_regions())
            if (r.key == kKey) out.push_back(r);
        return out;
    }
    // The dialog's line as drawn: in the world in the credits' room, on the overlay in a level,
    // where the button's captions (in the same font) stand inside the button.
    std::vector<DrawingLog::Drawn> line_texts() {
        const DialogButton b = dialog_button(*game);
        std::vector<DrawingLog::Drawn> out;
        for (auto& t : rec.texts) {
            const bool in_button = t.overlay && t.x >= b.x && t.x <= b.x + b.size && t.y >= b.y && t.y <= b.y + b.size;
            if (t.font == dialog_font(*game) && !in_button) out.push_back(t);
        }
        return out;
    }
    // Texts drawn centred in the button (its shadow and itself).
    std::vector<std::string> captions() {
        const DialogButton b = dialog_button(*game);
        std::vector<std::string> out;
        for (auto& t : rec.texts)
            if (t.overlay && t.x == b.x + b.size / 2 && t.y == b.y + b.size / 2) out.push_back(t.name);
        return out;
    }
    double length() { return double(dialog_line(*dialog(), int(dialog()->get("text_current"))).size()); }
};

TEST(StringWrap, BreaksAfterTheLastSpaceThatFitsAndNeverSplitsAWord) {
    DrawingLog canvas;  // every character 8 pixels wide
    struct Case {
        const char* text;
        double width;
        const char* wrapped;
    } cases[] = {
        {"", 40, ""},
        {"one two", 100, "one two"},  // fits: unchanged
        {"abc def", 56, "abc def"},  // exactly as wide as the width
        {"abc def ghi", 68, "abc def \nghi"},  // holds "abc def " but not its next letter
        {"aaa bbb ccc ddd", 52, "aaa \nbbb \nccc \nddd"},  // each break keeps its space
        {"abcdefghijkl", 40, "abcdefghijkl"},  // one long word stays whole
        {"ab cdefghij kl", 40, "ab \ncdefghij \nkl"},  // a long word runs past the width to its space
        {"abcd\nef gh ij", 48, "abcd\nef gh \nij"},  // a text with breaks is as wide as its widest line
        {"ab cd\nefghij", 40, "ab \ncd\nefghij"},  // a break is no break point: the space before it is
    };
    for (const Case& c : cases) EXPECT_EQ(string_wrap(canvas, "11", c.text, c.width), c.wrapped) << c.text;
    EXPECT_EQ(widest_line(canvas, "11", "ab\nabcd\nabc"), 32);
}

TEST(DialogBox, TypesHalfACharacterPerFrameFromOneCharacterShown) {
    DialogRun run;
    Held d = hold(*run.game, run.dialog());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->get("char_current"), 1);
    EXPECT_EQ(d->get("char_speed"), 0.5);
    const double len = run.length();
    ASSERT_GT(len, 10);
    const std::string line = dialog_line(*d, 0);
    for (int k = 1; k <= 5; ++k) {
        run.frame();
        EXPECT_DOUBLE_EQ(d->get("char_current"), 1 + 0.5 * k);
        ASSERT_EQ(run.line_texts().size(), 1u);
        EXPECT_EQ(run.line_texts()[0].name, line.substr(0, size_t(1 + 0.5 * k)));  // whole characters only
    }
    // Complete after 2 (len - 1) frames in all; the next frame offers the next line.
    for (int k = 5; k < 2 * (len - 1) - 1; ++k) run.frame();
    EXPECT_LT(d->get("char_current"), len);
    run.frame();
    EXPECT_EQ(d->get("char_current"), len);
    EXPECT_EQ(d->get("draw_skip_anim"), 0);
    run.frame();
    EXPECT_EQ(d->get("char_current"), len);
    EXPECT_EQ(d->get("draw_skip_anim"), 1);
    EXPECT_EQ(run.line_texts()[0].name, line);
}

TEST(DialogBox, KeyFinishesTheLineThenMovesOnAndAfterTheLastStartsOver) {
    DialogRun run("level3");
    const auto script = dialog_script("level3");
    ASSERT_TRUE(script);
    const int lines = int(script->lines.size());
    Held d = hold(*run.game, run.dialog());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->get("text_last"), lines - 1);
    const auto expect_line = [&](int i) {
        EXPECT_EQ(d->get("text_current"), i);
        // Pressed with a key, a line that speaks of touch is given in the keys' words.
        const std::string_view words = words_for_input(*run.game, script->lines[size_t(i)]);
        EXPECT_EQ(dialog_line(*d, i), string_wrap(run.rec, "11", words, script->wrap_width));
    };
    expect_line(0);
    run.press();  // a fresh line shows whole at the first press
    expect_line(0);
    EXPECT_EQ(d->get("char_current"), run.length());
    run.frame();
    EXPECT_EQ(d->get("draw_skip_anim"), 1);
    for (int i = 1; i < lines; ++i) {
        SCOPED_TRACE(i);
        run.press();  // the next press moves on; the line types from nothing
        expect_line(i);
        EXPECT_EQ(d->get("draw_skip_anim"), 0);
        EXPECT_EQ(d->get("char_current"), 0.5);
        const double len = run.length();
        for (int k = 1; k < 2 * len - 1; ++k) run.frame();
        EXPECT_LT(d->get("char_current"), len);
        run.frame();  // a later line of L characters takes 2 L frames, the press included
        EXPECT_EQ(d->get("char_current"), len);
        run.frame();
        EXPECT_EQ(d->get("draw_skip_anim"), i < lines - 1 ? 1 : 0);
    }
    const PieceId old = d->id;
    run.press();  // on the completed last line: a fresh dialog from line 0
    EXPECT_FALSE(run.game->find(old));
    ASSERT_EQ(run.game->count(KindName("dialog")), 1);
    Held fresh = hold(*run.game, run.dialog());
    EXPECT_EQ(fresh->get("text_current"), 0);
    EXPECT_EQ(fresh->get("char_current"), 1);
    EXPECT_EQ(fresh->get("text_x"), 48);
    EXPECT_EQ(fresh->get("text_y"), 72);
    run.frame();
    EXPECT_EQ(fresh->get("char_current"), 1.5);
    EXPECT_EQ(run.regions().size(), 1u);  // the old dialog took its button with it
}

TEST(DialogBox, ButtonCaptionsAndTheAnimatedSkipPicture) {
    DialogRun run("level4");
    using Texts = std::vector<std::string>;
    run.frame();
    EXPECT_EQ(run.captions(), Texts{"skip"});
    EXPECT_TRUE(run.rec.pictures_named("skip").empty());
    run.press();
    ASSERT_EQ(run.dialog()->get("draw_skip_anim"), 1);
    EXPECT_EQ(run.captions(), Texts{"next\ntut"});
    std::vector<int> frames;
    for (int k = 0; k < 12; ++k) {
        auto skip = run.rec.pictures_named("skip");
        ASSERT_EQ(skip.size(), 1u);
        EXPECT_TRUE(skip[0].overlay && skip[0].stretched);
        EXPECT_EQ(skip[0].x, 1160);  // in the top-right corner of 1280 x 720
        EXPECT_EQ(skip[0].y, 20);
        EXPECT_EQ(skip[0].w, 100);
        frames.push_back(skip[0].frame);
        run.frame();
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0}));
    run.press();  // level 4 has two lines: the second is the last
    EXPECT_EQ(run.captions(), Texts{"skip"});
    run.frame();  // the key comes up between presses
    run.press();
    EXPECT_EQ(run.captions(), Texts{"restart"});
    EXPECT_TRUE(run.rec.pictures_named("skip").empty());
}

TEST(DialogBox, ButtonRegionFollowsTheOverlayScaleAndATouchOnItActsAsTheKey) {
    for (double g : {1.0, 1.5}) {
        SCOPED_TRACE(g);
        DialogRun run;
        run.game->globals.gui_multiplyer = g;
        run.game->set_overlay_size(1280 * g, 720 * g);
        run.game->start_screen("level1");
        auto regions = run.regions();
        ASSERT_EQ(regions.size(), 1u);
        EXPECT_EQ(regions[0].x, 1160 * g);
        EXPECT_EQ(regions[0].y, 20 * g);
        EXPECT_EQ(regions[0].w, 100 * g);
        EXPECT_EQ(regions[0].h, 100 * g);
        // A finger on the button, in display pixels, finishes the line like the key.
        InputFrame in;
        in.touches = {Touch{1, true, 1210, 70}};
        run.game->frame(in);
        EXPECT_EQ(run.dialog()->get("char_current"), run.length());
    }
}

TEST(DialogBox, LayoutModeHidesTheButtonIgnoresTheKeyAndMovesTheRegion) {
    DialogRun run;
    run.game->globals.dev_mode = 1;
    run.game->globals.gui_multiplyer = 2;
    run.press();
    Held d = hold(*run.game, run.dialog());
    EXPECT_EQ(d->get("char_current"), 1.5);  // the key did nothing; the text kept typing
    EXPECT_TRUE(run.captions().empty());
    auto regions = run.regions();
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0].x, 2320);
    EXPECT_EQ(regions[0].y, 40);
    EXPECT_EQ(regions[0].w, 200);
    run.game->globals.dev_mode = 0;
    run.frame();
    run.press();
    EXPECT_EQ(d->get("char_current"), run.length());
    EXPECT_FALSE(run.captions().empty());
}

TEST(DialogScreens, AMarkerOpensItsScreensDialogAndNothingElseDoes) {
    {
        DialogRun run("level1");
        Piece* d = run.dialog();
        ASSERT_TRUE(d);
        EXPECT_EQ(run.game->count(KindName("dialog")), 1);
        EXPECT_EQ(d->get("text_x"), 48);
        EXPECT_EQ(d->get("text_y"), 72);
        EXPECT_EQ(d->get("text_width"), 560);
        run.frame();
        auto texts = run.line_texts();
        ASSERT_EQ(texts.size(), 1u);
        // On the display, not at its marker in the world: between the layout switch and the next
        // button, under the top row, and clear of the player however the camera moves.
        const KeyRegion* toggle = run.game->key_region(run.game->globals.dev_button);
        ASSERT_TRUE(toggle);
        const DialogButton b = dialog_button(*run.game);
        EXPECT_TRUE(texts[0].overlay);
        EXPECT_GE(texts[0].x, toggle->x + toggle->w);
        EXPECT_LT(texts[0].x, b.x);
        EXPECT_GT(texts[0].y, 45);
        EXPECT_LT(texts[0].y, run.game->overlay_h / 3);
        EXPECT_EQ(texts[0].font, "11");
        EXPECT_EQ(texts[0].colour, kBlack);
        EXPECT_EQ(texts[0].halign, HAlign::left);
        EXPECT_EQ(texts[0].valign, VAlign::top);
        // A restart builds the level again: one dialog, from its first line.
        run.press();
        run.frame();
        run.press();
        ASSERT_EQ(run.dialog()->get("text_current"), 1);
        run.game->restart_screen();
        run.frame();
        ASSERT_EQ(run.game->count(KindName("dialog")), 1);
        EXPECT_EQ(run.dialog()->get("text_current"), 0);
        EXPECT_EQ(run.regions().size(), 1u);
    }
    struct Case {
        const char* screen;
        bool marker;
    } none[] = {{"level1", false}, {"level25", true}, {"settings", true}};
    for (const Case& c : none) {
        SCOPED_TRACE(c.screen);
        DialogRun run(c.screen, room_with_marker(c.marker));
        run.frames(3);
        EXPECT_EQ(run.game->count(KindName("dialog")), 0);
        EXPECT_TRUE(run.regions().empty());
    }
}

TEST(DialogScreens, CreditsBoxOpensTheWhiteCreditsAboveItOnceAtATime) {
    DialogRun run(
        "gamefinished",
        "tessarine-level 1\npiece variable_exchange 0 0\nlegend C creditsbox\nmap\n#####\n#P.C#\n#####\nend\n");
    run.frames(2);
    EXPECT_FALSE(run.dialog());
    Held box = hold(*run.game, run.game->first(KindName("creditsbox")));
    ASSERT_TRUE(box);
    for (int use = 0; use < 2; ++use) {
        (*box)["online"] = 1;
        run.frame();
        EXPECT_EQ(box->get("online"), 0);
        ASSERT_EQ(run.game->count(KindName("dialog")), 1);
        Piece* d = run.dialog();
        EXPECT_EQ(d->get("text_x"), box->x());
        EXPECT_EQ(d->get("text_y"), box->y() - 200);
        EXPECT_EQ(d->get("text_last"), 17);
        EXPECT_EQ(d->get("text_current"), 0);
        run.press();
        run.frame();
        auto texts = run.line_texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].font, "8");
        EXPECT_EQ(texts[0].colour, kWhite);
        EXPECT_EQ(run.regions().size(), 1u);
    }
}

TEST(DialogScripts, EachTeachingScreenHasItsLinesAndTheyFitTheNoticeBand) {
    LevelRun run({});  // the real font measure
    struct Case {
        const char* screen;
        size_t lines;
        double width;
    } cases[] = {
        {"gamefinished", 18, 450}, {"level1", 2, 560},  {"level2", 3, 560},  {"level3", 4, 560},  {"level4", 2, 560},
        {"level5", 2, 560},        {"level6", 2, 560},  {"level7", 2, 560},  {"level8", 2, 560},  {"level9", 2, 560},
        {"level10", 5, 560},       {"level11", 2, 560}, {"level12", 3, 560}, {"level13", 3, 560}, {"level14", 7, 560},
        {"level15", 5, 560},       {"level16", 3, 560}, {"level17", 2, 560}, {"level18", 3, 560}, {"level19", 3, 560},
        {"level20", 2, 560},       {"level21", 2, 560}, {"level22", 2, 560}, {"level23", 2, 560}, {"level24", 2, 560}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        const auto script = dialog_script(c.screen);
        ASSERT_TRUE(script);
        EXPECT_EQ(script->lines.size(), c.lines);
        EXPECT_EQ(script->wrap_width, c.width);
        if (std::string(c.screen) == "gamefinished") continue;
        // The band above a level holds two rows under its marker, and at 1280 x 720 the
        // camera on a player by the left wall shows about 470 pixels right of the marker.
        for (std::string_view line : script->lines) {
            const std::string wrapped = string_wrap(run.game->canvas(), "11", line, c.width);
            EXPECT_LE(std::count(wrapped.begin(), wrapped.end(), '\n'), 1) << wrapped;
            EXPECT_LE(widest_line(run.game->canvas(), "11", wrapped), 450) << wrapped;
        }
    }
    EXPECT_FALSE(dialog_script("level25"));
    EXPECT_FALSE(dialog_script("mainmenu"));
}

}  // namespace
}  // namespace tess
