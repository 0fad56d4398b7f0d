// headless.cpp: the windowless platform.
#include "platform/headless.hpp"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace tess {

HeadlessPlatform::HeadlessPlatform(const Catalogue& catalogue, int width, int height, bool render,
                                   const std::string& save_dir)
    : audio_(catalogue) {
    if (render) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    }
    canvas_ = std::make_unique<SdlCanvas>(renderer_, catalogue);
    canvas_->set_surface(surface_);
    // Frames here are mostly run undrawn, so a still must be able to draw the last of them.
    canvas_->keep_undrawn_frame(true);
    // TESSARINE_PLAIN_DRAWING=1: SDL's own drawing only, to compare the shortcuts' pixels with.
    if (const char* plain = std::getenv("TESSARINE_PLAIN_DRAWING"); plain && *plain && *plain != '0')
        canvas_->set_fast_paths(false);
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
    auto is_data = [&](const fs::path& p) {
        return fs::is_directory(p / "catalogue", ec) || fs::is_directory(p / "levels", ec);
    };
    // Beside the program wherever it was installed to (started from PATH, argv[0] has no folder,
    // so the system is asked where the program lies), then the build tree, then the install prefix.
    std::vector<fs::path> exe_dirs;
    if (char* base = SDL_GetBasePath()) {
        exe_dirs.push_back(fs::path(base));
        SDL_free(base);
    }
    if (argv0 && *argv0) exe_dirs.push_back(fs::weakly_canonical(fs::path(argv0), ec).parent_path());
    for (const fs::path& exe : exe_dirs)
        for (const fs::path& cand : {exe / "data", exe / ".." / "share" / "tessarine" / "data", exe / ".." / "data"})
            if (is_data(cand)) return cand.lexically_normal().string();
#ifdef TESSARINE_SOURCE_DATA
    if (is_data(TESSARINE_SOURCE_DATA)) return TESSARINE_SOURCE_DATA;
#endif
#ifdef TESSARINE_INSTALL_DATA
    if (is_data(TESSARINE_INSTALL_DATA)) return TESSARINE_INSTALL_DATA;
#endif
    return "data";
}

}  // namespace tess
