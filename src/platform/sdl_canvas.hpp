// sdl_canvas.hpp: drawing through an SDL renderer, for the window and for offscreen screenshots.
// One class, its work in files by job: sdl_canvas.cpp (frames, layers), _pictures, _pages (atlas
// pages and batches), _text, _shapes, _software (the software renderer's shortcuts), _stills.
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "game/assets.hpp"
#include "game/platform.hpp"
#include "platform/shelf_atlas.hpp"

namespace tess {

class SdlCanvas : public Canvas {
public:
    // renderer may be null: then nothing is drawn but text is still measured.
    SdlCanvas(SDL_Renderer* renderer, const Catalogue& catalogue);
    ~SdlCanvas() override;

    void begin_frame(int screen_w, int screen_h) override;
    void begin_world(const ViewRect& view) override;
    void begin_overlay(double overlay_w, double overlay_h) override;
    void end_frame() override;
    void picture(const Picture& pic, int frame, double x, double y, double xscale, double yscale, double angle,
                 Colour blend, double alpha) override;
    void picture_stretched(const Picture& pic, int frame, double x, double y, double w, double h, Colour blend,
                           double alpha) override;
    bool tiled(const Picture& pic, int frame, double x, double y) override;
    void rect(double x1, double y1, double x2, double y2, Colour c, double alpha, bool outline) override;
    void circle(double x, double y, double r, Colour c, double alpha, bool outline) override;
    void line(double x1, double y1, double x2, double y2, double width, Colour c, double alpha) override;
    void text(double x, double y, std::string_view s, const TextStyle& style) override;
    double text_width(std::string_view font, std::string_view s) override;
    double text_height(std::string_view font, std::string_view s) override;
    void capture_still() override;
    void draw_still() override;

    void set_drawing(bool on) { drawing_ = on && renderer_; }
    // A run that draws only some frames (the headless runner) keeps the last frame it did not
    // draw as its calls, so a still taken while nothing is drawn shows that frame all the same.
    void keep_undrawn_frame(bool on) { keep_undrawn_ = on; }
    // Off: every picture, fill and background goes through SDL's own plain drawing, none of the
    // software renderer's shortcuts (tile cache, culling, scaled-once copies, big fills, the
    // faded blend), so the shortcuts' pixels can be checked against SDL's.
    void set_fast_paths(bool on) { fast_ = on; }
    bool fast_paths() const { return fast_; }
    // Pictures to read ahead (catalogue indices), and reading up to `count` of them not used
    // yet, so no frame has to stop for one; returns how many remain.
    void queue_pictures(std::vector<int> indices) {
        queue_ = std::move(indices);
        prepared_ = 0;
    }
    int prepare_pictures(int count);
    int picture_total() const { return int(queue_.size()); }
    // Whether a picture's file (its path) is still on its way, as the browser's later screens'
    // pictures are for a while after the first frame: such a picture is drawn as a placeholder and
    // read when next drawn; those read ahead meanwhile are queued again once they have come.
    // Unset, a file that is not there never will be.
    std::function<bool(const std::string& path)> arriving;
    // Whether a picture (catalogue index) has been read from its file, or tried.
    bool picture_read(int index) const { return index >= 0 && index < int(tried_.size()) && tried_[index]; }
    bool drawing() const { return drawing_; }
    // The surface a software renderer draws on, so faded pictures can be blended straight
    // into it (SDL has only its one-pixel-at-a-time blitter for a faded picture).
    void set_surface(SDL_Surface* s) { surface_ = s; }
    // What the last drawn frame cost: seconds from begin_frame to end_frame (the
    // renderer's queue flushed) and the draw calls handed to the renderer.
    void set_timed(bool on) { timed_ = on; }
    double last_draw_seconds() const { return last_draw_seconds_; }
    int last_draw_calls() const { return last_draw_calls_; }
    // With a graphics processor, pictures and lines of text share atlas pages and join the
    // batches; off, each line and each picture read from now on has a texture of its own,
    // the way to compare them.
    void set_pages(bool on) { pages_on_ = on; }
    int text_page_count() const { return int(text_pages_.size()); }
    // Writes what the renderer holds to a PNG file.
    bool save_png(const std::string& path);

private:
    struct Point {
        float x, y;
    };
    // Frames, layers and where a point lands (sdl_canvas.cpp).
    Point to_screen(double x, double y) const;
    double layer_angle() const { return world_ ? view_.angle : 0; }
    void set_clear_colour();
    // Pictures read and drawn (sdl_canvas_pictures.cpp).
    SDL_Texture* texture(const Picture& pic);
    void placeholder(const Picture& pic, int frame, double x, double y, double xs, double ys, double angle,
                     Colour blend, double alpha);
    // Atlas pages and batches (sdl_canvas_pages.cpp).
    bool place_in_atlas(const Picture& pic, SDL_Surface* s);
    SDL_Texture* new_page(int w, int h);
    SDL_Rect frame_rect(const Picture& pic, int frame) const;
    void batch_add(SDL_Texture* tex, const SDL_Vertex* v, int nv, const int* idx, int ni);
    void batch_quad(SDL_Texture* tex, const Point p[4], const float u[4], const float v[4], SDL_Color col);
    SDL_Texture* fill_page(SDL_FPoint& white);
    void flush();
    // Fonts and text (sdl_canvas_text.cpp).
    TTF_Font* font(std::string_view name, int px);
    int font_base_size(std::string_view name) const;
    bool text_spot(const std::string& key, SDL_Texture*& tex, SDL_Rect& at);
    bool fits_text_page(SDL_Texture* line) const;
    bool text_place(const std::string& key, SDL_Surface* line, SDL_Texture*& tex, SDL_Rect& at);
    // Shapes (sdl_canvas_shapes.cpp).
    void quad(const Point p[4], Colour c, double alpha);
    // The software renderer's shortcuts (sdl_canvas_software.cpp).
    SDL_Texture* scaled_copy(const Picture& pic, SDL_Texture* tex, int w, int h);
    SDL_Texture* scaled_tile(const Picture& pic, SDL_Texture* tex, int frame, int w, int h);
    bool big_fill(const Point p[4], Colour c, double alpha);
    // Frames run undrawn, kept for a still (sdl_canvas_stills.cpp).
    bool recording() const { return keep_undrawn_ && renderer_ && !drawing_; }
    void record(std::function<void(SdlCanvas&)> call) { undrawn_.push_back(std::move(call)); }
    void redraw_undrawn_frame();

    SDL_Renderer* renderer_;
    const Catalogue& catalogue_;
    bool drawing_;
    bool world_ = true;
    ViewRect view_;
    double sx_ = 1, sy_ = 1;  // layer units to target pixels
    double target_w_ = 1280, target_h_ = 720;
    std::vector<SDL_Texture*> textures_;
    std::vector<bool> tried_;
    std::vector<int> queue_;
    size_t prepared_ = 0;  // queued pictures before this one have been tried
    std::vector<int> waiting_;  // read ahead while still on their way
    std::map<std::pair<std::string, int>, TTF_Font*, std::less<>> fonts_;
    std::map<std::tuple<std::string, int, std::string, uint32_t>, SDL_Texture*> text_cache_;
    SDL_Texture* still_ = nullptr;
    // Without a graphics processor every scaled copy resamples the picture; a picture drawn
    // at one size frame after frame is scaled once instead, all its frames side by side.
    struct Scaled {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0, sizes = 0;
        // The copy's pixels, read back when it is first drawn faded, and each row's span of
        // pixels that are not see-through (first, last + 1).
        std::vector<Uint32> pixels;
        std::vector<std::pair<int, int>> rows;
    };
    SDL_Surface* direct_surface();
    bool blend_faded(const Picture& pic, int frame, const SDL_FRect& dst, Uint8 alpha);
    bool software_ = false;
    SDL_Surface* surface_ = nullptr;
    // With a graphics processor small pictures share atlas pages, and pictures drawn one
    // after another from one page go to the renderer as one batch of triangles.
    // A picture's frames lie in rows of `cols` on its page, each row with a border of one pixel.
    struct Place {
        int x = 0, y = 0, cols = 1 << 30;
    };
    std::vector<Place> place_;
    std::vector<SDL_Texture*> pages_;
    int page_size_ = 2048;
    ShelfAtlas picture_atlas_{0, 0, 0, 0, 0, false};
    // Pictures read ahead for every level's overlay keep pages of their own, so that pictures a
    // screen reads on first use still find room beside its others and share their batches.
    ShelfAtlas ahead_atlas_{0, 0, 0, 0, 0, false};
    std::vector<int> picture_pages_, ahead_pages_;  // each atlas's pages, as indices in pages_
    // Lines of text, rendered white and tinted per vertex, on pages of their own that are
    // started over when full; lines too large for a page keep textures of their own.
    ShelfAtlas text_atlas_{0, 0, 0, 0, 0, true};
    std::vector<SDL_Texture*> text_pages_;
    bool text_pages_ok_ = true, pages_on_ = true;
    uint64_t frame_no_ = 0;
    std::vector<SDL_Vertex> batch_v_;
    std::vector<int> batch_i_;
    SDL_Texture* batch_tex_ = nullptr;
    SDL_Texture* fill_tile_ = nullptr;
    Uint32 fill_rgb_ = 0;
    std::vector<Scaled> scaled_;
    size_t scaled_bytes_ = 0;
    // One frame of the background, scaled once to its size on the display.
    SDL_Texture* tile_ = nullptr;
    std::tuple<int, int, int, int> tile_key_{-1, 0, 0, 0};
    bool ttf_ok_ = false;
    bool fast_ = true;
    bool keep_undrawn_ = false;
    // The calls of the frame being run undrawn, and of the last whole one.
    std::vector<std::function<void(SdlCanvas&)>> undrawn_, last_undrawn_;
    bool timed_ = false;
    uint64_t frame_start_ = 0;
    double last_draw_seconds_ = 0;
    int draw_calls_ = 0, last_draw_calls_ = 0;
};

}  // namespace tess
