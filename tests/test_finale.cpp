// test_finale.cpp: the shipped last level, played by its replay, ends the game when it is the
// seventieth level finished, and only then.
#include <gtest/gtest.h>

#include <fstream>

#include "flow/save.hpp"
#include "game/replay.hpp"
#include "support.hpp"
#include "test_flow_support.hpp"

namespace tess {
namespace {

// Each case writes a save with level 70 open, starts a game on it at that level and feeds it the
// replay until the level counts as finished, then checks the screen and the count. Folder, replay
// and game are new for each case.
TEST(Finale, LevelSeventyByItsReplayEndsTheGameOnlyAsTheSeventiethFinished) {
    struct Case {
        const char* name;
        int also_open;  // a level besides 70 still unfinished, 0 for none
    } cases[] = {{"every other level finished", 0}, {"level 33 still open", 33}};
    Catalogue cat = hubtest::real_catalogue();
    KindRegistry kinds = hubtest::hub_kinds();
    const std::string file = std::string(TESSARINE_TEST_DIR) + "/replays/level70.txt";
    const auto script = read_text_file(file);
    ASSERT_TRUE(script) << file;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hubtest::TempDir dir;
        std::string text;
        for (int n = 1; n <= 70; ++n) text += (n == 70 || n == c.also_open) ? "0\n" : "1\n";
        // The temporary stream closes with this statement, so the text is written before HubRun
        // starts.
        std::ofstream(dir.file(kSaveFile)) << text;
        Replay replay;
        ASSERT_FALSE(replay.parse(*script, file));
        hubtest::HubRun r(cat, kinds, dir.path.string(), {}, "level70");
        const uint64_t limit = replay.last_frame() + 300;
        // Leaving the screen or passing the limit also ends the loop, hence the assertion after
        // it.
        while (r.game->frame_count() <= limit && r.game->screen() == "level70" &&
               r.game->globals.finished_levels[70] != 1)
            r.game->frame(replay.next(*r.game));
        ASSERT_EQ(r.game->globals.finished_levels[70], 1) << "the replay did not finish level 70";
        r.frames(2);
        const bool done = c.also_open == 0;
        EXPECT_EQ(r.game->screen(), done ? "gamefinished" : "level70");
        EXPECT_EQ(game_finished(r.game->globals), done);
        // Slot 0 is the count: 69 saved plus this one, or 68 plus one.
        EXPECT_EQ(r.game->globals.finished_levels[0], done ? 70 : 69);
    }
}

}  // namespace
}  // namespace tess
