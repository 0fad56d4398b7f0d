// test_menu_focus.cpp: the menus and dialogs by keys alone — every button reachable with the arrows,
// the action key pressing the focused one, and a focus that shows only to players who use keys.
#include <gtest/gtest.h>

#include <SDL.h>

#include <set>

#include "game/focus.hpp"
#include "game/keys.hpp"
#include "platform/sdl_input.hpp"
#include "test_flow_support.hpp"

namespace tess {
namespace {

using hubtest::HubRun;
using hubtest::TempDir;
using testing::Held;
using testing::hold;

// Counts the outlines drawn in the focus ring's colour in the last frame.
struct RingCanvas : hubtest::RecordingCanvas {
    int rings = 0, seen = 0;
    void begin_frame(int w, int h) override {
        hubtest::RecordingCanvas::begin_frame(w, h);
        rings = seen;
        seen = 0;
    }
    void rect(double, double, double, double, Colour c, double, bool outline) override {
        if (outline && c == kFocusRing) ++seen;
    }
};

struct Focus : ::testing::Test {
    Catalogue cat = hubtest::real_catalogue();
    KindRegistry kinds = hubtest::hub_kinds();
    TempDir dir;
    RingCanvas rings;
    std::unique_ptr<HubRun> run(const std::string& start, int w = 1280, int h = 720) {
        auto r =
            std::make_unique<HubRun>(cat, kinds, dir.path.string(), std::map<std::string, std::string>{}, start, w, h);
        r->hp.platform().canvas = &rings;
        r->frames(40);  // past every screen's start-up guard
        return r;
    }
    // Every button the arrows reach from where the focus starts.
    static std::set<std::pair<PieceId, int>> reachable(const std::vector<FocusSpot>& spots) {
        int start = 0;
        for (size_t i = 0; i < spots.size(); ++i)
            if (spots[i].preferred) {
                start = int(i);
                break;
            }
        std::set<int> seen{start};
        std::vector<int> todo{start};
        while (!todo.empty()) {
            const int at = todo.back();
            todo.pop_back();
            for (FocusMove m : {FocusMove::left, FocusMove::up, FocusMove::right, FocusMove::down})
                if (int next = focus_neighbour(spots, at, m); seen.insert(next).second) todo.push_back(next);
        }
        std::set<std::pair<PieceId, int>> out;
        for (int i : seen) out.insert({spots[size_t(i)].owner, spots[size_t(i)].tag});
        return out;
    }
};

TEST_F(Focus, EveryButtonOfEachMenuScreenAndDialogIsReachableByTheArrows) {
    struct Case {
        const char* what;
        const char* screen;
        const char* dialog;  // created in the level, or nullptr
        size_t buttons;
    } cases[] = {
        {"main menu", "mainmenu", nullptr, 4},
        {"level select", "levels", nullptr, 71},  // seventy levels and the back arrow
        {"settings", "settings", nullptr, 14},  // twelve controls, the back arrow, the layout switch
        {"Go to menu?", "level1", "yes_no_dialog", 2},
        {"next level", "level1", "next_level_dialog", 2},
        {"restart", "level1", "restart_dialog", 2},
        {"ability note", "level1", "see_ability_dialog", 2},
    };
    for (const Case& c : cases) {
        auto r = run(c.screen);
        if (c.dialog) {
            r->game->create(KindName(c.dialog), 0, 0);
            r->frames(2);
        }
        const std::vector<FocusSpot> spots = r->game->focus().spots();
        EXPECT_EQ(spots.size(), c.buttons) << c.what;
        EXPECT_EQ(reachable(spots).size(), spots.size()) << c.what;
        // Each shown on-screen button is among them (its key, or a piece's own button).
        std::set<int> keys;
        for (const FocusSpot& s : spots) keys.insert(s.key);
        for (const KeyRegion& k : r->game->key_regions())
            if (k.shown && k.key != kKeyAction && (!c.dialog || k.key == kKeyYes || k.key == kKeyNo)) {
                EXPECT_TRUE(keys.count(k.key)) << c.what << ": the button of key " << k.key << " cannot get the focus";
            }
    }
}

TEST_F(Focus, TheFocusShowsOnlyOnceKeysAreUsedAndHidesAtATouch) {
    auto r = run("mainmenu");
    EXPECT_FALSE(r->game->focus().shown());
    EXPECT_EQ(rings.rings, 0);
    // The first arrow only shows the focus where it stands: on start.
    r->press(kKeyArrowRight);
    EXPECT_TRUE(r->game->focus().shown());
    EXPECT_GT(rings.rings, 0);
    Held menu = hold(*r->game, r->game->first(KindName("menu_buttons")));
    ASSERT_TRUE(menu);
    EXPECT_TRUE(r->game->has_focus(*menu, 0));
    r->press(kKeyArrowRight);
    EXPECT_TRUE(r->game->has_focus(*menu, 1));
    // A touch elsewhere hides it; the touch player never sees it.
    r->tap(5, 5);
    EXPECT_FALSE(r->game->focus().shown());
    EXPECT_EQ(rings.rings, 0);
    // Any key shows it again (the action key too) and presses nothing the first time.
    r->press(kKeyAction);
    EXPECT_TRUE(r->game->focus().shown());
    EXPECT_EQ(r->game->screen(), "mainmenu");
    r->press(kKeyAction);
    EXPECT_EQ(r->game->screen(), "levels");
}

TEST_F(Focus, KeysAloneOpenEachMenuChoice) {
    // Main menu: start, levels, settings; quit is reachable too, three steps right.
    struct Case {
        int rights;
        const char* to;
    } cases[] = {{0, "level1"}, {1, "levels"}, {2, "settings"}};
    for (const Case& c : cases) {
        auto r = run("mainmenu");
        r->press(kKeyArrowDown);  // shows the focus
        for (int i = 0; i < c.rights; ++i) r->press(kKeyArrowRight);
        r->press(kKeyAction);
        EXPECT_EQ(r->game->screen(), c.to) << c.rights;
    }
    auto quit = run("mainmenu");
    for (int k : {kKeyArrowRight, kKeyArrowRight, kKeyArrowRight, kKeyArrowRight, kKeyArrowRight}) quit->press(k);
    EXPECT_FALSE(quit->game->ended());  // moving alone ends nothing; the row stops at quit
    quit->press(kKeyAction);
    EXPECT_TRUE(quit->game->ended());

    // Level select: the focus starts on the first level not finished; down a row is level 8.
    auto levels = run("levels");
    levels->press(kKeyArrowDown);
    levels->press(kKeyArrowDown);
    levels->press(kKeyAction);
    EXPECT_EQ(levels->game->screen(), "level8");
    // Holding down repeats and the grid scrolls after the focus.
    auto deep = run("levels");
    deep->input.keys_held = {kKeyArrowDown};
    deep->frames(20 + 6 * 10);
    deep->input.keys_held.clear();
    deep->frames(30);
    EXPECT_GT(deep->game->view.y, 300);
    // Ten rows down: the last row's first button, level 64, whose level is not written yet.
    int focused = 0;
    for (Piece* b : deep->game->all(KindName("goto_room")))
        if (deep->game->has_focus(*b, 0)) focused = int(b->get("room_nr"));
    EXPECT_EQ(focused, 64);

    // Settings: the action key held on RES "-" steps the zoom as a finger held there would.
    auto settings = run("settings");
    const double zoom = settings->g().multiplyer;
    settings->press(kKeyArrowDown);
    settings->input.keys_held = {kKeyAction};
    settings->frames(6);
    settings->input.keys_held.clear();
    settings->frames(1);
    EXPECT_NEAR(settings->g().multiplyer, zoom - 0.2, 1e-9);
    // Back, as a button of its own: up and left from RES "-" reaches the arrow in the corner.
    for (int k : {kKeyArrowLeft, kKeyArrowLeft, kKeyArrowUp, kKeyArrowUp, kKeyArrowLeft}) settings->press(k);
    settings->press(kKeyAction);
    EXPECT_EQ(settings->game->screen(), "mainmenu");
}

TEST_F(Focus, GoToMenuStartsOnNoAndTheLeftButtonLeaves) {
    auto r = run("level1");
    // Back is a key: the dialog opens with the focus showing on no, so the action key goes on playing.
    r->press(kKeyBack);
    ASSERT_TRUE(r->game->exists("yes_no_dialog"));
    EXPECT_TRUE(r->game->focus().shown());
    r->press(kKeyAction);
    EXPECT_FALSE(r->game->exists("yes_no_dialog"));
    EXPECT_EQ(r->game->screen(), "level1");
    r->press(kKeyBack);
    r->press(kKeyArrowLeft);
    r->press(kKeyAction);
    EXPECT_EQ(r->game->screen(), "mainmenu");
}

TEST_F(Focus, ThroughTheRealKeyboardEscapeThenEnterCarriesOnAndLeftThenSpaceLeaves) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    auto r = run("level1");
    SdlInput in(nullptr);
    auto tap = [&](SDL_Scancode sc) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = sc;
        e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
        in.handle(e);
        r->game->frame(in.frame());
        e.type = SDL_KEYUP;
        in.handle(e);
        r->game->frame(in.frame());
    };
    for (SDL_Scancode sc : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_RETURN}) tap(sc);
    EXPECT_FALSE(r->game->exists("yes_no_dialog"));
    EXPECT_EQ(r->game->screen(), "level1");
    for (SDL_Scancode sc : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_A, SDL_SCANCODE_SPACE}) tap(sc);
    EXPECT_EQ(r->game->screen(), "mainmenu");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace tess
