// test_player_states.cpp: how the player settles its state from contact and reach, and what the action key does.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "player_support.hpp"

namespace tess {
namespace {

using testing::Held;
using testing::hold;
using testing::kAction;
using testing::PlayerRun;

using testing::player_at;
using testing::room;

// Checks how contact, reach and the finish decide playerState, and what the action key, joystick
// and pickups then do. A test builds a tiny level, settles it until the action lock has run out,
// feeds input frame by frame and reads the result. States 0 and 1 are a door that lets the player
// pass or refuses, 2 and 3 the same for a button. State 4 offers a split, 5 is a free dot, 6
// offers an absorb, 7 is a shape that cannot be absorbed, and 8 is the finish. Timer 0 locks the
// action key, and timer 1 is set after a morph.
const std::string kDot = player_at(56, 48, "player_dot");
const std::string kLine = player_at(56, 48, "player_line");
const std::string kTriangle = player_at(56, 48, "player_triangle");
const std::string kSquare = player_at(56, 48, "player_square");

// The level must contain a change_reality piece, since the result of first() is used unchecked. In
// the cases below 0 is the black reality and 1 the red one.
void set_reality(PlayerRun& run, int r) { (*run.game->first(KindName("change_reality")))["currentReality"] = r; }

// The expected state comes last, so each row has to spell out reality and key even where they
// equal the defaults.
struct StateCase {
    const char* what;
    std::string row, pieces;
    int reality = 0;
    bool key = false;
    int state;
};

// The finish wins over both a door and a shape. An absorb fits when the two codes add up to at
// most 4: dot and line give 3, but square and dot or triangle and line give 5, hence state 7. A
// shape that is invisible or of another reality counts as not there, while an unavailable one
// gives 7. The paired rows show that the order of the shapes in the level does not matter.
TEST(PlayerState, SettledFromWhatItTouchesAndWhatIsInReach) {
    const StateCase cases[] = {
        {"own door, free beyond", "#.1.#", kDot, 0, false, 0},
        {"own door, wall beyond", "#.1##", kDot, 0, false, 1},
        {"door of another shape", "#.2.#", kDot, 0, false, 1},
        {"a triangle at a dot door", "#.1.#", kTriangle, 0, false, 1},
        {"red door in the black reality", "#.R.#", kDot, 0, false, 1},
        {"red door in the red reality", "#.R.#", kDot, 1, false, 0},
        {"key door without the key", "#.K.#", kLine, 0, false, 1},
        {"key door with the key, any reality", "#.K.#", kLine, 3, true, 0},
        {"grey door without a signal", "#.5.#", kDot, 0, false, 1},
        {"obstacle", "#.o.#", kDot, 0, false, 1},
        {"button of its shape", "#.T.#", kDot, 0, false, 2},
        {"button of another shape", "#.t.#", kDot, 0, false, 3},
        {"button for any shape", "#.k.#", kSquare, 0, false, 2},
        {"free dot", "#...#", kDot, 0, false, 5},
        {"free line", "#...#", kLine, 0, false, 4},
        {"dot beside a dot of this reality", "#...#", kDot + "piece enemy_dot 90 48\n", 0, false, 6},
        {"dot beside an unavailable dot", "#...#", kDot + "piece enemy_dot 90 48 availability=0\n", 0, false, 7},
        {"square beside a dot: too big", "#...#", kSquare + "piece enemy_dot 90 48\n", 0, false, 7},
        {"dot beside an invisible dot", "#...#", kDot + "piece enemy_dot 90 48 alpha=0\n", 0, false, 5},
        {"line beside a dot out of reach", "#....#", kLine + "piece enemy_dot 120 48\n", 0, false, 4},
        {"dot beside a line of another reality", "#...#", kDot + "piece enemy_line 90 48\n", 0, false, 5},
        {"dot beside a line in the red reality", "#...#", kDot + "piece enemy_line 90 48\n", 1, false, 6},
        {"another reality first, then a fitting one", "#...#", kDot + "piece enemy_line 90 48\npiece enemy_dot 90 40\n",
         0, false, 6},
        {"fitting one first, then another reality", "#...#", kDot + "piece enemy_dot 90 48\npiece enemy_line 90 40\n",
         0, false, 6},
        {"triangle: a line too big, nothing after", "#...#", kTriangle + "piece enemy_line 90 48\n", 1, false, 7},
        {"on the finish while touching a door", "#.1.#", "piece finish 32 32\n" + kDot, 0, false, 8},
        {"on the finish beside a shape", "#...#", "piece finish 32 32\n" + kDot + "piece enemy_dot 90 48\n", 0, false,
         8},
    };
    for (const StateCase& c : cases) {
        PlayerRun run(room(c.row, c.pieces));
        // Reality and key are set before settling, so the state read below has been worked out
        // with them.
        set_reality(run, c.reality);
        (*run.game->first(KindName("variable_exchange")))["has_key"] = c.key ? 1 : 0;
        run.settle();
        EXPECT_EQ(run.state(), c.state) << c.what;
    }
}

// Touching a plain wall does not settle the state anew, so a player sliding along one keeps its
// offer to split, absorb or pass.
TEST(PlayerState, APlainWallKeepsTheStateItHadBefore) {
    struct Case {
        const char* what;
        std::string pieces;
        int before;
    } cases[] = {
        {"free line", kLine, 4},
        {"dot beside a dot", kDot + "piece enemy_dot 60 40\n", 6},
        {"at the own door", kDot, 0},
    };
    for (const Case& c : cases) {
        // Tile 2 of row 1 is a door, the wall below the player is plain.
        PlayerRun run(room("#.1.#", c.pieces));
        // At x 56 the door is in contact and would give state 0 or 1. The other cases therefore
        // start 8 pixels further left, and only the door case settles beside it.
        if (c.before != 0) run.player()->set_pos(48, 48);  // away from the door
        run.settle();
        ASSERT_EQ(run.state(), c.before) << c.what;
        // A dot reaches 6 pixels down from its centre, to 63, just short of the wall at 64.
        run.player()->set_pos(48, 57);  // the down probe reaches the plain wall of row 2
        run.frames(3);
        EXPECT_EQ(run.state(), c.before) << c.what;
        // The wall is the recorded contact, which shows that the state was kept despite the touch
        // and not for lack of one.
        EXPECT_EQ(run.player()->get("_inst"), run.game->piece_at_point(48, 70, "wall")->id) << c.what;
    }
}

TEST(PlayerAction, HeldDuringTheActionLockDoesNothing) {
    PlayerRun run(room("#...#", kLine));
    run.frames(29, PlayerRun::keys({kAction}));
    EXPECT_EQ(run.seen("pressing"), 0);
    EXPECT_EQ(run.seen("counter"), 0);
    EXPECT_EQ(run.started("subtract"), 0);
    // The lock of 30 ends early enough in the 30th frame for the key to count in that frame. A key
    // held all along works without being pressed anew.
    run.frames(1, PlayerRun::keys({kAction}));  // the lock set at creation has run out
    EXPECT_EQ(run.seen("pressing"), 1);
    EXPECT_EQ(run.seen("counter"), 1);
}

TEST(PlayerAction, SplittingTakesThirtyHeldFramesThenCoolsDown) {
    PlayerRun run(room("#...#", kLine));
    run.settle();
    // This local name hides the helper of the same name, which is why the calls below are written
    // testing::hold.
    const auto hold = PlayerRun::keys({kAction});
    run.frames(10, hold);
    EXPECT_EQ(run.player()->get("counter"), 10);
    EXPECT_EQ(run.player()->frame_speed, 5);
    // Without this reset the 10 frames before and the 29 after would make 39, well past the 30
    // that a split needs.
    run.frames(1);  // a release starts the count again
    EXPECT_EQ(run.player()->get("counter"), 0);
    EXPECT_EQ(run.player()->frame_speed, 1);
    run.frames(29, hold);
    Held p = testing::hold(*run.game, run.player());
    EXPECT_EQ(p->get("counter"), 29);
    EXPECT_EQ(p->get("player_points"), 2);
    EXPECT_EQ(run.game->count("enemy"), 0);
    // The 30th frame in a row: the line becomes a dot and leaves another dot at exactly its own
    // place.
    run.frames(1, hold);
    p = testing::hold(*run.game, run.player());
    EXPECT_EQ(p->get("player_points"), 1);
    EXPECT_EQ(p->picture, run.game->picture("player_dot"));
    EXPECT_EQ(p->get("counter"), 0);
    EXPECT_EQ(p->frame_speed, 1);
    ASSERT_EQ(run.game->count("enemy_dot"), 1);
    Piece* dot = run.game->first(KindName("enemy_dot"));
    EXPECT_EQ(dot->x(), p->x());
    EXPECT_EQ(dot->y(), p->y());
    EXPECT_EQ(dot->depth, 0);
    EXPECT_FALSE(run.hp.audio().playing("subtract"));
    // One start for each of the two holds. The 30th frame ended the second sound and did not start
    // a third.
    EXPECT_EQ(run.started("subtract"), 2);
    // Cool-down: a dot now, it keeps state 4 and its prompt, and holding does nothing.
    dot->set_pos(200, 200);  // out of reach, so the free choice would be 5
    // State 4 outlasts the split by about 30 frames. After 28 it still stands although the player
    // is a dot, and holding counts nothing; after 31 the free choice gives 5.
    run.frames(28, hold);
    EXPECT_EQ(run.state(), 4);
    EXPECT_EQ(run.player()->get("counter"), 0);
    EXPECT_EQ(run.game->count("enemy_dot"), 1);
    run.frames(3, hold);
    EXPECT_EQ(run.state(), 5);
}

TEST(PlayerAction, AbsorbingGrowsByTheShapesCodeAndRemovesIt) {
    PlayerRun run(room("#...#", kDot + "piece enemy_dot 90 48\n"));
    run.settle();
    ASSERT_EQ(run.state(), 6);
    run.frames(29, PlayerRun::keys({kAction}));
    EXPECT_EQ(run.player()->get("player_points"), 1);
    EXPECT_EQ(run.player()->frame_speed, 1);  // absorbing does not speed the picture up
    EXPECT_EQ(run.started("morph"), 1);
    // The 30th frame adds the codes, 1 + 1 = 2, so the dot becomes a line and the absorbed piece
    // is gone.
    run.frames(1, PlayerRun::keys({kAction}));
    Piece* p = run.player();
    EXPECT_EQ(p->get("player_points"), 2);
    EXPECT_EQ(p->picture, run.game->picture("player_line"));
    EXPECT_EQ(run.game->count("enemy"), 0);
    EXPECT_FALSE(run.hp.audio().playing("morph"));
    EXPECT_EQ(p->timer[1], 30);
    EXPECT_EQ(p->x(), 56);  // no wall within 8 pixels: no nudge
}

// A dot just past the nudge's reach from a wall grows into a line wider than the gap: the line
// is set clear of the wall, or its box would overlap it and no step could ever move it again.
TEST(PlayerAction, AShapeThatGrowsIntoAWallIsSetClearOfItAndCanMoveOn) {
    for (double x : {41.0, 44.0}) {  // 9 and 12 pixels from the wall on the left
        SCOPED_TRACE(x);
        PlayerRun run(room("#...#", player_at(x, 48, "player_dot") + "piece enemy_dot 62 48\n"));
        run.settle();
        run.frames(30, PlayerRun::keys({kAction}));
        Piece* p = run.player();
        ASSERT_EQ(p->get("player_points"), 2);
        EXPECT_FALSE(run.game->collide_at(*p, p->x(), p->y(), run.game->kind_id(KindName("wall"))));
        EXPECT_GE(p->box().left, 32);
        const double before = p->x();
        run.frames(40);  // the cool-down
        run.frames(20, run.joy(120, 0));
        EXPECT_GT(run.player()->x(), before + 10) << "the line moves right";
    }
}

// Going from state 4 to 6 while the key stays down does not clear the counter: 12 + 1 + 16 = 29
// frames change nothing, and one more absorbs. The codes add up to 2 + 1 = 3.
TEST(PlayerAction, TheHoldCountCarriesOverFromSplittingToAbsorbing) {
    PlayerRun run(room("#...#", kLine));
    run.settle();
    const auto hold = PlayerRun::keys({kAction});
    run.frames(12, hold);
    ASSERT_EQ(run.player()->get("counter"), 12);
    run.game->create(KindName("enemy_dot"), 90, 48);
    run.frames(1, hold);
    EXPECT_EQ(run.state(), 6);
    EXPECT_EQ(run.player()->get("counter"), 13);
    run.frames(16, hold);
    EXPECT_EQ(run.player()->get("player_points"), 2);
    run.frames(1, hold);  // 30 frames held in all
    EXPECT_EQ(run.player()->get("player_points"), 3);
    EXPECT_EQ(run.game->count("enemy"), 0);
}

TEST(PlayerAction, GrowingInACornerNudgesTheDotOffBothWalls) {
    // A dot in state 6 keeps it when it then touches plain walls; growing pushes it out.
    PlayerRun run(room("#...#", kDot + "piece enemy_dot 90 60\n"));
    run.settle();
    ASSERT_EQ(run.state(), 6);
    // Moved only after state 6 has settled. From here the dot's box ends at x 127 and begins at y
    // 33, one pixel from each wall.
    run.player()->set_pos(121, 39);  // walls right (x 128) and above (y 32) within 8 pixels
    run.frames(1);
    ASSERT_EQ(run.state(), 6);
    run.frames(30, PlayerRun::keys({kAction}));
    Piece* p = run.player();
    EXPECT_EQ(p->get("player_points"), 2);
    // Each wall pushes 6 pixels away from itself: 121 - 6 = 115 to the left and 39 + 6 = 45
    // downwards.
    EXPECT_EQ(p->x(), 115);
    EXPECT_EQ(p->y(), 45);
}

TEST(PlayerAction, PassingADoorLandsBeyondAndLocksTheKey) {
    PlayerRun run(room("#.1.#", kDot));
    run.settle();
    ASSERT_EQ(run.state(), 0);
    run.frames(1, PlayerRun::keys({kAction}));
    Piece* p = run.player();
    EXPECT_EQ(p->x(), 112);
    EXPECT_EQ(p->y(), 48);
    EXPECT_EQ(p->timer[0], 30);
    EXPECT_EQ(run.started("pass_through_door"), 1);
    if (run.kinds.id("eff_door") >= 0) {
        EXPECT_EQ(run.game->count("eff_door"), 10);
    }
    if (run.kinds.id("eff_door_create") >= 0) {
        EXPECT_EQ(run.game->count("eff_door_create"), 1);
    }
    // Touching the door from the far side now; the lock keeps the key from passing back at once.
    p->set_pos(104, 48);
    run.frames(20, PlayerRun::keys({kAction}));
    EXPECT_EQ(run.player()->x(), 104);
    EXPECT_EQ(run.started("pass_through_door"), 1);
}

TEST(PlayerAction, ARefusedDoorOrButtonSoundsOnceWhileThatSoundPlays) {
    // A door of another shape, a door blocked behind, a button of another shape and an obstacle:
    // states 1 and 3 share one refusal sound.
    for (const char* row : {"#.2.#", "#.1##", "#.t.#", "#.o.#"}) {
        PlayerRun run(room(row, kDot));
        run.settle();
        // The key is down for ten frames, but a sound that is still playing is not started again.
        run.frames(10, PlayerRun::keys({kAction}));
        EXPECT_EQ(run.player()->x(), 56) << row;
        // An obstacle gives state 1 too, and so the same refusal.
        EXPECT_EQ(run.started("pass_through_door_NOT"), 1) << row;
    }
}

TEST(PlayerAction, AButtonIsActivatedOncePerLock) {
    PlayerRun run(room("#.TG#", kDot, "legend G walltog_on\n"));
    run.settle();
    ASSERT_EQ(run.state(), 2);
    // 25 held frames are fewer than the lock of 30, so the button acts once. A second activation
    // would turn the wall back on, and the counts below would fail.
    run.frames(25, PlayerRun::keys({kAction}));
    EXPECT_EQ(run.game->count("walltog_on"), 0);
    EXPECT_EQ(run.game->count("walltog_off"), 1);
    EXPECT_GT(run.player()->timer[0], 0);
}

TEST(PlayerFinish, StopsThePlayerAndAsksForTheNextLevelOnce) {
    PlayerRun run(room("#...#", "piece finish 64 32\n" + player_at(40, 48, "player_dot")));
    run.settle();
    EXPECT_EQ(run.state(), 5);
    // An offset of 100 gives 100 / 150 * 2, about 1.33 pixels a frame. The first frame does not
    // move yet, so 29 steps could cover about 38 pixels, enough to reach the finish.
    run.frames(30, run.joy(100, 0));
    EXPECT_EQ(run.state(), 8);
    // Read through seen() rather than the player piece, because the dialog may already have taken
    // the player away. The same steering for 30 more frames must not change it.
    const double x = run.seen("x");
    run.frames(30, run.joy(100, 0));
    EXPECT_EQ(run.seen("x"), x);
    if (run.kinds.id("next_level_dialog") >= 0) {
        // The dialog takes the player away as it is first drawn, so there is one.
        EXPECT_EQ(run.game->count("next_level_dialog"), 1);
        EXPECT_EQ(run.player(), nullptr);
    } else {
        ASSERT_TRUE(run.player());
        EXPECT_EQ(run.player()->get("playerState"), 8);
    }
}

TEST(PlayerEater, AnEaterTileIsTheEndOfTheAttempt) {
    PlayerRun run(room("#...#", "piece enemy_eater 64 32\n" + player_at(40, 48, "player_dot")));
    run.settle();
    // After settling, the dot's right edge is at 46, 18 pixels short of the tile at 64, and
    // nothing has been eaten yet.
    EXPECT_EQ(run.started("eaten"), 0);
    // 19 steps of about 1.33 pixels make some 25, more than the 18 needed to touch the tile.
    run.frames(20, run.joy(100, 0));
    EXPECT_GE(run.started("eaten"), 1);
    if (run.kinds.id("restart_dialog") >= 0) {
        EXPECT_EQ(run.game->count("restart_dialog"), 1);
        EXPECT_EQ(run.player(), nullptr);
    }
}

TEST(PlayerPickups, EachAbilitySetsItsFlagAndTakesEveryPieceOfItsKind) {
    const char* pickups[][2] = {{"ability_teleport", "can_teleport"},
                                {"ability_see", "can_see"},
                                {"ability_combine", "can_combine"},
                                {"ability_push", "can_push"}};
    for (auto [kind, flag] : pickups) {
        const std::string k = kind;
        PlayerRun run(
            room("#...#", kDot + "piece " + k + " 60 48\npiece " + k + " 100 48\npiece ability_see 300 300\n"));
        run.settle();
        Piece* level = run.game->first(KindName("variable_exchange"));
        EXPECT_EQ(level->get(flag), 1) << kind;
        EXPECT_EQ(run.game->count(KindName(kind)), 0) << kind;
        for (const char* other : {"can_teleport", "can_see", "can_combine", "can_push"})
            if (std::string(other) != flag) {
                EXPECT_EQ(level->get(other), 0) << kind << " " << other;
            }
        if (k != "ability_see") {
            EXPECT_EQ(run.game->count("ability_see"), 1) << kind;
        }
    }
}

// The piece lies to the right of the player, which is side 1. Some kinds store that side in
// push_dir, some set touched, some do both, and the shooter and the obstacle take neither.
TEST(PlayerContact, TouchedCircuitPiecesLearnTheSideOrShowTheirReach) {
    struct Case {
        const char* kind;
        double push_dir, touched;
    } cases[] = {
        {"kinetic", 1, 0},      {"toggle_kinetic", 0, 1}, {"toggle_range", 0, 1},         {"toggle_plus", 1, 0},
        {"wifi", 1, 1},         {"shooter", 0, 0},        {"toggle_shooter_right", 1, 0}, {"toggle_gun_dot", 1, 1},
        {"disruptor_on", 1, 1}, {"obstacle", 0, 0},
    };
    for (const Case& c : cases) {
        PlayerRun run(room("#...#", "piece " + std::string(c.kind) + " 64 32\n" + kDot));
        run.settle();
        // Contact is established first; without it the rows that expect 0 and 0 would pass even if
        // nothing had been touched.
        ASSERT_NE(run.player()->get("_inst"), 0) << c.kind;
        EXPECT_EQ(run.player()->get("_where"), 1) << c.kind;
        EXPECT_EQ(run.seen("inst_push_dir"), c.push_dir) << c.kind;
        EXPECT_EQ(run.seen("inst_touched"), c.touched) << c.kind;
    }
}

// Restart works in a level with or without a player (a film not yet watched, the on-button form):
// a player stuck there needs it most. Ending the game stays the player's.
TEST(PlayerKeys, RestartWorksWithOrWithoutAPlayerAndEndingOnlyWithOne) {
    struct Case {
        int key;
        bool with_player;
        bool restarted, ended;
    } cases[] = {{82, true, true, false}, {27, true, false, true}, {82, false, true, false}, {27, false, false, false}};
    for (const Case& c : cases) {
        PlayerRun run(room("#...#", c.with_player ? kDot : ""));
        run.frames(3);
        Piece* level = run.game->first(KindName("variable_exchange"));
        const PieceId level_id = level->id;
        level->set("has_key", 1);
        run.frames(1, PlayerRun::keys({c.key}));
        run.frames(1, PlayerRun::keys({c.key}));  // held, not pressed again
        Piece* now = run.game->first(KindName("variable_exchange"));
        ASSERT_TRUE(now || c.ended);
        EXPECT_EQ(run.game->ended(), c.ended) << c.key;
        if (!c.ended) {
            EXPECT_EQ(now->id != level_id, c.restarted) << c.key;
            EXPECT_EQ(now->get("has_key"), c.restarted ? 0 : 1) << c.key;
        }
    }
}

// A line in a pen one tile wide, touching its line door above: pressing action passes, whatever the
// joystick presses into at the same time (pressed against the pen's side wall, the door used to be
// judged from that wall's side and refused the very shape it admits).
TEST(PlayerAction, TheDoorTouchedIsPassedWhateverTheJoystickPushesInto) {
    struct Case {
        const char* what;
        double dx, dy;
    } cases[] = {{"no steering", 0, 0},           {"up into the door", 0, -100}, {"right into the wall", 100, 0},
                 {"left into the wall", -100, 0}, {"up and right", 70, -70},     {"up and left", -70, -70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerRun run(testing::map_layout("legend D door_line\n", {"#####", "#...#", "##D##", "##.##", "#####"},
                                          player_at(80, 107, "player_line")));
        run.settle();
        run.frames(30, run.joy(c.dx, c.dy));
        ASSERT_EQ(run.state(), 0) << "beside its own door, with the far tile free";
        run.frames(1, run.joy(c.dx, c.dy, {kAction}));
        Piece* p = run.player();
        ASSERT_TRUE(p);
        EXPECT_EQ(p->x(), 80);
        EXPECT_LT(p->y(), 64) << "still below the door at y " << p->y();
    }
}

}  // namespace
}  // namespace tess
