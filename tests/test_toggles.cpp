// test_toggles.cpp: button activation — negative, wall and door buttons, flag-only types, the combine signs.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "test_doors_fixture.hpp"
#include "tiles/toggles.hpp"

namespace tess {
namespace {

using testing::Held;
using testing::hold;
using testing::TileRun;
using Tiles = std::set<std::pair<int, int>>;

// Positions are divided by 32 and truncated, so a piece placed by its corner and one placed by its
// centre give the same tile: x 128 and x 144 are both column 4. Being a set, the result ignores
// the order in which the game lists its pieces, and two pieces of the kind on one tile count once.
Tiles tiles_of(Game& game, const char* kind) {
    Tiles out;
    for (Piece* p : game.all(KindName(kind))) out.insert({int(p->x()) / 32, int(p->y()) / 32});
    return out;
}

// Matches whole names, so a longer sound name that contains the word is not counted. The cast
// turns the signed result of std::count into the unsigned type the callers compare with.
size_t count_of(const std::vector<std::string>& v, const std::string& s) {
    return size_t(std::count(v.begin(), v.end(), s));
}

// Five o tiles and three e tiles take part in the swap. X and f are the controls that must survive
// it. The button N is at column 4, row 2, with the player right beside it in column 3.
const char* kNegativeLevel =
    "tessarine-level 1\n"
    "legend o obstacle\nlegend e empty\nlegend N toggle_negative_dot\nlegend P player picture=player_dot\n"
    "legend X obstacle_forever\nlegend f empty_forever\n"
    "piece variable_exchange 0 0\n"
    "map\n"
    "ooeXf\n"
    "oe...\n"
    "oe.PN\n"
    "o....\n"
    "end\n";

// Guards against a swap done in two sweeps. If all walls became floor first and then all floor
// became wall, the new floor would be turned back and everything would end up as one kind.
// Comparing tile sets crosswise catches that, since each old set must turn up whole under the
// other kind.
TEST(NegativeButton, SwapsWallsAndFloorEachPieceOnceAndPutsThePlayerOnTheButton) {
    TileRun run(kNegativeLevel);
    Held player = hold(*run.game, run.player());
    Held button = hold(*run.game, run.tile(4, 2, "toggle"));
    ASSERT_TRUE(player && button);
    const Tiles walls = tiles_of(*run.game, "obstacle"), floors = tiles_of(*run.game, "empty");
    ASSERT_EQ(walls.size(), 5u);
    ASSERT_EQ(floors.size(), 3u);
    // The id is kept because the activation changes the player's kind. Finding the same id
    // afterwards shows that the piece was converted in place and not replaced by a new one.
    const PieceId player_id = player->id;
    run.frames(3);
    // Set before the activation, because the swapped walls take their picture from the reality at
    // that moment; the check for wall_green below depends on it.
    run.set_reality(2);

    activate_toggle(*run.game, *button);
    EXPECT_EQ(count_of(run.sounds(), "toggle"), 1u);
    EXPECT_EQ(tiles_of(*run.game, "obstacle"), floors);
    EXPECT_EQ(tiles_of(*run.game, "empty"), walls);
    for (Piece* w : run.game->all("obstacle")) {
        EXPECT_EQ(w->picture, run.game->picture("wall_green"));  // the reality in force
        EXPECT_EQ(w->frame_speed, 0);
        EXPECT_EQ(w->timer[0], 100);
        EXPECT_EQ(w->depth, -10);
        EXPECT_TRUE(run.game->is_a(*w, "wall"));
    }
    for (Piece* f : run.game->all("empty")) {
        EXPECT_EQ(f->picture, run.game->picture("empty"));
        EXPECT_EQ(f->depth, 10);
    }
    // One X and one f were laid out, and both are still there: the swap goes by exact kind and
    // leaves the forever variants out.
    EXPECT_EQ(run.game->count("obstacle_forever"), 1);
    EXPECT_EQ(run.game->count("empty_forever"), 1);
    // The player became its on-button form, centred on the button, with its shape kept.
    Piece* form = run.game->find(player_id);
    ASSERT_TRUE(form);
    EXPECT_TRUE(run.game->is_a(*form, "player1"));
    // The button's tile starts at (128, 64), and half a tile more gives its centre, (144, 80). The
    // player began one column to the left, so this also proves that it was moved.
    EXPECT_EQ(form->x(), 4 * 32 + 16);
    EXPECT_EQ(form->y(), 2 * 32 + 16);
    EXPECT_EQ(run.game->kind_field("variable_exchange", "_nr_pt_pl"), 1);

    // Back as a player, a second activation restores the layout it started with.
    run.game->change_kind(*form, "player");
    (*form)["player_points"] = 1;
    // Two swaps cancel out, so the sets taken before the first activation serve as the expected
    // result here without crossing them over.
    activate_toggle(*run.game, *button);
    EXPECT_EQ(tiles_of(*run.game, "obstacle"), walls);
    EXPECT_EQ(tiles_of(*run.game, "empty"), floors);
}

// Goes through the input path instead of calling activate_toggle directly, so it covers the guard
// against repeats while a key stays down.
TEST(NegativeButton, HoldingTheActionKeySwapsOnce) {
    TileRun run(kNegativeLevel);
    Piece* player = run.player();
    ASSERT_TRUE(player);
    player->set_pos(4 * 32 - 6, 2 * 32 + 16);  // its right edge against the button
    const Tiles walls = tiles_of(*run.game, "obstacle"), floors = tiles_of(*run.game, "empty");
    InputFrame action;
    action.keys_held = {32};
    run.frames(40);  // past the player's start-up action lock
    // Twenty frames with the key down would give twenty swaps if each frame counted, and an even
    // number restores the layout. The tile checks therefore catch even counts, and the sound count
    // below catches odd ones such as three.
    run.frames(20, action);
    EXPECT_EQ(tiles_of(*run.game, "obstacle"), floors);
    EXPECT_EQ(tiles_of(*run.game, "empty"), walls);
    EXPECT_EQ(count_of(run.sounds(), "toggle"), 1u);
    EXPECT_EQ(run.game->count("player1"), 1);
}

TEST(NegativeButton, WrongShapeOnlyRefuses) {
    TileRun run(kNegativeLevel);
    Piece* player = run.player();
    Piece* button = run.tile(4, 2, "toggle");
    ASSERT_TRUE(player && button);
    // The button is the dot variant, while 2 is the shape that the line button further down
    // accepts, so this player does not fit.
    run.set_shape(*player, 2);
    const Tiles walls = tiles_of(*run.game, "obstacle");
    const double px = player->x();
    activate_toggle(*run.game, *button);
    // The whole sound list is compared, which also proves that no toggle sound came before the
    // refusal. The shape is thus tested before anything is played or changed.
    EXPECT_EQ(run.sounds(), std::vector<std::string>{"pass_through_door_NOT"});
    EXPECT_EQ(tiles_of(*run.game, "obstacle"), walls);
    EXPECT_TRUE(run.game->is_a(*player, "player"));
    EXPECT_EQ(player->x(), px);
}

// Green walls on row 0 (raised) and row 1 (lowered), a line wall button.
const char* kWallLevel =
    "tessarine-level 1\n"
    "legend W walltog_on\nlegend w walltog_off\nlegend T toggle_wall_line\nlegend P player picture=player_line\n"
    "piece variable_exchange 0 0\n"
    "map\n"
    "WW.W\n"
    "w.ww\n"
    ".PT.\n"
    "end\n";

// Both kinds start with three tiles, so counting them would look the same before and after. The
// tile sets show that the raised and lowered positions really changed over.
TEST(WallButton, TogglesEveryGreenWallOnceAndTwiceRestores) {
    TileRun run(kWallLevel);
    Piece* player = run.player();
    Piece* button = run.tile(2, 2, "toggle");
    ASSERT_TRUE(player && button);
    // A line button needs shape 2; with another shape the activation ends in a refusal, as the
    // wrong-shape test below shows.
    run.set_shape(*player, 2);
    const Tiles on = tiles_of(*run.game, "walltog_on"), off = tiles_of(*run.game, "walltog_off");
    activate_toggle(*run.game, *button);
    EXPECT_EQ(tiles_of(*run.game, "walltog_on"), off);
    EXPECT_EQ(tiles_of(*run.game, "walltog_off"), on);
    // Whether a tile is a wall follows from its kind, not from a flag, so the change of kind has
    // to bring the wall ancestry along and also take it away again.
    for (Piece* p : run.game->all("walltog_on")) EXPECT_TRUE(run.game->is_a(*p, "wall"));
    for (Piece* p : run.game->all("walltog_off")) {
        EXPECT_FALSE(run.game->is_a(*p, "wall"));
        EXPECT_EQ(p->picture, run.game->picture("walltog_off"));
    }
    activate_toggle(*run.game, *button);
    EXPECT_EQ(tiles_of(*run.game, "walltog_on"), on);
    EXPECT_EQ(tiles_of(*run.game, "walltog_off"), off);
    EXPECT_EQ(run.sounds(), (std::vector<std::string>{"toggle", "toggle"}));
}

// Raising a lowered wall under a piece would leave that piece inside a wall, so a single occupant
// blocks the swap for the whole level. The lowered tiles are (0,1), (2,1) and (3,1); occupants
// elsewhere must not matter, even on a raised wall such as (3,0).
TEST(WallButton, RefusesWhileAnythingStandsOnALoweredWall) {
    struct Case {
        const char* who;
        int col, row;
        bool refused;
    } cases[] = {
        {"enemy", 0, 1, true},  // on a lowered wall
        {"zombie", 3, 1, true},  {"enemy", 1, 1, false},  // on plain floor
        {"zombie", 3, 0, false},  // on a raised wall: only lowered ones count
        {"player", 2, 1, true},  // the player on the lowered wall above the button
        {"player", 1, 2, false},  // where it stands in the layout
        {nullptr, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.who ? c.who : "nobody") + " at " + std::to_string(c.col) + "," +
                     std::to_string(c.row));
        TileRun run(kWallLevel);
        Piece* player = run.player();
        Piece* button = run.tile(2, 2, "toggle");
        ASSERT_TRUE(player && button);
        run.set_shape(*player, 2);
        // The null entry has to be ruled out first, because building a string_view from a null
        // pointer is undefined. The string_view makes this a comparison of text, where two plain
        // char pointers would compare addresses. The player case moves the existing player, so
        // there is never a second one.
        if (c.who && c.who == std::string_view("player")) {
            player->set_pos(c.col * 32 + 16, c.row * 32 + 16);
        } else if (c.who) {
            // Half a tile is added to stand the piece on the tile's centre: column 3, row 1
            // becomes (112, 48).
            Piece* shape = run.game->create(KindName(c.who), c.col * 32 + 16, c.row * 32 + 16);
            ASSERT_TRUE(shape);
            run.game->set_picture(*shape, c.who == std::string("enemy") ? "player_dot" : "zombie_dot");
        }
        const Tiles on = tiles_of(*run.game, "walltog_on");
        activate_toggle(*run.game, *button);
        if (c.refused) {
            // Unlike a wrong shape, an occupied wall is found after the toggle sound has been
            // played, so both sounds are expected, in this order.
            EXPECT_EQ(run.sounds(), (std::vector<std::string>{"toggle", "pass_through_door_NOT"}));
            EXPECT_EQ(tiles_of(*run.game, "walltog_on"), on);
        } else {
            EXPECT_EQ(run.sounds(), std::vector<std::string>{"toggle"});
            // A difference is enough here, since the test above already checks the exact result of
            // a swap.
            EXPECT_NE(tiles_of(*run.game, "walltog_on"), on);
        }
    }
}

TEST(WallButton, WrongShapeOnlyRefuses) {
    TileRun run(kWallLevel);
    Piece* button = run.tile(2, 2, "toggle");
    ASSERT_TRUE(run.player() && button);
    // Shape 3 does not fit the line button. The refusal comes before the toggle sound, so the list
    // holds one entry where a blocked swap has two.
    run.set_shape(*run.player(), 3);
    const Tiles on = tiles_of(*run.game, "walltog_on");
    activate_toggle(*run.game, *button);
    EXPECT_EQ(run.sounds(), std::vector<std::string>{"pass_through_door_NOT"});
    EXPECT_EQ(tiles_of(*run.game, "walltog_on"), on);
}

// The cycle runs dot, line, triangle, square and back to dot, with the colour suffix kept. Four
// activations therefore lead back to the starting layout, and the key door stays outside the cycle
// throughout.
TEST(DoorButton, TurnsEveryShapeDoorToTheNextShapeOfItsGroup) {
    TileRun run(
        "tessarine-level 1\n"
        "legend P player picture=player_dot\nlegend T toggle_door_dot\n"
        "legend a door_dot_RED\nlegend b door_square_GREY\nlegend c door_triangle\nlegend d door_key\n"
        "legend e door_line_BLACK\nlegend f door_square_GREEN\nlegend g door_dot_BLUE\n"
        "piece variable_exchange 0 0\n"
        "map\n"
        "abcdefg\n"
        ".PT....\n"
        "end\n");
    Held button = hold(*run.game, run.tile(2, 1, "toggle"));
    ASSERT_TRUE(run.player() && button);
    std::vector<Held> doors;
    // The index in this vector is the door's column, and the expected names and realities below
    // are listed in the same order.
    for (int col = 0; col < 7; ++col) doors.push_back(hold(*run.game, run.tile(col, 0, "door")));
    for (const Held& d : doors) ASSERT_TRUE(d);
    Held grey = doors[1];
    (*grey)["door_open"] = 1;
    // Lets the opened door start its countdown. Without a running timer, the reset checks at the
    // end would also pass for a door that had never been open.
    run.frames(2);
    ASSERT_EQ(grey->timer[0], 119);

    // Rows are the number of activations modulo four, columns are the doors. Reading down the
    // second column gives square, dot, line and triangle, all GREY; row 0 is the layout in the
    // map.
    const std::vector<std::vector<std::string>> cycle = {
        {"door_dot_RED", "door_square_GREY", "door_triangle", "door_key", "door_line_BLACK", "door_square_GREEN",
         "door_dot_BLUE"},
        {"door_line_RED", "door_dot_GREY", "door_square", "door_key", "door_triangle_BLACK", "door_dot_GREEN",
         "door_line_BLUE"},
        {"door_triangle_RED", "door_line_GREY", "door_dot", "door_key", "door_square_BLACK", "door_line_GREEN",
         "door_triangle_BLUE"},
        {"door_square_RED", "door_triangle_GREY", "door_line", "door_key", "door_dot_BLACK", "door_triangle_GREEN",
         "door_square_BLUE"},
    };
    // One value per door, the same at each step, because the reality belongs to the colour group
    // and not to the shape. GREY, the plain door and the key door share 4.
    const int realities[] = {1, 4, 4, 4, 0, 2, 3};
    for (int step = 1; step <= 4; ++step) {
        activate_toggle(*run.game, *button);
        // Steps 1 to 3 use rows 1 to 3, and step 4 wraps to row 0, the starting names.
        const auto& want = cycle[size_t(step % 4)];
        for (size_t i = 0; i < doors.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(step) + " door " + want[i]);
            EXPECT_EQ(run.game->kind_name(*doors[i]), want[i]);
            EXPECT_EQ(doors[i]->get("door_reality"), realities[i]);
            // Index 3 is the key door, which the button does not convert, so the reset and repaint
            // checks do not apply to it.
            if (i != 3) {
                EXPECT_EQ(doors[i]->get("door_open"), 0);
                EXPECT_EQ(doors[i]->picture, run.game->picture(want[i]));
            }
        }
        // The first door starts as a dot, type 1. After step 1 it is a line, type 2, and after
        // step 4 the remainder is 0, which gives type 1 again.
        EXPECT_EQ(doors[0]->get("door_type"), (step % 4) + 1);
        EXPECT_EQ(doors[3]->get("door_type"), 5);
        EXPECT_EQ(run.game->first("change_reality")->timer[0], 1);  // coloured doors repainted next frame
        run.frames(1);
    }
    // The grey door lost its open time when it changed.
    EXPECT_EQ(grey->get("door_open"), 0);
    EXPECT_EQ(int(grey->frame), 0);
    // A timer of -1 is off, so the old countdown cannot go on to act on the converted door.
    EXPECT_EQ(grey->timer[0], -1);
    EXPECT_EQ(count_of(run.sounds(), "toggle"), 4u);
}

// Works on names alone, without a level. A name has a successor when it holds one of the four
// cycle shapes and either no suffix or a known colour; a missing shape, door_hexagon or the suffix
// PINK rules it out.
TEST(DoorButton, NextDoorKindKeepsTheGroupAndLeavesOtherKindsAlone) {
    struct Case {
        const char* kind;
        const char* next;
    } cases[] = {{"door_square_BLUE", "door_dot_BLUE"},
                 {"door_dot", "door_line"},
                 {"door_line_GREY", "door_triangle_GREY"},
                 {"door_key", ""},
                 {"door", ""},
                 {"door_GREY", ""},
                 {"door_dot_PINK", ""},
                 {"obstacle", ""},
                 {"door_hexagon", ""}};
    for (const Case& c : cases) EXPECT_EQ(next_door_kind(c.kind), c.next) << c.kind;
}

// Two activations tell a flag that is set from one that is flipped: toggle_plus goes 0, 1, 1,
// while disruptor_on goes 1, 0, 1. The player is a dot in all cases, and even toggle_gun_triangle
// does not refuse it.
TEST(Toggles, FlagOnlyTypesSetTheirFlagAndMoveNothing) {
    struct Case {
        const char* kind;
        const char* field;
        double before, after_one, after_two;
        size_t toggles_per_use;
    } cases[] = {
        {"toggle_gun_triangle", "activated", 0, 1, 1, 0},
        {"toggle_plus", "activated", 0, 1, 1, 1},
        {"toggle_minus", "activated", 0, 1, 1, 1},
        {"disruptor_on", "online", 1, 0, 1, 1},
        {"disruptor_off", "online", 0, 1, 0, 1},
        {"keybox", "online", 0, 1, 1, 0},
        {"firebox", "online", 0, 1, 1, 0},
        {"creditsbox", "online", 0, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TileRun run(std::string("tessarine-level 1\nlegend B ") + c.kind +
                    "\nlegend P player picture=player_dot\npiece variable_exchange 0 0\nmap\n.PB\nend\n");
        Piece* button = run.tile(2, 0, "toggle");
        ASSERT_TRUE(button);
        Piece* player = run.player();
        const double px = player->x(), bx = button->x();
        EXPECT_EQ(button->get(c.field), c.before);
        activate_toggle(*run.game, *button);
        EXPECT_EQ(button->get(c.field), c.after_one);
        activate_toggle(*run.game, *button);
        EXPECT_EQ(button->get(c.field), c.after_two);
        // Two activations were made, so a type that sounds on use must give two sounds and a
        // silent one such as keybox none.
        EXPECT_EQ(count_of(run.sounds(), "toggle"), 2 * c.toggles_per_use);
        EXPECT_EQ(count_of(run.sounds(), "pass_through_door_NOT"), 0u);
        EXPECT_EQ(player->x(), px);
        EXPECT_EQ(button->x(), bx);
        // The three kinds with "box" in their name are fixed in place; the other five can be
        // pushed.
        EXPECT_EQ(button->get("pushable"), std::string(c.kind).find("box") == std::string::npos ? 1 : 0);
    }
}

// The printers start out different, 1 and 0. Flipping each by itself would leave them different,
// as 0 and 1; taking the opposite of the first gives 0 for both, and the next use gives 1 for
// both.
TEST(Toggles, PrinterButtonFlipsEveryPrinterToTheOppositeOfTheFirst) {
    TileRun run(
        "tessarine-level 1\n"
        "legend K toggle_kinetic\nlegend P player picture=player_square\n"
        "piece variable_exchange 0 0\n"
        "map\n.PK\nend\n"
        "piece kinetic 96 96 inst_to_create=1 marked=1\n"
        "piece kinetic 160 96 inst_to_create=0 marked=1\n");
    Piece* button = run.tile(2, 0, "toggle");
    auto printers = run.game->all("kinetic");
    ASSERT_TRUE(button);
    ASSERT_EQ(printers.size(), 2u);
    activate_toggle(*run.game, *button);
    for (Piece* p : printers) {
        EXPECT_EQ(p->get("inst_to_create"), 0);
        EXPECT_EQ(p->get("marked"), 0);
    }
    activate_toggle(*run.game, *button);
    for (Piece* p : printers) EXPECT_EQ(p->get("inst_to_create"), 1);
    EXPECT_EQ(run.sounds(), (std::vector<std::string>{"toggle", "toggle"}));

    // With neither a printer nor a player in the level there is no first printer to read, and the
    // activation must still get through and play its sound.
    TileRun bare("tessarine-level 1\nlegend K toggle_kinetic\npiece variable_exchange 0 0\nmap\nK\nend\n");
    Piece* lone = bare.tile(0, 0, "toggle");
    ASSERT_TRUE(lone);
    activate_toggle(*bare.game, *lone);
    EXPECT_EQ(bare.sounds(), std::vector<std::string>{"toggle"});
}

// found_one keeps button_subtract alive and found_two keeps button_add, so removing one of them
// must take away its own sign and leave the other.
TEST(CombineSigns, SparkWhileTheirShapeIsSelectedAndLeaveWithIt) {
    TileRun run("tessarine-level 1\npiece variable_exchange 0 0\n");
    Held one = hold(*run.game, run.game->create(KindName("found_one"), 0, 0));
    Held two = hold(*run.game, run.game->create(KindName("found_two"), 0, 0));
    Held minus = hold(*run.game, run.game->create(KindName("button_subtract"), 200, 100));
    Held plus = hold(*run.game, run.game->create(KindName("button_add"), 300, 100));
    ASSERT_TRUE(one && two && minus && plus);
    const ViewRect before = run.game->view;
    run.frames(5);
    // Each sign makes one spark a frame, and after five frames none has faded yet.
    EXPECT_EQ(run.game->count("minus"), 5);
    EXPECT_EQ(run.game->count("plus"), 5);
    for (Piece* s : run.game->all("plus")) EXPECT_EQ(s->depth, -80);
    EXPECT_EQ(run.game->view.x, before.x);  // no finger: no camera move

    // A finger drags: only the minus sign eases the camera toward it.
    InputFrame touch;
    touch.touches.push_back({1, true, 1200, 700});
    run.frames(1, touch);
    EXPECT_GT(run.game->view.x, before.x);
    EXPECT_GT(run.game->view.y, before.y);

    run.game->remove(*one);
    run.frames(1);
    EXPECT_EQ(run.game->count("button_subtract"), 0);
    EXPECT_EQ(run.game->count("button_add"), 1);
    // The last minus spark is older than its 20 frames by now. The plus sign has run for 32 frames
    // and loses about one spark for each new one, so its count has settled at 19 or 20.
    run.frames(25);  // sparks fade 20 frames after they were made
    EXPECT_EQ(run.game->count("minus"), 0);
    EXPECT_LE(run.game->count("plus"), 20);
    EXPECT_GE(run.game->count("plus"), 19);
    run.game->remove(*two);
    // One frame more than a spark lives, so that even the newest plus spark is gone once its sign
    // has left.
    run.frames(21);
    EXPECT_EQ(run.game->count("button_add"), 0);
    EXPECT_EQ(run.game->count("plus"), 0);
}

}  // namespace
}  // namespace tess
