// test_command_line.cpp: the program checks its arguments and names the file at fault.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <map>
#include <string>

#include "program.hpp"
#include "test_flow_support.hpp"

namespace tess {
namespace {

struct Outcome {
    int status;
    std::string out;
};
Outcome run(const std::string& args) {
    auto [rc, out] = testing::run_program_rc("--headless " + args);
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, out};
}

// Once `--frames abc` ran nothing and exited 0, a huge --frames ran for ever, and
// `--seed abc` became seed 0.
TEST(CommandLine, BadNumbersAreRefusedWithStatusTwo) {
    struct Case {
        const char* args;
        const char* message;
    } cases[] = {
        {"--frames abc", "--frames wants a whole number from 0 to 10000000, not 'abc'"},
        {"--frames 99999999999999999999", "--frames wants a whole number from 0 to 10000000"},
        {"--frames 10000001", "--frames wants a whole number"},
        {"--frames -5", "--frames wants a whole number"},
        {"--frames 3.5", "--frames wants a whole number"},
        {"--seed abc", "--seed wants a whole number from 0 to 18446744073709551615, not 'abc'"},
        {"--seed -1", "--seed wants a whole number"},
        {"--seed 18446744073709551616", "--seed wants a whole number"},
        {"--size 1280", "--size wants WxH"},
        {"--size 1280x720junk", "--size wants WxH"},
        {"--size 100x100", "--size wants WxH from 160x120 to 16384x16384"},
        {"--size 99999999999x720", "--size wants WxH"},
        {"--size -1280x720", "--size wants WxH"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
    }
    // The edges of each range are taken.
    const Outcome ok = run("--frames 0 --seed 18446744073709551615 --size 160x120 --state");
    EXPECT_EQ(ok.status, 0) << ok.out;
    EXPECT_NE(ok.out.find("\"frame\":0"), std::string::npos) << ok.out;
}

TEST(CommandLine, ErrorsNameTheFileAtFault) {
    hubtest::TempDir dir;
    // Once the error named data/levels/level1.txt, not the file given.
    std::ofstream(dir.file("bad.txt")) << "tessarine-level 1\npiece wall 1e15 0\n";
    const Outcome bad = run("--layout " + dir.file("bad.txt"));
    EXPECT_EQ(bad.status, 2) << bad.out;
    EXPECT_NE(bad.out.find(dir.file("bad.txt") + ":2:12: x 1e15 is outside"), std::string::npos) << bad.out;
    EXPECT_EQ(bad.out.find("data/levels"), std::string::npos) << bad.out;

    const Outcome missing = run("--layout " + dir.file("missing.txt"));
    EXPECT_EQ(missing.status, 2) << missing.out;
    EXPECT_NE(missing.out.find(dir.file("missing.txt") + ":1:1: cannot read"), std::string::npos) << missing.out;

    // A folder given as a file once read as an empty one.
    const Outcome folder = run("--input " + dir.path.string());
    EXPECT_EQ(folder.status, 2) << folder.out;
    EXPECT_NE(folder.out.find("cannot read " + dir.path.string()), std::string::npos) << folder.out;

    // A missing data folder was not named at all.
    const Outcome no_data = run("--data " + dir.file("nowhere"));
    EXPECT_EQ(no_data.status, 2) << no_data.out;
    EXPECT_NE(no_data.out.find("no data folder at " + dir.file("nowhere")), std::string::npos) << no_data.out;
}

// A layout file alone is tried as a level, not as the main menu (whose backdrop merges
// and splits its shapes); --screen still chooses.
TEST(CommandLine, ALayoutAloneIsPlayedAsALevel) {
    hubtest::TempDir dir;
    std::ofstream(dir.file("try.txt")) << "tessarine-level 1\nmap\n#####\n#P.F#\n#####\nend\n";
    const Outcome alone = run("--layout " + dir.file("try.txt") + " --frames 5 --state");
    EXPECT_EQ(alone.status, 0) << alone.out;
    EXPECT_NE(alone.out.find("\"screen\":\"level1\""), std::string::npos) << alone.out;
    EXPECT_EQ(alone.out.find("\"player\":null"), std::string::npos) << alone.out;
    const Outcome as = run("--layout " + dir.file("try.txt") + " --screen level9 --frames 5 --state");
    EXPECT_NE(as.out.find("\"screen\":\"level9\""), std::string::npos) << as.out;
    const Outcome help = run("--help");
    EXPECT_NE(help.out.find("--layout FILE       play this layout file as a level"), std::string::npos) << help.out;
}

// Every input the program refuses is refused before anything runs, with one exit status and a
// message that says what is wrong. Once layout errors exited 1, a layout without a player or a
// finish played without a word, a misspelt field loaded, and /dev/zero aborted after 2 GB.
TEST(CommandLine, EveryRefusedInputExitsTwoAndSaysWhy) {
    hubtest::TempDir dir;
    const std::map<std::string, std::string> layouts = {
        {"no_player", "tessarine-level 1\nmap\n#####\n#..F#\n#####\nend\n"},
        {"no_finish", "tessarine-level 1\nmap\n#####\n#P..#\n#####\nend\n"},
        {"two_players", "tessarine-level 1\nmap\n#####\n#PPF#\n#####\nend\n"},
        {"misspelt", "tessarine-level 1\nmap\n#####\n#P.F#\n#####\nend\npiece wall 0 0 nosuchfield=3\n"},
        {"good", "tessarine-level 1\nmap\n#####\n#P.F#\n#####\nend\n"},
    };
    for (const auto& [name, text] : layouts) std::ofstream(dir.file(name + ".txt")) << text;
    std::ofstream(dir.file("bad_replay.txt")) << "10 jump\n";
    struct Case {
        std::string args, message;
    } cases[] = {
        {"--layout /dev/zero", "/dev/zero:1:1: /dev/zero is larger than 16 MB, far more than any level or replay"},
        {"--input /dev/zero", "/dev/zero is larger than 16 MB"},
        {"--layout " + dir.file("no_player.txt"), dir.file("no_player.txt") + ":1:1: no player: a level needs one"},
        {"--layout " + dir.file("no_finish.txt"), dir.file("no_finish.txt") + ":1:1: no finish: a level needs one"},
        {"--layout " + dir.file("two_players.txt"), dir.file("two_players.txt") + ":4:3: a second player"},
        {"--layout " + dir.file("misspelt.txt") + " --screen level7",
         dir.file("misspelt.txt") + ":7:16: kind wall has no field 'nosuchfield'"},
        {"--input " + dir.file("bad_replay.txt"), dir.file("bad_replay.txt") + ":1:4: unknown command 'jump'"},
        {"--frames x", "--frames wants a whole number"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find("tessarine: " + c.message), std::string::npos) << c.args << "\n" << r.out;
    }
    // The same checks pass a level that has what it needs, and a menu screen needs neither.
    EXPECT_EQ(run("--layout " + dir.file("good.txt") + " --frames 2").status, 0);
    const std::string menu = std::string(TESSARINE_SOURCE_DATA) + "/levels/mainmenu.txt";
    EXPECT_EQ(run("--layout " + menu + " --screen mainmenu --frames 2").status, 0);
}

}  // namespace
}  // namespace tess
