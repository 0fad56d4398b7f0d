// The software renderer's shortcuts (background tile cache, culling, plain copies, scaled-once
// copies, big fills, blending into the surface) must draw shipped screens pixel for pixel as
// SDL's own plain drawing does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/headless.hpp"
#include "support.hpp"
#include "tiles/toggles.hpp"

namespace tess {
namespace {

struct Shot {
    std::vector<Uint32> px;
    int calls = 0;
};

// The screen after `frames` frames, only the last of them drawn, as the headless runner does.
Shot shoot(const Catalogue& cat, const KindRegistry& kinds, const std::string& screen, const std::string& layout,
           int frames, int w, int h, bool fast) {
    HeadlessPlatform hp(cat, w, h, true);
    hp.canvas().set_fast_paths(fast);
    GameOptions o;
    o.seed = 1;
    o.start_screen = layout.empty() ? screen : "";
    Game g(kinds, cat, hp.platform(), o);
    if (!layout.empty()) {
        g.set_layout_source([&](const std::string&) { return std::optional<std::string>(layout); });
        g.start_screen(screen);
    }
    EXPECT_EQ(g.load_error(), "") << screen;
    for (int i = 0; i < frames; ++i) {
        if (!layout.empty() && g.frame_count() == 30)
            if (Piece* box = g.first(KindName("firebox"))) activate_toggle(g, *box);
        hp.canvas().set_drawing(i == frames - 1);
        g.frame({});
    }
    Shot s;
    s.px.resize(size_t(w) * size_t(h));
    SDL_RenderReadPixels(hp.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, s.px.data(), w * 4);
    s.calls = hp.canvas().last_draw_calls();
    return s;
}

// The largest difference of a pixel's channels, 0 to 255.
int difference(Uint32 a, Uint32 b) {
    int m = 0;
    for (int shift : {0, 8, 16, 24}) m = std::max(m, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
    return m;
}

TEST(SoftwareShortcuts, ShippedScreensDrawAsSdlsOwnDrawing) {
    const Catalogue cat = testing::real_catalogue();
    const KindRegistry kinds = make_game_kinds();
    const std::string firebox =
        "tessarine-level 1\nbackground background 3\npiece variable_exchange 0 0\npiece firebox 320 320\n"
        "piece player 400 330 picture=player_dot\n";
    struct Case {
        const char* screen;
        std::string layout;
        int frames, w, h;
    };
    // The menus with their ~1,000 fading trace marks, the fades, the settings panel, levels
    // busy with pieces, at both sizes, and the fire box's show of faded sparks.
    const std::vector<Case> cases{
        {"mainmenu", "", 200, 1280, 720},  {"settings", "", 60, 1280, 720},  {"levels", "", 60, 2340, 1080},
        {"gamefinished", "", 10, 1280, 720}, {"level1", "", 10, 2340, 1080}, {"level19", "", 200, 1280, 720},
        {"level46", "", 60, 2340, 1080},   {"level1", firebox, 100, 1280, 720},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + (c.layout.empty() ? "" : " (fire box)") + " at " + std::to_string(c.w) +
                     "x" + std::to_string(c.h) + ", frame " + std::to_string(c.frames));
        const Shot fast = shoot(cat, kinds, c.screen, c.layout, c.frames, c.w, c.h, true);
        const Shot plain = shoot(cat, kinds, c.screen, c.layout, c.frames, c.w, c.h, false);
        int worst = 0, differ = 0;
        size_t drawn = 0;
        for (size_t i = 0; i < fast.px.size(); ++i) {
            const int d = difference(fast.px[i], plain.px[i]);
            worst = std::max(worst, d);
            differ += d > 0;
            drawn += difference(plain.px[i], 0xff18'1c28) > 8;  // not the clear colour
        }
        EXPECT_GT(drawn, fast.px.size() / 4);  // a real screen, not an empty one
        EXPECT_GT(plain.calls, fast.calls);  // the plain drawing really took SDL's path
        EXPECT_EQ(differ, 0);
        EXPECT_EQ(worst, 0);
    }
}

}  // namespace
}  // namespace tess
