// settings_panel.cpp: where the settings controls stand and how the panel is drawn over the screen.
#include "settings/settings_panel.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "flow/save.hpp"
#include "game/assets.hpp"
#include "game/game.hpp"
#include "game/keys.hpp"
#include "game/string_wrap.hpp"

namespace tess {

namespace {

struct ControlSpec {
    std::string_view caption;
    double x, y;  // screen pixels on the reference display; the sound column's x is chosen at layout
    int key;
};

constexpr ControlSpec kControls[kSettingsControlCount] = {
    {"-", 300, 100, kKeyResDown},
    {"+", 450, 100, kKeyResUp},
    {"+", 450, 250, kKeyGuiLarger},
    {"-", 300, 250, kKeyGuiSmaller},
    {"DOWN", 300, 400, kKeyGuiPosDown},
    {"UP", 450, 400, kKeyGuiPosUp},
    {"<", 300, 550, kKeyLevelPrev},
    {">", 450, 550, kKeyLevelNext},
    {"X", 0, 100, kKeySoundFx},
    {"X", 0, 250, kKeyMusic},
    {"RESET", 100, 250, kKeySettingsReset},
    {"RESTART", 100, 400, kKeySettingsRestart},
};

constexpr double kReferenceW = 1280, kReferenceH = 720;
constexpr double kControlSize = 100;
constexpr double kLabelOffsetX = 150;  // labels stand this far right of their control's left edge
constexpr double kHelpMargin = 20;  // kept clear at the display's right edge
constexpr double kCaptionRoom = 0.85;  // widest caption, as a share of its square
constexpr double kLeastCss = 12.5;  // the words' least height in reference pixels

constexpr std::string_view kHelpText =
    "During game, press BACK to return to menu.\n\nPress RESET button to restore settings to defaults.\n\n"
    "Press RESTART button to restart the level.";

struct Label {
    int control;
    std::string_view fixed;  // empty: the control's value
};
constexpr Label kLabels[] = {{kResUp, {}},     {kGuiLarger, {}},       {kPosUp, {}},
                             {kLevelNext, {}}, {kSoundFx, "SOUND FX"}, {kMusic, "MUSIC"}};

std::string_view caption(const Globals& g, int control) {
    if (control == kSoundFx) return g.soundfx == 1 ? "X" : "";
    if (control == kMusic) return g.music == 1 ? "X" : "";
    return kControls[control].caption;
}

std::string_view caption_font(std::string_view caption) {
    return caption == "-" || caption == "+" || caption == "X" ? "levels" : "10";
}

}  // namespace

int settings_control_key(int control) { return kControls[control].key; }

double settings_panel_fit(const Globals& g) {
    // Laid out for a 1280 x 720 display: smaller windows shrink it to fit, dense ones (a phone)
    // grow it toward its size in reference pixels, as far as the display has room.
    return std::min({std::max(1.0, g.pixel_density), g.screen_width / kReferenceW, g.screen_height / kReferenceH});
}

PanelSquare settings_control_square(const Globals& g, int control, double sound_x) {
    const ControlSpec& c = kControls[control];
    const double x = control == kSoundFx || control == kMusic ? sound_x : c.x;
    const double unit = g.gui_multiplyer * settings_panel_fit(g);
    return {x * unit, c.y * unit, kControlSize * unit};
}

PanelSquare layout_toggle_square(const Globals& g) {
    const double unit = g.gui_multiplyer * settings_panel_fit(g);
    return {100 * unit, 100 * unit, kControlSize * unit};
}

std::string settings_value_label(const Globals& g, int control) {
    switch (control) {
        case kResUp:
            return "RES: " + number_text(g.multiplyer) + "x";
        case kGuiLarger:
            return "GUI SIZE: " + number_text(g.gui_multiplyer) + "x";
        case kPosUp:
            return "GUI POS: " + number_text(g.joystickStableY);
        case kLevelNext:
            return "LVL: " + number_text(g.current_level);
        default:
            return {};
    }
}

void settings_panel_draw(Game& game, Piece& self) {
    const Globals& g = game.globals;
    if (g.dev_mode != 1) return;
    Canvas& c = game.canvas();
    c.rect(0, 0, game.overlay_w, game.overlay_h, kBlack, 0.8, false);
    // Between a GUI SIZE step and its relayout the squares would stand at the old scale.
    if (self.timer[1] > 0) return;

    const double fit = settings_panel_fit(g);
    const double scale = g.gui_multiplyer * fit;
    // On a dense display the squares may not grow as far as the words need (the panel keeps to
    // the display's height): the words grow on alone, to a size one can read.
    const auto readable = [&](std::string_view font) {
        const FontInfo* f = game.catalogue().font(font);
        const double display_per_unit = g.screen_width / game.overlay_w;
        return f ? std::max(scale, kLeastCss * std::max(1.0, g.pixel_density) / (f->pixel_size * display_per_unit))
                 : scale;
    };
    const double words = readable("10");
    const double sound_x = self.get("_sound_x");
    for (int i = 0; i < kSettingsControlCount; ++i) {
        const PanelSquare s = settings_control_square(g, i, sound_x);
        c.rect(s.x, s.y, s.x + s.size, s.y + s.size, kWhite, 1, true);
        const std::string_view text = caption(g, i);
        if (text.empty()) continue;
        // "RESTART" would touch its square's sides; a caption keeps a margin inside.
        const double grown = readable(caption_font(text)), wide = c.text_width(caption_font(text), text) * grown;
        const double cs = wide > kCaptionRoom * s.size ? grown * kCaptionRoom * s.size / wide : grown;
        c.text(s.x + s.size / 2, s.y + s.size / 2, text,
               TextStyle{.font = caption_font(text),
                         .colour = kWhite,
                         .halign = HAlign::centre,
                         .valign = VAlign::middle,
                         .xscale = cs,
                         .yscale = cs});
    }
    for (const Label& l : kLabels) {
        const PanelSquare s = settings_control_square(g, l.control, sound_x);
        const std::string text = l.fixed.empty() ? settings_value_label(g, l.control) : std::string(l.fixed);
        c.text(s.x + kLabelOffsetX * scale, s.y + s.size / 2, text,
               TextStyle{.font = "10",
                         .colour = kWhite,
                         .halign = HAlign::left,
                         .valign = VAlign::middle,
                         .xscale = words,
                         .yscale = words});
    }
    // The help text keeps its size on the display like the labels (unscaled it would grow
    // with every GUI SIZE "+" until it ran off the display), and takes more lines where it
    // would run off the right edge.
    const double hx = settings_control_square(g, kMusic, sound_x).x;
    const double hy = settings_control_square(g, kPosDown, sound_x).y;
    const double room = (game.overlay_w - hx) / words - kHelpMargin;
    const std::string help = string_wrap(c, "10", kHelpText, room, BreakSpace::dropped);
    c.text(hx, hy, help,
           TextStyle{.font = "10",
                     .colour = kWhite,
                     .halign = HAlign::left,
                     .valign = VAlign::top,
                     .xscale = words,
                     .yscale = words});
}

}  // namespace tess
