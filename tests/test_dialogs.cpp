// test_dialogs.cpp: the next-level, restart and "Go to menu?" dialogs on small fixture levels.
#include <gtest/gtest.h>

#include <fstream>

#include "flow/save.hpp"
#include "test_flow_support.hpp"

namespace tess {
namespace {

using hubtest::HubRun;
using hubtest::TempDir;
using testing::Held;
using testing::hold;

// A level where the player stands away from the green area.
std::string level_away_from_finish() {
    // The player starts in column 2 and the green area lies in column 6, so with no movement keys
    // held the level cannot finish itself while a test counts frames.
    return "tessarine-level 1\n"
           "piece variable_exchange 0 0\n"
           "map\n"
           "########\n"
           "#.P...F#\n"
           "########\n"
           "end\n";
}

// GoogleTest builds a new fixture for each test, so each test starts with its own TempDir. Runs
// made inside one test share that directory, which means a level saved as finished by one run is
// still in the file when the next run of a loop starts.
struct Dialogs : ::testing::Test {
    Catalogue cat = hubtest::real_catalogue();
    KindRegistry kinds = hubtest::hub_kinds();
    TempDir dir;
    std::unique_ptr<HubRun> run(const std::string& start, std::map<std::string, std::string> screens) {
        return std::make_unique<HubRun>(cat, kinds, dir.path.string(), std::move(screens), start);
    }
    // Drives a level until the player reaches the finish and the dialog is up.
    std::unique_ptr<HubRun> finished_level(int level, std::map<std::string, std::string> more = {}) {
        // This entry replaces whatever the caller passed for the same level; callers use the map
        // for the other screens, such as the level that follows.
        more["level" + std::to_string(level)] = hubtest::level_on_finish();
        auto r = run("level" + std::to_string(level), std::move(more));
        // EXPECT rather than ASSERT, since ASSERT returns without a value and does not compile in
        // a function that returns one. A timeout is recorded as a failure and the run is still
        // handed back.
        EXPECT_TRUE(r->frames_until("next_level_dialog", 120));
        return r;
    }
    bool has_region(const Game& game, int key) {
        for (const KeyRegion& k : game.key_regions())
            if (k.key == key) return true;
        return false;
    }
};

TEST_F(Dialogs, ReachingTheFinishSavesAtOnceAndTheDialogTakesThePlayersPlace) {
    auto r = finished_level(3);
    // Saved before any button is pressed.
    EXPECT_EQ(r->g().finished_levels[3], 1);
    // Eight characters are four lines of a digit and a line break, levels 1 to 4, so only the
    // third may be 1. A file that is not there reads as empty text and fails the comparison
    // instead of throwing.
    EXPECT_EQ(read_text_file(dir.file(kSaveFile)).value_or("").substr(0, 8), "0\n0\n1\n0\n");
    EXPECT_TRUE(r->hp.audio().playing("claps"));
    r->frames(2);
    EXPECT_EQ(r->game->count("player"), 0);
    EXPECT_EQ(r->game->count("next_level_dialog"), 1);
    // Centred on the display: background, text 50 above, buttons 20 below.
    const auto* text = r->canvas.find_text("Congratulations!\nYou finished the level!");
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->overlay);
    EXPECT_EQ(text->font, "levels");
    EXPECT_EQ(text->x, 640);
    EXPECT_EQ(text->y, 310);
    std::vector<std::tuple<std::string, int, double, double>> pics;
    for (const auto& p : r->canvas.pics)
        if (p.overlay) pics.emplace_back(p.name, p.frame, p.x, p.y);
    EXPECT_EQ(pics, (std::vector<std::tuple<std::string, int, double, double>>{
                        {"dialog_bkg", 0, 640, 360}, {"button", 0, 512, 380}, {"button", 1, 704, 380}}));
    // The touch region has to cover the button as drawn: it starts at the left button's own
    // position, 512, 380, and reaches to 576, 444.
    const KeyRegion* left = nullptr;
    for (const KeyRegion& k : r->game->key_regions())
        if (k.key == 79) left = &k;
    ASSERT_TRUE(left);
    EXPECT_EQ(std::make_tuple(left->x, left->y, left->w, left->h), std::make_tuple(512.0, 380.0, 64.0, 64.0));
}

TEST_F(Dialogs, PlayFadesToTheNextLevelOnlyWhereThereIsOne) {
    struct Case {
        // A null next_layout adds no screen at all for the following level, while "-" adds one
        // whose whole layout is that dash. Both must leave the player where he is, which the table
        // states by giving the level's own name as the screen afterwards.
        int level;
        const char* next_layout;  // "-": none yet
        const char* after;
    } cases[] = {{3, "level", "level4"}, {69, "level", "level70"}, {70, nullptr, "level70"}, {9, "-", "level9"}};
    for (const Case& c : cases) {
        std::map<std::string, std::string> more;
        if (c.next_layout)
            more["level" + std::to_string(c.level + 1)] =
                std::string(c.next_layout) == "-" ? "-" : level_away_from_finish();
        auto r = finished_level(c.level, more);
        r->frames(1);
        // Touch the play button: its region presses key 79.
        r->input.touches = {Touch{.id = 7, .held = true, .x = 540, .y = 400}};
        // The point 540, 400 lies inside the left button's region, 512 to 576 across and 380 to
        // 444 down.
        r->frames(1);
        // Input stays as set until it is changed, so the finger has to be lifted here or it would
        // rest on the button in all later frames.
        r->input.touches.clear();
        const bool fades = std::string(c.after) != "level" + std::to_string(c.level);
        EXPECT_EQ(r->game->exists("fade_in"), fades) << c.level;
        if (fades) {
            // The dialog hides while the screen darkens; the change comes on the fade's 20th frame.
            r->frames(1);
            EXPECT_EQ(r->canvas.find_text("Congratulations!\nYou finished the level!"), nullptr);
            // With the single frame above this makes 19 frames after the touch, the last on which
            // the old screen may still stand; the one after the check is the 20th.
            r->frames(18);
            EXPECT_EQ(r->game->screen(), "level" + std::to_string(c.level)) << c.level;
            r->frames(1);
        } else {
            // Twice the length of a fade, so a change that was merely late would show up as well.
            r->frames(40);
        }
        EXPECT_EQ(r->game->screen(), c.after) << c.level;
        EXPECT_EQ(r->g().finished_levels[c.level], 1);
    }
}

TEST_F(Dialogs, LevelSelectButtonKeepsTheLevelFinishedAndLeavesNoButtonsBehind) {
    auto r = finished_level(12);
    r->frames(1);
    r->press(80);
    EXPECT_EQ(r->game->screen(), "levels");
    EXPECT_EQ(r->g().finished_levels[12], 1);
    EXPECT_FALSE(has_region(*r->game, 79));
    EXPECT_FALSE(has_region(*r->game, 80));
    r->frames(1);
    Piece* b12 = nullptr;
    // The level select has one such piece for each target, so the button is picked by its room_nr;
    // frame 1 is the picture expected for a finished level.
    for (Piece* b : r->game->all("goto_room"))
        if (b->get("room_nr") == 12) b12 = b;
    ASSERT_TRUE(b12);
    EXPECT_EQ(b12->frame, 1);
}

TEST_F(Dialogs, FinishingTheLastUnfinishedLevelGoesStraightToTheEnd) {
    struct Case {
        const char* name;
        int level;
        int left_open;  // 0: every level already finished
    } cases[] = {{"the last one is in the middle", 42, 42},
                 {"the last one is level 70", 70, 70},
                 {"everything was finished already", 5, 0},
                 {"one other level still open", 8, 9}};
    for (const Case& c : cases) {
        std::string text;
        // One line for each level, in order from 1. With level 8 played and 9 left open, 68 lines
        // are 1, so finishing level 8 brings the total to 69 and the game is not over.
        for (int n = 1; n <= 70; ++n) text += (n == c.level || n == c.left_open) ? "0\n" : "1\n";
        std::ofstream(dir.file(kSaveFile)) << text << "terminate:68\n";
        const std::string start = "level" + std::to_string(c.level);
        auto r = run(start, {{start, hubtest::level_on_finish()}});
        // Waiting for the dialog alone would fail where the game goes straight to the end, so the
        // loop stops at whichever comes first, a new screen or the dialog, and gives up after 120
        // frames.
        for (int i = 0; i < 120 && r->game->screen() == start && !r->game->exists("next_level_dialog"); ++i)
            r->frames(1);
        r->frames(1);
        const bool done = c.left_open == 0 || c.left_open == c.level;
        EXPECT_EQ(r->game->screen(), done ? "gamefinished" : "level" + std::to_string(c.level)) << c.name;
        EXPECT_EQ(game_finished(r->g()), done) << c.name;
        // Element 0 holds the number of finished levels, not the state of a level.
        EXPECT_EQ(r->g().finished_levels[0], done ? 70 : 69) << c.name;
    }
}

TEST_F(Dialogs, RestartDialogRestartsWithAFreshLevelOrGoesToTheLevelSelect) {
    for (int key : {79, 80}) {
        auto r = run("level6", {{"level6", level_away_from_finish()}});
        r->frames(2);
        Piece* ve = r->game->first(KindName("variable_exchange"));
        ASSERT_TRUE(ve);
        // The id is kept because the restart replaces this piece, after which the pointer must not
        // be used. A different id together with has_key back at 0 shows that the controller was
        // built anew and not just reset in place.
        const PieceId old_controller = ve->id;
        (*ve)["has_key"] = 1;
        // An eater caught the player.
        r->game->create(KindName("restart_dialog"), 0, 0);
        r->frames(1);
        EXPECT_EQ(r->game->count("player"), 0);
        const auto* text = r->canvas.find_text("Ups, you dead.\nPress play to restart.");
        ASSERT_TRUE(text);
        r->press(key);
        if (key == 79) {
            EXPECT_EQ(r->game->screen(), "level6");
            Piece* fresh = r->game->first(KindName("variable_exchange"));
            ASSERT_TRUE(fresh);
            EXPECT_NE(fresh->id, old_controller);
            EXPECT_EQ(fresh->get("has_key"), 0);
            EXPECT_EQ(r->game->count("player"), 1);
            EXPECT_FALSE(r->game->exists("restart_dialog"));
        } else {
            EXPECT_EQ(r->game->screen(), "levels");
        }
        EXPECT_EQ(r->g().finished_levels[6], 0) << "dying finishes nothing";
    }
}

TEST_F(Dialogs, GoToMenuFreezesEverythingAndNoResumesExactly) {
    auto r = run("level4", {{"level4", level_away_from_finish()}});
    r->frames(3);
    // Both pieces are taken before the freeze, because lookups made while the question stands find
    // nothing but the dialog.
    Held ve = hold(*r->game, r->game->first(KindName("variable_exchange")));
    Held fade = hold(*r->game, r->game->first(KindName("fade_out")));
    ASSERT_TRUE(ve && fade);
    const PieceId fade_id = fade->id;
    // A running countdown shows whether time passes: it drops by one in a live frame and must
    // stand still in a frozen one.
    ve->timer[5] = 100;
    r->frames(1);
    // Counted before the question opens, so that the same number can be demanded once it is
    // closed.
    const size_t live = r->game->all_pieces().size();
    r->input.keys_held = {8};
    r->frames(1);
    r->input.keys_held.clear();
    ASSERT_TRUE(r->game->exists("yes_no_dialog"));
    const int timer_then = ve->timer[5];
    const double opacity_then = fade->get("opacity");
    EXPECT_EQ(r->canvas.stills_taken, 1);
    r->frames(40);
    // Nothing moves, nothing is drawn but the still image and the dialog, nothing collides.
    EXPECT_EQ(ve->timer[5], timer_then);
    EXPECT_EQ(fade->get("opacity"), opacity_then);
    EXPECT_EQ(r->game->all_pieces().size(), 1u);
    EXPECT_EQ(r->game->first(KindName("player")), nullptr);
    EXPECT_EQ(r->canvas.stills_drawn, 1);
    for (const auto& p : r->canvas.pics) EXPECT_TRUE(p.overlay || p.name == "background") << p.name;
    const auto* text = r->canvas.find_text("Go to menu?");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->colour, kWhite);
    int yes_no = 0;
    // Adding the comparison counts one for each match: the yes button and the no button.
    for (const auto& p : r->canvas.pics) yes_no += p.name == "yes_no_button";
    EXPECT_EQ(yes_no, 2);
    // Back again has no effect while the question stands: neither an answer nor a second dialog.
    r->press(8);
    r->frames(5);
    ASSERT_TRUE(r->game->exists("yes_no_dialog"));
    EXPECT_EQ(r->game->count("yes_no_dialog"), 1);
    EXPECT_EQ(r->game->screen(), "level4");
    EXPECT_EQ(ve->timer[5], timer_then);
    // No: the level goes on from where it stood.
    r->press(80);
    EXPECT_FALSE(r->game->exists("yes_no_dialog"));
    EXPECT_EQ(r->game->screen(), "level4");
    EXPECT_EQ(r->game->all_pieces().size(), live);
    EXPECT_EQ(ve->timer[5], timer_then - 1);
    // The fade is expected to lose 0.05 in the one live frame since the answer: from 0.5 it is
    // still there at 0.45, from 0.05 it is gone. The 1e-9 absorbs rounding from repeated
    // subtraction.
    EXPECT_EQ(r->game->find(fade_id) != nullptr, opacity_then > 0.05 + 1e-9);
    // No: the same.
    const size_t live_again = r->game->all_pieces().size();
    r->press(8);
    ASSERT_TRUE(r->game->exists("yes_no_dialog"));
    const int timer_again = ve->timer[5];
    // The key is held for exactly one frame here, to look at the closing frame by itself: the
    // pieces are back but the timer has not moved, and only the next frame takes one off.
    r->input.keys_held = {80};
    r->frames(1);
    r->input.keys_held.clear();
    EXPECT_FALSE(r->game->exists("yes_no_dialog"));
    EXPECT_EQ(r->game->all_pieces().size(), live_again);
    EXPECT_EQ(ve->timer[5], timer_again);
    r->frames(1);
    EXPECT_EQ(ve->timer[5], timer_again - 1);
    EXPECT_FALSE(has_region(*r->game, 80)) << "a closed dialog leaves no buttons";
    // And yes leads to the menu.
    r->press(8);
    ASSERT_TRUE(r->game->exists("yes_no_dialog"));
    r->press(79);
    EXPECT_EQ(r->game->screen(), "mainmenu");
    // Leaving through yes must lift the freeze too, or the menu would stand still.
    EXPECT_FALSE(r->game->frozen());
}

}  // namespace
}  // namespace tess
