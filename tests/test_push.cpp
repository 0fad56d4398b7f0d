// test_push.cpp: pushing pieces and rows of them one tile, what blocks a push, and when pushing is off.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "circuits/push_piece.hpp"
#include "support.hpp"

namespace tess {
namespace {

using testing::Held;
using testing::hold;

// A room ten tiles wide inside walls: tile (c, r) has its corner at (32c, 32r).
struct PushRun : testing::LevelRun {
    // The strings in rows become map rows 0, 1, 2 and so on of level1. A level that fails to load
    // is reported here with its own error text.
    explicit PushRun(const std::vector<std::string>& rows, const std::string& pieces = "")
        : LevelRun({{"level1", layout(rows, pieces)}}) {
        EXPECT_TRUE(game->load_error().empty()) << game->load_error();
    }
    // Joins the rows into map lines and appends pieces unchanged, so each piece line must carry
    // its own newline. A solid kind added to this legend also needs a letter in row(), which
    // prints '?' for a kind it does not list.
    static std::string layout(const std::vector<std::string>& rows, const std::string& pieces) {
        std::string map;
        for (const std::string& r : rows) map += r + "\n";
        return testing::map_level(
            "legend k kinetic\nlegend w wifi\nlegend u toggle_shooter_right\nlegend + toggle_plus\n"
            "legend b toggle_gun_dot\nlegend f empty_forever\npiece variable_exchange 0 0\n",
            map, pieces);
    }
    // The variable_exchange piece that layout() puts in each level. It carries the can_push flag,
    // so callers use the result without a null check.
    Piece* level() { return game->first(KindName("variable_exchange")); }
    // The push ability as the pickup leaves it: the flag and a switch that is ON.
    void give_push(bool switch_on = true) {
        (*level())["can_push"] = 1;
        // The switch is a piece separate from the flag, and a push needs both. Passing false still
        // creates the switch but leaves it OFF.
        Piece* sw = game->create(KindName("push"), 0, 0);
        (*sw)["push_state"] = switch_on ? 1 : 0;
    }
    // Compares corners exactly, so a piece standing between tiles is not found. The search for
    // "wall" also yields the kinds derived from it, such as kinetic and wifi. Gives null when no
    // piece has that corner.
    Piece* at(double x, double y) {
        for (Piece* p : game->all(KindName("wall")))
            if (p->x() == x && p->y() == y) return p;
        return nullptr;
    }
    // An empty tile gives ".", a value row() tests for before it looks at the kinds.
    std::string kind_at(int col, int row) {
        Piece* p = at(col * 32, row * 32);
        return p ? game->kind_name(*p) : ".";
    }
    // A row as its solid pieces, one letter each by the legend above ('#' walls), or '!' for a bare attention tile.
    std::string row(int r) {
        std::string out;
        // Twelve columns are the ten room tiles plus a wall at each end, the same width as
        // kWallRow.
        for (int c = 0; c < 12; ++c) {
            const std::string k = kind_at(c, r);
            // Looks at the tile's centre: column 3 of row 1 is probed at (112, 48). A solid piece
            // on the tile hides the attention mark, since '!' is printed only where no solid piece
            // was found.
            const bool attention = game->piece_at_point(c * 32 + 16, r * 32 + 16, KindName("attention"));
            out += k == "."                      ? (attention ? '!' : '.')
                   : k == "wall"                 ? '#'
                   : k == "kinetic"              ? 'k'
                   : k == "wifi"                 ? 'w'
                   : k == "toggle_shooter_right" ? 'u'
                   : k == "toggle_plus"          ? '+'
                   : k == "toggle_gun_dot"       ? 'b'
                   : k == "obstacle"             ? 'o'
                                                 : '?';
        }
        return out;
    }
};

// Serves as top and bottom of the room, so in a three-row map the row under test is row 1, from y
// = 32 to 64.
const char* const kWallRow = "############";

// The tile the row must move into decides the result. For a lone printer that is column 3, x from
// 96 to 128, so a shape at 112 blocks it; with a wifi behind it, the tile to clear is column 4,
// and a shape at 144 blocks instead.
TEST(PushPiece, MovesARowWhoseFarEndHasRoomAndNothingOtherwise) {
    struct Case {
        const char* what;
        const char* row;  // the printer at column 2 is pushed right
        std::string pieces;  // roaming shapes and the like, by world pixel
        const char* after;
        int result;
    } cases[] = {
        {"alone, free tile", "#.k........#", "", "#..k.......#", 1},
        {"alone, floor tile", "#.kf.......#", "", "#..k.......#", 1},
        {"alone, wall beyond", "#.k#.......#", "", "#.k#.......#", 0},
        {"alone, light wall beyond", "#.ko.......#", "", "#.ko.......#", 0},
        {"alone, attention tile beyond", "#.k!.......#", "", "#.k!.......#", 0},
        {"alone, roaming shape beyond", "#.k........#", "piece enemy_dot 112 48\n", "#.k........#", 0},
        {"alone, shape just past the tile's edge", "#.k........#", "piece enemy_dot 134 48\n", "#..k.......#", 1},
        {"alone, zorzopine beyond", "#.k........#", "piece zombie_dot 110 50\n", "#.k........#", 0},
        {"printer, wifi, gun, free beyond", "#.kwu......#", "", "#..kwu.....#", 1},
        {"printer, wifi, gun, wall beyond", "#.kwu#.....#", "", "#.kwu#.....#", 0},
        {"printer, wifi, gun, obstacle beyond", "#.kwuo.....#", "", "#.kwuo.....#", 0},
        {"buttons in a row", "#.k+b......#", "", "#..k+b.....#", 1},
        {"shape beyond the second piece", "#.kw.......#", "piece enemy_dot 144 48\n", "#.kw.......#", 0},
        {"shape under a row piece only", "#.kw.......#", "piece enemy_dot 112 48\n", "#..kw......#", 1},
        {"attention beyond the row", "#.kw!......#", "", "#.kw!......#", 0},
        {"row running off against the room wall", "#.kwukwukwu#", "", "#.kwukwukwu#", 0},
        {"a long row", "#.kwukwuk..#", "", "#..kwukwuk.#", 1},
    };
    // Each case loads a fresh level, so a moved row or a roaming shape cannot affect the next
    // case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PushRun run({kWallRow, c.row, kWallRow}, c.pieces);
        run.give_push();
        Piece* printer = run.at(64, 32);
        ASSERT_TRUE(printer);
        EXPECT_EQ(push_piece(*run.game, *printer, 1), c.result);
        // The row is compared after refused pushes too, so a push that moved some pieces and then
        // returned 0 would fail.
        EXPECT_EQ(run.row(1), c.after);
    }
}

TEST(PushPiece, AnAttentionTileUnderARowPieceDoesNotStopTheRow) {
    // A map cell holds one letter, so the wifi is added as a piece line on the corner of the '!'
    // tile, column 3.
    PushRun run({kWallRow, "#.k!.......#", kWallRow}, "piece wifi 96 32\n");
    run.give_push();
    ASSERT_EQ(run.row(1), "#.kw.......#");  // the wifi stands on the attention tile
    EXPECT_EQ(push_piece(*run.game, *run.at(64, 32), 1), 1);
    EXPECT_EQ(run.row(1), "#..kw......#");
    // Only the position changes: the attention tile stays, and the moved pieces keep their fields.
    EXPECT_TRUE(run.game->piece_at_point(112, 48, KindName("attention")));
    // After the push the piece at (96, 32) is the printer, which came from x = 64.
    EXPECT_EQ(run.at(96, 32)->get("pushable"), 1);
}

TEST(PushPiece, EachSideMovesOneTileThatWay) {
    struct Case {
        // 1 is right, 2 up, 3 left and 4 down, with y growing downward. From (128, 96), side 2
        // gives y = 96 - 32 = 64.
        int side;
        double x, y;
    } cases[] = {{1, 160, 96}, {2, 128, 64}, {3, 96, 96}, {4, 128, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        PushRun run(
            {kWallRow, "#..........#", "#..........#", "#...k......#", "#..........#", "#..........#", kWallRow});
        run.give_push();
        Piece* printer = run.at(128, 96);
        ASSERT_TRUE(printer);
        (*printer)["push_dir"] = c.side;
        EXPECT_EQ(push_piece(*run.game, *printer, c.side), 1);
        EXPECT_EQ(printer->x(), c.x);
        EXPECT_EQ(printer->y(), c.y);
        // push_piece was called directly here, so it clears the request itself and does not leave
        // that to serve_push.
        EXPECT_EQ(printer->get("push_dir"), 0);
        // The collision index moved with it.
        EXPECT_EQ(run.game->piece_at_point(c.x + 16, c.y + 16, KindName("wall")), printer);
        // (144, 112) is the centre of the tile the printer left; a stale index entry would still
        // report it there.
        EXPECT_FALSE(run.game->piece_at_point(144, 112, KindName("wall")));
    }
    PushRun run({kWallRow, "#.k........#", kWallRow});
    run.give_push();
    // Sides outside 1 to 4 are refused. One level serves all three values because none may move
    // anything, and the row check afterwards covers them together.
    for (int bad : {0, 5, -1}) EXPECT_EQ(push_piece(*run.game, *run.at(64, 32), bad), 0) << bad;
    EXPECT_EQ(run.row(1), "#.k........#");
}

TEST(PushPiece, NothingMovesWithoutTheAbilityOrWithTheSwitchOff) {
    struct Case {
        const char* what;
        bool can_push, has_switch, switch_on;
        int result;
    } cases[] = {
        {"ability and switch ON", true, true, true, 1},
        {"switch OFF", true, true, false, 0},
        {"no ability, switch ON", false, true, true, 0},
        {"ability flag but no switch", true, false, false, 0},
        {"nothing", false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PushRun run({kWallRow, "#.kw.......#", kWallRow});
        (*run.level())["can_push"] = c.can_push;
        // The flag and the switch are set one by one instead of through give_push, so that each
        // can be absent alone. Without a switch, switch_on has no effect.
        if (c.has_switch) (*run.game->create(KindName("push"), 0, 0))["push_state"] = c.switch_on;
        Piece* printer = run.at(64, 32);
        EXPECT_EQ(push_piece(*run.game, *printer, 1), c.result);
        EXPECT_EQ(run.row(1), c.result ? "#..kw......#" : "#.kw.......#");
        // A request is served once and forgotten, moved or not.
        (*printer)["push_dir"] = 1;
        // Read after the first push. In the case that moves, x is already 96, and the served
        // request must bring the printer to 128.
        const double x = printer->x();
        EXPECT_EQ(serve_push(*run.game, *printer), c.result == 1);
        EXPECT_EQ(printer->get("push_dir"), 0);
        EXPECT_EQ(printer->x(), x + (c.result ? 32 : 0));
        // The request was cleared by the call above, so a second call finds none and returns false
        // even with the ability ON.
        EXPECT_FALSE(serve_push(*run.game, *printer));
        EXPECT_EQ(printer->x(), x + (c.result ? 32 : 0));
    }
}

TEST(PushPiece, PushableButtonsServeThePushTheyAreGiven) {
    for (const char* kind : {"toggle_gun_dot", "toggle_plus", "toggle_minus", "disruptor_on", "disruptor_off"}) {
        SCOPED_TRACE(kind);
        PushRun run({kWallRow, "#..........#", kWallRow});
        run.give_push();
        Held b = hold(*run.game, run.game->create(KindName(kind), 64, 32));
        ASSERT_TRUE(b);
        (*b)["push_dir"] = 1;
        // The test only sets push_dir and never calls serve_push, so the button's request has to
        // be served within this single frame.
        run.game->frame({});
        EXPECT_EQ(b->x(), 96);
        EXPECT_EQ(b->get("push_dir"), 0);
    }
}

TEST(PushPiece, ThePlayerPushesWhatItTouchesOnlyWithTheAbilityAndTheSwitchOn) {
    struct Case {
        const char* what;
        bool pickup;  // the player stands on a push pickup
        int switch_press;  // frames pressing key 77 before the printer is reached
        bool moved;
    } cases[] = {
        {"pickup taken, switch ON", true, 0, true},
        {"pickup taken, switch turned OFF", true, 1, false},
        {"no pickup", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The player leans on the printer's left side; the pickup sits under the player.
        std::string pieces = "piece player 56 48 picture=player_dot\n";
        if (c.pickup) pieces += "piece ability_push 56 48\n";
        // The player's centre is at x = 56 and its dot is 16 pixels wide, so its right edge meets
        // the printer's left side at x = 64.
        PushRun run({kWallRow, "#..........#", kWallRow}, pieces);
        Held printer = hold(*run.game, run.game->create(KindName("kinetic"), 64, 32));
        ASSERT_TRUE(printer);
        // Out of the way until the switch is set, then next to the player.
        printer->set_pos(256, 32);
        // These frames run with no keys, so the pickup under the player is taken and the switch
        // exists before the key press below.
        run.game->frame({});
        run.game->frame({});
        if (c.switch_press) {
            InputFrame press;
            press.keys_held = {77};
            run.game->frame(press);
            // Confirms that the press turned the switch OFF; otherwise a printer that stays put
            // would not show that the switch was the cause.
            ASSERT_EQ(run.game->first(KindName("push"))->get("push_state"), 0);
        }
        printer->set_pos(64, 32);
        // Forty frames leave ample time for a push, yet it must happen once only. No key is held,
        // so the player stays at x = 56, and a printer moved to 96 is out of its touch.
        for (int i = 0; i < 40; ++i) run.game->frame({});
        EXPECT_EQ(printer->x(), c.moved ? 96 : 64);
        EXPECT_EQ(printer->y(), 32);
        EXPECT_EQ(printer->get("push_dir"), 0);
    }
}

}  // namespace
}  // namespace tess
