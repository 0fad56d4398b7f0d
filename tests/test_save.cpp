// test_save.cpp: the progress and settings files — their exact text, round trips, interrupted and damaged files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "flow/save.hpp"
#include "game/screens.hpp"
#include "test_flow_support.hpp"

namespace tess {
namespace {

using hubtest::HubRun;
using hubtest::TempDir;

std::string expected_progress(const std::vector<int>& finished) {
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

// A game over any storage (in memory, or a folder), started as a player starts it.
struct StartedGame {
    HeadlessPlatform hp;
    hubtest::RecordingCanvas canvas;
    std::unique_ptr<Game> game;
    InputFrame input;
    StartedGame(const Catalogue& cat, const KindRegistry& kinds, Files& files) : hp(cat, 1280, 720) {
        hp.platform().canvas = &canvas;
        hp.platform().files = &files;
        GameOptions o;
        o.start_screen = "mainmenu";
        game = std::make_unique<Game>(kinds, cat, hp.platform(), o);
    }
    Globals& g() { return game->globals; }
    std::vector<int> finished() {
        std::vector<int> out;
        for (int n = 1; n <= 70; ++n)
            if (g().finished_levels[n] == 1) out.push_back(n);
        return out;
    }
    void finish(int level) {
        g().current_level = level;
        save_game(*game);
    }
    // The save notice's text as drawn in the next frame (wrapped lines joined), or "".
    std::string notice() {
        game->frame(input);
        for (const auto& t : canvas.texts)
            if (t.overlay && t.font == "8") {
                std::string s = t.s;
                std::replace(s.begin(), s.end(), '\n', ' ');
                return s;
            }
        return "";
    }
};

// Where a table case puts the file the game reads at start-up: its text on disk, a folder in its
// place, or a file the player may not read (storage that refuses it).
enum Place { text, folder, unreadable };
struct PlacedFile {
    TempDir where;
    DirFiles disk{where.path.string()};
    MemoryFiles memory;
    Files* files = &disk;
    PlacedFile(const char* name, Place place, const std::string& content) {
        if (place == text) write_file(where.file(name), content);
        if (place == folder) std::filesystem::create_directories(where.file(name));
        if (place == unreadable) {
            memory.unreadable.insert(name);
            files = &memory;
        }
    }
};

std::string with_line(const std::string& text, int line, const std::string& replacement) {
    std::string out;
    std::istringstream in(text);
    std::string l;
    for (int n = 1; std::getline(in, l); ++n) out += (n == line ? replacement : l) + "\n";
    return out;
}

constexpr const char* kDamaged = "Progress file was damaged; a copy was kept";
constexpr const char* kUnreadable = "The progress file could not be read. Nothing is saved over it until it can be.";

// What a damaged progress file keeps: each line is its level's alone, so a bad line costs that
// level and no other, a file the game could have written costs nothing, and any other file is
// copied whole before the first save writes over it. Once an empty line moved every later mark
// onto the wrong level, a byte-order mark or CR ends cost a level, and the next save made it lasting.
TEST_F(SaveFiles, ADamagedProgressFileCostsOnlyItsBadLinesIsKeptWholeAndTheNoticeSaysSo) {
    const std::string good = expected_progress({1, 2, 5, 69, 70});
    std::string crlf;
    for (char c : good) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    struct Case {
        const char* name;
        Place place;
        std::string file;
        std::vector<int> kept;
        const char* notice;  // at start-up; "" for none
    } cases[] = {
        {"as written", text, good, {1, 2, 5, 69, 70}, ""},
        {"empty line", text, with_line(good, 5, ""), {1, 2, 69, 70}, kDamaged},
        {"two words on a line", text, with_line(good, 2, "1 1"), {1, 5, 69, 70}, kDamaged},
        {"byte-order mark", text, "\xEF\xBB\xBF" + good, {1, 2, 5, 69, 70}, ""},
        {"CR line ends", text, crlf, {1, 2, 5, 69, 70}, ""},
        {"blanks around values", text, with_line(with_line(good, 1, " 1 \t"), 3, "0  "), {1, 2, 5, 69, 70}, ""},
        {"NUL byte", text, with_line(good, 69, std::string("1\0", 2)), {1, 2, 5, 70}, kDamaged},
        {"x", text, with_line(good, 1, "x"), {2, 5, 69, 70}, kDamaged},
        {"truncated mid-line", text, good.substr(0, 9), {1, 2, 5}, kDamaged},
        {"count line cut", text, good.substr(0, good.size() - 4), {1, 2, 5, 69, 70}, kDamaged},
        {"a mark turned 0, which the count tells", text, with_line(good, 5, "0"), {1, 2, 69, 70}, kDamaged},
        {"longer than 71 lines", text, good + "1\n1\n", {1, 2, 5, 69, 70}, kDamaged},
        {"empty", text, "", {}, kDamaged},
        {"short", text, "1\n0\n1\n", {1, 3}, kDamaged},
        {"words", text, "yes\n1\nterminate:1\n1\n", {2, 4}, kDamaged},
        {"binary", text, std::string("\x00\xff\x01\n1\n", 6), {2}, kDamaged},
        {"other numbers", text, "2\n-1\n0.5\n1.0\n1e0\n+1\n", {4, 5, 6}, kDamaged},
        {"spaces", text, "  1 1\t0\r\n1  ", {2}, kDamaged},
        {"a folder in its place", folder, "", {}, kUnreadable},
        {"unreadable", unreadable, "", {}, kUnreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlacedFile placed(kSaveFile, c.place, c.file);
        const TempDir& where = placed.where;
        Files* files = placed.files;
        StartedGame run(cat, kinds, *files);
        EXPECT_EQ(run.finished(), c.kept);
        const std::string notice = run.notice();
        if (*c.notice) EXPECT_NE(notice.find(c.notice), std::string::npos) << notice;
        else EXPECT_EQ(notice, "");
        const bool damaged = std::string(c.notice) == kDamaged;
        // The copy is the file as it was, byte for byte, made before anything was written.
        EXPECT_EQ(files->read("tessarine_save.sav.bak").value_or("<none>"), damaged ? c.file : "<none>");

        run.finish(10);
        std::vector<int> saved = c.kept;
        saved.push_back(10);
        std::sort(saved.begin(), saved.end());
        if (c.place == text) {
            EXPECT_EQ(read_text_file(where.file(kSaveFile)).value_or(""), expected_progress(saved));
        } else {
            // Never written over: the folder stands, the unreadable file was not replaced.
            EXPECT_EQ(std::filesystem::is_directory(where.file(kSaveFile)), c.place == folder);
            EXPECT_EQ(placed.memory.files.count(kSaveFile), 0u);
            EXPECT_NE(run.notice().find(kUnreadable), std::string::npos);
            EXPECT_EQ(run.finished(), saved) << "progress waits in memory";
        }
        EXPECT_EQ(files->read("tessarine_save.sav.bak").value_or("<none>"), damaged ? c.file : "<none>")
            << "one copy: the save does not copy its own file";
        run.game->frame(run.input);
        EXPECT_EQ(run.game->screen(), "mainmenu");
    }
}

TEST_F(SaveFiles, ADamagedSettingsFileCostsOnlyItsBadLinesAndIsKeptWhole) {
    // On 1280 x 720 the defaults are 1.5, 1, 200, 420, 420, 980, 320, 1, 1.
    const std::string good = "2\n1.20\n150\n400\n400\n900\n300\n0\n1\n";
    Globals at_scale;  // where the joystick stands by default in the scale the file holds
    set_default_settings(at_scale, 1.2);
    const double joy_x = at_scale.joystickStableX;
    struct Case {
        const char* name;
        Place place;
        std::string file;
        std::array<double, 9> want;
        const char* notice;
    } cases[] = {
        {"as written", text, good, {2, 1.2, 150, 400, 400, 900, 300, 0, 1}, ""},
        {"byte-order mark and CR ends",
         text,
         "\xEF\xBB\xBF"
         "2\r\n1.20\r\n150\r\n400\r\n400 \r\n900\r\n300\r\n0\r\n1\r\n",
         {2, 1.2, 150, 400, 400, 900, 300, 0, 1},
         ""},
        {"empty line",
         text,
         with_line(good, 1, ""),
         {1.5, 1.2, 150, 400, 400, 900, 300, 0, 1},
         "Settings file was damaged; a copy was kept"},
        {"two words on a line",
         text,
         with_line(good, 3, "150 151"),
         {2, 1.2, joy_x, 400, 400, 900, 300, 0, 1},
         "Settings file was damaged"},
        {"NUL",
         text,
         with_line(good, 8, std::string("\0", 1)),
         {2, 1.2, 150, 400, 400, 900, 300, 1, 1},
         "Settings file was damaged"},
        {"x", text, with_line(good, 9, "x"), {2, 1.2, 150, 400, 400, 900, 300, 0, 1}, "Settings file was damaged"},
        {"longer than 9 lines",
         text,
         good + "7\n",
         {2, 1.2, 150, 400, 400, 900, 300, 0, 1},
         "Settings file was damaged"},
        {"a folder in its place",
         folder,
         "",
         {1.5, 1, 200, 420, 420, 980, 320, 1, 1},
         "The settings file could not be read."},
        {"unreadable", unreadable, "", {1.5, 1, 200, 420, 420, 980, 320, 1, 1}, "The settings file could not be read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlacedFile placed(kSettingsFile, c.place, c.file);
        const TempDir& where = placed.where;
        Files* files = placed.files;
        StartedGame run(cat, kinds, *files);
        const Globals& g = run.g();
        const std::array<double, 9> got = {g.multiplyer,      g.gui_multiplyer,  g.joystickStableX,
                                           g.joystickStableY, g.joystickMouseY,  g.actionButtonX,
                                           g.actionButtonY,   double(g.soundfx), double(g.music)};
        for (int i = 0; i < 9; ++i) EXPECT_NEAR(got[i], c.want[i], 1e-9) << "line " << i + 1;
        const std::string notice = run.notice();
        if (*c.notice) EXPECT_NE(notice.find(c.notice), std::string::npos) << notice;
        else EXPECT_EQ(notice, "");
        const bool damaged = std::string(c.notice).find("damaged") != std::string::npos;
        EXPECT_EQ(files->read("tessarine_settings.sav.bak").value_or("<none>"), damaged ? c.file : "<none>");
        save_settings(*run.game);
        if (c.place == text) EXPECT_EQ(read_text_file(where.file(kSettingsFile)), settings_text(g));
        else EXPECT_FALSE(files->read(kSettingsFile)) << "never written over";
    }
}

// The game run by a player who may not read the progress file (it belongs to another user): once
// it started with no progress and no word, and the first finished level wrote over levels 1-5.
TEST_F(SaveFiles, AProgressFileThePlayerCannotReadIsNeverWrittenOverAndThePlayerIsTold) {
    const std::string theirs = expected_progress({1, 2, 3, 4, 5});
    MemoryFiles files;
    files.files[kSaveFile] = theirs;
    files.unreadable.insert(kSaveFile);  // answers as a file the player has no permission for
    StartedGame run(cat, kinds, files);
    EXPECT_EQ(run.finished(), std::vector<int>{});
    EXPECT_NE(run.notice().find(kUnreadable), std::string::npos);
    run.finish(6);
    run.finish(7);
    EXPECT_EQ(files.files[kSaveFile], theirs) << "nothing written over it";
    EXPECT_FALSE(files.files.count("tessarine_save.sav.bak"));
    EXPECT_NE(run.notice().find(kUnreadable), std::string::npos) << "told at the save too";
    // Once it can be read the next save takes in what it holds and writes all of it.
    files.unreadable.clear();
    run.finish(8);
    EXPECT_EQ(files.files[kSaveFile], expected_progress({1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(run.finished(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

// The same with the operating system's own refusal: a child process that has dropped root's
// rights to those of "nobody" runs the game over a file only root may read.
TEST_F(SaveFiles, AProgressFileOfAnotherUserIsLeftWholeByAGameThatCannotReadIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to drop to another user";
    std::filesystem::permissions(dir.path, std::filesystem::perms::all);
    const std::string theirs = expected_progress({1, 2, 3, 4, 5});
    write_file(dir.file(kSaveFile), theirs);
    std::filesystem::permissions(dir.file(kSaveFile),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ::testing::FLAGS_gtest_death_test_style = "fast";
    EXPECT_EXIT(
        {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) std::_Exit(3);
            DirFiles disk(dir.path.string());
            StartedGame run(cat, kinds, disk);
            const bool told = run.notice().find(kUnreadable) != std::string::npos;
            run.finish(6);
            const bool told_again = run.notice().find(kUnreadable) != std::string::npos;
            std::fprintf(stderr, "finished %zu told %d %d\n", run.finished().size(), told, told_again);
            std::_Exit(run.finished() == std::vector<int>{6} && told && told_again ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "finished 1 told 1 1");
    EXPECT_EQ(read(kSaveFile), theirs);
    EXPECT_FALSE(std::filesystem::exists(dir.file("tessarine_save.sav.bak")));
}

// A damaged file whose copy cannot be made is not written over either.
TEST_F(SaveFiles, ADamagedFileIsNotWrittenOverWhileItsCopyCannotBeMade) {
    const std::string damaged = with_line(expected_progress({1, 2}), 1, "x");
    MemoryFiles files;
    files.files[kSaveFile] = damaged;
    files.unreadable.insert("tessarine_save.sav.bak");  // stands in the way of the copy
    StartedGame run(cat, kinds, files);
    EXPECT_EQ(run.notice().find(kDamaged), std::string::npos) << "no copy was kept: not said";
    run.finish(3);
    EXPECT_EQ(files.files[kSaveFile], damaged);
    EXPECT_NE(run.notice().find("Progress could not be saved."), std::string::npos);
    files.unreadable.clear();
    run.finish(4);
    EXPECT_EQ(files.files["tessarine_save.sav.bak"], damaged);
    EXPECT_EQ(files.files[kSaveFile], expected_progress({2, 3, 4}));
    EXPECT_NE(run.notice().find(kDamaged), std::string::npos);
}

// A save that could not be written was told once in a run: a player who finished ten more levels
// on a full disk saw one note and lost ten.
TEST_F(SaveFiles, AFailedSaveIsToldAtEveryOneKeepsProgressAndTheNextSaveWritesItAll) {
    MemoryFiles files;
    StartedGame run(cat, kinds, files);
    auto told = [&] { return run.notice().find("Progress could not be saved.") != std::string::npos; };
    EXPECT_FALSE(told());
    files.fail_writes = true;
    run.finish(1);
    EXPECT_TRUE(told());
    run.game->goto_screen("levels");  // the note outlives the change of screen
    for (int i = 0; i < 2; ++i) run.game->frame(run.input);
    EXPECT_TRUE(told());
    for (int i = 0; i < 400; ++i) run.game->frame(run.input);
    EXPECT_FALSE(told());
    EXPECT_EQ(run.game->count("save_notice"), 0);
    for (int level = 2; level <= 4; ++level) {
        run.finish(level);  // still failing: told again each time
        EXPECT_TRUE(told()) << level;
        for (int i = 0; i < 400; ++i) run.game->frame(run.input);
    }
    EXPECT_EQ(run.finished(), (std::vector<int>{1, 2, 3, 4}));
    files.fail_writes = false;
    run.finish(5);  // the retry writes the progress kept in memory
    EXPECT_EQ(files.files[kSaveFile], expected_progress({1, 2, 3, 4, 5}));
    EXPECT_FALSE(told());
    files.fail_writes = true;
    save_settings(*run.game);
    EXPECT_NE(run.notice().find("Settings could not be saved."), std::string::npos);
}

// Quitting with progress unsaved tells the player once more and plays on; a second quit
// leaves. A window close stands every frame, so it leaves once the note has been shown.
TEST_F(SaveFiles, QuittingWithProgressUnsavedIsToldOnceMore) {
    const std::string quit_note = "Quit again to leave without it.";
    {
        MemoryFiles files;
        StartedGame run(cat, kinds, files);
        files.fail_writes = true;
        run.finish(3);
        for (int i = 0; i < 400; ++i) run.game->frame(run.input);
        run.game->end_game();
        run.game->frame(run.input);
        EXPECT_FALSE(run.game->ended());
        EXPECT_NE(run.notice().find(quit_note), std::string::npos);
        for (int i = 0; i < 30; ++i) run.game->frame(run.input);
        run.game->end_game();  // asked again while the note shows
        run.game->frame(run.input);
        EXPECT_TRUE(run.game->ended());
        EXPECT_FALSE(files.files.count(kSaveFile));
    }
    {
        MemoryFiles files;
        StartedGame run(cat, kinds, files);
        files.fail_writes = true;
        run.finish(3);
        run.input.quit = true;  // the window closed
        int frames = 0;
        while (!run.game->ended() && frames < 1000) {
            run.game->frame(run.input);
            ++frames;
        }
        EXPECT_TRUE(run.game->ended());
        EXPECT_GE(frames, 290) << "the note had its time";
        EXPECT_LE(frames, 310);
    }
    {
        // The disk has room again by the time the player quits: the quit saves and leaves.
        MemoryFiles files;
        StartedGame run(cat, kinds, files);
        files.fail_writes = true;
        run.finish(3);
        files.fail_writes = false;
        run.g().current_level = 9;  // playing level 9, not finished
        run.game->end_game();
        run.game->frame(run.input);
        EXPECT_TRUE(run.game->ended());
        EXPECT_EQ(files.files[kSaveFile], expected_progress({3}));
    }
    {
        // A file that could not be read at start can be by the quit: its levels join those played.
        MemoryFiles files;
        files.files[kSaveFile] = expected_progress({1, 2});
        files.unreadable.insert(kSaveFile);
        StartedGame run(cat, kinds, files);
        run.finish(3);
        files.unreadable.clear();
        run.g().current_level = 9;
        run.game->end_game();
        run.game->frame(run.input);
        EXPECT_TRUE(run.game->ended());
        EXPECT_EQ(files.files[kSaveFile], expected_progress({1, 2, 3}));
    }
    {
        // Nothing unsaved: the game ends at once.
        MemoryFiles files;
        StartedGame run(cat, kinds, files);
        run.finish(3);
        run.game->end_game();
        run.game->frame(run.input);
        EXPECT_TRUE(run.game->ended());
    }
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
