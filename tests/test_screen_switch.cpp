// test_screen_switch.cpp: the screen likely to open next, its layout parsed ahead and kept, and
// its pictures read in a frame's spare time, so opening it needs no reading.
#include <gtest/gtest.h>

#include <SDL.h>

#include <set>

#include "game/keys.hpp"
#include "platform/read_ahead.hpp"
#include "support.hpp"

namespace tess {
namespace {

using testing::LevelRun;

TEST(ScreenSwitch, LikelyNextScreen) {
    LevelRun run({}, "");
    Game& g = *run.game;
    struct Case {
        const char* screen;
        std::vector<int> finished;
        const char* next;
    } cases[] = {
        {"mainmenu", {}, "level1"},  // what the start button opens
        {"level1", {}, "level2"},     {"level39", {}, "level40"},
        {"level70", {}, "levels"},  // the last level has no next one
        {"levels", {}, "level1"},     {"levels", {1, 2, 4}, "level3"},  // the first level not finished yet
        {"settings", {}, "mainmenu"}, {"gamefinished", {}, "mainmenu"},
    };
    for (const Case& c : cases) {
        g.globals.finished_levels.fill(0);
        for (int n : c.finished) g.globals.finished_levels[size_t(n)] = 1;
        g.start_screen(c.screen);
        EXPECT_EQ(g.likely_next_screen(), c.next) << c.screen;
    }
    // Every level finished: the select most likely opens the first again.
    for (int n = 1; n <= 70; ++n) g.globals.finished_levels[size_t(n)] = 1;
    g.start_screen("levels");
    EXPECT_EQ(g.likely_next_screen(), "level1");
}

// A layout source that counts its reads.
struct CountedLayouts : LevelRun {
    std::map<std::string, int> reads;
    explicit CountedLayouts(std::map<std::string, std::string> layouts) : LevelRun(std::move(layouts), "") {
        game->set_layout_source([this](const std::string& s) -> std::optional<std::string> {
            ++reads[s];
            if (auto it = screens.find(s); it != screens.end()) return it->second;
            return std::nullopt;
        });
    }
};

TEST(ScreenSwitch, PicturesOfALayoutAreParsedOnceAndKept) {
    CountedLayouts run(std::map<std::string, std::string>{
        {"level2",
         "tessarine-level 1\nbackground background 2\nlegend P player picture=player_dot\n"
         "map\n#P#\nend\npiece variable_exchange 0 0\n"
         "piece camera_dummy 64 64 picture=button\n"}});
    Game& g = *run.game;
    std::set<std::string> expected = {"background", "player_dot", "button"};
    for (const char* kind : {"wall", "player", "variable_exchange", "camera_dummy"}) {
        const KindId k = run.kinds.id(kind);
        ASSERT_GE(k, 0) << kind;
        if (const Picture* p = run.cat.picture(run.kinds.kind(k).def.picture)) expected.insert(p->name);
    }
    const std::vector<const Picture*> pics = g.screen_pictures("level2");
    std::set<std::string> names;
    for (size_t i = 0; i < pics.size(); ++i) {
        ASSERT_NE(pics[i], nullptr);
        names.insert(pics[i]->name);
        if (i > 0) {
            EXPECT_LT(pics[i - 1]->index, pics[i]->index) << "in catalogue order, each once";
        }
    }
    EXPECT_EQ(names, expected);
    // Opening the screen later (and again) uses the layout parsed ahead.
    g.start_screen("level2");
    EXPECT_EQ(g.load_error(), "");
    EXPECT_NE(g.first(KindName("player")), nullptr);
    g.start_screen("level2");
    EXPECT_EQ(run.reads["level2"], 1);
}

TEST(ScreenSwitch, ALayoutThatCannotLoadIsStillReportedWhenItsScreenOpens) {
    CountedLayouts run(std::map<std::string, std::string>{{"level3", "tessarine-level 1\npiece dragon 0 0\n"}});
    Game& g = *run.game;
    for (const char* screen : {"level3", "level4", "nowhere"}) {
        EXPECT_TRUE(g.screen_pictures(screen).empty()) << screen;
        EXPECT_EQ(g.load_error(), "") << "reading ahead reports nothing: " << screen;
    }
    g.start_screen("level3");
    EXPECT_NE(g.load_error().find("unknown kind 'dragon'"), std::string::npos) << g.load_error();
    g.start_screen("level4");
    EXPECT_NE(g.load_error().find("cannot read the layout"), std::string::npos) << g.load_error();
    // A bad file is read again each time, so a mended one loads.
    EXPECT_EQ(run.reads["level3"], 2);
}

// The real game on the main menu, drawn by the software renderer.
struct MenuAhead : ::testing::Test {
    Catalogue cat = testing::real_catalogue();
    KindRegistry kinds = make_game_kinds();
    HeadlessPlatform hp{cat, 640, 360, true};
    std::unique_ptr<Game> game;
    ReadAhead ahead;
    void SetUp() override {
        GameOptions o;
        o.start_screen = "mainmenu";
        game = std::make_unique<Game>(kinds, cat, hp.platform(), o);
        ASSERT_EQ(game->load_error(), "");
    }
    // A frame, then its spare time: `spare` seconds of it.
    void frame(double spare, const InputFrame& in = {}) {
        game->frame(in);
        ahead.idle(*game, hp.canvas(),
                   SDL_GetPerformanceCounter() + uint64_t(spare * double(SDL_GetPerformanceFrequency())));
    }
    int read_count() {
        int n = 0;
        for (const Picture& p : cat.pictures()) n += hp.canvas().picture_read(p.index);
        return n;
    }
};

TEST_F(MenuAhead, SpareTimeReadsTheNextScreensPicturesAndNoOthers) {
    const auto level1 = game->screen_pictures("level1");
    ASSERT_FALSE(level1.empty());
    auto level1_unread = [&] {
        int n = 0;
        for (const Picture* p : level1) n += !hp.canvas().picture_read(p->index);
        return n;
    };
    // Frames with no time to spare read only what they draw.
    for (int i = 0; i < 60; ++i) frame(-1);
    const int unread = level1_unread();
    EXPECT_GT(unread, 0) << "level 1 shares every picture with the menu: nothing to show";
    for (int i = 0; i < 200 && (i == 0 || ahead.pending() > 0); ++i) frame(10);
    EXPECT_EQ(ahead.pending(), 0);
    for (const Picture* p : level1) EXPECT_TRUE(hp.canvas().picture_read(p->index)) << p->name;
    // Only what the menu and level 1 need: far from the whole catalogue.
    const auto menu = screen_picture_indices(*game);
    EXPECT_LE(read_count(), int(menu.size() + level1.size()));
    EXPECT_LT(read_count(), int(cat.pictures().size()) / 3);
    // The start button opens level 1 with what its layout names all read; what its pieces draw
    // by name (the controls, the helper) is read on first use, once a run.
    InputFrame start;
    start.keys_held = {kKeyMenuStart};
    frame(10, start);
    ASSERT_EQ(game->screen(), "level1");
    std::vector<bool> was;
    for (const Picture& p : cat.pictures()) was.push_back(hp.canvas().picture_read(p.index));
    frame(-1);
    for (const Picture* p : level1) EXPECT_TRUE(was[size_t(p->index)]) << p->name;
    // Level 2, read ahead while level 1 is played, needs no reading at all in its first frame.
    for (int i = 0; i < 60; ++i) frame(10);
    EXPECT_EQ(ahead.pending(), 0);
    game->goto_screen("level2");
    frame(10);
    ASSERT_EQ(game->screen(), "level2");
    const int before = read_count();
    frame(-1);
    EXPECT_EQ(read_count(), before) << "level 2's first frame read pictures";
}

}  // namespace
}  // namespace tess
