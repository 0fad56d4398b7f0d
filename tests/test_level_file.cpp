// test_level_file.cpp: layouts load as written, and bad files give file:line:column messages.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/assets.hpp"
#include "game/kind.hpp"
#include "game/level_file.hpp"
#include "game/replay.hpp"
#include "support.hpp"

namespace tess {
namespace {

// Fixture whose small catalogue, kind registry and two-character legend are rebuilt for each test.
// SetUp runs in dependency order: pictures, then the kinds that name them, then finalize, then the
// legend that refers to kinds. load then parses a text against all three.
struct LevelFile : ::testing::Test {
    Catalogue cat;
    KindRegistry kinds;
    Legend legend;
    void SetUp() override {
        // block has 0, 0 where ball has 6, 6, half of its 12 by 12 size. The placement test relies
        // on this difference to get one tile on its corner and one piece on the tile's centre.
        cat.add_picture({"block", 1, 32, 32, 0, 0, 0, 0, 32, 32});
        cat.add_picture({"ball", 1, 12, 12, 6, 6, 0, 0, 12, 12});
        kinds.add({.name = "wall", .picture = "block"});
        kinds.add({.name = "ball", .picture = "ball"});
        // marker has no picture and one field of its own, door_type, which no other kind here has.
        // The refusal tests use that to tell a kind's own fields from foreign ones.
        kinds.add({.name = "marker", .fields = {{"door_type", 0}}});
        // tint belongs to the child alone, so the same `tint=2` must load on tinted_wall and be
        // refused on wall.
        kinds.add({.name = "tinted_wall", .parent = "wall", .fields = {{"tint", 1}}});
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // half-built registry.
        ASSERT_TRUE(kinds.finalize().empty());
        // parse_legend returns a problem or nothing, so having no value means success. Only '#'
        // and 'o' get entries, which leaves '?' free to serve as the unknown character.
        ASSERT_FALSE(parse_legend("legend # wall\nlegend o ball\n", "legend.txt", kinds, legend).has_value());
    }
    // The fixed path is what the expected messages start with, so changing it means changing the
    // tables below.
    LoadResult load(const std::string& text) { return parse_layout(text, "data/levels/x.txt", kinds, &cat, legend); }
};

TEST_F(LevelFile, MapsAndPiecesBecomePlacementsInFileOrder) {
    // The doubled backslash puts a backslash and an 'n' into the layout, not a line break, so the
    // quoted text stays on one file line and the loader has to decode the escape.
    auto r = load(
        "tessarine-level 1\n"
        "# Idea: roll the ball home.\n"
        "piece marker 5 6 text=\"two\\nlines\" door_type=3\n"
        "map\n"
        "#o#\n"
        " # \n"
        "end\n");
    ASSERT_TRUE(r.layout) << r.error;
    const auto& p = r.layout->pieces;
    // One marker, three characters from the first row and one from the second make 5. The spaces
    // around the lower '#' place nothing.
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[0].kind, "marker");
    // Fields keep the order they were written in: text is 0 and door_type is 1.
    EXPECT_EQ(p[0].fields[0].text.value_or(""), "two\nlines");
    EXPECT_EQ(p[0].fields[1].number, 3);
    // Tiles sit on their corner, centred pictures on the tile's centre.
    EXPECT_EQ(std::make_pair(p[1].x, p[1].y), std::make_pair(0.0, 0.0));
    // The 'o' stands in column 1, row 0, counted from zero. With 32 px tiles its centre is 32 + 16
    // = 48 across and 16 down. The last '#', in column 1, row 1, keeps its corner at 32, 32.
    EXPECT_EQ(p[2].kind, "ball");
    EXPECT_EQ(std::make_pair(p[2].x, p[2].y), std::make_pair(48.0, 16.0));
    EXPECT_EQ(std::make_pair(p[4].x, p[4].y), std::make_pair(32.0, 32.0));
    EXPECT_EQ(r.layout->comments.size(), 0u);  // comments after the version line are not the header
}

TEST_F(LevelFile, BadFilesNameFileLineAndColumn) {
    // Each error is only a part of the message, so a row may leave off its tail. Lines and columns
    // count from 1: in `piece dragon 0 0` the kind starts at column 7. A bad field is reported at
    // the start of its name, not at its value, hence column 16 for `speed=fast`.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "data/levels/x.txt:1:1: empty file"},
        {"level 1\n", "data/levels/x.txt:1:1: the first line must be"},
        {"tessarine-level 2\n", "data/levels/x.txt:1:17: unsupported format version"},
        {"tessarine-level 1\npiece dragon 0 0\n", "data/levels/x.txt:2:7: unknown kind 'dragon'"},
        {"tessarine-level 1\npiece ball 0 zero\n", "data/levels/x.txt:2:14: y must be a number"},
        {"tessarine-level 1\npiece ball 0 0 speed=fast\n",
         "data/levels/x.txt:2:16: field speed: 'fast' is not a number"},
        {"tessarine-level 1\npiece ball 0 0 picture=nothing\n", "data/levels/x.txt:2:16: unknown picture 'nothing'"},
        {"tessarine-level 1\npiece ball 0 0 text=\"open\n", "data/levels/x.txt:2:16: unterminated quoted text"},
        {"tessarine-level 1\nmap\n##\n#?\nend\n", "data/levels/x.txt:4:2: no legend entry for '?'"},
        {"tessarine-level 1\nmap\n##\n", "map not closed with 'end'"},
        {"tessarine-level 1\nlegend ab wall\n", "data/levels/x.txt:2:8: legend character must be one character"},
        {"tessarine-level 1\nteleport 1 2\n", "data/levels/x.txt:2:1: unknown command 'teleport'"},
        // Numbers outside their bounds: 1e15 or xscale=1e12 once hung the game while it loaded.
        {"tessarine-level 1\npiece wall 1e15 0\n", "data/levels/x.txt:2:12: x 1e15 is outside -1000000 to 1000000"},
        {"tessarine-level 1\npiece wall 0 -1000001\n", "data/levels/x.txt:2:14: y -1000001 is outside"},
        {"tessarine-level 1\npiece wall 0 0 xscale=1e12\n",
         "data/levels/x.txt:2:16: field xscale: 1e12 is outside -1000 to 1000"},
        {"tessarine-level 1\npiece wall 0 0 yscale=-1001\n", "data/levels/x.txt:2:16: field yscale: -1001 is outside"},
        {"tessarine-level 1\npiece wall 0 0 frame=-1\n",
         "data/levels/x.txt:2:16: field frame: -1 is outside 0 to 100000"},
        {"tessarine-level 1\npiece wall 0 0 door_type=3e9\n",
         "data/levels/x.txt:2:16: field door_type: 3e9 is outside"},
        {"tessarine-level 1\nlegend w wall depth=1e300\n", "data/levels/x.txt:2:15: field depth: 1e300 is outside"},
        {"tessarine-level 1\nbackground block 1e12\n",
         "data/levels/x.txt:2:18: frame must be a whole number from 0 to 100000"},
        {"tessarine-level 1\nbackground block 2.5\n", "data/levels/x.txt:2:18: frame must be a whole number"},
    };
    for (const Case& c : cases) {
        auto r = load(c.text);
        // EXPECT rather than ASSERT lets the remaining rows run after one fails, and printing the
        // text tells which row it was.
        EXPECT_FALSE(r.layout) << c.text;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << "got: " << r.error << "\nwanted: " << c.error;
    }
}

// A misspelt field name once loaded without a word and was simply never read.
TEST_F(LevelFile, AFieldTheKindDoesNotStartWithIsRefusedWhereItStands) {
    struct Case {
        const char* text;
        const char* error;  // empty: loads
    } cases[] = {
        {"piece marker 0 0 door_typ=3\n", "x.txt:2:18: kind marker has no field 'door_typ'"},
        {"piece wall 0 0 tint=2\n",
         "x.txt:2:16: kind wall has no field 'tint'"},  // a member's field is not the family's
        {"legend t wall nosuchfield=1\n", "x.txt:2:15: kind wall has no field 'nosuchfield'"},
        {"piece tinted_wall 0 0 tint=2\n", ""},
        {"piece tinted_wall 0 0 door_type=2\n", "kind tinted_wall has no field 'door_type'"},
        {"piece marker 0 0 door_type=3 text=\"hi\"\n", ""},
        {"piece ball 0 0 picture=block depth=3 xscale=2 yscale=2 angle=9 alpha=0.5 frame=0 frame_speed=1 visible=0\n",
         ""},
        {"legend t tinted_wall tint=3 at=centre\nmap\nt\nend\n", ""},
    };
    for (const Case& c : cases) {
        const auto r = load(std::string("tessarine-level 1\n") + c.text);
        // An empty expected error selects the rows that must load; continue keeps them away from
        // the refusal checks.
        if (*c.error == 0) {
            EXPECT_TRUE(r.layout) << c.text << r.error;
            continue;
        }
        EXPECT_FALSE(r.layout) << c.text;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << "got: " << r.error << "\nwanted: " << c.error;
    }
}

// Every shipped layout and every test level sets only fields its kinds know.
TEST(ShippedLayouts, SetOnlyFieldsTheirKindsKnow) {
    // This test uses the real catalogue and the game's own kinds instead of the fixture's, so a
    // field renamed in a kind but not in a layout shows up here.
    const Catalogue cat = testing::real_catalogue();
    const KindRegistry kinds = make_game_kinds();
    Legend legend;
    const std::string levels = cat.data_dir() + "/levels";
    // The legend must be parsed before any layout, because the maps look their characters up in
    // it.
    ASSERT_FALSE(parse_legend(read_text_file(levels + "/legend.txt").value_or(""), "legend.txt", kinds, legend));
    int loaded = 0;
    for (const std::string& dir : {levels, std::string(TESSARINE_TEST_DIR) + "/levels"})
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            // legend.txt was already consumed above by its own parser and is not a layout.
            if (e.path().filename() == "legend.txt" || e.path().extension() != ".txt") continue;
            // A file that cannot be read becomes empty text, which the loader refuses as an empty
            // file, so it fails the test instead of being passed over.
            const auto r =
                parse_layout(read_text_file(e.path().string()).value_or(""), e.path().string(), kinds, &cat, legend);
            EXPECT_TRUE(r.layout) << r.error;
            ++loaded;
        }
    // The loop checks nothing if the folders hold no layouts, so this floor keeps the test from
    // passing on an empty scan. The count covers files tried, whether or not they loaded.
    EXPECT_GE(loaded, 70 + 4);
}

// Loading and being playable are separate checks: every layout here must parse, and
// playable_problem then judges the pieces. No catalogue is passed, and these kinds name no
// pictures.
TEST_F(LevelFile, ALayoutPlayedAsALevelNeedsOnePlayerAndAFinish) {
    KindRegistry game_kinds;
    game_kinds.add({.name = "wall"});
    game_kinds.add({.name = "player"});
    game_kinds.add({.name = "finish"});
    game_kinds.add({.name = "tutorials"});
    // The film case at the end places this child, not tutorials itself, so it passes only if the
    // parent is taken into account.
    game_kinds.add({.name = "tut_move", .parent = "tutorials"});
    ASSERT_TRUE(game_kinds.finalize().empty());
    Legend l;
    ASSERT_FALSE(parse_legend("legend # wall\nlegend P player\nlegend F finish\n", "legend.txt", game_kinds, l));
    struct Case {
        const char* map;
        const char* problem;  // empty: playable
    } cases[] = {
        {"#P.F#\n", ""},
        {"#..F#\n", "x.txt:1:1: no player"},
        {"#P..#\n", "x.txt:1:1: no finish"},
        {"#P.F#\n#..P#\n", "x.txt:4:4: a second player (the first is at line 3)"},
        {"#P.FPPPP#\n", "x.txt:3:5: a second player"},
    };
    for (const Case& c : cases) {
        const auto r =
            parse_layout(std::string("tessarine-level 1\nmap\n") + c.map + "end\n", "x.txt", game_kinds, nullptr, l);
        ASSERT_TRUE(r.layout) << r.error;
        const std::string problem = playable_problem(*r.layout, "x.txt", game_kinds);
        // rfind from position 0 returns 0 only when the message starts with the expected text,
        // which is stricter than finding it somewhere inside. With five players in one row, it
        // must open with the second one, at column 5.
        if (*c.problem == 0) EXPECT_EQ(problem, "") << c.map;
        else EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << "got: " << problem << "\nwanted: " << c.problem;
    }
    // A tutorial film brings the player in when it ends.
    const auto film =
        parse_layout("tessarine-level 1\npiece tut_move 0 0\nmap\n#..F#\nend\n", "x.txt", game_kinds, nullptr, l);
    ASSERT_TRUE(film.layout) << film.error;
    EXPECT_EQ(playable_problem(*film.layout, "x.txt", game_kinds), "");
}

// `--layout /dev/zero` once read to the end of memory and aborted.
TEST(TextFiles, AreReadUpToABoundFarAboveAnyLevelAndRefusedPastIt) {
    // /dev/zero never reaches an end, so this call returns only if the reader stops by itself at
    // the bound.
    const TextFile zero = read_text_file_or_error("/dev/zero");
    EXPECT_FALSE(zero.text);
    EXPECT_EQ(zero.error, "/dev/zero is larger than 16 MB, far more than any level or replay: refused");
    // The end of this message is the system's own wording for a missing file, and the comparison
    // is exact.
    const TextFile missing = read_text_file_or_error("/nonexistent/level.txt");
    EXPECT_FALSE(missing.text);
    EXPECT_EQ(missing.error, "cannot read /nonexistent/level.txt: No such file or directory");
    // On Linux a folder can be opened for reading and fails only at the read, so it needs a
    // message of its own.
    const TextFile folder = read_text_file_or_error("/tmp");
    EXPECT_FALSE(folder.text);
    EXPECT_EQ(folder.error, "cannot read /tmp: it is a folder");
    // A file just under the bound is read whole, one just over it is not.
    const std::string path = std::filesystem::temp_directory_path() / ("tessarine_bound_" + std::to_string(::getpid()));
    for (const size_t size : {kMaxTextFileBytes, kMaxTextFileBytes + 1}) {
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before it is read back. Opening it again truncates it, so the second size
        // replaces the first.
        std::ofstream(path, std::ios::binary) << std::string(size, 'x');
        const TextFile f = read_text_file_or_error(path);
        // The bound is inclusive: exactly kMaxTextFileBytes loads and one byte more does not.
        EXPECT_EQ(f.text.has_value(), size == kMaxTextFileBytes) << size;
        if (f.text) {
            EXPECT_EQ(f.text->size(), size);
        }
    }
    std::filesystem::remove(path);
}

TEST_F(LevelFile, NumbersAtTheirBoundsLoadAndMapsAreBoundedInSize) {
    // Each number sits exactly on its limit and must be accepted; the table of bad files holds
    // values just past several of them, such as -1000001 and -1001.
    auto ok = load("tessarine-level 1\npiece wall -1000000 1000000 xscale=-1000 yscale=1000 frame=100000 depth=-1e6\n");
    ASSERT_TRUE(ok.layout) << ok.error;
    EXPECT_EQ(ok.layout->pieces[0].x, -1e6);
    const std::string wide_row(1001, '#');
    auto wide = load("tessarine-level 1\nmap\n" + wide_row + "\nend\n");
    EXPECT_NE(wide.error.find("x.txt:3:1001: a map has at most 1000 columns"), std::string::npos) << wide.error;
    std::string tall = "tessarine-level 1\nmap\n";
    for (int i = 0; i < 1001; ++i) tall += ".\n";
    auto r = load(tall + "end\n");
    EXPECT_NE(r.error.find("x.txt:1003:1: a map has at most 1000 rows"), std::string::npos) << r.error;
}

TEST_F(LevelFile, ABadLegendLineFailsOnlyTheMapsThatUseIt) {
    Legend shared;
    // parse_legend reports the bad second line yet keeps the good '#' entry, and it remembers the
    // problem for 'P' so that a map using it can repeat it.
    auto problem = parse_legend("legend # wall\nlegend P dragon\n", "legend.txt", kinds, shared);
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("legend.txt:2:10: unknown kind 'dragon'"), std::string::npos) << *problem;
    auto without = parse_layout("tessarine-level 1\nmap\n###\nend\n", "a.txt", kinds, &cat, shared);
    EXPECT_TRUE(without.layout) << without.error;
    // The error names two places: where the map uses 'P', and the legend line that is the cause.
    auto with = parse_layout("tessarine-level 1\nmap\n#P#\nend\n", "b.txt", kinds, &cat, shared);
    ASSERT_FALSE(with.layout);
    EXPECT_NE(with.error.find("b.txt:3:2: 'P' has a bad legend line: legend.txt:2:10"), std::string::npos)
        << with.error;
}

TEST_F(LevelFile, GarbageNeverCrashesTheLoader) {
    // The fixed seed keeps the generated texts the same from run to run, so a failure can be
    // repeated.
    Random rng(7);
    const std::string alphabet = "tessarine-level 1\n piece map end legend #o\"=\\.-0123456789x\t\r";
    for (int i = 0; i < 3000; ++i) {
        std::string text = rng.chance(0.5) ? "tessarine-level 1\n" : "";
        const int n = rng.irange(0, 80);
        // irange includes both ends, hence size - 1 as the upper index.
        for (int k = 0; k < n; ++k) text += alphabet[size_t(rng.irange(0, int(alphabet.size()) - 1))];
        auto r = load(text);
        // Exactly one of layout and error must be present. A layout with an error gives true !=
        // true and fails, and so does a refusal without a message.
        EXPECT_TRUE(r.layout.has_value() != !r.error.empty());
    }
}

TEST(ReplayScript, RejectsBadLinesWithTheirPosition) {
    // A blank line still counts, so `sideways` after one is at 2:10. A wrong number of arguments
    // is reported at the command, a bad argument at itself. The last seed is 2^64, one more than
    // 64 bits hold.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"10 jump\n", "r.txt:1:4: unknown command 'jump'"},
        {"x touch 0 1 2\n", "r.txt:1:1: a line starts with a frame number"},
        {"\n5 key 32 sideways\n", "r.txt:2:10: key takes a code and down or up"},
        {"5 touch 0 1\n", "r.txt:1:3: touch takes 3 arguments"},
        // Numbers outside their bounds, each a fault once: a crash, a 9 GB frame, or an
        // undefined conversion of a huge real to an integer.
        {"0 touch -1 5 5\n", "r.txt:1:9: a finger is a whole number from 0 to 9"},
        {"0 touch 100000000 5 5\n", "r.txt:1:9: a finger is a whole number from 0 to 9"},
        {"0 lift 1.5\n", "r.txt:1:8: a finger is a whole number"},
        {"1e30 press 32\n", "r.txt:1:1: a line starts with a frame number"},
        {"10000001 press 32\n", "r.txt:1:1: a line starts with a frame number"},
        {"0 press 32 1e300\n", "r.txt:1:12: a frame count is a whole number from 1 to 10000000"},
        {"0 press 32 0\n", "r.txt:1:12: a frame count is a whole number"},
        {"0 press 1e20\n", "r.txt:1:9: a key code is a whole number from 0 to 65535"},
        {"0 key -3 down\n", "r.txt:1:7: a key code is a whole number"},
        {"0 drag 0 1 1 2 2 -4\n", "r.txt:1:18: a frame count is a whole number"},
        {"0 joy 1e15 0\n", "r.txt:1:7: '1e15' is outside -1000000 to 1000000"},
        {"0 tap 5 nan\n", "r.txt:1:9: 'nan' is not a number"},
        {"seed 1e300\n", "r.txt:1:6: seed takes one whole number"},
        {"seed -1\n", "r.txt:1:6: seed takes one whole number"},
        {"seed 18446744073709551616\n", "r.txt:1:6: seed takes one whole number"},
    };
    for (const Case& c : cases) {
        // A new Replay for each row keeps a failed parse from affecting the next.
        Replay r;
        auto err = r.parse(c.text, "r.txt");
        ASSERT_TRUE(err) << c.text;
        EXPECT_NE(err->find(c.error), std::string::npos) << *err;
    }
}

TEST(ReplayScript, TakesTheWholeRangeOfItsBounds) {
    Replay r;
    ASSERT_FALSE(
        r.parse("seed 18446744073709551615\n10000000 touch 9 -1000000 1000000\n0 press 65535 10000000\n", "r.txt"));
    // A double would round this seed up to 2^64, so equality also shows that the digits are read
    // as an integer.
    EXPECT_EQ(r.seed, UINT64_MAX);
    // The touch at frame 10000000 comes before the line for frame 0, so lines need not be in frame
    // order. The press held for 10000000 frames from 0 does not push the last frame further.
    EXPECT_EQ(r.last_frame(), 10000000u);
}

TEST(ReplayScript, TouchesAndKeysPersistUntilChanged) {
    // next needs a running game, and a level with only a version line is enough for one.
    testing::LevelRun run(std::map<std::string, std::string>{{"level1", "tessarine-level 1\n"}});
    Replay r;
    ASSERT_FALSE(r.parse("seed 9\n1 touch 0 10 20\n2 press 32 2\n3 lift 0\n4 tap 5 6\n", "r.txt"));
    EXPECT_EQ(r.seed, 9u);
    std::vector<InputFrame> frames;
    for (int i = 0; i < 6; ++i) {
        // next is called once per frame, and the game is then advanced with that same input, so
        // index i in frames is the script's frame i.
        frames.push_back(r.next(*run.game));
        run.game->frame(frames.back());
    }
    // The lists may be empty when nothing is down, so both helpers test for that before reading
    // the first entry.
    auto held = [&](int f) { return !frames[f].touches.empty() && frames[f].touches[0].held; };
    auto key = [&](int f) { return !frames[f].keys_held.empty() && frames[f].keys_held[0] == 32; };
    EXPECT_FALSE(held(0));
    EXPECT_TRUE(held(1) && held(2));
    // No touch line exists for frame 2; the position carries over from frame 1.
    EXPECT_EQ(frames[2].touches[0].x, 10);
    EXPECT_FALSE(held(3));
    EXPECT_TRUE(held(4));  // the tap lasts one frame
    EXPECT_FALSE(held(5));
    // `press 32 2` at frame 2 holds the key in frames 2 and 3 and lets go at 4.
    EXPECT_EQ(std::vector<bool>({key(1), key(2), key(3), key(4)}), std::vector<bool>({false, true, true, false}));
}

}  // namespace
}  // namespace tess
