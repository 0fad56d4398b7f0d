// test_save.cpp: the progress and settings files — their exact text, round trips, interrupted and damaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "flow/save.hpp"
#include "game/screens.hpp"
#include "test_flow_support.hpp"

namespace tess {
namespace {

using hubtest::HubRun;
using hubtest::TempDir;

// Builds one line for each level from 1 to 70 and then the count. For {5} that is four 0 lines, a
// 1, 65 more 0 lines and terminate:1. The count is the size of the list, so a level must not be
// listed twice.
std::string expected_progress(std::initializer_list<int> finished) {
    std::string s;
    for (int n = 1; n <= 70; ++n) s += std::find(finished.begin(), finished.end(), n) != finished.end() ? "1\n" : "0\n";
    return s + "terminate:" + std::to_string(finished.size()) + "\n";
}

// Binary mode keeps line ends and odd bytes as given on every platform. The stream is a temporary,
// so the file is closed before the next statement reads it.
void write_file(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// All games a test starts share one folder, so ending one and starting another shows what the
// files alone carry over. The test framework makes a new fixture for each test, so nothing passes
// between tests.
struct SaveFiles : ::testing::Test {
    Catalogue cat = hubtest::real_catalogue();
    KindRegistry kinds = hubtest::hub_kinds();
    TempDir dir;
    // Starts a game on the main menu over the shared folder. The display size matters because the
    // default zoom, scale and control positions are worked out from it.
    std::unique_ptr<HubRun> run(int w = 1280, int h = 720) {
        return std::make_unique<HubRun>(cat, kinds, dir.path.string(), std::map<std::string, std::string>{}, "mainmenu",
                                        w, h);
    }
    // A file that cannot be read gives a marker text, so a comparison fails with something
    // readable.
    std::string read(const char* name) { return read_text_file(dir.file(name)).value_or("<missing>"); }
    // Finishing a level, the way the next-level dialog does it.
    void finish(HubRun& r, int level) {
        // save_game takes the level to mark from current_level; no screen has to be opened for it.
        r.g().current_level = level;
        save_game(*r.game);
    }
};

TEST(NumberText, WholeNumbersBareOthersWithTwoDecimals) {
    // Two decimals are rounded and kept even when they end in zero: 2.345 gives 2.35 and 1.5 gives
    // 1.50. The sums carry binary rounding error: 0.1 * 3 is slightly above 0.3 and must still
    // read 0.30.
    struct Case {
        double v;
        const char* text;
    } cases[] = {
        {0, "0"},      {1, "1"},       {12, "12"},      {-3, "-3"},      {1180, "1180"},         {1.5, "1.50"},
        {0.9, "0.90"}, {0.05, "0.05"}, {2.345, "2.35"}, {-0.5, "-0.50"}, {1.1 + 1.1 + 0.8, "3"}, {0.1 * 3, "0.30"}};
    for (const Case& c : cases) EXPECT_EQ(number_text(c.v), c.text) << c.v;
}

TEST_F(SaveFiles, ProgressFileIsSeventyMarksAndTheCountByteForByte) {
    auto r = run();
    EXPECT_FALSE(std::filesystem::exists(dir.file(kSaveFile))) << "nothing is written before the first save";
    finish(*r, 5);
    EXPECT_EQ(read(kSaveFile), expected_progress({5}));
    EXPECT_EQ(r->g().how_many_finished_levels, 1);
    // Slot 0 of finished_levels holds the count, and levels use slots 1 to 70. Code that walks the
    // marks has to start at 1.
    EXPECT_EQ(r->g().finished_levels[0], 1);
    finish(*r, 12);
    finish(*r, 5);  // again: same marks, same count
    EXPECT_EQ(read(kSaveFile), expected_progress({5, 12}));
    EXPECT_EQ(r->g().finished_levels[0], 2);
    // The text is first written under this name and then moved over the real file, so after a
    // completed save nothing may be left here.
    EXPECT_FALSE(std::filesystem::exists(dir.file(std::string(kSaveFile) + ".tmp")));
    EXPECT_EQ(r->game->screen(), "mainmenu");
}

TEST_F(SaveFiles, SettingsFileIsNineLinesByteForByteAndReadsBack) {
    auto r = run(800, 600);
    Globals& g = r->g();
    g.multiplyer = 2.8;
    g.gui_multiplyer = 0.9;
    g.joystickStableX = 200;
    g.joystickStableY = 315;
    g.joystickMouseY = 315;
    g.actionButtonX = 452.25;
    g.actionButtonY = 200;
    g.music = 0;
    save_settings(*r->game);
    EXPECT_EQ(read(kSettingsFile), "2.80\n0.90\n200\n315\n315\n452.25\n200\n1\n0\n");
    // Ends the first game before the second starts, so the values checked next can only have come
    // from the file.
    r.reset();
    auto again = run(800, 600);
    Globals& h = again->g();
    EXPECT_NEAR(h.multiplyer, 2.8, 1e-9);
    EXPECT_NEAR(h.gui_multiplyer, 0.9, 1e-9);
    EXPECT_EQ(h.joystickStableX, 200);
    EXPECT_EQ(h.joystickStableY, 315);
    EXPECT_EQ(h.joystickMouseY, 315);
    EXPECT_NEAR(h.actionButtonX, 452.25, 1e-9);
    EXPECT_EQ(h.actionButtonY, 200);
    EXPECT_EQ(h.soundfx, 1);
    EXPECT_EQ(h.music, 0);
    // The overlay follows the scale read, and the music group is silenced.
    EXPECT_NEAR(again->game->overlay_w, 800 * 0.9, 1e-9);
    // Group 1 follows the sound effects setting and group 2 the music setting, so switching music
    // off must leave this one at full gain.
    EXPECT_EQ(again->hp.audio().group_gain(1), 1);
    again->frames(130);  // the gain fades over two seconds
    EXPECT_EQ(again->hp.audio().group_gain(2), 0);
}

TEST_F(SaveFiles, NoFilesGiveTheDefaultsForTheDisplay) {
    struct Case {
        int w, h;
        // At overlay scale s the expected values are y = h - 150 / s - 150 for the joystick, and w
        // - 100 / s - 200 and h - 200 / s - 200 for the action button. At 1280 x 720 and scale 1
        // that gives 420, 980 and 320.
        double zoom, gui, joy_x, joy_y, action_x, action_y;
    } cases[] = {{800, 600, 1.5, 1.4, 140, 600 - 150 / 1.4 - 150, 800 - 100 / 1.4 - 200, 600 - 200 / 1.4 - 200},
                 {1920, 1080, 2, 1, 200, 780, 1620, 680},
                 {1280, 720, 1.5, 1, 200, 420, 980, 320}};
    for (const Case& c : cases) {
        // The three displays share the empty folder. If one game wrote its defaults on starting,
        // the next would read those in place of its own.
        auto r = run(c.w, c.h);
        const Globals& g = r->g();
        EXPECT_EQ(g.multiplyer, c.zoom) << c.w;
        EXPECT_NEAR(g.gui_multiplyer, c.gui, 1e-9) << c.w;
        EXPECT_NEAR(g.joystickStableX, c.joy_x, 1e-9) << c.w;
        EXPECT_NEAR(g.joystickStableY, c.joy_y, 1e-9) << c.w;
        EXPECT_NEAR(g.joystickMouseY, c.joy_y, 1e-9) << c.w;
        EXPECT_NEAR(g.actionButtonX, c.action_x, 1e-9) << c.w;
        EXPECT_NEAR(g.actionButtonY, c.action_y, 1e-9) << c.w;
        EXPECT_EQ(g.soundfx, 1);
        EXPECT_EQ(g.music, 1);
        for (int n = 1; n <= 70; ++n) ASSERT_EQ(g.finished_levels[n], 0);
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path)) << "starting writes nothing";
}

TEST_F(SaveFiles, ProgressRoundTripsThroughANewGame) {
    {
        // The inner block ends this game before the next one reads the file.
        auto r = run();
        for (int level : {1, 2, 33, 70}) finish(*r, level);
    }
    auto r = run();
    for (int n = 1; n <= 70; ++n)
        EXPECT_EQ(r->g().finished_levels[n], (n == 1 || n == 2 || n == 33 || n == 70) ? 1 : 0) << n;
    // Saving in the new game writes the marks it read together with its own, so the earlier four
    // have to survive the rewrite.
    finish(*r, 4);
    EXPECT_EQ(read(kSaveFile), expected_progress({1, 2, 4, 33, 70}));
}

TEST_F(SaveFiles, ASaveInterruptedBeforeTheReplaceKeepsTheOldFilesWhole) {
    auto r = run();
    finish(*r, 3);
    r->g().gui_multiplyer = 0.5;
    save_settings(*r->game);
    const std::string old_progress = read(kSaveFile), old_settings = read(kSettingsFile);
    // The game dies between writing the new text and swapping it in.
    r->dir_files().before_replace = [] { return false; };
    // Level 7 is marked only in the memory of this game. The next game must not know of it, and
    // its own save below gives 3 and 9 without 7.
    finish(*r, 7);
    r->g().gui_multiplyer = 2;
    save_settings(*r->game);
    EXPECT_EQ(read(kSaveFile), old_progress);
    EXPECT_EQ(read(kSettingsFile), old_settings);
    r.reset();
    auto next = run();
    EXPECT_EQ(next->g().finished_levels[3], 1);
    EXPECT_EQ(next->g().finished_levels[7], 0);
    EXPECT_EQ(next->g().gui_multiplyer, 0.5);
    // The next save that completes brings everything in.
    finish(*next, 9);
    EXPECT_EQ(read(kSaveFile), expected_progress({3, 9}));
}

TEST_F(SaveFiles, DamagedOrShortProgressFilesMarkOnlyWhatTheyClearlySay) {
    struct Case {
        const char* name;
        // A string with an explicit length, since the binary case begins with a zero byte that
        // would end plain C text at once.
        std::string text;
        // Entries are split at any white space and each takes the next level, readable or not: in
        // the words case yes uses up level 1 and terminate:1 level 3, leaving 2 and 4. Only a
        // value equal to 1 marks a level, so 1.0, 1e0 and +1 count while 2, -1 and 0.5 do not.
        std::vector<int> finished;
    } cases[] = {
        {"empty", "", {}},
        {"short", "1\n0\n1\n", {1, 3}},
        {"cut mid-line", "0\n1\n0\n1", {2, 4}},
        {"words", "yes\n1\nterminate:1\n1\n", {2, 4}},
        {"binary", std::string("\x00\xff\x01\n1\n", 6), {2}},
        {"other numbers", "2\n-1\n0.5\n1.0\n1e0\n+1\n", {4, 5, 6}},
        {"spaces", "  1 1\t0\r\n1  ", {1, 2, 4}},
    };
    for (const Case& c : cases) {
        write_file(dir.file(kSaveFile), c.text);
        auto r = run();
        std::vector<int> got;
        for (int n = 1; n <= 70; ++n)
            if (r->g().finished_levels[n] == 1) got.push_back(n);
        EXPECT_EQ(got, c.finished) << c.name;
        r->frames(3);
        EXPECT_EQ(r->game->screen(), "mainmenu") << c.name;
    }
}

TEST_F(SaveFiles, DamagedOrShortSettingsFilesGiveDefaultsForWhatIsMissing) {
    // On 1280 x 720 the defaults are 1.5, 1, 200, 420, 420, 980, 320, 1, 1.
    struct Case {
        const char* name;
        std::string text;
        // In the order of the file's lines. An unusable entry, such as a word, a zero scale, an
        // infinite number or an extreme zoom, falls back alone and its neighbours are kept. A
        // missing knob height follows the joystick height that was read, 333 here, and not the
        // display's 420.
        std::array<double, 9> want;
    } cases[] = {
        {"empty", "", {1.5, 1, 200, 420, 420, 980, 320, 1, 1}},
        // Positions default in the scale read: at 0.5 the controls stand twice as large toward the corners.
        {"short", "1.8\n0.5\n", {1.8, 0.5, 275, 270, 270, 880, 120, 1, 1}},
        {"garbled line", "2\nbig\n150\n400\n400\n900\n300\n0\n0\n", {2, 1, 150, 400, 400, 900, 300, 0, 0}},
        {"zero zoom and scale", "0\n0\n1\n2\n3\n4\n5\n1\n1\n", {1.5, 1, 1, 2, 3, 4, 5, 1, 1}},
        {"endless numbers", "nan\ninf\n1e400\n-inf\n1\n1\n1\n1\n1\n", {1.5, 1, 200, 420, 1, 1, 1, 1, 1}},
        {"huge zoom", "1e9\n1e-9\n", {1.5, 1, 200, 420, 420, 980, 320, 1, 1}},
        {"knob height missing", "2\n1\n200\n333\n", {2, 1, 200, 333, 333, 980, 320, 1, 1}},
    };
    for (const Case& c : cases) {
        write_file(dir.file(kSettingsFile), c.text);
        auto r = run();
        const Globals& g = r->g();
        // Same order as the file, so the line number in a failure message is the line of the
        // settings file.
        std::array<double, 9> got = {g.multiplyer,      g.gui_multiplyer,  g.joystickStableX,
                                     g.joystickStableY, g.joystickMouseY,  g.actionButtonX,
                                     g.actionButtonY,   double(g.soundfx), double(g.music)};
        for (int i = 0; i < 9; ++i) EXPECT_NEAR(got[i], c.want[i], 1e-9) << c.name << " line " << i + 1;
        // The menu box is built from these numbers: it must stay a sane size.
        r->frames(3);
        EXPECT_GT(r->game->count("obstacle"), 20) << c.name;
        EXPECT_LT(r->game->count("obstacle"), 400) << c.name;
    }
}

TEST_F(SaveFiles, AFolderEntryThatIsNotAFileIsNoSaveAndCannotBeOverwritten) {
    // Folders bearing the names of both files can be neither read as text nor replaced by a save.
    std::filesystem::create_directories(dir.file(kSaveFile));
    std::filesystem::create_directories(dir.file(kSettingsFile));
    auto r = run();
    EXPECT_EQ(r->g().multiplyer, 1.5);
    EXPECT_EQ(r->g().finished_levels[1], 0);
    finish(*r, 1);  // the write fails; the game goes on with the level marked
    save_settings(*r->game);
    EXPECT_EQ(r->g().finished_levels[1], 1);
    EXPECT_TRUE(std::filesystem::is_directory(dir.file(kSaveFile)));
    r->frames(3);
    EXPECT_EQ(r->game->screen(), "mainmenu");
}

// A save that could not be written once went by without a word to the player.
TEST_F(SaveFiles, AFailedSaveIsToldOnceKeepsProgressAndTheNextSaveWritesItAll) {
    std::filesystem::create_directories(dir.file(kSaveFile));  // a folder where the file should be
    auto r = run();
    // Each call runs one frame itself, since the texts looked through are those the frame draws.
    auto notice_drawn = [&] {
        r->frames(1);
        for (const auto& t : r->canvas.texts)
            if (t.overlay && t.s.find("Progress could not be saved.") != std::string::npos) return true;
        return false;
    };
    // Starting with an unreadable save is not a failed save, so there is nothing to tell yet.
    EXPECT_FALSE(notice_drawn());
    finish(*r, 1);
    EXPECT_TRUE(notice_drawn());
    r->game->goto_screen("levels");  // the note outlives the change of screen
    r->frames(2);
    EXPECT_TRUE(notice_drawn());
    // Outlasts the notice, which goes away by itself and leaves no object behind.
    r->frames(400);
    EXPECT_FALSE(notice_drawn());
    EXPECT_EQ(r->game->count("save_notice"), 0);

    finish(*r, 2);  // still failing: told once is enough
    EXPECT_EQ(r->game->count("save_notice"), 0);
    EXPECT_EQ(r->g().finished_levels[1], 1);
    EXPECT_EQ(r->g().finished_levels[2], 1);

    // Clears the folder out of the way, so the next save can succeed.
    std::filesystem::remove(dir.file(kSaveFile));
    finish(*r, 3);  // the retry writes the progress kept in memory
    // Levels 1 and 2 were finished while saving failed. They reach the file now because each save
    // writes all the marks in memory, not just the newest.
    EXPECT_EQ(read(kSaveFile), expected_progress({1, 2, 3}));
    EXPECT_EQ(r->game->count("save_notice"), 0);

    // After a save that worked, the next failure is told again; the settings too.
    std::filesystem::remove(dir.file(kSaveFile));
    std::filesystem::create_directories(dir.file(kSaveFile));
    finish(*r, 4);
    EXPECT_EQ(r->game->count("save_notice"), 1);
    // Lets the notice for the progress file run out, so the one looked for below has to be new.
    r->frames(400);
    std::filesystem::create_directories(dir.file(kSettingsFile));
    // The progress file is still failing and has already been told. The settings failure is told
    // all the same, so being told once is counted for each file separately.
    save_settings(*r->game);
    EXPECT_TRUE(notice_drawn());
}

TEST(DirFilesWrite, FailuresReportFalseAndLeaveTheOldFileWhole) {
    TempDir dir;
    DirFiles files(dir.path.string());
    ASSERT_TRUE(files.write("a.sav", "old"));
    EXPECT_EQ(files.read("a.sav").value_or(""), "old");
    // A folder with something in it now holds the temporary name, so the new text cannot be
    // written and the write has to fail before it touches the old file.
    std::filesystem::create_directories(dir.file("a.sav.tmp") + "/in_the_way");  // no room for the new text
    EXPECT_FALSE(files.write("a.sav", "new"));
    EXPECT_EQ(files.read("a.sav").value_or(""), "old");
    std::filesystem::remove_all(dir.file("a.sav.tmp"));
    ASSERT_TRUE(files.write("a.sav", "new"));
    EXPECT_EQ(files.read("a.sav").value_or(""), "new");
    EXPECT_FALSE(std::filesystem::exists(dir.file("a.sav.tmp")));
    DirFiles gone(dir.file("removed"));
    // Removed after the object is made, so the folder is gone at the time of the write whether or
    // not making the object created it.
    std::filesystem::remove_all(dir.file("removed"));
    EXPECT_FALSE(gone.write("a.sav", "x"));
}

}  // namespace
}  // namespace tess
