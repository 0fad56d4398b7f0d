// main.cpp: the tessarine program — the desktop window, or a headless run for tests and tools.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "game/assets.hpp"
#include "game/game.hpp"
#include "game/kind.hpp"
#include "game/level_file.hpp"
#include "game/replay.hpp"
#include "game/screens.hpp"
#include "game/state_json.hpp"
#include "platform/files.hpp"
#include "platform/frame_profile.hpp"
#include "platform/headless.hpp"
#include "platform/read_ahead.hpp"
#include "platform/sdl_audio.hpp"
#include "platform/sdl_canvas.hpp"
#include "platform/sdl_input.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/web_glue.hpp"
#endif

namespace {

constexpr std::string_view kStartScreen = tess::hub_name(tess::Hub::mainmenu);
const std::string kLayoutScreen = tess::level_screen(1);  // a --layout file alone is tried as a level

std::string help_text() {
    return "Usage: tessarine [options]\n"
           "  --size WxH          window size (default 1280x720)\n"
           "  --fullscreen        start in full screen\n"
           "  --pixel-ratio R     display pixels to a reference (CSS) pixel, 1 to 4 (default: the display's)\n"
           "  --screen NAME       open on this screen (" +
           tess::screen_list() +
           ")\n"
           "  --data DIR          the game's data folder\n"
           "  --layout FILE       play this layout file as a level: as level1, or as the --screen given\n"
           "  --save-dir DIR      where progress and settings are kept\n"
           "  --seed S            random seed, a whole number from 0 to 18446744073709551615\n"
           "  --headless          run without window or sound:\n"
           "      --frames N          frames to run, up to 10000000 (default: to the end of --input, else 1)\n"
           "      --input FILE        replay script (see README)\n"
           "      --screenshot FILE   save the last frame as PNG\n"
           "      --state             print the last frame's state as JSON\n"
           "      --profile           draw every frame with the software renderer and print the frame\n"
           "                          times as one JSON line (default 600 frames)\n"
           "  --profile           (in a window) print the frames' work times at the end; --frames N ends it\n"
           "  --help              this text\n";
}

struct Options {
    int width = 1280, height = 720;
    bool fullscreen = false, headless = false, state = false, profile = false;
    std::string screen, data, save_dir, input, screenshot, layout;
    long long frames = -1;
    std::optional<uint64_t> seed;
    double pixel_ratio = 0;  // 0: ask the display
};

// Reads a whole number from `lo` to `hi` for option `name`, or says what it wants.
bool option_whole(const char* name, const std::string& text, uint64_t lo, uint64_t hi, uint64_t& out) {
    if (tess::parse_whole(text, lo, hi, out)) return true;
    std::fprintf(stderr, "tessarine: %s wants a whole number from %llu to %llu, not '%s'\n", name,
                 (unsigned long long)lo, (unsigned long long)hi, text.c_str());
    return false;
}

bool parse_size(const std::string& s, int& w, int& h) {
    const auto x = s.find('x');
    uint64_t pw = 0, ph = 0;
    if (x == std::string::npos || !tess::parse_whole(s.substr(0, x), 160, 16384, pw) ||
        !tess::parse_whole(s.substr(x + 1), 120, 16384, ph)) {
        std::fprintf(stderr, "tessarine: --size wants WxH from 160x120 to 16384x16384, e.g. 1280x720, not '%s'\n",
                     s.c_str());
        return false;
    }
    w = int(pw);
    h = int(ph);
    return true;
}

int parse_args(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* name) -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "tessarine: %s needs a value\n", name);
                std::exit(2);
            }
            return argv[++i];
        };
        uint64_t n = 0;
        if (a == "--help" || a == "-h") {
            std::fputs(help_text().c_str(), stdout);
            return 0;
        } else if (a == "--size") {
            if (!parse_size(value("--size"), o.width, o.height)) return 2;
        } else if (a == "--pixel-ratio") {
            const std::string v = value("--pixel-ratio");
            char* end = nullptr;
            o.pixel_ratio = std::strtod(v.c_str(), &end);
            if (v.empty() || *end || !(o.pixel_ratio >= 1 && o.pixel_ratio <= 4)) {
                std::fprintf(stderr, "tessarine: --pixel-ratio wants a number from 1 to 4, not '%s'\n", v.c_str());
                return 2;
            }
        } else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--state") o.state = true;
        else if (a == "--profile") o.profile = true;
        else if (a == "--screen") o.screen = value("--screen");
        else if (a == "--data") o.data = value("--data");
        else if (a == "--layout") o.layout = value("--layout");
        else if (a == "--save-dir") o.save_dir = value("--save-dir");
        else if (a == "--input") o.input = value("--input");
        else if (a == "--screenshot") o.screenshot = value("--screenshot");
        else if (a == "--frames") {
            if (!option_whole("--frames", value("--frames"), 0, tess::kMaxReplayFrame, n)) return 2;
            o.frames = (long long)n;
        } else if (a == "--seed") {
            if (!option_whole("--seed", value("--seed"), 0, UINT64_MAX, n)) return 2;
            o.seed = n;
        } else {
            std::fprintf(stderr, "tessarine: unknown option %s (try --help)\n", a.c_str());
            return 2;
        }
    }
    if (o.screen.empty()) o.screen = o.layout.empty() ? kStartScreen : kLayoutScreen;
    if (tess::screen_index(o.screen) < 0) {
        std::fprintf(stderr, "tessarine: no screen named '%s'\n", o.screen.c_str());
        return 2;
    }
    return -1;
}

// A --layout file is checked before anything starts: it must load and hold one player and a
// finish. Returns the problem, or nothing.
std::optional<std::string> layout_problem(const Options& o, const tess::Catalogue& cat,
                                          const tess::KindRegistry& kinds) {
    const tess::TextFile file = tess::read_text_file_or_error(o.layout);
    if (!file.text) return o.layout + ":1:1: " + file.error;
    tess::Legend legend;
    if (auto text = tess::read_text_file(cat.data_dir() + "/levels/legend.txt"))
        tess::parse_legend(*text, "legend.txt", kinds, legend);
    const tess::LoadResult r = tess::parse_layout(*file.text, o.layout, kinds, &cat, legend);
    if (!r.layout) return r.error;
    if (!tess::level_number(o.screen)) return std::nullopt;  // a menu screen has neither
    if (std::string p = tess::playable_problem(*r.layout, o.layout, kinds); !p.empty()) return p;
    return std::nullopt;
}

// Creates the game on the wanted screen; --layout serves that screen from a file of its own.
std::unique_ptr<tess::Game> start_game(const Options& o, const tess::Catalogue& cat, const tess::KindRegistry& kinds,
                                       tess::Platform& platform, uint64_t seed) {
    tess::GameOptions go;
    go.seed = seed;
    go.start_screen = o.layout.empty() ? o.screen : "";
    auto game = std::make_unique<tess::Game>(kinds, cat, platform, go);
    if (!o.layout.empty()) {
        game->set_layout_source(
            [o, data = cat.data_dir()](const std::string& screen) -> std::optional<std::string> {
                if (screen == o.screen) return tess::read_text_file(o.layout);
                return tess::read_text_file(data + "/levels/" + screen + ".txt");
            },
            [o](const std::string& screen) {
                return screen == o.screen ? o.layout : "data/levels/" + screen + ".txt";
            });
        game->start_screen(o.screen);
    }
    return game;
}

// The start screen's pictures and those every level's overlay draws by name, read before its first
// frame (all of them would cost a hundred megabytes).
void queue_screen_pictures(tess::SdlCanvas& canvas, tess::Game& game) {
    canvas.queue_pictures(tess::start_picture_indices(game));
}

int run_headless(const Options& o, const tess::Catalogue& cat, const tess::KindRegistry& kinds) {
    tess::Replay replay;
    if (!o.input.empty()) {
        const tess::TextFile file = tess::read_text_file_or_error(o.input);
        if (!file.text) {
            std::fprintf(stderr, "tessarine: %s\n", file.error.c_str());
            return 2;
        }
        if (auto err = replay.parse(*file.text, o.input)) {
            std::fprintf(stderr, "tessarine: %s\n", err->c_str());
            return 2;
        }
    }
    tess::HeadlessPlatform hp(cat, o.width, o.height, !o.screenshot.empty() || o.profile, o.save_dir);
    hp.platform().pixel_density = o.pixel_ratio > 0 ? o.pixel_ratio : 1;
    auto owned = start_game(o, cat, kinds, hp.platform(), o.seed.value_or(replay.seed.value_or(1)));
    tess::Game& game = *owned;
    if (!game.load_error().empty()) {
        std::fprintf(stderr, "tessarine: %s\n", game.load_error().c_str());
        return 2;
    }
    const long long fallback = o.profile ? 600 : 1;
    long long frames = o.frames >= 0 ? o.frames : (o.input.empty() ? fallback : (long long)replay.last_frame() + 1);
    tess::FrameProfile profile;
    hp.canvas().set_timed(o.profile);
    // Measured as the window runs: every picture read, and the first frame drawn unseen, before
    // the frames a player sees.
    if (o.profile) {
        queue_screen_pictures(hp.canvas(), game);
        while (hp.canvas().prepare_pictures(64) > 0) {}
        if (frames > 0) {
            hp.canvas().set_drawing(true);
            game.frame(replay.next(game));
            --frames;
        }
    }
    for (long long i = 0; i < frames && !game.ended(); ++i) {
        // Only the last frame needs real pixels, unless every frame is measured.
        hp.canvas().set_drawing(o.profile || (!o.screenshot.empty() && i == frames - 1));
        const tess::InputFrame input = replay.next(game);
        const uint64_t t0 = SDL_GetPerformanceCounter();
        game.frame(input);
        if (o.profile) {
            const double ms = double(SDL_GetPerformanceCounter() - t0) * 1000 / double(SDL_GetPerformanceFrequency());
            const double draw = hp.canvas().last_draw_seconds() * 1000;
            profile.add(ms - draw, draw, hp.canvas().last_draw_calls());
        }
    }
    if (o.profile) {
        profile.full_copy_ms = tess::measure_full_copy_ms(hp.renderer());
        std::printf("%s\n", profile.json().c_str());
    }
    if (!o.screenshot.empty() && !hp.save_png(o.screenshot)) {
        std::fprintf(stderr, "tessarine: cannot write %s\n", o.screenshot.c_str());
        return 1;
    }
    if (o.state) std::printf("%s\n", tess::state_json(game).c_str());
    return 0;
}

// How many of the window's pixels make one reference (CSS) pixel, so that a dense display gets texts
// and controls of a size one can read and touch.
double window_pixel_ratio(const Options& o, [[maybe_unused]] SDL_Window* window) {
    if (o.pixel_ratio > 0) return o.pixel_ratio;
#ifdef __EMSCRIPTEN__
    const double r = tess::web_pixel_ratio();
#else
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &ddpi, nullptr, nullptr) != 0 || !(ddpi > 0)) return 1;
    // Where the window's units are already larger than the display's pixels, the system scales it.
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &pw, &ph);
    const double r = ddpi / 96.0 / (ww > 0 && pw > ww ? double(pw) / ww : 1.0);
#endif
    // Displays a little denser than the reference read well as they are; reported values can be odd.
    return r >= 1.25 ? std::min(r, 4.0) : 1;
}

// Everything the window needs, so one frame can be run from outside (the browser drives it so).
struct App {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<tess::SdlCanvas> canvas;
    std::unique_ptr<tess::SdlAudio> audio;
    std::unique_ptr<tess::DirFiles> files;
    std::unique_ptr<tess::SdlInput> input;
    tess::Platform platform;
    std::unique_ptr<tess::Game> game;
    double accumulator = 0;
    uint64_t last_ticks = 0, start_ticks = 0;
    bool running = true;
    bool prepared = false, shown = false;  // pictures and sounds all read; a first frame presented
    int sounds_total = 0;
    tess::ReadAhead ahead;
    // --profile: every frame's work is logged, and --frames ends the run.
    bool profile = false;
    long long quit_after = -1;
    tess::FrameLog log;
};

void set_fullscreen(void* ctx, bool on) {
    auto* app = static_cast<App*>(ctx);
    SDL_SetWindowFullscreen(app->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// A screen's first frame makes its pictures' scaled copies and its first lines of text: the
// window draws it once unseen while still preparing, so no shown frame pays for it.
void draw_first_frame_unseen(App& app) {
    app.canvas->set_drawing(true);
    app.game->frame(app.input->frame());
}

// Prepares pictures, then sounds, for about a frame's time and shows how far it got; the game waits.
void prepare_some(App& app) {
    const uint64_t t0 = SDL_GetPerformanceCounter(), budget = SDL_GetPerformanceFrequency() / 100;
    int pictures = 0, sounds = 0;
    do {
        pictures = app.canvas->prepare_pictures(1);
        sounds = app.audio->prepare_sounds(pictures > 0 ? 0 : 1);
    } while (pictures + sounds > 0 && SDL_GetPerformanceCounter() - t0 < budget);
#ifdef __EMSCRIPTEN__
    const int total = app.canvas->picture_total() + app.sounds_total;
    tess::web_preparing(total - pictures - sounds, total);
#endif
    app.prepared = pictures + sounds == 0;
    if (app.prepared) draw_first_frame_unseen(app);
    app.last_ticks = SDL_GetPerformanceCounter();  // the game's clock starts once all is ready
}

// Runs as many fixed 60 Hz game frames as real time asks for, then presents.
void app_frame(void* arg) {
    App& app = *static_cast<App*>(arg);
    SDL_Event e;
    while (SDL_PollEvent(&e)) app.input->handle(e);
    if (!app.prepared) return prepare_some(app);
    const uint64_t now = SDL_GetPerformanceCounter();
    double dt = double(now - app.last_ticks) / double(SDL_GetPerformanceFrequency());
    app.last_ticks = now;
    app.accumulator += std::min(dt, 0.25);
    const double step = 1.0 / app.game->fps();
#ifdef __EMSCRIPTEN__
    // The browser calls once a display refresh, whose times jitter about the step: a step more than
    // half due runs now (the time it borrows, the next refresh pays back), so at 60 Hz every refresh
    // shows a new picture instead of some none and some two, and the game's speed stays the same.
    const int steps = std::min(4, int(app.accumulator / step + 0.5));
#else
    const int steps = std::min(4, int(app.accumulator / step));
#endif
    for (int i = 0; i < steps; ++i) {
        // Only the step that is shown draws; the others still run their drawing behaviours, unseen.
        app.canvas->set_drawing(i == steps - 1);
        app.game->frame(app.input->frame());
        app.accumulator -= step;
    }
    if (steps == 4) app.accumulator = 0;  // a long stall: drop time rather than race to catch up
    if (steps > 0 && !app.game->suspended()) {
        // The time spent presenting (waiting for the display, perhaps) is no work of ours.
        const uint64_t before_present = SDL_GetPerformanceCounter();
        SDL_RenderPresent(app.renderer);
        // Half a frame's time for reading ahead, counted from the frame's start.
        const uint64_t present_ticks = SDL_GetPerformanceCounter() - before_present;
        app.ahead.idle(*app.game, *app.canvas, now + present_ticks + SDL_GetPerformanceFrequency() / 120);
#ifdef __EMSCRIPTEN__
        if (!app.shown) tess::web_first_frame();
        const double freq = double(SDL_GetPerformanceFrequency());
        tess::web_frame_done(double(SDL_GetPerformanceCounter() - now) * 1000 / freq, steps,
                             app.canvas->last_draw_calls());
#endif
        app.shown = true;
    }
    if (app.profile && steps > 0) {
        // The whole displayed frame, presenting included: a graphics driver may draw only then.
        const double freq = double(SDL_GetPerformanceFrequency());
        app.log.add(double(now - app.start_ticks) / freq, double(SDL_GetPerformanceCounter() - now) * 1000 / freq);
        if (app.quit_after >= 0 && (long long)app.game->frame_count() >= app.quit_after) app.running = false;
    }
    if (app.game->ended()) {
        app.running = false;
#ifdef __EMSCRIPTEN__
        emscripten_cancel_main_loop();
        tess::web_game_ended();
#endif
    }
}

#ifndef __EMSCRIPTEN__
// Sleeps until the next step is due or an event comes, rather than asking for events over and
// over: an idle screen then leaves the processor alone. Waiting for events counts in whole
// milliseconds, so the last fraction of one is slept without them (an event then waits for
// the step, which is due anyway).
void wait_for_next_step(App& app) {
    if (!app.running) return;
    const double freq = double(SDL_GetPerformanceFrequency());
    const double since = double(SDL_GetPerformanceCounter() - app.last_ticks) / freq;
    const double left_ms = (1.0 / app.game->fps() - app.accumulator - since) * 1000;
    if (left_ms <= 0) return;
    if (left_ms < 1) {
        std::this_thread::sleep_for(std::chrono::microseconds(int64_t(left_ms * 1000)));
        return;
    }
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, int(left_ms))) app.input->handle(e);
}
#endif

int run_window(const Options& o, const tess::Catalogue& cat, const tess::KindRegistry& kinds) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
#if defined(__linux__) && !defined(__ANDROID__)
    // With no graphics device OpenGL is itself a software rasterizer: it costs a hundred
    // megabytes and draws slower than SDL's own software renderer, so that one draws.
    // Nor does it show the software renderer's frames: that would copy each one through OpenGL.
    std::error_code no_dri;
    if (!std::filesystem::exists("/dev/dri", no_dri)) {
        if (!SDL_GetHint(SDL_HINT_RENDER_DRIVER)) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        if (!SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION)) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
#endif
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "tessarine: cannot start video: %s\n", SDL_GetError());
        return 1;
    }
    // Gamepads are welcome but not needed: the game plays on without them.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    static App app;  // lives for the whole program; the browser keeps calling app_frame
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    app.window =
        SDL_CreateWindow("Tessarine", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!app.window) {
        std::fprintf(stderr, "tessarine: cannot open a window: %s\n", SDL_GetError());
        return 1;
    }
    if (SDL_Surface* icon = IMG_Load((cat.data_dir() + "/icon/tessarine.png").c_str())) {
        SDL_SetWindowIcon(app.window, icon);
        SDL_FreeSurface(icon);
    }
    app.renderer = SDL_CreateRenderer(app.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!app.renderer) app.renderer = SDL_CreateRenderer(app.window, -1, 0);
    if (!app.renderer) {
        std::fprintf(stderr, "tessarine: cannot draw: %s\n", SDL_GetError());
        return 1;
    }
    // The display size is read once; a window resized later keeps the game's size, letterboxed.
    int w = o.width, h = o.height;
    if (o.fullscreen) SDL_GetWindowSize(app.window, &w, &h);
    SDL_RenderSetLogicalSize(app.renderer, w, h);
    SDL_SetRenderDrawBlendMode(app.renderer, SDL_BLENDMODE_BLEND);
    app.canvas = std::make_unique<tess::SdlCanvas>(app.renderer, cat);
    app.audio = std::make_unique<tess::SdlAudio>(cat);
    std::string save_dir = o.save_dir;
    if (save_dir.empty()) {
        char* pref = SDL_GetPrefPath("tessarine", "tessarine");
        save_dir = pref ? pref : ".";
        SDL_free(pref);
    }
#ifdef __EMSCRIPTEN__
    app.canvas->arriving = tess::web_file_arriving;
    app.audio->arriving = tess::web_file_arriving;
#endif
    app.files = std::make_unique<tess::DirFiles>(save_dir);
    app.input = std::make_unique<tess::SdlInput>(app.renderer);
    app.platform = {app.canvas.get(), app.audio.get(), app.files.get(), w, h, &set_fullscreen, &app};
    app.platform.pixel_density = window_pixel_ratio(o, app.window);
    app.game = start_game(o, cat, kinds, app.platform,
                          o.seed.value_or(uint64_t(std::chrono::steady_clock::now().time_since_epoch().count())));
    if (!app.game->load_error().empty()) std::fprintf(stderr, "tessarine: %s\n", app.game->load_error().c_str());
    queue_screen_pictures(*app.canvas, *app.game);
    app.sounds_total = app.audio->prepare_sounds(0);
    app.last_ticks = app.start_ticks = SDL_GetPerformanceCounter();
    app.profile = o.profile;
    app.quit_after = o.profile ? o.frames : -1;
#ifdef __EMSCRIPTEN__
    tess::web_attach_game(app.game.get());
    emscripten_set_main_loop_arg(app_frame, &app, 0, 1);
#else
    // A desktop reads every picture and sound before the first frame; the browser spreads it over frames.
    while (app.canvas->prepare_pictures(64) > 0) {}
    while (app.audio->prepare_sounds(64) > 0) {}
    app.prepared = true;
    // The window's first present sets up its display buffers, as long as a frame's work: a blank
    // one pays for that while the game still prepares.
    SDL_SetRenderDrawColor(app.renderer, 0, 0, 0, 255);
    SDL_RenderClear(app.renderer);
    SDL_RenderPresent(app.renderer);
    draw_first_frame_unseen(app);
    // The spare time after a screen's first frame parses the next screen's layout: that too is
    // done unseen, with the half frame the first shown frame would have given it.
    app.ahead.idle(*app.game, *app.canvas, SDL_GetPerformanceCounter() + SDL_GetPerformanceFrequency() / 120);
    app.last_ticks = SDL_GetPerformanceCounter();
    while (app.running) {
        app_frame(&app);
        if (!(SDL_GetWindowFlags(app.window) & SDL_WINDOW_SHOWN) || app.game->suspended()) SDL_Delay(10);
        else wait_for_next_step(app);
    }
    if (app.profile) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(app.renderer, &info);
        std::printf("{\"renderer\": \"%s\"}\n%s\n", info.name ? info.name : "", app.log.json().c_str());
    }
    app.game.reset();
    app.audio.reset();
    app.canvas.reset();
    SDL_DestroyRenderer(app.renderer);
    SDL_DestroyWindow(app.window);
#endif
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (int rc = parse_args(argc, argv, o); rc >= 0) return rc;
    const std::string data = o.data.empty() ? tess::find_data_dir(argv[0]) : o.data;
    if (std::error_code ec; !std::filesystem::is_directory(data, ec)) {
        std::fprintf(stderr, "tessarine: no data folder at %s%s\n", data.c_str(),
                     o.data.empty() ? " (set TESSARINE_DATA or pass --data DIR)" : " (given by --data)");
        return 2;
    }
    tess::Catalogue cat = tess::Catalogue::load(data);
    for (const auto& e : cat.errors) std::fprintf(stderr, "tessarine: catalogue %s\n", e.c_str());
    const tess::KindRegistry kinds = tess::make_game_kinds();
    if (!o.layout.empty())
        if (auto problem = layout_problem(o, cat, kinds)) {
            std::fprintf(stderr, "tessarine: %s\n", problem->c_str());
            return 2;
        }
    IMG_Init(IMG_INIT_PNG);
    TTF_Init();
    const int rc = o.headless ? run_headless(o, cat, kinds) : run_window(o, cat, kinds);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return rc;
}
