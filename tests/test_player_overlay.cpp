// test_player_overlay.cpp: the player's prompts, controls, hold fill, lightning, door ghost and hidden remark.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "drawing_log.hpp"
#include "player_support.hpp"

namespace tess {
namespace {

using testing::DrawingLog;
using testing::kAction;
using testing::player_at;
using testing::PlayerRun;
using testing::room;

// Checks what the player draws, both the fixed controls and prompts on the overlay and the bolt,
// ghost and remark in the world. A test loads a tiny level whose drawing goes to a log, lets it
// settle, steps one frame and looks up the recorded pictures and texts. Settling first matters,
// because the controls and prompts stay hidden in a level's opening frames. The log is emptied
// before each single step, so the checks see one frame and not a sum.
const std::string kDot = player_at(56, 48, "player_dot");
const std::string kLine = player_at(56, 48, "player_line");
const std::string kTriangle = player_at(56, 48, "player_triangle");

// A level whose drawing goes to a recording canvas.
struct Drawn : PlayerRun {
    DrawingLog rec;
    // The canvas is attached after the base class has built the level, so anything drawn while
    // building is not in the log.
    explicit Drawn(std::string text) : PlayerRun(std::move(text)) { hp.platform().canvas = &rec; }
    // Use this to inspect one frame. Calling frames() directly leaves the log uncleared, and
    // pictures of several frames then pile up.
    void frame(const InputFrame& in = {}) {
        rec.clear();
        frames(1, in);
    }
    // The prompts: overlay texts in the prompt font.
    std::vector<std::string> prompts() {
        std::vector<std::string> out;
        for (auto& t : rec.texts)
            if (t.overlay && t.font == "12") out.push_back(t.name);
        // The texts are in drawing order, and comparing the whole list also catches a prompt that
        // is drawn twice or should not be there.
        return out;
    }
};

// A prompt without a warning names an action that is possible. A refusal raises action_attention
// with a text that names the need, while an obstacle raises its own picture without words. A dot
// refused at a dot door, because of the reality or a blocked far side, is still told to be a dot:
// the text names the door's shape, not the reason.
TEST(PlayerOverlay, ThePromptTellsWhatTheActionKeyWillDo) {
    struct Case {
        const char* what;
        std::string row, pieces;
        std::string text;  // empty: no prompt
        const char* warning;  // picture raised above the button, or nullptr
    } cases[] = {
        {"own door", "#.1.#", kDot, "pass\nthrough\ndoor", nullptr},
        {"line door", "#.2.#", kDot, "You need\nto be\na line.", "action_attention"},
        {"triangle at a dot door", "#.1.#", kTriangle, "You need\nto be\na dot.", "action_attention"},
        {"dot at a dot door of another reality", "#.R.#", kDot, "You need\nto be\na dot.", "action_attention"},
        {"dot at its door, blocked beyond", "#.1##", kDot, "You need\nto be\na dot.", "action_attention"},
        {"key door", "#.K.#", kDot, "You need\nthe key.", "action_attention"},
        {"grey line door without signal", "#.6.#", kDot, "The door\nneeds to be\nactivated.", "action_attention"},
        {"obstacle", "#.o.#", kDot, "", "exclamation_mark_big"},
        {"own button", "#.T.#", kDot, "activate\nbutton", nullptr},
        {"line button", "#.t.#", kDot, "You need\nto be\na line.", "action_attention"},
        {"free line", "#...#", kLine, "hold to\nSUBTRACT\na dot", nullptr},
        {"dot beside a dot", "#...#", kDot + "piece enemy_dot 90 48\n", "hold to\nADD\na dot", nullptr},
        {"free dot", "#...#", kDot, "", nullptr},
        {"dot beside an unavailable dot", "#...#", kDot + "piece enemy_dot 90 48 availability=0\n", "", nullptr},
        {"finish", "#...#", "piece finish 32 32\n" + kDot, "", nullptr},
    };
    for (const Case& c : cases) {
        Drawn run(room(c.row, c.pieces));
        run.settle();
        run.frame();
        // No prompt means no text at all, not an empty one, so the expected list is empty too.
        const std::vector<std::string> want = c.text.empty() ? std::vector<std::string>{} : std::vector{c.text};
        EXPECT_EQ(run.prompts(), want) << c.what;
        // On the button's centre, or raised into the warning above it.
        const double ty = c.warning ? 120 : 420;
        for (auto& t : run.rec.texts)
            if (t.overlay && t.font == "12") {
                EXPECT_EQ(t.x, 1080) << c.what;
                EXPECT_EQ(t.y, ty) << c.what;
                EXPECT_EQ(t.halign, HAlign::centre) << c.what;
                EXPECT_EQ(t.valign, VAlign::middle) << c.what;
                EXPECT_EQ(t.colour, kWhite) << c.what;
            }
        // Both pictures are looked up in each case, so that a warning of the wrong sort fails as
        // well as a missing one.
        for (const char* pic : {"action_attention", "exclamation_mark_big"}) {
            auto drawn = run.rec.pictures_named(pic);
            if (c.warning && std::string(pic) == c.warning) {
                ASSERT_EQ(drawn.size(), 1u) << c.what;
                EXPECT_TRUE(drawn[0].stretched && drawn[0].overlay) << c.what;
                EXPECT_EQ(drawn[0].x, 980) << c.what;
                EXPECT_EQ(drawn[0].y, 20) << c.what;
                EXPECT_EQ(drawn[0].w, 200) << c.what;
                EXPECT_EQ(drawn[0].alpha, 0.7) << c.what;
            } else {
                EXPECT_TRUE(drawn.empty()) << c.what << ": " << pic;
            }
        }
    }
}

TEST(PlayerOverlay, AGreyDoorThatHasItsSignalNamesItsShape) {
    struct Case {
        const std::string& player;
        int state;
        const char* text;
    } cases[] = {{kDot, 1, "You need\nto be\na line."}, {kLine, 0, "pass\nthrough\ndoor"}};
    // Without the signal, this door asks to be activated. With it, the door is judged by shape
    // like any other: a dot is refused and told to be a line, and a line may pass.
    for (const Case& c : cases) {
        Drawn run(room("#.6.#", c.player));
        run.settle();
        // Tile 2 covers x 64 to 96, so 80, 48 is the door's middle. One frame after the change is
        // enough for both state and prompt to follow.
        run.game->piece_at_point(80, 48, "door")->set("door_open", 1);  // the signal has arrived
        run.frame();
        EXPECT_EQ(run.state(), c.state) << c.text;
        EXPECT_EQ(run.prompts(), std::vector<std::string>{c.text});
    }
}

TEST(PlayerOverlay, ControlsAndTheHoldFill) {
    Drawn run(room("#...#", kLine));
    run.settle();
    run.frame(run.joy(40, 30));
    auto base = run.rec.pictures_named("sJoystickBG");
    auto knob = run.rec.pictures_named("sJoystickButtonBlue");
    ASSERT_EQ(base.size(), 1u);
    ASSERT_EQ(knob.size(), 1u);
    EXPECT_EQ(base[0].x, 200);
    EXPECT_EQ(base[0].y, 420);
    EXPECT_EQ(base[0].alpha, 0.6);
    // The knob sits at the base plus the finger's offset: 200 + 40 and 420 + 30. That offset is 50
    // long, inside the rim of 150, so it is not shortened.
    EXPECT_EQ(knob[0].x, 240);
    EXPECT_EQ(knob[0].y, 450);
    auto button = run.rec.pictures_named("action_button");
    ASSERT_EQ(button.size(), 1u);
    EXPECT_EQ(button[0].frame, 1);
    EXPECT_EQ(button[0].alpha, 0.7);
    EXPECT_TRUE(button[0].stretched);
    EXPECT_EQ(button[0].x, 980);
    EXPECT_EQ(button[0].y, 320);
    EXPECT_TRUE(run.rec.pictures_named("action_button_fill").empty());  // counter 0
    run.frame(PlayerRun::keys({kAction}));
    auto fill = run.rec.pictures_named("action_button_fill");
    ASSERT_EQ(fill.size(), 1u);
    // The fill picture runs one behind the held frames: the first shows frame 0, the 29th shows
    // frame 28.
    EXPECT_EQ(fill[0].frame, 0);
    EXPECT_EQ(fill[0].w, 200);
    for (int i = 0; i < 28; ++i) run.frame(PlayerRun::keys({kAction}));
    fill = run.rec.pictures_named("action_button_fill");
    ASSERT_EQ(fill.size(), 1u);  // the last frame before the split
    EXPECT_EQ(fill[0].frame, 28);
    // The 30th held frame splits the line into a dot, and the fill is gone in that same frame.
    run.frame(PlayerRun::keys({kAction}));
    EXPECT_TRUE(run.rec.pictures_named("action_button_fill").empty());
    EXPECT_EQ(run.player()->get("player_points"), 1);
}

TEST(PlayerOverlay, LayoutModePlacesTheControlsFromTheSettingsEveryFrame) {
    Drawn run(room("#...#", kLine));
    run.settle();
    auto& g = run.game->globals;
    // Values that differ from the defaults on both axes, so a control that ignores the settings is
    // noticed.
    g.joystickStableX = 260, g.joystickStableY = 380, g.actionButtonX = 900, g.actionButtonY = 300;
    run.frame();
    EXPECT_EQ(run.rec.pictures_named("sJoystickBG").at(0).x, 200);  // not in layout mode: unchanged
    g.dev_mode = 1;
    run.frame();
    auto base = run.rec.pictures_named("sJoystickBG").at(0);
    auto knob = run.rec.pictures_named("sJoystickButtonBlue").at(0);
    auto button = run.rec.pictures_named("action_button").at(0);
    EXPECT_EQ(base.x, 260);
    EXPECT_EQ(base.y, 380);
    // The joystick is idle here, so the knob rests on the new centre.
    EXPECT_EQ(knob.y, 380);
    EXPECT_EQ(button.x, 900);
    EXPECT_EQ(button.y, 300);
    EXPECT_EQ(run.prompts().at(0), "hold to\nSUBTRACT\na dot");
    // The prompt moves with the button: 900 + 100 and 300 + 100. The at(0) above throws when there
    // is no prompt, so this search finds a text before it is dereferenced.
    auto prompt = std::find_if(run.rec.texts.begin(), run.rec.texts.end(), [](auto& t) { return t.font == "12"; });
    EXPECT_EQ(prompt->x, 1000);
    EXPECT_EQ(prompt->y, 400);
}

// There is deliberately no settling here, as the opening frames are the subject. The joystick is
// held meanwhile, to show that only the drawing waits and not the steering.
TEST(PlayerOverlay, HiddenDuringTheFadesThoughTheJoystickWorks) {
    Drawn run(room("#...#", kLine));
    const double x = run.player()->x();
    for (int i = 0; i < 15; ++i) {
        run.frame(run.joy(100, 0));
        EXPECT_TRUE(run.rec.pictures_named("sJoystickBG").empty()) << i;
        EXPECT_TRUE(run.prompts().empty()) << i;
    }
    EXPECT_GT(run.player()->x(), x);
    // With the 15 frames above this makes 25, and the next one has to show the controls.
    run.frames(10);
    run.frame();
    EXPECT_EQ(run.rec.pictures_named("sJoystickBG").size(), 1u);
    // A kind that is not registered has a negative id, and this part is then skipped.
    if (run.kinds.id("fade_in") >= 0) {
        run.game->create(KindName("fade_in"), 0, 0);
        run.frame();
        EXPECT_TRUE(run.rec.pictures_named("action_button").empty());
    }
}

TEST(PlayerWorld, ALightningReachesTheShapeUnlessAWallIsBetween) {
    for (bool wall_between : {false, true}) {
        // The wall covers the straight line between the two shapes at y 48. State 6 is expected
        // with and without it.
        const std::string pieces =
            player_at(48, 48, "player_dot") + "piece enemy_dot 96 48\n" + (wall_between ? "piece wall 58 32\n" : "");
        Drawn run(room("#.....#", pieces));
        run.settle();
        ASSERT_EQ(run.state(), 6) << wall_between;
        run.frame();
        auto bolts = run.rec.pictures_named("connect");
        if (wall_between) {
            EXPECT_TRUE(bolts.empty());
            EXPECT_EQ(run.started("lightning"), 0);
            continue;
        }
        // Three segments make one bolt. It is drawn in the world, and the first segment starts at
        // the player's centre.
        ASSERT_EQ(bolts.size(), 3u);
        EXPECT_FALSE(bolts[0].overlay);
        EXPECT_EQ(bolts[0].x, 48);
        EXPECT_EQ(bolts[0].y, 48);
        EXPECT_TRUE(run.hp.audio().playing("lightning"));
        // The absorb does not need the lightning.
    }
}

TEST(PlayerWorld, AGhostShowsWhereThePassableDoorLeads) {
    Drawn run(room("#.1.#", kDot));
    run.settle();
    run.frame();
    auto ghost = run.rec.pictures_named("pos");
    ASSERT_EQ(ghost.size(), 1u);
    EXPECT_FALSE(ghost[0].overlay);
    EXPECT_EQ(ghost[0].frame, 0);
    // The door's middle plus one tile of 32: 80 + 32 = 112. With a wall in that place there is no
    // ghost.
    EXPECT_EQ(ghost[0].x, 112);
    EXPECT_EQ(ghost[0].y, 48);
    EXPECT_EQ(ghost[0].alpha, 0.8);
    Drawn blocked(room("#.1##", kDot));
    blocked.settle();
    blocked.frame();
    EXPECT_TRUE(blocked.rec.pictures_named("pos").empty());
}

TEST(PlayerWorld, TheLevelUpPieceMakesAPentagonWithARemarkUntilTheNextMorph) {
    Drawn run(room("#...#", "piece levelup 32 32\n" + kLine));
    run.frame();
    Piece* p = run.player();
    EXPECT_EQ(p->picture, run.game->picture("player_pentagon"));
    // Only the picture becomes a pentagon. The code stays 2, so the player can still split like a
    // line further down.
    EXPECT_EQ(p->get("player_points"), 2);
    EXPECT_EQ(run.game->count("levelup"), 0);
    EXPECT_EQ(run.started("key_pickup"), 1);
    // The pickup happens in the first frame, but the remark is looked for only after settling.
    run.settle();
    run.frame();
    auto remark = std::find_if(run.rec.texts.begin(), run.rec.texts.end(),
                               [](auto& t) { return t.name == "Tessarine 2, you say?"; });
    ASSERT_NE(remark, run.rec.texts.end());
    EXPECT_FALSE(remark->overlay);
    EXPECT_EQ(remark->x, 56);
    // The text's lower edge is 30 pixels above the player's centre: 48 - 30 = 18.
    EXPECT_EQ(remark->y, 18);
    EXPECT_EQ(remark->font, "7");
    EXPECT_EQ(remark->halign, HAlign::centre);
    EXPECT_EQ(remark->valign, VAlign::bottom);
    for (int i = 0; i < 30; ++i) run.frame(PlayerRun::keys({kAction}));  // split: a dot again
    EXPECT_EQ(run.player()->picture, run.game->picture("player_dot"));
    // Step once more, so the log holds a frame that began with the dot picture.
    run.frame();
    for (auto& t : run.rec.texts) EXPECT_NE(t.name, "Tessarine 2, you say?");
}

}  // namespace
}  // namespace tess
