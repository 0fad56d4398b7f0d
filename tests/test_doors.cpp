// test_doors.cpp: which doors let the player through, where it lands, grey and key doors, passage effects.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "test_doors_fixture.hpp"
#include "tiles/doors.hpp"

namespace tess {
namespace {

using testing::Held;
using testing::hold;
using testing::TileRun;

// A player on tile (1, 1), a door on its right, and whatever `beyond` names on the far tile.
std::string door_row(const std::string& door, const std::string& beyond) {
    // Column 1 holds the player, column 2 the door and column 3 the far tile, all in row 1. With
    // 32-pixel tiles that puts the door at x 64 to 96 and y 32 to 64, and the centre of the far
    // tile at (112, 48), the numbers the later tests rely on.
    return "tessarine-level 1\n"
           "legend D " +
           door +
           "\n"
           "legend B " +
           beyond +
           "\n"
           "legend P player picture=player_dot\n"
           "piece variable_exchange 0 0\n"
           "map\n"
           "......\n"
           ".PDB..\n"
           "......\n"
           "end\n";
}

// Asks door_passable directly, without moving the player or pressing a key, so each row isolates
// one reason to admit or refuse. Shape, reality, key or grey state, and the far tile must all
// agree. For example, door_line_RED admits shape 2 in reality 1, but not in reality 0.
TEST(Doors, AdmitByShapeRealityKeyAndFreeFarSide) {
    struct Case {
        const char* door;
        int shape;
        int reality;
        bool key;
        bool grey_open;
        const char* beyond;
        bool passes;
    } cases[] = {
        {"door_line", 2, 0, false, false, "none", true},  // plain doors stand in every reality
        {"door_line", 2, 3, false, false, "none", true},
        {"door_line", 1, 0, false, false, "none", false},
        {"door_line_RED", 2, 1, false, false, "none", true},
        {"door_line_RED", 2, 0, false, false, "none", false},  // a wall outside its reality
        {"door_dot_BLACK", 1, 0, false, false, "none", true},
        {"door_dot_BLACK", 1, 2, false, false, "none", false},
        {"door_triangle_GREEN", 3, 2, false, false, "none", true},
        {"door_triangle_GREEN", 3, 3, false, false, "none", false},
        {"door_square_BLUE", 4, 3, false, false, "none", true},
        {"door_square_BLUE", 3, 3, false, false, "none", false},
        {"door_dot", 1, 0, false, false, "obstacle", false},  // far side blocked
        {"door_dot", 1, 0, false, false, "wall", false},
        {"door_dot", 1, 0, false, false, "toggle_gun_dot", false},
        {"door_dot", 1, 0, false, false, "walltog_off", true},  // floors do not block
        {"door_dot", 1, 0, false, false, "empty", true},
        {"door_dot", 1, 0, false, false, "attention", true},
        {"door_key", 3, 0, false, false, "none", false},
        {"door_key", 3, 2, true, false, "none", true},
        {"door_key", 1, 3, true, false, "none", true},
        {"door_key", 1, 0, true, false, "obstacle", false},
        {"door_line_GREY", 2, 0, false, false, "none", false},  // no signal yet
        {"door_line_GREY", 2, 1, false, true, "none", true},
        {"door_line_GREY", 1, 0, false, true, "none", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.door) + " shape " + std::to_string(c.shape) + " reality " +
                     std::to_string(c.reality) + " beyond " + c.beyond);
        // A new level for each row keeps a key, an open grey door or a changed reality from
        // leaking into the next one.
        TileRun run(door_row(c.door, c.beyond));
        Held player = hold(*run.game, run.player());
        Held door = hold(*run.game, run.tile(2, 1, "door"));
        ASSERT_TRUE(player && door);
        run.set_shape(*player, c.shape);
        run.set_reality(c.reality);
        if (c.key) run.game->set_kind_field("variable_exchange", "has_key", 1);
        if (c.grey_open) (*door)["door_open"] = 1;
        // The state is set first and then one frame runs, so the door has updated itself from the
        // shape, reality and key before it is asked.
        run.frames(1);
        // Side 1 is the passage that lands right of the door, which is where `beyond` stands.
        // Another side would test a different landing tile.
        EXPECT_EQ(door_passable(*run.game, *player, *door, 1), c.passes);
    }
}

// The reality stays the same through the whole loop while doors of several colours each open for
// their shape. Opening therefore follows the shape alone here, and the reality is left to
// door_passable.
TEST(Doors, ShapeDoorsOpenAndShowOpenForThePlayersShapeOnly) {
    TileRun run(
        "tessarine-level 1\n"
        "legend P player picture=player_dot\n"
        "legend 1 door_dot_RED\nlegend 2 door_line\nlegend 3 door_triangle_BLUE\nlegend 4 door_square_BLACK\n"
        "piece variable_exchange 0 0\n"
        "map\n.P.1234\nend\n");
    Piece* player = run.player();
    ASSERT_TRUE(player);
    for (int shape = 1; shape <= 4; ++shape) {
        run.set_shape(*player, shape);
        run.frames(1);
        for (int col = 3; col <= 6; ++col) {
            Piece* door = run.tile(col, 0, "door");
            ASSERT_TRUE(door);
            // Digit n of the map stands in column n + 2, so shape 2 must open the door in column 4
            // and leave columns 3, 5 and 6 closed.
            const bool mine = col - 2 == shape;
            EXPECT_EQ(door->get("door_open"), mine ? 1 : 0) << "shape " << shape << " door " << col;
            EXPECT_EQ(int(door->frame), mine ? 1 : 0) << "shape " << shape << " door " << col;
        }
    }
}

// Picture and door_open are updated apart: in the on-button form the frame follows the new shape,
// while door_open keeps what the last frame with a regular player left in it.
TEST(Doors, WhileThePlayerStandsOnANegativeButtonOnlyTheDoorPictureFollowsItsShape) {
    TileRun run(
        "tessarine-level 1\n"
        "legend P player picture=player_dot\nlegend N toggle_negative_line\n"
        "legend 2 door_line_BLUE\nlegend 3 door_triangle\n"
        "piece variable_exchange 0 0\n"
        "map\n.N.23\n.P...\nend\n");
    Held player = hold(*run.game, run.player());
    Held line_door = hold(*run.game, run.tile(3, 0, "door"));
    Held triangle_door = hold(*run.game, run.tile(4, 0, "door"));
    ASSERT_TRUE(player && line_door && triangle_door);
    run.set_shape(*player, 3);
    run.frames(1);
    // The triangle door has to be open beforehand, or the check that door_open stays unchanged
    // would prove nothing.
    ASSERT_EQ(triangle_door->get("door_open"), 1);
    // The on-button form takes its shape from the level controller.
    run.game->set_kind_field("variable_exchange", "_nr_pt_pl", 2);
    // (48, 16) is the centre of tile (1, 0), where the negative button lies. The player started
    // one tile below it.
    player->set_pos(48, 16);
    run.game->change_kind(*player, "player1");
    (*player)["player_points"] = 2;
    run.frames(1);
    // Confirms that the piece is still player1 after the frame. Had it turned back into a player,
    // door_open would follow its shape again and the checks below would fail.
    ASSERT_FALSE(run.player());
    EXPECT_EQ(int(line_door->frame), 1);
    EXPECT_EQ(int(triangle_door->frame), 0);
    EXPECT_EQ(line_door->get("door_open"), 0);  // the doors open again only for the player
    EXPECT_EQ(triangle_door->get("door_open"), 1);
}

// The landing point is the door's centre (80, 48) moved one 32-pixel tile: side 1 gives x 80 + 32
// = 112, side 2 gives y 48 - 32 = 16, and sides 3 and 4 mirror these. A side outside 1 to 4 moves
// nothing.
TEST(Doors, PassageLandsOnTheTileBeyondTheTouchedSide) {
    TileRun run(door_row("door_dot", "none"));
    Piece* player = run.player();
    Piece* door = run.tile(2, 1, "door");  // top-left corner (64, 32)
    ASSERT_TRUE(player && door);
    struct Case {
        int side;
        double x, y;
    } cases[] = {{1, 112, 48}, {2, 80, 16}, {3, 48, 48}, {4, 80, 80}, {0, 7, 9}, {5, 7, 9}, {-1, 7, 9}};
    for (const Case& c : cases) {
        // (7, 9) is no landing point of any side, so a player that was not moved can be told from
        // one that was.
        player->set_pos(7, 9);
        pass_through_door(*run.game, *player, *door, c.side);
        EXPECT_EQ(player->x(), c.x) << "side " << c.side;
        EXPECT_EQ(player->y(), c.y) << "side " << c.side;
    }
}

TEST(Doors, GreyDoorStaysOpen120FramesFromOpeningThenClosesUntilOpenedAgain) {
    TileRun run(door_row("door_square_GREY", "none"));
    Held door = hold(*run.game, run.tile(2, 1, "door_GREY"));
    ASSERT_TRUE(door);
    EXPECT_EQ(door->get("cx"), 80);
    EXPECT_EQ(door->get("cy"), 48);
    // lx and ly form a whole-numbered point somewhere on the door's tile, so a range is checked
    // here and not an exact value.
    EXPECT_GE(door->get("lx"), 64);
    EXPECT_LE(door->get("lx"), 96);
    EXPECT_GE(door->get("ly"), 32);
    EXPECT_LE(door->get("ly"), 64);
    EXPECT_EQ(std::floor(door->get("lx")), door->get("lx"));
    // Without a signal the grey door must stay closed by itself, which also shows that its timer
    // does not start with the level.
    run.frames(5);
    EXPECT_EQ(door->get("door_open"), 0);
    EXPECT_EQ(int(door->frame), 0);
    // The second round shows that the timer starts afresh after a close and is not used up by the
    // first opening.
    for (int round = 0; round < 2; ++round) {
        (*door)["door_open"] = 1;
        run.frames(1);
        EXPECT_EQ(int(door->frame), 1);
        // A second hand-over while open does not stretch the open time.
        run.frames(60);
        (*door)["door_open"] = 1;
        // 1 + 60 + 59 = 120 frames since opening, the last one in which the door is open; the next
        // frame closes it. If the hand-over at frame 61 restarted the count, the door would still
        // be open then.
        run.frames(59);
        EXPECT_EQ(door->get("door_open"), 1) << "round " << round;
        EXPECT_EQ(int(door->frame), 1);
        run.frames(1);
        EXPECT_EQ(door->get("door_open"), 0) << "round " << round;
        EXPECT_EQ(int(door->frame), 0);
        // The repeated hand-over must not be kept for later either, so the door stays closed
        // through 30 more frames.
        run.frames(30);
        EXPECT_EQ(door->get("door_open"), 0);
    }
}

TEST(Doors, KeyDoorShowsOpenOnceTheKeyIsHeld) {
    TileRun run(door_row("door_key", "none"));
    Held door = hold(*run.game, run.tile(2, 1, "door"));
    ASSERT_TRUE(door);
    // Type 5 and reality 4 lie outside the shapes 1 to 4 and realities 0 to 3 used in the
    // admission table, where the key door lets different shapes through in different realities.
    EXPECT_EQ(door->get("door_type"), 5);
    EXPECT_EQ(door->get("door_reality"), 4);
    run.frames(10);
    EXPECT_EQ(int(door->frame), 0);
    run.game->set_kind_field("variable_exchange", "has_key", 1);
    run.frames(1);
    EXPECT_EQ(int(door->frame), 1);
    run.frames(10);
    EXPECT_EQ(int(door->frame), 1);  // no animation takes it back
}

// Follows the order of a passage: particles first, at the old position, then the move, then the
// appear effect on the player at the new one. Creating the particles after the move would scatter
// them on the wrong side of the door.
TEST(Doors, PassageEffectsScatterParticlesAndRestoreTheRegularPicture) {
    TileRun run(door_row("door_triangle", "none"));
    Held player = hold(*run.game, run.player());
    Piece* door = run.tile(2, 1, "door");
    ASSERT_TRUE(player && door);
    run.set_shape(*player, 3);
    // Set after set_shape, which would overwrite it. The end of the test expects the triangle, so
    // the restored picture must come from the shape and not from whatever was showing before.
    run.game->set_picture(*player, "player_pentagon");  // mid-morph picture
    const double ox = player->x(), oy = player->y();
    create_door_particles(*run.game, *player);
    pass_through_door(*run.game, *player, *door, 1);
    create_door_appear(*run.game, *player);

    auto sparks = run.game->all("eff_door");
    ASSERT_EQ(sparks.size(), 10u);
    for (Piece* s : sparks) {
        EXPECT_EQ(s->picture, run.game->picture("eff_door_3"));
        EXPECT_GE(s->frame, 0);
        EXPECT_LE(s->frame, 2);
        EXPECT_EQ(s->x(), ox);
        EXPECT_EQ(s->y(), oy);
    }
    EXPECT_EQ(player->picture, run.game->picture("triangle_create"));
    EXPECT_EQ(player->frame, 0);

    run.frames(10);
    // The list is fetched again because particles may have been removed during the frames. A
    // particle moves at most 1.5 pixels a frame, so 15 in ten, and the tiny extra allows for
    // rounding.
    for (Piece* s : run.game->all("eff_door")) {
        EXPECT_LE(std::hypot(s->x() - ox, s->y() - oy), 1.5 * 10 + 1e-9);
        EXPECT_EQ(s->frame_speed, 0);
    }
    run.frames(10);
    EXPECT_EQ(run.game->count("eff_door"), 0);  // every particle is gone by 20 frames
    EXPECT_EQ(player->picture, run.game->picture("triangle_create"));
    // 36 frames in all since the passage. At 20 the appear picture was still showing; by now it
    // has ended and removed its eff_door_create piece.
    run.frames(16);
    EXPECT_EQ(player->picture, run.game->picture("player_triangle"));
    EXPECT_EQ(player->frame, player->frame_speed);  // restarted at 0, then one animation step
    EXPECT_EQ(run.game->count("eff_door_create"), 0);
}

TEST(Doors, PassageEffectsOutsideTheLevelAreaAreRemoved) {
    TileRun run(door_row("door_dot", "none"));  // a 6 by 3 tile map: 192 by 96 pixels
    for (const char* kind : {"eff_door", "eff_door_create"}) {
        Piece* inside = run.game->create(KindName(kind), 100, 50);
        Piece* outside = run.game->create(KindName(kind), 260, 50);
        ASSERT_TRUE(inside && outside) << kind;
        // The ids are taken before the frame because the outside piece is removed during it and
        // its pointer must not be used afterwards. x 260 lies 68 pixels past the right edge at
        // 192.
        const PieceId in_id = inside->id, out_id = outside->id;
        run.frames(1);
        EXPECT_TRUE(run.game->find(in_id)) << kind;
        EXPECT_EQ(run.game->find(out_id), nullptr) << kind;
    }
}

// Runs the whole path from input to landing, where the tests above call the door functions
// themselves.
TEST(Doors, ThePlayerCrossesWithTheActionKeyAndAWallStopsIt) {
    struct Case {
        const char* beyond;
        bool crosses;
    } cases[] = {{"none", true}, {"obstacle_forever", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.beyond);
        TileRun run(door_row("door_dot", c.beyond));
        Held player = hold(*run.game, run.player());
        ASSERT_TRUE(player);
        player->set_pos(64 - 6, 48);  // its right edge against the door
        InputFrame action;
        action.keys_held = {32};
        run.frames(40);  // past the player's start-up action lock
        // A single frame with the key held is enough for the crossing, and the effects are counted
        // at once, before any particle has expired.
        run.frames(1, action);
        if (c.crosses) {
            EXPECT_EQ(player->x(), 112);
            EXPECT_EQ(player->y(), 48);
            EXPECT_EQ(run.game->count("eff_door"), 10);
            EXPECT_EQ(run.game->count("eff_door_create"), 1);
            EXPECT_TRUE(run.game->sound_playing("pass_through_door"));
        } else {
            // A refused passage leaves the player on the near side, creates no particles and plays
            // its own sound.
            EXPECT_LT(player->x(), 64);
            EXPECT_EQ(run.game->count("eff_door"), 0);
            EXPECT_TRUE(run.game->sound_playing("pass_through_door_NOT"));
        }
    }
}

}  // namespace
}  // namespace tess
