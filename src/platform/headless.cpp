// headless.cpp: the windowless platform.
#include "platform/headless.hpp"

#include <cstdlib>
#include <filesystem>

namespace tess {

HeadlessPlatform::HeadlessPlatform(const Catalogue& catalogue, int width, int height, bool render,
                                   const std::string& save_dir)
    : audio_(catalogue) {
    if (render) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    }
    canvas_ = std::make_unique<SdlCanvas>(renderer_, catalogue);
    if (save_dir.empty()) files_ = std::make_unique<MemoryFiles>();
    else files_ = std::make_unique<DirFiles>(save_dir);
    platform_.canvas = canvas_.get();
    platform_.audio = &audio_;
    platform_.files = files_.get();
    platform_.display_w = width;
    platform_.display_h = height;
}

HeadlessPlatform::~HeadlessPlatform() {
    canvas_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

std::string find_data_dir(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (const char* env = std::getenv("TESSARINE_DATA"); env && *env) return env;
    if (argv0 && *argv0) {
        fs::path exe = fs::weakly_canonical(fs::path(argv0), ec).parent_path();
        for (const fs::path& cand : {exe / "data", exe / ".." / "share" / "tessarine" / "data", exe / ".." / "data"})
            if (fs::is_directory(cand / "catalogue", ec) || fs::is_directory(cand / "levels", ec))
                return cand.lexically_normal().string();
    }
#ifdef TESSARINE_SOURCE_DATA
    return TESSARINE_SOURCE_DATA;
#else
    return "data";
#endif
}

}  // namespace tess
