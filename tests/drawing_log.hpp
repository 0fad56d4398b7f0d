// drawing_log.hpp: a Canvas that draws nothing and remembers every picture and text, by layer.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/assets.hpp"
#include "game/platform.hpp"

namespace tess::testing {

// Takes the place of a real drawing surface so that a test can read back what a frame drew.
// begin_world and begin_overlay set a layer flag, and the picture and text calls copy it into the
// record they append. Records keep call order and pile up over frames, so a check on one frame
// needs clear() before it. Rectangles, circles, lines and stills leave no record here; a subclass
// can override those calls.
class DrawingLog : public Canvas {
public:
    // The recording methods fill this by position, so a field added or moved here must be matched
    // in the lists they push.
    struct Drawn {
        bool overlay = false;
        std::string name;  // picture name, or the text itself
        int frame = 0;
        double x = 0, y = 0, w = 0, h = 0;  // w, h: stretch size, or the picture's scales
        double angle = 0, alpha = 1;
        bool stretched = false;
        std::string font;
        HAlign halign = HAlign::left;
        VAlign valign = VAlign::top;
        Colour colour;
    };
    std::vector<Drawn> pictures, texts;

    void clear() { pictures.clear(), texts.clear(); }
    std::vector<Drawn> pictures_named(std::string_view name) const {
        std::vector<Drawn> out;
        for (const Drawn& d : pictures)
            if (d.name == name) out.push_back(d);
        return out;
    }
    std::vector<std::string> overlay_texts() const {
        std::vector<std::string> out;
        for (const Drawn& d : texts)
            if (d.overlay) out.push_back(d.name);
        return out;
    }

    void begin_frame(int, int) override { overlay_ = false; }
    void begin_world(const ViewRect&) override { overlay_ = false; }
    void begin_overlay(double, double) override { overlay_ = true; }
    void end_frame() override {}
    // The two scales land in w and h, with stretched false to tell them from a size: a picture at
    // double scale has w = 2.
    void picture(const Picture& pic, int frame, double x, double y, double xs, double ys, double angle, Colour blend,
                 double alpha) override {
        pictures.push_back({overlay_, pic.name, frame, x, y, xs, ys, angle, alpha, false, {}, {}, {}, blend});
    }
    void picture_stretched(const Picture& pic, int frame, double x, double y, double w, double h, Colour blend,
                           double alpha) override {
        pictures.push_back({overlay_, pic.name, frame, x, y, w, h, 0, alpha, true, {}, {}, {}, blend});
    }
    void rect(double, double, double, double, Colour, double, bool) override {}
    void circle(double, double, double, Colour, double, bool) override {}
    void line(double, double, double, double, double, Colour, double) override {}
    void text(double x, double y, std::string_view s, const TextStyle& st) override {
        texts.push_back({overlay_, std::string(s), 0, x, y, 0, 0, st.angle, st.alpha, false, std::string(st.font),
                         st.halign, st.valign, st.colour});
    }
    // Every byte counts 8 units whatever the font, so "push" measures 32; the height is 16 even
    // for text with line breaks.
    double text_width(std::string_view, std::string_view s) override { return double(s.size()) * 8; }
    double text_height(std::string_view, std::string_view) override { return 16; }
    void capture_still() override {}
    void draw_still() override {}

private:
    bool overlay_ = false;
};

}  // namespace tess::testing
