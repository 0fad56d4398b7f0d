// The "Go to menu?" dialog shows the screen as it stood when the dialog opened, behind it.
#include <gtest/gtest.h>

#include <cstdlib>

#include <vector>

#include "game/keys.hpp"
#include "platform/headless.hpp"
#include "support.hpp"

namespace tess {
namespace {

std::vector<Uint32> read_pixels(SDL_Renderer* r, int w, int h) {
    std::vector<Uint32> px(size_t(w) * size_t(h));
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4);
    return px;
}

constexpr int kW = 960, kH = 540, kBack = 60, kFrames = 80;

struct BackRun {
    std::vector<Uint32> last, before;  // the last frame, and the one before the dialog opened
    bool dialog = false;
};

// Level 1 with Back pressed at frame kBack; `every` draws every frame, else only the last,
// as a headless screenshot does.
BackRun press_back(const Catalogue& cat, const KindRegistry& kinds, bool every) {
    HeadlessPlatform hp(cat, kW, kH, true);
    GameOptions o;
    o.seed = 1;
    o.start_screen = "level1";
    Game g(kinds, cat, hp.platform(), o);
    BackRun run;
    for (int i = 0; i < kFrames; ++i) {
        InputFrame in;
        if (i == kBack) in.keys_held = {kKeyBack};
        hp.canvas().set_drawing(every || i == kFrames - 1);
        g.frame(in);
        if (i == kBack - 1 && every) run.before = read_pixels(hp.renderer(), kW, kH);
    }
    run.dialog = g.exists(KindName("yes_no_dialog"));
    run.last = read_pixels(hp.renderer(), kW, kH);
    return run;
}

TEST(StillPicture, DialogShowsTheLevelBehindItWhenOnlyTheLastFrameIsDrawn) {
    const Catalogue cat = testing::real_catalogue();
    const KindRegistry kinds = make_game_kinds();
    const BackRun drawn = press_back(cat, kinds, true), shot = press_back(cat, kinds, false);
    ASSERT_TRUE(drawn.dialog);
    ASSERT_TRUE(shot.dialog);
    // The top of the display lies clear of the dialog: there the level shows as it stood, under
    // the dialog's dark veil.
    const size_t top = size_t(kW) * (kH / 4);
    int same = 0;
    bool lit = false;
    for (size_t i = 0; i < top; ++i) {
        bool near = true;
        for (int shift : {0, 8, 16}) {
            const int was = int(drawn.before[i] >> shift & 0xFF), now = int(drawn.last[i] >> shift & 0xFF);
            near = near && std::abs(now - was * 0.4) <= 2;
            lit = lit || now > 40;
        }
        same += near;
    }
    EXPECT_EQ(same, int(top));
    EXPECT_TRUE(lit) << "the level shows through the veil";
    EXPECT_EQ(shot.last, drawn.last);
}

// A window letterboxed to the game's size: the still is the game's part of it, stretched back
// over the same part, so drawing it gives the very frame it was taken from.
TEST(StillPicture, LetterboxedStillCoversTheGameNotTheWindow) {
    const Catalogue cat = testing::real_catalogue();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1600, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(r, nullptr);
    SDL_RenderSetLogicalSize(r, 1280, 720);
    std::vector<Uint32> frame, again;
    {
        SdlCanvas c(r, cat);
        c.begin_frame(1280, 720);
        c.begin_overlay(1280, 720);
        c.rect(0, 0, 640, 360, Colour{200, 40, 40}, 1, false);
        c.rect(640, 0, 1280, 360, Colour{40, 200, 40}, 1, false);
        c.rect(0, 360, 640, 720, Colour{40, 40, 200}, 1, false);
        c.rect(100, 500, 1180, 620, Colour{240, 240, 240}, 0.5, false);
        c.end_frame();
        frame = read_pixels(r, 1280, 720);
        c.capture_still();
        c.begin_frame(1280, 720);
        c.begin_overlay(1280, 720);
        c.draw_still();
        c.end_frame();
        again = read_pixels(r, 1280, 720);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
    int differ = 0;
    for (size_t i = 0; i < frame.size(); ++i) differ += frame[i] != again[i];
    EXPECT_EQ(differ, 0);
}

}  // namespace
}  // namespace tess
