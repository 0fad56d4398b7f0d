// headless.hpp: a platform with no window and no audio device, for tests, tools and benchmarks.
#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "game/assets.hpp"
#include "game/platform.hpp"
#include "platform/files.hpp"
#include "platform/sdl_canvas.hpp"
#include "platform/sim_audio.hpp"

namespace tess {

class HeadlessPlatform {
public:
    // With `render` the frames are drawn by SDL's software renderer into memory, the
    // same drawing the window shows, so a screenshot can be saved. Files live in
    // `save_dir` when given, else in memory.
    HeadlessPlatform(const Catalogue& catalogue, int width, int height, bool render = false,
                     const std::string& save_dir = {});
    ~HeadlessPlatform();
    Platform& platform() { return platform_; }
    SdlCanvas& canvas() { return *canvas_; }
    SDL_Renderer* renderer() { return renderer_; }
    SimAudio& audio() { return audio_; }
    Files& files() { return *files_; }
    MemoryFiles* memory_files() { return dynamic_cast<MemoryFiles*>(files_.get()); }
    bool save_png(const std::string& path) { return canvas_->save_png(path); }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlCanvas> canvas_;
    SimAudio audio_;
    std::unique_ptr<Files> files_;
    Platform platform_;
};

// Where the game's data folder is: TESSARINE_DATA, beside the program, or the source tree.
std::string find_data_dir(const char* argv0);

}  // namespace tess
