// test_read_ahead.cpp: the pictures a level's overlay draws by name (joystick, action button,
// dialog, goals assistant...) are read at start-up, so the first frames of a level never stop to
// decode one. A picture that some piece wears is read with its screen instead.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "drawing_log.hpp"
#include "game/assets.hpp"
#include "game/game.hpp"
#include "game/level_file.hpp"
#include "game/replay.hpp"
#include "platform/headless.hpp"
#include "support.hpp"

namespace tess {
namespace {

TEST(ReadAhead, EveryPictureALevelsOverlayDrawsByNameIsReadAhead) {
    const Catalogue cat = testing::real_catalogue();
    const KindRegistry kinds = make_game_kinds();
    int ahead = 0;
    for (const Picture& p : cat.pictures()) ahead += p.read_ahead;
    ASSERT_GT(ahead, 10);  // the catalogue marks them at all
    ASSERT_TRUE(cat.picture("sJoystickBG")->read_ahead);
    ASSERT_FALSE(cat.picture("player_dot")->read_ahead);  // worn by a piece: read with its screen

    // Levels whose replays between them open every overlay a level has: films, typed dialogs,
    // the goals assistant, abilities, the restart and next-level dialogs.
    std::map<std::string, std::set<std::string>> missing;  // picture -> levels
    for (int n : {1, 3, 5, 14, 20, 30, 45, 48, 56, 70}) {
        const std::string level = "level" + std::to_string(n);
        Replay replay;
        const auto script = read_text_file(std::string(TESSARINE_TEST_DIR) + "/replays/" + level + ".txt");
        ASSERT_TRUE(script) << level;
        ASSERT_FALSE(replay.parse(*script, level)) << level;
        HeadlessPlatform hp(cat, 1280, 720);
        testing::DrawingLog log;
        hp.platform().canvas = &log;
        GameOptions o;
        o.seed = replay.seed.value_or(1);
        o.start_screen = level;
        Game game(kinds, cat, hp.platform(), o);
        ASSERT_EQ(game.load_error(), "") << level;
        std::set<std::string> worn;
        while (game.frame_count() <= replay.last_frame() + 120 && !game.ended()) {
            game.frame(replay.next(game));
            for (const Piece* p : game.all_pieces())
                if (p->picture) worn.insert(p->picture->name);
        }
        for (const auto& d : log.pictures)
            if (d.overlay && !worn.count(d.name) && !cat.picture(d.name)->read_ahead) missing[d.name].insert(level);
    }
    for (const auto& [name, levels] : missing) {
        std::string where;
        for (const auto& l : levels) where += " " + l;
        ADD_FAILURE() << name << " is drawn by name on the overlay of" << where << " but not read ahead";
    }
}

}  // namespace
}  // namespace tess
