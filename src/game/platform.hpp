// platform.hpp: what the game needs from the machine — drawing, text, audio, files, input, clock.
// The game core owns these interfaces; src/platform implements them (the only code that talks to SDL).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/piece.hpp"

namespace tess {

struct Picture;
class Catalogue;

// The part of the world the camera shows, in world pixels.
struct ViewRect {
    double x = 0, y = 0, w = 640, h = 360;
    double angle = 0;  // degrees, counterclockwise, about the view's centre
};

enum class HAlign { left, centre, right };
enum class VAlign { top, middle, bottom };

struct TextStyle {
    std::string_view font;
    Colour colour = kWhite;
    double alpha = 1;
    HAlign halign = HAlign::left;
    VAlign valign = VAlign::top;
    double xscale = 1, yscale = 1;
    double angle = 0;
};

// Drawing. Between begin_world and begin_overlay coordinates are world pixels seen
// through the view; after begin_overlay they are overlay units stretched over the display.
class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void begin_frame(int screen_w, int screen_h) = 0;
    virtual void begin_world(const ViewRect& view) = 0;
    virtual void begin_overlay(double overlay_w, double overlay_h) = 0;
    virtual void end_frame() = 0;

    // Picture frame with its origin at (x, y).
    virtual void picture(const Picture& pic, int frame, double x, double y, double xscale, double yscale, double angle,
                         Colour blend, double alpha) = 0;
    // Picture frame stretched over a rectangle (no origin offset).
    virtual void picture_stretched(const Picture& pic, int frame, double x, double y, double w, double h, Colour blend,
                                   double alpha) = 0;
    // The picture frame repeated over the whole view, one copy with its origin at (x, y).
    // False when this canvas cannot: then the caller draws the copies one by one.
    virtual bool tiled(const Picture& /*pic*/, int /*frame*/, double /*x*/, double /*y*/) { return false; }
    virtual void rect(double x1, double y1, double x2, double y2, Colour c, double alpha, bool outline) = 0;
    virtual void circle(double x, double y, double r, Colour c, double alpha, bool outline) = 0;
    virtual void line(double x1, double y1, double x2, double y2, double width, Colour c, double alpha) = 0;
    // Text with '\n' line breaks; each line is aligned on its own.
    virtual void text(double x, double y, std::string_view s, const TextStyle& style) = 0;
    // Size of the text in units of the current layer, unscaled.
    virtual double text_width(std::string_view font, std::string_view s) = 0;
    virtual double text_height(std::string_view font, std::string_view s) = 0;

    // A still image of the display as last drawn, and drawing it back over the display.
    virtual void capture_still() = 0;
    virtual void draw_still() = 0;
};

// Audio, by sound name from the catalogue. A missing device makes every call a no-op.
class Audio {
public:
    virtual ~Audio() = default;
    virtual void play(std::string_view name, int priority, bool loop) = 0;
    virtual void stop(std::string_view name) = 0;
    virtual void stop_all() = 0;
    virtual bool playing(std::string_view name) const = 0;
    virtual void set_gain(std::string_view name, double gain, double fade_ms) = 0;
    virtual double position(std::string_view name) const = 0;  // seconds
    virtual double length(std::string_view name) const = 0;  // seconds
    virtual void load_group(int group) = 0;  // asynchronous
    virtual bool group_loaded(int group) const = 0;
    virtual void set_group_gain(int group, double gain, double fade_ms) = 0;
    // Advances the audio clock by one frame of `seconds` (headless timing; SDL ignores it).
    virtual void tick(double seconds) = 0;
    // Group numbers whose loading finished since the last call.
    virtual std::vector<int> take_loaded_groups() = 0;
};

// What reading a file found. `unreadable` is a file that is there but could not be read
// (no permission, an I/O error, a folder in its place, far too large): it must not be taken
// for a missing one, or the next write would replace what it holds.
struct FileText {
    enum class Status { ok, missing, unreadable };
    Status status = Status::missing;
    std::string text;
};

// Text files in the game's private storage.
class Files {
public:
    virtual ~Files() = default;
    virtual bool exists(const std::string& name) const = 0;
    virtual FileText read_file(const std::string& name) const = 0;
    std::optional<std::string> read(const std::string& name) const {
        FileText f = read_file(name);
        if (f.status != FileText::Status::ok) return std::nullopt;
        return std::move(f.text);
    }
    // Replaces the file in one step: the old contents stay whole if writing fails midway.
    virtual bool write(const std::string& name, const std::string& contents) = 0;
    virtual bool remove(const std::string& name) = 0;
};

// One finger, or the mouse as finger 0. Positions are display pixels.
struct Touch {
    int64_t id = 0;
    bool held = false;
    double x = 0, y = 0;
};

// Steering without a finger: the arrow keys at full length, or a gamepad's left stick.
// (x, y) is the direction with its deflection, length 0..1, y growing downward.
struct Stick {
    bool held = false;
    double x = 0, y = 0;
};

// Raw input for one frame, as the backend read it.
struct InputFrame {
    std::vector<Touch> touches{};  // index 0 is the first finger (or the mouse)
    std::vector<int> keys_held{};  // game key codes held on the keyboard
    Stick stick{};  // keyboard or gamepad steering
    int wheel = 0;  // mouse-wheel notches since the last frame; up (positive) zooms in
    bool focused = true;  // the window has the focus; without it the game stands still
    bool quit = false;  // window closed
    bool from_pad = false;  // the newest key press or steering came from a gamepad
};

struct Platform {
    Canvas* canvas = nullptr;
    Audio* audio = nullptr;
    Files* files = nullptr;
    int display_w = 1280, display_h = 720;
    // Full-screen switching; the desktop backend sets these.
    void (*set_fullscreen)(void* ctx, bool on) = nullptr;
    void* ctx = nullptr;
    // Display pixels to one reference pixel (a CSS pixel, 1/96 inch): 3 on many phones.
    double pixel_density = 1;
};

}  // namespace tess
