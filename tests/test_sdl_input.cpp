// test_sdl_input.cpp: SDL events become game keys and touches, and quick taps are not lost.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/sdl_input.hpp"

namespace tess {
namespace {

SDL_Event key(Uint32 type, SDL_Keycode k) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    return e;
}

SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

bool has(const std::vector<int>& v, int k) { return std::find(v.begin(), v.end(), k) != v.end(); }

struct Input : ::testing::Test {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 360, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~Input() override {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

TEST(KeyCodes, MatchTheGamesTable) {
    struct Case {
        SDL_Keycode sdl;
        int game;
    } cases[] = {{SDLK_SPACE, 32}, {SDLK_r, 82},      {SDLK_ESCAPE, 27}, {SDLK_BACKSPACE, 8}, {SDLK_AC_BACK, 8},
                 {SDLK_a, 65},     {SDLK_z, 90},      {SDLK_KP_0, 96},   {SDLK_KP_2, 98},     {SDLK_KP_9, 105},
                 {SDLK_KP_8, 104}, {SDLK_LCTRL, 17},  {SDLK_F1, 0}};
    for (const Case& c : cases) EXPECT_EQ(game_key_code(c.sdl), c.game) << SDL_GetKeyName(c.sdl);
}

TEST_F(Input, AKeyTappedBetweenFramesIsHeldForOneFrame) {
    SdlInput in(renderer);
    in.handle(key(SDL_KEYDOWN, SDLK_SPACE));
    in.handle(key(SDL_KEYUP, SDLK_SPACE));
    EXPECT_TRUE(has(in.frame().keys_held, 32));
    EXPECT_FALSE(has(in.frame().keys_held, 32));
    // A key held across frames is released as soon as it goes up.
    in.handle(key(SDL_KEYDOWN, SDLK_r));
    EXPECT_TRUE(has(in.frame().keys_held, 82));
    in.handle(key(SDL_KEYUP, SDLK_r));
    EXPECT_FALSE(has(in.frame().keys_held, 82));
}

TEST_F(Input, AQuickClickIsSeenOnceAndTheMouseIsFingerZero) {
    SdlInput in(renderer);
    in.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 50));
    in.handle(mouse(SDL_MOUSEBUTTONUP, 100, 50));
    InputFrame f = in.frame();
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_TRUE(f.touches[0].held);
    EXPECT_EQ(f.touches[0].x, 100);
    EXPECT_EQ(f.touches[0].y, 50);
    f = in.frame();
    EXPECT_TRUE(f.touches.empty() || !f.touches[0].held);
    // A held press stays held until it is released.
    in.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    EXPECT_TRUE(in.frame().touches[0].held);
    EXPECT_TRUE(in.frame().touches[0].held);
    in.handle(mouse(SDL_MOUSEBUTTONUP, 10, 20));
    f = in.frame();
    EXPECT_TRUE(f.touches.empty() || !f.touches[0].held);
}

}  // namespace
}  // namespace tess
