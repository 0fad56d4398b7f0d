// Pictures and text drawn through a graphics processor's batches, from shared pages, must come
// out as copies from a texture each did: placed, tinted, flipped and turned the same, frames of
// strips laid in rows included, and never showing an older line's pixels once a full page is
// started over. Needs an OpenGL renderer without a display (SDL's offscreen video); skipped
// where there is none.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl_canvas.hpp"
#include "support.hpp"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace tess {
namespace {

// A software OpenGL driver (Mesa's, with its shader compiler in libLLVM) never frees a few
// hundred bytes, and is unloaded before the leak check can tell them apart from ours: what is
// allocated while a renderer lives is left out of the leak check. Memory errors still stop the
// test, and the canvas's own allocations are checked by the software-renderer tests.
struct DriverAllocations {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler off;
#endif
};

constexpr int kW = 480, kH = 320;

// SDL's hints outlive the renderer: the ones set here are put back as they were, so a test that
// runs after this one in the same process draws as it would alone.
class HintsKept {
public:
    HintsKept() {
        for (const char* name : kNames) {
            const char* v = SDL_GetHint(name);
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    ~HintsKept() {
        for (size_t i = 0; i < std::size(kNames); ++i) {
            if (saved_[i]) SDL_SetHint(kNames[i], saved_[i]->c_str());
            else SDL_ResetHint(kNames[i]);
        }
    }

private:
    static constexpr const char* kNames[] = {SDL_HINT_VIDEODRIVER, SDL_HINT_RENDER_SCALE_QUALITY,
                                             SDL_HINT_RENDER_DRIVER};
    std::vector<std::optional<std::string>> saved_;
};

class GpuCanvas {
public:
    explicit GpuCanvas(const Catalogue& cat) : cat_(cat) {
        if (!open_renderer()) return;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        canvas_ = std::make_unique<SdlCanvas>(renderer_, cat);
    }
    ~GpuCanvas() {
        canvas_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SdlCanvas* canvas() { return canvas_.get(); }
    // A new canvas, with nothing read yet, on the same renderer.
    SdlCanvas& renew(bool pages) {
        canvas_ = std::make_unique<SdlCanvas>(renderer_, cat_);
        canvas_->set_pages(pages);
        return *canvas_;
    }
    std::vector<Uint32> pixels() {
        std::vector<Uint32> px(size_t(kW) * kH);
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), kW * 4);
        return px;
    }

private:
    bool open_renderer() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");  // as the window draws
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        video_ = true;
        window_ = SDL_CreateWindow("test", 0, 0, kW, kH, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        if (!window_) return false;
        for (const char* driver_name : {"opengles2", "opengl"}) {
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver_name);
            if ((renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED))) break;
        }
        SDL_RendererInfo info;
        return renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE);
    }

    HintsKept hints_;  // first in, last out, as the driver's allocations
    DriverAllocations driver_;  // first in, last out: the renderer's whole life
    const Catalogue& cat_;
    bool video_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlCanvas> canvas_;
};

// Pixels apart by more than `tolerance` in a channel. A stretched or turned line samples its
// page a hair away from where it samples a texture of its own, so filtering may round one
// step apart; a misplaced, stale or untinted line is tens of steps off.
int differing(const std::vector<Uint32>& a, const std::vector<Uint32>& b, int tolerance = 0) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(int((a[i] >> shift) & 0xff) - int((b[i] >> shift) & 0xff)) > tolerance) {
                ++n;
                break;
            }
    return n;
}

constexpr int kFilterRounding = 2;

struct Line {
    double x, y;
    const char* text;
    TextStyle style;
};

// Every way a line is placed: aligned each way, several lines, tinted, faded, stretched and
// turned, with pictures and fills drawn between so batches of other pages interleave.
const std::vector<Line>& lines() {
    static const std::vector<Line> all{
        {12, 10, "Level 1", {.font = "title"}},
        {240,
         110,
         "Centred\nin two lines",
         {.font = "10", .colour = {250, 200, 40}, .alpha = 0.7, .halign = HAlign::centre, .valign = VAlign::middle}},
        {470,
         200,
         "Right, below",
         {.font = "12",
          .colour = {230, 60, 60},
          .halign = HAlign::right,
          .valign = VAlign::bottom,
          .xscale = 1.5,
          .yscale = 1.2}},
        {60, 230, "Turned", {.font = "11", .colour = {90, 230, 120}, .angle = 30}},
        {420, 300, "Upside down", {.font = "8", .angle = 180}},
        {30, 290, "faint", {.font = "12", .alpha = 0.2}},
    };
    return all;
}

void draw_lines(SdlCanvas& c, const Catalogue& cat) {
    const Picture* dot = cat.picture("trace_dot");
    for (const Line& l : lines()) {
        if (dot) c.picture(*dot, 0, l.x + 5, l.y + 5, 1, 1, 0, kWhite, 0.8);
        c.rect(l.x - 4, l.y - 4, l.x + 4, l.y + 4, Colour{40, 40, 200}, 0.5, true);
        c.text(l.x, l.y, l.text, l.style);
    }
}

std::vector<Uint32> draw_frame(GpuCanvas& gpu, const Catalogue& cat, bool pages, int* calls = nullptr) {
    SdlCanvas& c = *gpu.canvas();
    c.set_pages(pages);
    c.begin_frame(kW, kH);
    c.begin_world(ViewRect{0, 0, kW, kH, 0});
    c.rect(0, 0, kW, kH, Colour{30, 60, 90}, 1, false);
    draw_lines(c, cat);
    // The turned camera, and the overlay at half the display's size.
    c.begin_world(ViewRect{20, -10, kW, kH, 12});
    c.text(200, 150, "The world turned", {.font = "11", .colour = {255, 255, 160}});
    c.begin_overlay(kW / 2.0, kH / 2.0);
    c.text(120, 4, "Overlay", {.font = "8", .colour = {200, 255, 255}, .halign = HAlign::centre});
    c.end_frame();
    if (calls) *calls = c.last_draw_calls();
    return gpu.pixels();
}

TEST(BatchedPictures, PicturesOnPagesComeOutAsPicturesOfTheirOwn) {
    const Catalogue cat = testing::real_catalogue();
    GpuCanvas gpu(cat);
    if (!gpu.canvas()) GTEST_SKIP() << "no OpenGL renderer without a display here";
    struct Case {
        const char* picture;
        int frame;
        double xscale, yscale, angle;
        Colour blend;
        double alpha;
    };
    // Strips wider than a page (their frames in rows: the last of a row, the first of the next,
    // the very last), a small picture, tiny ones stretched far, pictures opaque to their edges,
    // stretched, flipped, turned, tinted and faded.
    const Case cases[] = {
        {"player_line", 0, 1, 1, 0, kWhite, 1},       {"player_line", 22, 2.5, 2.5, 0, kWhite, 1},
        {"player_line", 23, -1.5, 1.5, 0, kWhite, 1}, {"player_line", 39, 1.2, -1.2, 37, kWhite, 0.8},
        {"obstacle", 14, 1.7, 1.7, 0, kWhite, 1},     {"obstacle", 15, 1, 1, 90, {200, 255, 120}, 1},
        {"obstacle", 31, 0.6, 2.2, -20, kWhite, 0.5}, {"trace_dot", 0, 3, 3, 0, {255, 128, 0}, 0.6},
        {"eff_door_1", 2, 9, 3, 0, kWhite, 1},        {"button_start", 3, 0.4, 0.4, 10, kWhite, 1},
        {"connect_blue", 0, 60, 9, 0, kWhite, 1},     {"enemy_eater", 14, 1.6, 1.6, 0, kWhite, 1},
        {"finish", 15, 2.1, 1.3, 0, kWhite, 1},       {"finish", 31, 1.4, 1.4, 15, kWhite, 1},
    };
    for (const Case& c : cases) ASSERT_NE(cat.picture(c.picture), nullptr) << c.picture;
    auto draw = [&](bool pages, bool with_pictures) {
        SdlCanvas& c = gpu.renew(pages);
        c.begin_frame(kW, kH);
        c.begin_world(ViewRect{0, 0, kW, kH, 0});
        c.rect(0, 0, kW, kH, Colour{50, 40, 70}, 1, false);
        int i = 0;
        for (const Case& k : cases) {
            const double x = 35 + (i % 7) * 68, y = 80 + (i / 7) * 160;
            ++i;
            if (with_pictures)
                c.picture(*cat.picture(k.picture), k.frame, x, y, k.xscale, k.yscale, k.angle, k.blend, k.alpha);
        }
        c.end_frame();
        return std::make_pair(gpu.pixels(), c.last_draw_calls());
    };
    const auto [own, own_calls] = draw(false, true);
    const auto [paged, paged_calls] = draw(true, true);
    const auto [bare, bare_calls] = draw(true, false);
    EXPECT_GT(differing(own, bare), 5000);  // the pictures are really there
    EXPECT_EQ(differing(own, paged, kFilterRounding), 0);
    EXPECT_GE(own_calls, 6);  // each picture's own texture breaks the batch
    EXPECT_LE(paged_calls, 2);  // the backdrop's page and the pictures' page
    EXPECT_EQ(bare_calls, 1);
}

// The overlay's pictures, read at start-up, fill pages; a screen's pictures read later on first
// use must still share a page with each other, or every draw among them breaks the batch.
TEST(BatchedPictures, PicturesReadAheadLeaveRoomForTheScreensOwn) {
    const Catalogue cat = testing::real_catalogue();
    GpuCanvas gpu(cat);
    if (!gpu.canvas()) GTEST_SKIP() << "no OpenGL renderer without a display here";
    SdlCanvas& c = gpu.renew(true);
    std::vector<int> ahead;
    for (const Picture& p : cat.pictures())
        if (p.read_ahead) ahead.push_back(p.index);
    c.queue_pictures(ahead);
    while (c.prepare_pictures(8) > 0) {}
    c.begin_frame(kW, kH);
    c.begin_world(ViewRect{0, 0, kW, kH, 0});
    const char* later[] = {"trace_dot", "player_line", "trace_line", "eff_door_1", "player_square", "trace_square"};
    for (int i = 0; i < 60; ++i)
        c.picture(*cat.picture(later[i % 6]), 0, 20 + (i % 10) * 45, 20 + (i / 10) * 45, 1, 1, 0, kWhite, 1);
    c.end_frame();
    EXPECT_EQ(c.last_draw_calls(), 1);
}

TEST(BatchedText, LinesOnPagesComeOutAsLinesOfTheirOwn) {
    const Catalogue cat = testing::real_catalogue();
    GpuCanvas gpu(cat);
    if (!gpu.canvas()) GTEST_SKIP() << "no OpenGL renderer without a display here";
    int own_calls = 0, paged_calls = 0;
    const std::vector<Uint32> own = draw_frame(gpu, cat, false, &own_calls);
    const std::vector<Uint32> paged = draw_frame(gpu, cat, true, &paged_calls);
    // Drawn again, now from the lines the pages already hold.
    const std::vector<Uint32> again = draw_frame(gpu, cat, true);
    SdlCanvas& c = *gpu.canvas();
    c.begin_frame(kW, kH);
    c.begin_world(ViewRect{0, 0, kW, kH, 0});
    c.rect(0, 0, kW, kH, Colour{30, 60, 90}, 1, false);
    c.end_frame();
    const std::vector<Uint32> bare = gpu.pixels();
    EXPECT_GT(differing(own, bare), 3000);  // the text is really there
    EXPECT_EQ(differing(own, paged, kFilterRounding), 0);
    EXPECT_EQ(differing(own, again, kFilterRounding), 0);
    // One texture per line cost a draw each; on pages text splits a batch only where a
    // picture from another page comes between.
    EXPECT_GE(own_calls, 2 * int(lines().size()));
    EXPECT_LE(paged_calls, 2 * int(lines().size()) + 3);
}

TEST(BatchedText, LabelsAndTheirFramesAreOneBatch) {
    const Catalogue cat = testing::real_catalogue();
    GpuCanvas gpu(cat);
    if (!gpu.canvas()) GTEST_SKIP() << "no OpenGL renderer without a display here";
    // A settings screen's rows: a filled backdrop, then outlined boxes with their labels.
    auto rows = [&](bool pages) {
        SdlCanvas& c = *gpu.canvas();
        c.set_pages(pages);
        c.begin_frame(kW, kH);
        c.begin_overlay(kW, kH);
        c.rect(0, 0, kW, kH, Colour{0, 0, 0}, 0.8, false);
        for (int i = 0; i < 12; ++i) {
            const double x = 10 + (i % 3) * 150, y = 10 + (i / 3) * 70;
            c.rect(x, y, x + 60, y + 60, kWhite, 1, true);
            c.text(x + 30, y + 30, "Row " + std::to_string(i),
                   {.font = "10", .halign = HAlign::centre, .valign = VAlign::middle});
            c.text(x + 70, y + 30, "value " + std::to_string(i * 7), {.font = "8", .valign = VAlign::middle});
        }
        c.end_frame();
        return std::make_pair(gpu.pixels(), c.last_draw_calls());
    };
    const auto [own, own_calls] = rows(false);
    const auto [paged, paged_calls] = rows(true);
    EXPECT_EQ(differing(own, paged, kFilterRounding), 0);
    EXPECT_GE(own_calls, 24);
    EXPECT_EQ(paged_calls, 2);  // the backdrop, a plain fill for its size, then one batch
}

TEST(BatchedText, PagesStartedOverNeverShowAnOlderLine) {
    const Catalogue cat = testing::real_catalogue();
    GpuCanvas gpu(cat);
    if (!gpu.canvas()) GTEST_SKIP() << "no OpenGL renderer without a display here";
    SdlCanvas& c = *gpu.canvas();
    // Large lines that change every frame, drawn off the display: they only fill the pages.
    // Between them the labels wait in the batch while their page fills up and starts over.
    double area = 0;
    int counter = 0;
    auto frame = [&](bool pages) {
        c.set_pages(pages);
        c.begin_frame(kW, kH);
        c.begin_world(ViewRect{0, 0, kW, kH, 0});
        c.rect(0, 0, kW, kH, Colour{20, 20, 20}, 1, false);
        const TextStyle big{.font = "title", .xscale = 2.5, .yscale = 2.5};
        for (int i = 0; i < 60; ++i) {
            const std::string s = "counter " + std::to_string(counter++);
            c.text(-4000, 0, s, big);
            if (pages) area += c.text_width("title", s) * c.text_height("title", s) * 2.5 * 2.5;
            if (i % 8 == 0) c.text(10, 10 + i * 7, "Label " + std::to_string(i), {.font = "12"});
        }
        draw_lines(c, cat);
        c.end_frame();
        return gpu.pixels();
    };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const int at = counter;
        const std::vector<Uint32> paged = frame(true);
        counter = at;  // the same lines again, one texture each
        const std::vector<Uint32> own = frame(false);
        EXPECT_EQ(differing(paged, own, kFilterRounding), 0);
    }
    // The big lines needed three times what the pages hold, and the pages stayed two.
    EXPECT_GT(area, 3 * 2.0 * 2048 * 1024);
    EXPECT_LE(c.text_page_count(), 2);
}

}  // namespace
}  // namespace tess
