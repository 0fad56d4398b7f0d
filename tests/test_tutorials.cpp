// test_tutorials.cpp: tutorial films (touch, play, progress bar, the player they bring) and the goals assistant.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "drawing_log.hpp"
#include "support.hpp"
#include "ui/goal_texts.hpp"
#include "ui/tutorials.hpp"

namespace tess {
namespace {

using testing::Held;
using testing::hold;

// Comes to 231 game frames. A ten-frame film takes nine steps from its first frame to its last,
// with 24 game frames allowed for each.
constexpr int kFilmEnd = 5 + 9 * 24 + 10;  // the delay, nine film frames, and some slack

// An open room of the real game with its controller; `pieces` adds films, players, goals.
std::string room(const std::string& pieces, bool with_player = false) {
    // The map is 20 rows of 40 tiles. With its newline a row takes 41 characters, so the tile at
    // column c of row r is character 41 * r + c.
    std::string map;
    for (int r = 0; r < 20; ++r) {
        if (r == 0 || r == 19) map += std::string(40, '#') + "\n";
        else map += "#" + std::string(38, '.') + "#\n";
    }
    // Overwriting a character keeps the row length intact. This puts the player at column 20 of
    // row 10, and the line below marks column 37 of the same row.
    if (with_player) map[41 * 10 + 20] = 'P';
    map[41 * 10 + 37] = 'F';
    // The extra pieces follow the map's end line, so each one passed in has to be a full line with
    // its own newline.
    return "tessarine-level 1\npiece variable_exchange 0 0\nmap\n" + map + "end\n" + pieces;
}

// The finger is down just for the frames this input is passed to; a later frame run without it
// counts as lifted. Coordinates are those of the 1280 by 720 display.
InputFrame finger(double x, double y) {
    InputFrame in;
    in.touches.push_back({7, true, x, y});
    return in;
}

// Runs one layout under a chosen screen name and records what is drawn. The canvas points at this
// object's own log, so a FilmRun has to stay where it was built.
struct FilmRun : testing::LevelRun {
    testing::DrawingLog log;
    explicit FilmRun(const std::string& layout, const std::string& screen = "level3")
        : testing::LevelRun({{screen, layout}}, screen) {
        hp.platform().canvas = &log;
    }
    // Asking for the common kind finds a film of any lesson, such as tut1_move.
    Piece* film(const char* kind = "tutorials") { return game->first(KindName(kind)); }
    // A one-frame touch on a world point.
    void touch_world(double wx, double wy) {
        Game& g = *game;
        // World to display: take off the view's corner, then scale by display size over view size.
        // With a view 640 wide starting at x 100, world x 420 becomes (420 - 100) * 1280 / 640 =
        // 640.
        frames(1, finger((wx - g.view.x) * 1280 / g.view.w, (wy - g.view.y) * 720 / g.view.h));
        // The frame without a finger ends the touch, so the next call is a new press. A touch
        // therefore costs two frames, which the timing checks have to count.
        frames(1);
    }
    void touch_film(Piece& f) { touch_world(f.x() + f.width() / 2, f.y() + f.height() / 2); }
    // Counting one kind does not include the other, so both are added to find the player in either
    // its normal or its on-button form.
    int players() { return game->count(KindName("player")) + game->count(KindName("player1")); }
    // The text has to match in full, down to the full stop, and be drawn on the overlay.
    bool drew(const std::string& text) {
        for (const auto& t : log.texts)
            if (t.overlay && t.name == text) return true;
        return false;
    }
};

// Follows one film from rest, through the touch and the delay, to its last frame, where it brings
// in the player and the objective changes.
TEST(TutorialFilm, ATouchPlaysItToItsEndWhereThePlayerAppearsOnceAtItsOffset) {
    FilmRun run(room("piece tut1_move 384 192\n"));
    run.frames(30);
    Held f = hold(*run.game, run.film());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->frame, 0);
    EXPECT_EQ(f->frame_speed, 0) << "a film rests on its first frame";
    EXPECT_EQ(run.players(), 0);
    EXPECT_TRUE(run.drew("Objective 1: Watch tutorial."));

    run.touch_film(*f);
    // With the two frames of the touch itself this is four frames in, one short of the delay; the
    // three that follow go past it.
    run.frames(2);
    EXPECT_EQ(f->frame, 0) << "the first step waits five frames";
    run.frames(3);
    EXPECT_GE(f->frame, 1);
    run.frames(kFilmEnd);
    EXPECT_EQ(f->frame, f->frame_count() - 1) << "it stops on its last frame";
    EXPECT_EQ(f->frame_speed, 0);
    EXPECT_EQ(f->get("objective1"), 1);
    ASSERT_EQ(run.players(), 1);
    Piece* p = run.player();
    ASSERT_TRUE(p);
    // The player's place is measured from the film's corner: (384 - 112, 192 + 144) is (272, 336).
    EXPECT_EQ(p->x(), 384 - 112);
    EXPECT_EQ(p->y(), 192 + 144);
    EXPECT_EQ(p->get("player_points"), 1);
    EXPECT_TRUE(run.drew("Objective 2: Reach the green area."));

    // Under the level-end dialog, which removes the player every frame, no new one comes.
    run.game->create(KindName("next_level_dialog"), p->x(), p->y());
    run.frames(30);
    EXPECT_EQ(run.players(), 0);
    // Each player a film makes comes with its shape setter, which stays.
    EXPECT_EQ(run.game->count(KindName("set_player_1")), 1);
}

// Guards the check for an existing player: a film that looked just for the normal form would miss
// the one on the button and add another.
TEST(TutorialFilm, ALaterFilmMakesNoSecondPlayerWhileTheFirstStandsOnAButtonInItsOnButtonForm) {
    // A negative button where the first film puts its player keeps it in its on-button form.
    FilmRun run(room("piece tut1_move 384 192\npiece tut4_passdoors 832 320\npiece toggle_negative_dot 256 320\n"));
    run.frames(30);
    std::vector<Held> films = hold(*run.game, run.game->all(KindName("tutorials")));
    ASSERT_EQ(films.size(), 2u);
    // The second film is kept by id and looked up again after the first has run its course.
    const PieceId second = films[1]->id;
    run.touch_film(*films[0]);
    run.frames(kFilmEnd);
    // The first film puts its player at (272, 336), the middle of the button's tile, which starts
    // at (256, 320).
    ASSERT_EQ(run.players(), 1);
    // The form is set by hand, so the test does not depend on when the button would do it.
    run.game->change_kind(*run.player(), "player1");
    Held later = hold(*run.game, run.game->find(second));
    ASSERT_TRUE(later);
    run.touch_film(*later);
    run.frames(kFilmEnd);
    EXPECT_EQ(run.game->find(second)->get("objective1"), 1);
    EXPECT_EQ(run.players(), 1);
    // Shows that the one player left is still the on-button form and was not swapped for a new
    // one.
    EXPECT_EQ(run.game->count(KindName("player")), 0);
}

// That a film was watched is remembered across a restart, but for its own level and not for other
// levels showing the same film.
TEST(TutorialFilm, OnceWatchedARestartOfItsLevelBringsThePlayerAtOnce) {
    FilmRun run(room("piece tut1_move 384 192\n"));
    run.frames(30);
    run.touch_film(*run.film());
    run.frames(kFilmEnd);
    ASSERT_EQ(run.players(), 1);
    run.game->restart_screen();
    // Two frames are fewer than the delay before a film's first step, so this player cannot come
    // from the film playing again.
    run.frames(2);
    EXPECT_EQ(run.players(), 1);
    EXPECT_EQ(run.film()->frame, run.film()->frame_count() - 1);
    // Another level's film still waits to be watched.
    run.screens["level4"] = room("piece tut1_move 384 192\n");
    // The same lesson at the same place under another screen name, so the level is what differs.
    run.game->goto_screen("level4");
    run.frames(30);
    EXPECT_EQ(run.players(), 0);
    EXPECT_EQ(run.film()->frame, 0);
}

TEST(TutorialFilm, TouchesWhileActingOrSteeringOrWithinTheDelayDoNotStepIt) {
    struct Case {
        const char* what;
        std::function<void(FilmRun&)> before;
        // With play_speed=0 an accepted touch moves the film one frame and no further, so the
        // frame number tells whether touches counted: 0 for none, 1 for one.
        double want_frame;
    } cases[] = {
        {"action held", [](FilmRun& r) { r.game->globals.pressing_button = 1; }, 0},
        {"steering", [](FilmRun& r) { r.game->globals.playerInAction = 1; }, 0},
        {"a second touch in the delay", [](FilmRun& r) { r.touch_film(*r.film()); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FilmRun run(room("piece tut1_move 384 192 play_speed=0\n"));  // held still after one step
        run.frames(30);
        // In the last case this is the first touch. The one after it falls within the five-frame
        // delay and must not add a second step.
        c.before(run);
        run.touch_film(*run.film());
        // Long enough for the delay to run out, so a frame still at 0 means the touch was refused
        // and not just pending.
        run.frames(10);
        EXPECT_EQ(run.film()->frame, c.want_frame);
    }
}

// The layout's offsets replace the film's own: 384 - 40 = 344 and 192 + 160 = 352.
TEST(TutorialFilm, ALayoutMayMoveThePlayerItMakesAndChooseItsShape) {
    FilmRun run(room("piece tut5_usebuttons 384 192 player_dx=-40 player_dy=160 player_shape=2\n"));
    run.frames(30);
    run.touch_film(*run.film());
    run.frames(kFilmEnd);
    ASSERT_TRUE(run.player());
    EXPECT_EQ(run.player()->x(), 344);
    EXPECT_EQ(run.player()->y(), 352);
    EXPECT_EQ(run.player()->get("player_points"), 2);
    // The button film runs on past its end, still with one player.
    EXPECT_GT(run.film()->frame_speed, 0);
    // A film that keeps running passes its end again and again, and must not make a player each
    // time.
    run.frames(400);
    EXPECT_EQ(run.players(), 1);
    double x = 0, y = 0;
    int shape = 0;
    // NAN offsets and shape 0 leave the film's own values in force: from (500, 100) this lesson
    // moves the player by -240 and 16 and picks shape 2.
    EXPECT_TRUE(tutorial_player_start("tut2_panzoom", 500, 100, NAN, NAN, 0, x, y, shape));
    EXPECT_EQ(x, 260);
    EXPECT_EQ(y, 116);
    EXPECT_EQ(shape, 2);
    // A kind that is no film gives false, so a caller has to test the result before using the
    // outputs.
    EXPECT_FALSE(tutorial_player_start("wall", 0, 0, NAN, NAN, 0, x, y, shape));
}

TEST(TutorialFilm, ItsProgressBarFillsByFrameAndAOneFrameFilmIsFull) {
    struct Case {
        double frame;
        int count;
        // Whole frames passed over the steps there are: 4.6 of 10 counts as 4 of 9. With one frame
        // or none there is no step to divide by, and the bar is full.
        double want;
    } cases[] = {{0, 10, 0}, {4.6, 10, 4.0 / 9}, {9, 10, 1}, {0, 1, 1}, {3, 1, 1}, {0, 0, 1}};
    for (const Case& c : cases)
        EXPECT_NEAR(tutorial_progress(c.frame, c.count), c.want, 1e-9) << c.frame << "/" << c.count;

    FilmRun run(room("piece tut1_move 384 192\n"));
    run.film()->frame = 3;  // held there: the film is not playing
    run.log.clear();
    run.frames(1);
    const auto done = run.log.pictures_named("connect"), rest = run.log.pictures_named("connect_black");
    ASSERT_EQ(done.size(), 1u);
    ASSERT_EQ(rest.size(), 1u);
    // The bar is 128 wide and starts 32 in, which centres it under a film 192 wide.
    EXPECT_EQ(done[0].x, 384 + 32);
    EXPECT_EQ(done[0].y, 192 + 128 + 4) << "below the film, crossing none of it";
    // Frame 3 of 10 fills 3/9 of 128, about 42.7; the dark picture takes the remaining 85.3 or so.
    EXPECT_NEAR(done[0].w, 128 * 3.0 / 9, 1e-9);
    EXPECT_NEAR(done[0].w + rest[0].w, 128, 1e-9);
}

// The lesson needs the shapes in order, a square (4) and then a dot (1), so the test first tries a
// change that never reaches the square.
TEST(TutorialFilm, TheMorphLessonEndsTheLevelOnlyAfterASquareTurnsBackIntoADot) {
    FilmRun run(room("piece tut3_morph 384 192\n"));
    run.frames(30);
    EXPECT_TRUE(run.drew("Objective 1: Watch tutorial"));
    run.touch_film(*run.film());
    run.frames(kFilmEnd);
    Held p = hold(*run.game, run.player());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x(), 384 - 176);
    EXPECT_TRUE(run.drew("Objective 2: Morph into a square."));
    (*p)["player_points"] = 2;
    run.frames(2);
    (*p)["player_points"] = 1;
    run.frames(2);
    // Going from 2 back to 1 is also a return to a dot, but the square was skipped, so the level
    // goes on.
    EXPECT_FALSE(run.game->exists("next_level_dialog")) << "a dot that was never a square";
    (*p)["player_points"] = 4;
    run.frames(2);
    // The new objective shows that the square was noticed; from here turning into a dot ends the
    // level.
    EXPECT_TRUE(run.drew("Objective 3: Morph back into a dot to finish the level"));
    (*p)["player_points"] = 1;
    run.frames(2);
    EXPECT_TRUE(run.game->exists("next_level_dialog"));
}

// With no player to follow, the view leaves its start near the camera piece on the right and moves
// to the middle of the film.
TEST(TutorialFilm, UntilThePlayerComesTheViewShowsTheFilm) {
    FilmRun run(room("piece camera_dummy 1200 320\npiece tut1_move 384 192\n"));
    const double start = run.game->view.x;
    // The view needs time to travel, so the test waits well past its arrival and then allows 2
    // units of error.
    run.frames(200);
    const Game& g = *run.game;
    EXPECT_LT(g.view.x, start);
    // The film is 192 by 128, so its middle lies 96 right of and 64 below its corner.
    EXPECT_NEAR(g.view.x + g.view.w / 2, 384 + 96, 2);
    EXPECT_NEAR(g.view.y + g.view.h / 2, 192 + 64, 2);
}

// --- the goals assistant ---------------------------------------------------------------

struct GoalsRun : FilmRun {
    // The level number becomes the screen name, which selects the goals to follow. Unlike the film
    // rooms, this one has a player from the start.
    explicit GoalsRun(int level, const std::string& extra = "")
        : FilmRun(room("piece goals 0 0\n" + extra, true), "level" + std::to_string(level)) {
        frames(25);
    }
    Piece& goals() { return *game->first(KindName("goals")); }
    // Counts from 0, so it can be used directly as an index into level_goals().
    int nr() { return int(goals().get("current_goal_nr")); }
    void tap_assistant() {
        const double u = game->globals.gui_multiplyer;
        // The figure's place is in overlay units and it is 64 * u wide, so 32 * u reaches its
        // middle. Dividing by u gives the display point: at u = 2, (1216 + 64) / 2 = 640.
        const double x = goals().get("assistant_x") + 32 * u, y = goals().get("assistant_y") + 32 * u;
        frames(1, finger(x / u, y / u));
        frames(1);
    }
};

// For each listed level the steps imitate the signs its goals wait for, one at a time, and after
// each the assistant must have moved on by exactly one goal.
TEST(GoalsAssistant, EachLevelsGoalsAdvanceInOrderOnTheirOwnSignsAndStopAtTheLast) {
    struct Step {
        const char* what;
        std::function<void(GoalsRun&)> act;
    };
    struct Case {
        int level;
        // One step for each goal but the last, in the order the goals are listed.
        std::vector<Step> steps;
    };
    // Builds a step that sets the player's shape directly, without playing through a morph.
    auto points = [](int n) { return [n](GoalsRun& r) { (*r.player())["player_points"] = n; }; };
    const Case cases[] = {
        {1, {{"moves", [](GoalsRun& r) { r.frames(3, finger(200 + 60, 420)); }}}},
        {2,
         {{"the green area comes into view", [](GoalsRun& r) { r.game->view.x = 37 * 32 - 100; }},
          {"a zoom", [](GoalsRun& r) { r.game->globals.multiplyer = 2.5; }}}},
        {3,
         {{"grows", points(2)},
          {"passes a door", [](GoalsRun& r) { r.game->create(KindName("eff_door_create"), 100, 100); }},
          {"shrinks", points(1)}}},
        {4, {{"grows two sizes", points(3)}, {"shrinks", points(2)}}},
        {5, {{"doors turn", [](GoalsRun& r) { r.game->change_kind(*r.game->first(KindName("door")), "door_line"); }}}},
        {8,
         {{"stands on a negative button",
           [](GoalsRun& r) {
               // The button is placed by its corner, 16 up and left of the player, so that the
               // player stands on its middle.
               r.game->create(KindName("toggle_negative_dot"), r.player()->x() - 16, r.player()->y() - 16);
               r.game->change_kind(*r.player(), "player1");
           }}}},
        {9,
         {{"another reality",
           [](GoalsRun& r) { (*r.game->first(KindName("change_reality")))["currentReality"] = 2; }}}},
        {10,
         {{"takes an ability",
           [](GoalsRun& r) { (*r.game->first(KindName("variable_exchange")))["can_teleport"] = 1; }},
          {"another reality",
           [](GoalsRun& r) { (*r.game->first(KindName("change_reality")))["currentReality"] = 1; }}}},
        {13, {{"holds the key", [](GoalsRun& r) { (*r.game->first(KindName("variable_exchange")))["has_key"] = 1; }}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // The extra door is there for level 5, whose step turns an existing door into another
        // shape.
        GoalsRun run(c.level, "piece door_dot 320 96\n");
        const size_t count = level_goals(c.level).size();
        // A goal added to a level without a matching step fails here, before the loop below would
        // miss it.
        ASSERT_EQ(count, c.steps.size() + 1) << "every sign is tried, then the green area";
        // The last goal has no sign that fulfils it, which is why the count can stop there.
        EXPECT_EQ(level_goals(c.level).back().reached, GoalReached::never);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(c.steps[i].what);
            // An idle spell before each step shows that the sign just used does not also complete
            // the next goal.
            run.frames(5);
            EXPECT_EQ(run.nr(), int(i)) << "nothing advances on its own";
            c.steps[i].act(run);
            run.frames(2);
            EXPECT_EQ(run.nr(), int(i) + 1);
            // The number of goals done equals the index of the current one, since they are
            // completed from 0 upwards.
            EXPECT_EQ(run.goals().get("goal_accomplished"), double(i + 1));
            EXPECT_EQ(run.goals().text("current_goal"), level_goals(c.level)[i + 1].text);
        }
        run.frames(30);
        EXPECT_EQ(run.nr(), int(count) - 1) << "the last goal stays";
    }
}

// Signs are weighed against the current goal. One that began earlier must not be credited once its
// goal comes up, even if its effect is still there.
TEST(GoalsAssistant, ASignCountsOnlyAfterTheGoalsBeforeIt) {
    GoalsRun run(3);
    run.game->create(KindName("eff_door_create"), 100, 100);  // a door passed before growing
    run.frames(3);
    // The first goal waits for the player to grow, so passing a door changes nothing yet.
    EXPECT_EQ(run.nr(), 0);
    (*run.player())["player_points"] = 2;
    run.frames(20);  // the pass's effect still shows
    EXPECT_EQ(run.nr(), 1) << "the early door does not count for the second goal";
}

// Follows the bubble through show, ignored tap and hide, then checks when the figure asks for
// attention and when it takes no tap at all.
TEST(GoalsAssistant, ATapShowsOrHidesTheBubbleWithATenFrameGuardAndClearsTheAttention) {
    GoalsRun run(1);
    EXPECT_EQ(run.goals().get("new_goal"), 1);
    run.log.clear();
    run.frames(1);
    EXPECT_EQ(run.log.pictures_named("assistant_anim").size(), 1u);
    run.tap_assistant();
    EXPECT_EQ(run.goals().get("show_goal"), 1);
    EXPECT_EQ(run.goals().get("new_goal"), 0);
    run.log.clear();
    run.frames(1);
    EXPECT_TRUE(run.drew(std::string(level_goals(1)[0].text)));
    EXPECT_EQ(run.log.pictures_named("assistant_goal_open").size(), 1u);
    EXPECT_EQ(run.log.pictures_named("goal_triangle").size(), 1u);
    // This press comes three frames after the first one, well inside the guard.
    run.tap_assistant();
    EXPECT_EQ(run.goals().get("show_goal"), 1) << "within ten frames the second tap is ignored";
    run.frames(10);
    run.tap_assistant();
    EXPECT_EQ(run.goals().get("show_goal"), 0);

    // A goal reached while the bubble is hidden calls for attention again.
    run.frames(3, finger(260, 420));
    EXPECT_EQ(run.nr(), 1);
    EXPECT_EQ(run.goals().get("new_goal"), 1);
    // Under the settings panel the figure takes no taps.
    run.game->globals.dev_mode = 1;
    // Twelve frames outlast the guard, so if the next tap is ignored it is because of the panel.
    run.frames(12);
    run.tap_assistant();
    EXPECT_EQ(run.goals().get("show_goal"), 0);
}

TEST(GoalsAssistant, WithoutAGoalToShowItDrawsNothingAndTakesNoTap) {
    for (int level : {30, 1}) {  // 30 has no goals
        SCOPED_TRACE(level);
        GoalsRun run(level);
        // Covers a goal number beyond the list, which must be left alone and not used to look up a
        // text.
        if (level == 1) run.goals()["current_goal_nr"] = 7;  // past the last
        run.log.clear();
        run.frames(20);
        EXPECT_TRUE(run.log.pictures_named("assistant_anim").empty());
        EXPECT_TRUE(run.log.pictures_named("assistant_goal_closed").empty());
        EXPECT_TRUE(run.log.pictures_named("goal_bkg").empty());
        EXPECT_EQ(run.goals().get("current_goal_nr"), level == 1 ? 7 : 0) << "and it does not advance";
    }
    GoalsRun none(30);
    // Without goals the figure must not claim a touch area either, or it would take presses at a
    // spot where nothing is drawn.
    for (const KeyRegion& r : none.game->key_regions()) EXPECT_NE(r.key, 65);
}

TEST(GoalsAssistant, StandsInOverlayUnitsSoItStaysOnTheDisplayAtEveryGuiSize) {
    for (double gui : {0.5, 1.0, 2.0}) {
        SCOPED_TRACE(gui);
        GoalsRun run(1);
        run.game->globals.gui_multiplyer = gui;
        // The overlay grows with the gui size, so 1280 by 720 display points always span the whole
        // of it in these three cases.
        run.game->set_overlay_size(1280 * gui, 720 * gui);
        run.frames(1);
        const KeyRegion* region = nullptr;
        for (const KeyRegion& r : run.game->key_regions())
            if (r.key == 65) region = &r;
        ASSERT_TRUE(region);
        // 608 is (1280 - 64) / 2, so the figure is centred across the display; its lower edge, 584
        // + 64 = 648, stays within 720.
        EXPECT_EQ(region->x, 608 * gui);
        EXPECT_EQ(region->y, 584 * gui);
        EXPECT_EQ(region->w, 64 * gui);
        EXPECT_LE(region->y + region->h, run.game->overlay_h);
        int regions = 0;
        // The figure registered its area at the old size first, so a second entry here would mean
        // the earlier one was left behind.
        for (const KeyRegion& r : run.game->key_regions()) regions += r.key == 65;
        EXPECT_EQ(regions, 1) << "the old region went";
        // The same display point presses it at every scale.
        run.frames(1, finger(640, 616));
        EXPECT_TRUE(run.game->key_held(65));
        run.frames(12);
    }
}

}  // namespace
}  // namespace tess

namespace tess {
namespace {

// The shipped levels a film opens: no player until the film has run, then one where the
// layout's own map had it, as a dot.
TEST(TutorialFilm, EachShippedFilmLevelGetsItsPlayerFromItsFilm) {
    struct Case {
        const char* screen;
        int settle;  // frames until the view rests on the film (level 2 first looks at its goal)
        double x, y;  // the centre of the map tile the player starts on
    } cases[] = {{"level2", 330, 112, 144}, {"level3", 90, 112, 144}, {"level5", 90, 112, 112}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // No layouts are passed in, so the screen name picks the level that comes with the game.
        testing::LevelRun run({}, c.screen);
        run.frames(c.settle);
        Piece* film = run.game->first(KindName("tutorials"));
        ASSERT_TRUE(film);
        EXPECT_FALSE(run.player());
        // The middle of the 1280 by 720 display. It hits the film just because the view has
        // settled on it, so too short a settle time would make the touch miss.
        run.frames(1, finger(640, 360));  // the view rests on the film by now
        run.frames(kFilmEnd);
        Piece* p = run.player();
        ASSERT_TRUE(p);
        // Tile centres: 112 is 3 * 32 + 16 and 144 is 4 * 32 + 16.
        EXPECT_EQ(p->x(), c.x);
        EXPECT_EQ(p->y(), c.y);
        EXPECT_EQ(p->get("player_points"), 1);
        EXPECT_TRUE(run.game->exists("goals"));
    }
}

}  // namespace
}  // namespace tess
