// test_levels_replay.cpp: every shipped level is finished by its solution replay.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "game/replay.hpp"
#include "game/screens.hpp"
#include "support.hpp"

namespace tess {
namespace {

struct Outcome {
    bool finished = false;  // the player stood on a finish (state 8) or the level was saved as finished
    uint64_t frame = 0;
    std::string last;  // where the run ended up otherwise
};

// Plays `script` on `screen` as the headless runner does (1280x720, the script's seed or 1),
// until the player reaches a finish or the script has run out (with a little slack).
Outcome play(const Catalogue& cat, const KindRegistry& kinds, const std::string& screen, const std::string& script,
             const std::string& file, std::optional<uint64_t> seed = std::nullopt) {
    Outcome out;
    Replay replay;
    if (auto err = replay.parse(script, file)) {
        out.last = *err;
        return out;
    }
    HeadlessPlatform hp(cat, 1280, 720);
    GameOptions o;
    o.seed = seed.value_or(replay.seed.value_or(1));
    o.start_screen = screen;
    Game game(kinds, cat, hp.platform(), o);
    if (!game.load_error().empty()) {
        out.last = game.load_error();
        return out;
    }
    const int number = level_number(screen);
    const uint64_t limit = replay.last_frame() + 120;
    while (game.frame_count() <= limit && !game.ended()) {
        game.frame(replay.next(game));
        // The level-end dialog removes the player in the frame it reaches the finish, so the
        // saved progress is the lasting sign of it.
        Piece* p = game.first(KindName("player"));
        if (game.screen() == screen &&
            ((p && p->get("playerState") > 7.5) || game.globals.finished_levels[number] == 1)) {
            out.finished = true;
            out.frame = game.frame_count();
            return out;
        }
    }
    Piece* p = game.first(KindName("player"));
    out.last =
        "screen " + game.screen() + " at frame " + std::to_string(game.frame_count()) +
        (p ? ", player at (" + std::to_string(p->x()) + ", " + std::to_string(p->y()) + ") state " +
                 std::to_string(int(p->get("playerState"))) + " shape " + std::to_string(int(p->get("player_points")))
           : ", no player");
    return out;
}

TEST(ShippedLevels, EachIsFinishedByItsSolutionReplay) {
    const Catalogue cat = testing::real_catalogue();
    const KindRegistry kinds = make_game_kinds();
    const std::vector<int> levels = testing::shipped_levels(cat.data_dir());
    ASSERT_FALSE(levels.empty());
    for (int n : levels) {
        const std::string screen = level_screen(n);
        SCOPED_TRACE(screen);
        const std::string file = std::string(TESSARINE_TEST_DIR) + "/replays/" + screen + ".txt";
        auto script = read_text_file(file);
        if (!script) {
            ADD_FAILURE() << screen << " has no solution replay at " << file;
            continue;
        }
        Outcome o = play(cat, kinds, screen, *script, file);
        EXPECT_TRUE(o.finished) << screen << " is not finished by its replay: " << o.last;
    }
}

// Fairness: the roaming dots start on random headings, so a solution that only works for
// the default seed would hang on luck. Each solution must also finish with other seeds.
TEST(ShippedLevels, SolutionsDoNotHangOnWhereTheDotsDrift) {
    const Catalogue cat = testing::real_catalogue();
    const KindRegistry kinds = make_game_kinds();
    const uint64_t seeds[] = {2, 3, 4, 5, 6, 7, 8, 13, 21};
    for (int n : testing::shipped_levels(cat.data_dir())) {
        const std::string screen = level_screen(n);
        const std::string file = std::string(TESSARINE_TEST_DIR) + "/replays/" + screen + ".txt";
        auto script = read_text_file(file);
        if (!script) continue;  // reported by the test above
        for (uint64_t seed : seeds) {
            Outcome o = play(cat, kinds, screen, *script, file, seed);
            EXPECT_TRUE(o.finished) << screen << " with seed " << seed << ": " << o.last;
        }
    }
}

}  // namespace
}  // namespace tess
