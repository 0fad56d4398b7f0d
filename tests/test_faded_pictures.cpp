// Faded pictures blended straight into the software renderer's surface must come out as
// SDL's own plain drawing of them would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/headless.hpp"
#include "support.hpp"

namespace tess {
namespace {

enum class Way { plain, direct, copies };  // SDL's own; blended into the surface; SDL blending the copies

std::vector<Uint32> draw_marks(const Catalogue& cat, Way way, bool marked = true) {
    HeadlessPlatform hp(cat, 320, 200, true);
    SdlCanvas& c = hp.canvas();
    if (way == Way::plain) c.set_fast_paths(false);
    if (way == Way::copies) c.set_surface(nullptr);
    c.begin_frame(320, 200);
    c.begin_world(ViewRect{0, 0, 320, 200, 0});
    // Something coloured and half see-through underneath, so the destination alpha varies too.
    c.rect(0, 0, 160, 200, Colour{200, 40, 90}, 1, false);
    c.rect(100, 50, 320, 150, Colour{20, 180, 60}, 0.4, false);
    const Picture* dot = cat.picture("trace_dot");
    const Picture* square = cat.picture("trace_square");
    struct Mark {
        const Picture* pic;
        double x, y, scale, alpha;
    };
    // Scaled and unscaled, clipped on every side (negative positions included), overlapping,
    // and opacities from barely there to nearly opaque.
    const std::vector<Mark> marks{{dot, 40, 40, 1, 0.5},        {dot, 45, 42, 1, 0.3},     {square, 150, 90, 0.7, 0.9},
                                  {square, -10, -12, 1.3, 0.6}, {dot, 310, 195, 1, 0.75},  {square, 305, -5, 0.5, 0.02},
                                  {dot, -30, 150, 2, 0.999},    {dot, 120, 100, 1, 0.001}, {square, 200, 100, 1, 1}};
    if (marked)
        for (const Mark& m : marks) c.picture(*m.pic, 0, m.x, m.y, m.scale, m.scale, 0, kWhite, m.alpha);
    c.end_frame();
    std::vector<Uint32> px(320 * 200);
    SDL_RenderReadPixels(hp.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), 320 * 4);
    return px;
}

TEST(FadedPictures, DirectBlendMatchesTheRenderersOwn) {
    const Catalogue cat = testing::real_catalogue();
    ASSERT_NE(cat.picture("trace_dot"), nullptr);
    ASSERT_NE(cat.picture("trace_square"), nullptr);
    const std::vector<Uint32> sdl = draw_marks(cat, Way::plain), direct = draw_marks(cat, Way::direct),
                              copies = draw_marks(cat, Way::copies), bare = draw_marks(cat, Way::direct, false);
    int differ = 0, marked = 0, copies_off = 0;
    for (size_t i = 0; i < sdl.size(); ++i) {
        differ += sdl[i] != direct[i];
        marked += direct[i] != bare[i];
        for (int shift : {0, 8, 16, 24})
            copies_off = std::max(copies_off, std::abs(int((sdl[i] >> shift) & 0xff) - int((copies[i] >> shift) & 0xff)));
    }
    EXPECT_GT(marked, 500);  // the marks were really drawn
    EXPECT_EQ(differ, 0);
    // Without a surface to blend into (a scaled window) SDL blends the copies, rounding its own way.
    EXPECT_LE(copies_off, 2);
}

}  // namespace
}  // namespace tess
