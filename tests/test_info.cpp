// test_info.cpp: tapping pieces for their information box — texts, typing, closing, when taps are ignored.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drawing_log.hpp"
#include "player/player.hpp"
#include "support.hpp"
#include "ui/info.hpp"

namespace tess {
namespace {

using testing::DrawingLog;
using testing::Held;
using testing::hold;

// Also remembers the filled rectangles drawn on the overlay.
struct Recorder : DrawingLog {
    // Holds the two opposite corners as passed to rect(), not a corner and a size.
    struct Rect {
        double x1, y1, x2, y2;
        Colour colour;
        double alpha;
    };
    std::vector<Rect> rects;
    // Follows the latest begin_* call. frame() does not reset it, so it keeps its value from one
    // frame to the next until a new begin_* call arrives.
    bool on_overlay = false;
    // The override only notes which layer is being drawn and passes the call on, so the base log
    // still does its own work.
    void begin_world(const ViewRect& v) override {
        on_overlay = false;
        DrawingLog::begin_world(v);
    }
    void begin_overlay(double w, double h) override {
        on_overlay = true;
        DrawingLog::begin_overlay(w, h);
    }
    // Keeps filled rectangles drawn on the overlay. Outlines and world rectangles are dropped, and
    // nothing is passed to the base class.
    void rect(double x1, double y1, double x2, double y2, Colour c, double a, bool outline) override {
        if (on_overlay && !outline) rects.push_back({x1, y1, x2, y2, c, a});
    }
};

// A headless level from a layout text; with `record` its drawing goes to a Recorder.
struct InfoRun : testing::LevelRun {
    // With `record` on, the platform keeps a bare pointer to this member, so a recording InfoRun
    // must stay at one address and not be copied or moved.
    Recorder rec;

    InfoRun(std::string layout, bool record = true, int w = 1280, int h = 720, KindRegistry k = make_game_kinds())
        : LevelRun(std::move(k), {{"level1", std::move(layout)}}, "level1", w, h) {
        if (record) hp.platform().canvas = &rec;
        frames(120);  // the camera settles on the room, so a tap lands where it was aimed
    }
    // Empties the log before the frame, so afterwards `rec` describes that one frame alone.
    // DrawingLog does not know about `rects`, which is why they are cleared separately.
    void frame(const InputFrame& in = {}) {
        rec.clear();
        rec.rects.clear();
        game->frame(in);
    }
    // Hides the frames() of LevelRun so that repeated frames also go through the clearing above.
    // After n frames only the last one is still recorded.
    void frames(int n, const InputFrame& in = {}) {
        for (int i = 0; i < n; ++i) frame(in);
    }
    Piece* first(const char* kind) { return game->first(KindName(kind)); }
    // Null while no box is open, which the tests use as their check that nothing was opened or
    // that the box has closed.
    Piece* box() { return first("info_about_objects"); }
    // Display pixel of a world point through the current view.
    Touch touch_on(double wx, double wy, int64_t id = 7) {
        // The offset from the view's corner is scaled by display size over view size. With a view
        // starting at x 100 and 640 wide on a 1280 display, world x 260 lands on pixel (260 - 100)
        // * 1280 / 640 = 320. The view is read at the call, so the result is stale once the camera
        // moves.
        const ViewRect& v = game->view;
        return {id, true, (wx - v.x) * game->globals.screen_width / v.w,
                (wy - v.y) * game->globals.screen_height / v.h};
    }
    // A finger down for one frame on the piece's centre, then lifted: the lift is this frame.
    void tap(const Piece& p, InputFrame held = {}) {
        const Box b = p.box();
        InputFrame down = held;
        // Touches given in `held` stay down in both frames, so the tapping finger is the only one
        // lifted in the second.
        down.touches.insert(down.touches.begin(), touch_on((b.left + b.right) / 2, (b.top + b.bottom) / 2));
        frame(down);
        frame(held);
    }
    // The part of the box's paragraph drawn this frame, or nothing when it is not drawn.
    std::optional<std::string> shown() {
        Piece* b = box();
        if (!b) return std::nullopt;
        // The typed part is recognised as a prefix: drawn "abc" matches a paragraph "abcdef"
        // because its first three characters compare equal. Other overlay text in the same font is
        // skipped unless the paragraph happens to begin with it.
        for (const auto& t : rec.texts)
            if (t.overlay && t.font == "12" && b->text("text").compare(0, t.name.size(), t.name) == 0) return t.name;
        return std::nullopt;
    }
};

// One tile of `kind` in a closed room, without a player unless the room holds one.
std::string room_with(const std::string& kind, const std::string& row = "#..Q..#", bool controller = true) {
    // Q stands for the kind under test. A replacement `row` should keep seven characters to line
    // up with the walls above and below. Without `controller` the variable_exchange piece is left
    // out, and then a tap opens no box.
    return "tessarine-level 1\nlegend Q " + kind + "\n" + (controller ? "piece variable_exchange 0 0\n" : "") +
           "map\n#######\n" + row + "\n#######\nend\n";
}

TEST(InfoBox, ATapOpensTheTextOfThePiecesKind) {
    struct Case {
        const char* kind;
        const char* key;  // the text it shows
        const char* word;  // which the paragraph must name
    } cases[] = {
        {"finish", "finish", "green area"},
        {"wall", "wall", "wall"},
        {"obstacle", "obstacle", "negative button"},
        {"obstacle_forever", "obstacle_forever", "no button"},
        {"empty", "empty", "negative button"},
        {"empty_forever", "empty_forever", "no button"},
        {"walltog_on", "walltog_on", "green wall"},
        {"walltog_off", "walltog_off", "Green floor"},
        {"attention", "attention", "pushed"},
        {"door_dot", "door", "door"},
        {"door_triangle_RED", "door", "own reality"},
        {"door_square_GREY", "door_grey", "signal"},
        {"door_key", "door_key", "key"},
        {"toggle_negative_dot", "toggle_negative", "light walls"},
        {"toggle_wall_line", "toggle_wall", "green walls"},
        {"toggle_door_square", "toggle_door", "every door"},
        {"toggle_gun_triangle", "toggle_gun", "signal"},
        {"toggle_kinetic", "toggle_kinetic", "printer"},
        {"toggle_plus", "toggle_range", "teleport"},
        {"toggle_minus", "toggle_range", "wifi"},
        {"disruptor_on", "disruptor", "jams"},
        {"disruptor_off", "disruptor", "jams"},
        {"toggle_shooter_up", "shooter", "gun"},
        {"zombie_shooter_left", "shooter", "gun"},
        {"kinetic", "kinetic", "printer"},
        {"wifi", "wifi", "range"},
        {"wifi_frq3", "wifi_frq", "frequency"},
        {"enemy_dot", "enemy", "action button"},
        {"surf_reality_black", "surf_reality_black", "BLACK: DOTS"},
        {"surf_reality_red", "surf_reality_red", "RED: LINES"},
        {"surf_reality_yellow", "surf_reality_yellow", "YELLOW: TRIANGLES"},
        {"surf_reality_blue", "surf_reality_blue", "BLUE: SQUARES"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        InfoRun run(room_with(c.kind), false);
        Held piece = hold(*run.game, run.first(c.kind));
        ASSERT_TRUE(piece);
        // The key is checked apart from the tap, so a failure shows whether the choice of text or
        // the opening of the box went wrong.
        EXPECT_EQ(info_key(*run.game, *piece), c.key);
        // Shows that the settling frames opened nothing, so the box found below comes from the
        // tap.
        ASSERT_FALSE(run.box());
        run.tap(*piece);
        Piece* box = run.box();
        ASSERT_TRUE(box);
        EXPECT_EQ(run.game->count("info_about_objects"), 1);
        // The paragraphs break their own lines, so at this width the wrap leaves them whole.
        EXPECT_EQ(box->text("text"), info_text(c.key));
        EXPECT_NE(box->text("text").find(c.word), std::string::npos) << box->text("text");
        EXPECT_EQ(box->x(), 300);
        EXPECT_EQ(box->y(), 12);
        EXPECT_EQ(box->get("text_x"), 300);
        EXPECT_EQ(box->get("text_y"), 12);
        EXPECT_EQ(box->get("char_speed"), 2);
        EXPECT_EQ(box->get("text_last"), 0);
    }
    // Each pad names only its own pair in capitals.
    EXPECT_EQ(info_text("surf_reality_red").find("BLACK"), std::string::npos);
    // The search is case-sensitive: the red pad still mentions the black pair, but in small
    // letters.
    EXPECT_NE(info_text("surf_reality_red").find("black: dots"), std::string::npos);
}

TEST(InfoBox, ATouchBeginningOnATurretBaseTellsOfTheTurret) {
    InfoRun run(room_with("turret_base"), false);
    Held base = hold(*run.game, run.first("turret_base"));
    ASSERT_TRUE(base);
    run.tap(*base);
    Piece* box = run.box();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text("text"), info_text("turret"));
    EXPECT_NE(info_text("turret").find("turret"), std::string::npos);
}

TEST(InfoBox, PiecesWithNothingToSayOpenNoBox) {
    struct Case {
        const char* what;
        std::string layout;
        const char* kind;
    } cases[] = {
        {"key box", room_with("keybox"), "keybox"},
        // A line lives in the red reality: in black it is invisible where it drifts.
        {"invisible line", room_with("enemy_line"), "enemy_line"},
        {"plain floor, no level controller", room_with("empty", "#..Q..#", false), "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InfoRun run(c.layout, false);
        Held piece = hold(*run.game, run.first(c.kind));
        ASSERT_TRUE(piece);
        run.tap(*piece);
        // Ten more frames, so a box that opened late would be caught too.
        run.frames(10);
        EXPECT_FALSE(run.box());
    }
    // A key without a paragraph gives an empty string.
    EXPECT_EQ(info_text("surf_type1c"), "");
}

TEST(InfoBox, TypesTwoCharactersPerDrawnFrameAfterFiveFramesInAFullSizeBox) {
    InfoRun run(room_with("disruptor_on"));
    run.tap(*run.first("disruptor_on"));  // this frame is the box's first
    Held box = hold(*run.game, run.box());
    ASSERT_TRUE(box);
    const std::string text = box->text("text");
    const int length = int(text.size());
    // A long paragraph makes the typing span many frames, so the count per frame is tested well
    // past the start.
    ASSERT_GT(length, 200);
    EXPECT_EQ(box->get("char_current"), 1);
    EXPECT_FALSE(run.shown());
    // The lift frame was the first without text. These four complete the five silent frames, and
    // the next one draws.
    for (int f = 1; f <= 4; ++f) {
        run.frame();
        EXPECT_FALSE(run.shown()) << "frame " << f;
    }
    double w = 0;  // the widest line
    // Walks the lines by their breaks. For "ab\ncd" the ends are 2 and 5, and start then becomes
    // 6, past the size, which stops the loop. When no break is left, find() returns npos and min()
    // turns it into the end of the text.
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        w = std::max(w, run.rec.text_width("12", text.substr(start, end - start)));
        start = end + 1;
    }
    const double h = run.rec.text_height("12", text);
    int drawn = 0;
    // The bound of 400 ends the loop even if typing got stuck, since a wrong count below is only
    // an EXPECT and does not stop the test.
    while (run.box() && drawn < 400) {
        run.frame();
        ++drawn;
        auto part = run.shown();
        ASSERT_TRUE(part) << "drawn frame " << drawn;
        // char_current starts at 1 and grows by 2 before each drawing, so the first drawn frame
        // shows 3 characters and the second 5. min() covers the last step, which may overshoot.
        EXPECT_EQ(int(part->size()), std::min(1 + 2 * drawn, length)) << "drawn frame " << drawn;
        // The dark box has its whole size from the first drawn frame (the level's top band is
        // the only other rectangle).
        std::vector<Recorder::Rect> dark;
        for (const Recorder::Rect& r : run.rec.rects)
            if (r.colour == kBlack) dark.push_back(r);
        // Fatal on purpose, because dark[0] is read next.
        ASSERT_EQ(dark.size(), 1u);
        const Recorder::Rect& r = dark[0];
        // The box leaves a margin of 10 around text placed at (300, 12): 300 - 10 = 290 and 12 -
        // 10 = 2 here, then 300 + w + 10 and 12 + h + 10 for the far corner.
        EXPECT_EQ(r.x1, 290);
        EXPECT_EQ(r.y1, 2);
        EXPECT_EQ(r.x2, 310 + w);
        EXPECT_EQ(r.y2, 22 + h);
        EXPECT_EQ(r.colour, kBlack);
        EXPECT_EQ(r.alpha, 0.8);
        if (int(part->size()) == length) break;
    }
    // Integer halving fits even lengths too: 230 characters show 229 in the 114th drawn frame and
    // are whole in the 115th, where 231 is cut to 230.
    EXPECT_EQ(drawn, length / 2);  // a 231-character paragraph is whole in its 115th drawn frame
}

TEST(InfoBox, ClosesByItselfAfterSixHundredFrames) {
    InfoRun run(room_with("finish"), false);
    run.tap(*run.first("finish"));
    ASSERT_TRUE(run.box());
    // The box is still open 599 frames after the lift frame and gone in the 600th, which pins the
    // limit from both sides.
    run.frames(599);
    EXPECT_TRUE(run.box());
    run.frame();
    EXPECT_FALSE(run.box());
}

// A floor to tap with the player standing left of it.
const std::string kFloorRoom =
    "tessarine-level 1\nlegend Q walltog_off\npiece variable_exchange 0 0\n"
    "map\n#######\n#P.Q..#\n#######\nend\n";

// Puts finger 1 on the joystick, `dx` overlay units right of its centre. The centre is in overlay
// units and touches are in display pixels, hence the scaling by sx and sy.
InputFrame on_joystick(Game& game, double dx) {
    double jx = 0, jy = 0;
    player_joystick_centre(game, jx, jy);
    const double sx = game.globals.screen_width / game.overlay_w, sy = game.globals.screen_height / game.overlay_h;
    InputFrame in;
    in.touches.push_back({1, true, (jx + dx) * sx, jy * sy});
    return in;
}

TEST(InfoBox, SteeringOrTheActionButtonClosesItAtOnce) {
    struct Case {
        const char* what;
        bool joystick;
        bool key;
        bool locked = false;  // the player's action lock runs, as just after passing a door
    } cases[] = {{"joystick", true, false},
                 {"action key", false, true},
                 {"action key during the action lock", false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InfoRun run(kFloorRoom);
        run.tap(*run.first("walltog_off"));
        // Long enough to pass the five silent frames, so there is visible text for the input to
        // close.
        run.frames(20);
        ASSERT_TRUE(run.shown());
        InputFrame in = c.joystick ? on_joystick(*run.game, 5) : InputFrame{};
        if (c.key) in.keys_held.push_back(32);
        // Set by hand right before the frame, so the lock is running when the key arrives.
        if (c.locked) run.first("player")->timer[0] = 30;
        run.frame(in);
        EXPECT_FALSE(run.shown());
        // shown() is also empty for an open box that draws nothing, so this line is what proves
        // the box has closed.
        EXPECT_FALSE(run.box());
    }
}

// The plain tap is the control case: it shows that the same floor tile does open a box when
// nothing prevents it.
TEST(InfoBox, FingersLiftedOffTheControlsOrInLayoutModeOpenNoBox) {
    enum class How { tap, joystick_lift, control_lift, layout_mode };
    struct Case {
        const char* what;
        How how;
        bool expect_box;
    } cases[] = {
        {"a plain tap on the floor", How::tap, true},
        {"the joystick finger lifted over the floor", How::joystick_lift, false},
        {"a finger lifted off an on-screen control over the floor", How::control_lift, false},
        {"a tap in layout mode", How::layout_mode, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InfoRun run(kFloorRoom, false);
        Game& g = *run.game;
        Held floor = hold(*run.game, run.first("walltog_off"));
        ASSERT_TRUE(floor);
        const Box b = floor->box();
        const double fx = (b.left + b.right) / 2, fy = (b.top + b.bottom) / 2;
        switch (c.how) {
            case How::joystick_lift: {
                // Steer for a while, then slide the finger onto the floor tile and lift it there.
                run.frames(5, on_joystick(g, 10));
                InputFrame over;
                // The same id 1 as in on_joystick(), so the game sees one finger sliding off the
                // joystick rather than a new touch.
                over.touches.push_back(run.touch_on(fx, fy, 1));
                run.frame(over);
                run.frame();
                break;
            }
            case How::control_lift: {
                // A control of its own, laid over the floor tile.
                const Touch t = run.touch_on(fx, fy);
                // Back from display pixels to overlay units, in which key regions are placed. The
                // 40 by 40 region is then centred on the tapped point.
                const double ox = t.x * g.overlay_w / g.globals.screen_width;
                const double oy = t.y * g.overlay_h / g.globals.screen_height;
                g.add_key_region(ox - 20, oy - 20, 40, 40, 200);
                run.tap(*floor);
                break;
            }
            case How::layout_mode:
                // Set directly, so no tap on the mode's own switch gets mixed into the case.
                g.globals.dev_mode = 1;
                run.tap(*floor);
                break;
            case How::tap:
                run.tap(*floor);
                break;
        }
        run.frames(10);
        EXPECT_EQ(run.box() != nullptr, c.expect_box);
    }
}

TEST(InfoBox, AnotherTapReplacesTheBoxWhichStartsTypingAgain) {
    // G is not in the legend of room_with(), so the test relies on the level format itself reading
    // it as walltog_on.
    InfoRun run(room_with("door_dot", "#..QG.#"));
    run.tap(*run.first("door_dot"));
    run.frames(30);
    Held first = hold(*run.game, run.box());
    ASSERT_TRUE(first);
    // Copied now because the next tap replaces this box. Ids are compared instead of addresses,
    // since a new piece could reuse the old one's memory.
    const PieceId first_id = first->id;
    // Of these 30 frames the first 4 are silent and 26 draw, so typing has reached 1 + 2 * 26 = 53
    // if the paragraph is that long.
    EXPECT_GT(first->get("char_current"), 40);
    run.tap(*run.first("walltog_on"));
    EXPECT_EQ(run.game->count("info_about_objects"), 1);
    Piece* second = run.box();
    ASSERT_TRUE(second);
    EXPECT_NE(second->id, first_id);
    EXPECT_EQ(second->text("text"), info_text("walltog_on"));
    EXPECT_EQ(second->get("char_current"), 1);
    run.frames(5);
    // Four silent frames, then one drawn frame showing 1 + 2 = 3 characters.
    EXPECT_EQ(run.shown(), info_text("walltog_on").substr(0, 3));
    // The replaced box's life does not carry over: the new one lasts its own 600 frames.
    run.frames(590);
    // The new box is 595 frames past its lift frame. Counted from the first box it would be 30 + 2
    // + 595 = 627, beyond the limit, so an inherited life would have ended by now.
    EXPECT_TRUE(run.box());
}

TEST(InfoBox, StandsBelowTheObjectiveLabelWhileATutorialFilmIsShown) {
    KindRegistry kinds;
    register_all_kinds(kinds);
    // Adds a bare kind of that name only if the game has none registered, and does so before
    // finalize(), whose returned list of problems must be empty.
    if (!kinds.find("tutorials")) kinds.add({.name = "tutorials", .visible = false});
    ASSERT_TRUE(kinds.finalize().empty());
    InfoRun run(room_with("finish") + "piece tutorials 0 0\n", false, 1280, 720, std::move(kinds));
    run.tap(*run.first("finish"));
    ASSERT_TRUE(run.box());
    // 70 instead of the usual 12, and the text moves down with the box.
    EXPECT_EQ(run.box()->y(), 70);
    EXPECT_EQ(run.box()->get("text_y"), 70);
}

TEST(InfoBox, EveryParagraphStaysOnTheDisplay) {
    const char* keys[] = {"finish",
                          "wall",
                          "obstacle",
                          "obstacle_forever",
                          "empty",
                          "empty_forever",
                          "walltog_on",
                          "walltog_off",
                          "attention",
                          "door",
                          "door_key",
                          "door_grey",
                          "toggle_negative",
                          "toggle_wall",
                          "toggle_door",
                          "toggle_gun",
                          "toggle_kinetic",
                          "toggle_range",
                          "disruptor",
                          "enemy",
                          "surf_reality_black",
                          "surf_reality_red",
                          "surf_reality_yellow",
                          "surf_reality_blue"};
    // w and h are display pixels; gui is the number of overlay units per pixel, so 1280 by 720 at
    // 0.5 gives an overlay of 640 by 360.
    struct Display {
        int w, h;
        double gui;
    } displays[] = {{1280, 720, 1}, {960, 540, 1}, {1280, 720, 0.5}};
    for (const Display& d : displays) {
        SCOPED_TRACE(std::to_string(d.w) + "x" + std::to_string(d.h) + " at overlay scale " + std::to_string(d.gui));
        InfoRun run(room_with("finish"), false, d.w, d.h);
        Game& g = *run.game;
        // The setting and the overlay size are changed together so that they agree when the box is
        // laid out.
        g.globals.gui_multiplyer = d.gui;
        g.set_overlay_size(d.w * d.gui, d.h * d.gui);
        Canvas& c = run.hp.canvas();
        for (const char* key : keys) {
            SCOPED_TRACE(key);
            // Opens the box directly, without a tap. Each call has to replace the box of the
            // previous key, or the text comparison below would meet the old paragraph.
            info(g, key);
            Piece* box = run.box();
            ASSERT_TRUE(box);
            const std::string& text = box->text("text");
            // Only line breaks were added, each after a space that stays.
            const std::string original = info_text(key);
            // Drops a line break only when a space stands before it: "push it \naway" becomes
            // "push it away", while "one\ntwo" keeps its break. The original paragraphs must
            // therefore have no space before their own breaks, or the comparison fails.
            std::string unwrapped;
            for (size_t i = 0; i < text.size(); ++i)
                if (!(text[i] == '\n' && i > 0 && text[i - 1] == ' ')) unwrapped += text[i];
            EXPECT_EQ(unwrapped, original);
            // Left edge 300, the text and the margin of 10 must fit. On the 640-unit overlay that
            // leaves 330 for the widest line.
            EXPECT_LE(300 + c.text_width("12", text) + 10, g.overlay_w);
            // At the usual overlay scale the box keeps to the upper part of the display.
            if (d.gui == 1) {
                // On the 960 by 540 display the limit is 324, so the text may be at most 302 high.
                EXPECT_LE(12 + c.text_height("12", text) + 10, g.overlay_h * 0.6);
            }
        }
    }
}

}  // namespace
}  // namespace tess
