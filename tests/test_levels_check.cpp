// test_levels_check.cpp: the level checker accepts sound layouts and names what is wrong with the others.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/assets.hpp"
#include "game/kind.hpp"
#include "level_check.hpp"
#include "support.hpp"

namespace tess {
namespace {

const std::string kHeader = "tessarine-level 1\n# what the player has to realise\n";

// A registry of its own, so the checker's rules are tested apart from the game's kinds:
// door_dot is a grandchild of wall and must block like one; enemy_dot must not.
struct LevelChecker : ::testing::Test {
    Catalogue cat = testing::real_catalogue();
    KindRegistry kinds;
    Legend legend;
    void SetUp() override {
        kinds.add({.name = "wall", .picture = "wall"});
        kinds.add({.name = "door", .parent = "wall"});
        kinds.add({.name = "door_dot", .parent = "door", .picture = "door_dot"});
        kinds.add({.name = "finish", .picture = "finish"});
        kinds.add({.name = "player", .picture = "player_dot"});
        kinds.add({.name = "enemy_dot", .picture = "player_dot"});
        kinds.add({.name = "variable_exchange"});
        kinds.add({.name = "tutorials"});
        kinds.add({.name = "tut1_move", .parent = "tutorials", .picture = "tut1_move"});
        ASSERT_TRUE(kinds.finalize().empty());
        ASSERT_FALSE(
            parse_legend("legend # wall\nlegend D door_dot\nlegend F finish\n"
                         "legend P player picture=player_dot\nlegend d enemy_dot\n",
                         "legend", kinds, legend));
    }
    LevelCheck check(const std::string& screen, const std::string& body) {
        return check_level(screen, kHeader + body, screen + ".txt", kinds, cat, legend);
    }
};

std::string map(const std::vector<std::string>& rows) {
    std::string s = "map\n";
    for (const auto& r : rows) s += r + "\n";
    return s + "end\n";
}

const std::string kController = "piece variable_exchange 0 0\n";
// The player's room opens onto the finish only through a dot door.
const std::string kDoorRoom = map({"#########", "#P..D..F#", "#########"});
const std::string kOpenRoom = map({"#########", "#P.....F#", "#########"});

TEST_F(LevelChecker, SoundLevelsPassAndEachFaultIsNamed) {
    struct Case {
        const char* what;
        const char* screen;
        std::string body;
        bool ok;
        bool walkable;
        const char* problem;  // a part of the one problem expected, when not ok
    };
    const Case cases[] = {
        {"a door shuts the walk", "level3", kController + kDoorRoom, true, false, ""},
        {"early levels may be walked", "level2", kController + kOpenRoom, true, true, ""},
        {"walkable from level 3 on", "level3", kController + kOpenRoom, false, true, "walking alone"},
        {"walkable at the last level", "level70", kController + kOpenRoom, false, true, "walking alone"},
        {"a roaming shape is no wall", "level5", kController + map({"#########", "#P..d..F#", "#########"}), false,
         true, "walking alone"},
        {"a hole in the outer wall leaks round", "level4", kController + map({"#########", "#P..#..F#", "#.#####.#"}),
         false, true, "walking alone"},
        {"corners touching diagonally do not let through", "level4",
         kController + map({"######", "#P.#.#", "###..#", "#F#..#", "######"}), true, false, ""},
        {"a wall placed off the grid still covers its tiles", "level3",
         kController + map({"#########", "#P.....F#", "#########"}) + "piece wall 144 40\n", true, false, ""},
        {"no controller", "level3", kDoorRoom, false, false, "exactly one variable_exchange, has 0"},
        {"two controllers", "level3", kController + kController + kDoorRoom, false, false,
         "exactly one variable_exchange, has 2"},
        {"player before controller", "level3", kDoorRoom + kController, false, false, "before the variable_exchange"},
        {"two players", "level3", kController + map({"#########", "#P..D.PF#", "#########"}), false, false,
         "exactly one player"},  // the walk starts from the first
        {"no player", "level3", kController + map({"#########", "#...D..F#", "#########"}), false, false, "no player"},
        {"no finish", "level3", kController + map({"#########", "#P..D...#", "#########"}), false, false, "no finish"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelCheck r = check(c.screen, c.body);
        EXPECT_TRUE(r.loaded);
        EXPECT_EQ(r.ok(), c.ok) << describe(r);
        EXPECT_EQ(r.walkable, c.walkable);
        if (!c.ok) {
            ASSERT_EQ(r.problems.size(), 1u) << describe(r);
            EXPECT_NE(r.problems[0].find(c.problem), std::string::npos) << r.problems[0];
        }
    }
}

// The idea stands at the top: before the version line or right after it, not further down.
TEST_F(LevelChecker, TheIdeaCommentMustStandAtTheTop) {
    const std::string body = kController + kDoorRoom;
    EXPECT_TRUE(check_level("level3", "# idea first\ntessarine-level 1\n" + body, "f", kinds, cat, legend).ok());
    EXPECT_TRUE(check_level("level3", "tessarine-level 1\n\n# idea\n" + body, "f", kinds, cat, legend).ok());
    for (const std::string& text : {"tessarine-level 1\n" + body, "tessarine-level 1\n" + body + "# too late\n"}) {
        LevelCheck r = check_level("level3", text, "f", kinds, cat, legend);
        ASSERT_EQ(r.problems.size(), 1u) << describe(r);
        EXPECT_NE(r.problems[0].find("comment at the top"), std::string::npos);
    }
}

TEST_F(LevelChecker, BrokenFilesAreRejectedWithTheirPlace) {
    struct Case {
        const char* what;
        std::string text;
        const char* where;
    };
    const Case cases[] = {
        {"unknown kind", "tessarine-level 1\npiece variable_exchange 0 0\npiece flying_pig 3 4\n", "level3.txt:3:7"},
        {"no legend entry", "tessarine-level 1\n" + kController + map({"#P.Q.F#"}), "level3.txt:4:4"},
        {"map left open", "tessarine-level 1\n" + kController + "map\n#P..F#\n", "level3.txt"},
        {"not a level file", "hello\n", "level3.txt:1:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelCheck r = check_level("level3", c.text, "level3.txt", kinds, cat, legend);
        EXPECT_FALSE(r.loaded);
        EXPECT_FALSE(r.ok());
        ASSERT_EQ(r.problems.size(), 1u);
        EXPECT_NE(r.problems[0].find("does not load"), std::string::npos);
        EXPECT_NE(r.problems[0].find(c.where), std::string::npos) << r.problems[0];
    }
}

// A tutorial film makes the player (112 px left of and 144 px below the film),
// so the walk starts there: one film sits above the sealed room, one above the open one.
TEST_F(LevelChecker, TutorialFilmStandsInForThePlayerAndStartsTheWalkWhereItPutsIt) {
    const std::string rooms = map({"##########", "#........#", "#........#", "#........#", "#........#", "##########",
                                   "#..D..F..#", "##########", "#.....F..#", "##########"});
    // Film corner at (144, 64): the player appears at (32, 208), tile (1, 6), the door room.
    LevelCheck sealed = check("level3", kController + rooms + "piece tut1_move 144 64\n");
    EXPECT_TRUE(sealed.ok()) << describe(sealed);
    EXPECT_EQ(sealed.tutorials, 1);
    EXPECT_FALSE(sealed.walkable);
    // Film corner at (144, 128): the player appears at (32, 272), tile (1, 8), the open room.
    LevelCheck open = check("level3", kController + rooms + "piece tut1_move 144 128\n");
    EXPECT_TRUE(open.walkable);
    EXPECT_FALSE(open.ok());
}

// A data folder of its own: the scan takes level files in level order, skips other
// screens, and reports a bad shared legend line once, in front, without failing the levels.
TEST_F(LevelChecker, FolderScanKeepsLevelOrderAndReportsABadLegendLineOnce) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / ("level_check_scan_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "levels");
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir / "levels" / name) << text;
    };
    write("legend.txt",
          "legend # wall\nlegend D door_dot\nlegend F finish\n"
          "legend P player picture=player_dot\nlegend Q flying_pig\n");
    write("level10.txt", kHeader + kController + kDoorRoom);
    write("level9.txt", kHeader + kController + kOpenRoom);
    write("level3.txt", kHeader + kController + map({"#PQF#"}));
    write("mainmenu.txt", "not a level at all\n");
    const auto checks = check_all_levels(dir.string(), kinds, cat);
    ASSERT_EQ(checks.size(), 4u);
    EXPECT_EQ(checks[0].name, "legend");
    ASSERT_EQ(checks[0].problems.size(), 1u);
    EXPECT_NE(checks[0].problems[0].find("legend.txt:5:"), std::string::npos) << checks[0].problems[0];
    EXPECT_EQ(checks[1].name, "level3");  // uses the bad character
    EXPECT_FALSE(checks[1].loaded);
    EXPECT_EQ(checks[2].name, "level9");  // walkable
    EXPECT_FALSE(checks[2].ok());
    EXPECT_TRUE(checks[2].walkable);
    EXPECT_EQ(checks[3].name, "level10");
    EXPECT_TRUE(checks[3].ok()) << describe(checks[3]);
    fs::remove_all(dir);
}

// The same rules with the game's own kinds and shared legend, as the command runs them:
// what stands across the way decides whether a level 3 is walkable.
TEST(LevelCheckerWithGameKinds, SolidKindsShutTheWayAndFloorsDoNot) {
    const Catalogue cat = testing::real_catalogue();
    const KindRegistry kinds = make_game_kinds();
    Legend legend;
    ASSERT_EQ(load_shared_legend(cat.data_dir(), kinds, legend), "");
    struct Case {
        char tile;
        bool walkable;
    };
    const Case cases[] = {
        {'2', false},  // a plain line door
        {'o', false},  // a light wall
        {'X', false},  // a permanent wall
        {'G', false},  // a raised green wall
        {'e', true},  // bare floor
        {'g', true},  // a lowered green wall
        {'d', true},  // a roaming dot
        {'.', true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("tile ") + c.tile);
        const std::string row = std::string("#P..") + c.tile + "..F#";
        const LevelCheck r = check_level("level3", kHeader + kController + map({"#########", row, "#########"}),
                                         "level3.txt", kinds, cat, legend);
        EXPECT_TRUE(r.loaded) << describe(r);
        EXPECT_EQ(r.walkable, c.walkable);
        EXPECT_EQ(r.ok(), !c.walkable) << describe(r);
    }
    const LevelCheck broken = check_level("level3", "tessarine-level 1\n" + kController + map({"#P..~..F#"}),
                                          "level3.txt", kinds, cat, legend);
    EXPECT_FALSE(broken.loaded);
    EXPECT_FALSE(broken.ok());
}

}  // namespace
}  // namespace tess
