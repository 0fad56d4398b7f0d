// test_flow.cpp: a new player's first session and the next one, headless, on a real save folder.
#include <gtest/gtest.h>

#include "flow/save.hpp"
#include "test_flow_support.hpp"

namespace tess {
namespace {

using hubtest::HubRun;
using hubtest::TempDir;
using testing::Held;
using testing::hold;

const KeyRegion* region_for(const Game& game, int key) {
    for (const KeyRegion& k : game.key_regions())
        if (k.key == key) return &k;
    return nullptr;
}

// Touches a menu button where it is drawn (overlay units equal display pixels at scale 1).
void tap_menu_button(HubRun& r, int key) {
    const KeyRegion* k = region_for(*r.game, key);
    ASSERT_TRUE(k) << key;
    r.tap(k->x + k->w / 2, k->y + k->h / 2);
}

Piece* level_button(Game& game, int n) {
    for (Piece* b : game.all(KindName("goto_room")))
        if (b->get("room_nr") == n) return b;
    return nullptr;
}

TEST(NewPlayer, FinishesTheFirstLevelQuitsAndFindsItMarkedNextTime) {
    Catalogue cat = hubtest::real_catalogue();
    KindRegistry kinds = hubtest::hub_kinds();
    TempDir dir;
    const std::map<std::string, std::string> screens = {{"level1", hubtest::level_on_finish()}};
    {
        // The game opens on the main menu (the shipped layout).
        HubRun r(cat, kinds, dir.path.string(), screens, "mainmenu");
        r.frames(31);
        ASSERT_TRUE(r.game->exists("menu_buttons"));
        tap_menu_button(r, 87);
        ASSERT_EQ(r.game->screen(), "levels");
        r.frames(1);
        Held one = hold(*r.game, level_button(*r.game, 1));
        ASSERT_TRUE(one);
        EXPECT_EQ(one->frame, 2) << "a new player has finished nothing";
        // Level 1's button stands at world (130, 130); the view shows the world at zoom 1.5.
        r.tap((one->x() + 20 - r.game->view.x) * 1.5, (one->y() + 20 - r.game->view.y) * 1.5);
        ASSERT_EQ(r.game->screen(), "level1");
        ASSERT_TRUE(r.frames_until("next_level_dialog", 120));
        r.frames(1);
        EXPECT_TRUE(r.canvas.find_text("Congratulations!\nYou finished the level!"));
        EXPECT_EQ(r.game->count("player"), 0);
        // Quitting now: the game simply goes away.
    }
    auto saved = read_text_file(dir.file(kSaveFile));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->substr(0, 4), "1\n0\n");
    EXPECT_EQ(saved->substr(saved->size() - 12), "terminate:1\n");

    HubRun next(cat, kinds, dir.path.string(), screens, "mainmenu");
    EXPECT_EQ(next.g().finished_levels[1], 1);
    next.frames(31);
    tap_menu_button(next, 87);
    ASSERT_EQ(next.game->screen(), "levels");
    for (int n = 1; n <= 70; ++n) {
        Piece* b = level_button(*next.game, n);
        ASSERT_TRUE(b) << n;
        EXPECT_EQ(b->frame, n == 1 ? 1 : 2) << n;
    }
}

TEST(NewPlayer, SeveralGamesRunSideBySideWithTheirOwnFiles) {
    Catalogue cat = hubtest::real_catalogue();
    KindRegistry kinds = hubtest::hub_kinds();
    TempDir a, b;
    const std::map<std::string, std::string> screens = {{"level2", hubtest::level_on_finish()}};
    HubRun first(cat, kinds, a.path.string(), screens, "level2");
    HubRun second(cat, kinds, b.path.string(), screens, "mainmenu");
    ASSERT_TRUE(first.frames_until("next_level_dialog", 120));
    second.frames(5);
    EXPECT_EQ(first.g().finished_levels[2], 1);
    EXPECT_EQ(second.g().finished_levels[2], 0);
    EXPECT_TRUE(std::filesystem::exists(a.file(kSaveFile)));
    EXPECT_FALSE(std::filesystem::exists(b.file(kSaveFile)));
}

}  // namespace
}  // namespace tess
