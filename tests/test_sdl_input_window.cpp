// test_sdl_input_window.cpp: in a letterboxed window, fingers and the mouse land on the game's own pixels.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/sdl_input.hpp"

namespace tess {
namespace {

// A 1280 x 720 window showing a 640 x 480 game: scaled by 1.5, with 160-pixel bands left and right.
struct LetterboxedWindow : ::testing::Test {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("t", 0, 0, 1280, 720, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        ASSERT_EQ(SDL_RenderSetLogicalSize(renderer, 640, 480), 0);
    }
    void TearDown() override {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Sends the event through SDL's queue, as the platform does, so the renderer sees it first.
    SDL_Event through_sdl(SDL_Event e) {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_PushEvent(&e);
        SDL_Event out{};
        while (SDL_PollEvent(&out))
            if (out.type == e.type) return out;
        ADD_FAILURE() << "event lost";
        return e;
    }
};

struct Case {
    int wx, wy;  // window pixels
    double lx, ly;  // the game's pixels
};
const Case kCases[] = {
    {640, 360, 320, 240},  // centre
    {175, 15, 10, 10},  // near the picture's top-left corner
    {1105, 705, 630, 470},  // near its bottom-right corner
};

TEST_F(LetterboxedWindow, FingersLandOnTheGamePixelUnderThem) {
    SdlInput in(renderer);
    int finger = 1;
    for (const Case& c : kCases) {
        SDL_Event e{};
        e.type = SDL_FINGERDOWN;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger++;
        e.tfinger.x = float(c.wx) / 1280;
        e.tfinger.y = float(c.wy) / 720;
        in.handle(through_sdl(e));
    }
    const InputFrame f = in.frame();
    ASSERT_EQ(f.touches.size(), std::size(kCases));
    for (size_t i = 0; i < std::size(kCases); ++i) {
        EXPECT_TRUE(f.touches[i].held);
        EXPECT_NEAR(f.touches[i].x, kCases[i].lx, 0.5) << "finger " << i;
        EXPECT_NEAR(f.touches[i].y, kCases[i].ly, 0.5) << "finger " << i;
    }
}

TEST_F(LetterboxedWindow, TheMouseLandsOnTheGamePixelUnderIt) {
    for (const Case& c : kCases) {
        SdlInput in(renderer);
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.windowID = SDL_GetWindowID(window);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.x = c.wx;
        e.button.y = c.wy;
        in.handle(through_sdl(e));
        const InputFrame f = in.frame();
        ASSERT_EQ(f.touches.size(), 1u);
        EXPECT_NEAR(f.touches[0].x, c.lx, 1) << c.wx << "," << c.wy;
        EXPECT_NEAR(f.touches[0].y, c.ly, 1) << c.wx << "," << c.wy;
    }
}

}  // namespace
}  // namespace tess
