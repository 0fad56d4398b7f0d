// dialog.cpp: the typed-out dialog and the dialog_position marker that opens it.
#include "ui/dialog.hpp"

#include <algorithm>
#include <cmath>

#include "game/game.hpp"
#include "game/keys.hpp"
#include "game/string_wrap.hpp"
#include "settings/settings_panel.hpp"
#include "ui/register_ui.hpp"
#include "ui/tutorial_texts.hpp"

namespace tess {

namespace {

constexpr Colour kButtonBacking = hex_colour(0x2F333D);
constexpr Colour kTextBacking = hex_colour(0xE4EBDD);  // the floor's own light green
constexpr double kAbilityBarHeight = 64;  // overlay units, at the display's bottom edge

// A dialog holds its lines in the text fields text0, text1, ...: as many as the longest script
// (the credits' 18) needs, with room to spare.
constexpr int kMaxLines = 32;
FieldKey line_key(int index) { return FieldKey("text" + std::to_string(index)); }
std::vector<FieldDefault> with_lines(std::vector<FieldDefault> fields) {
    for (int i = 0; i < kMaxLines; ++i) fields.push_back({line_key(i)});
    return fields;
}

double current_length(const Piece& self) { return double(dialog_line(self, int(self.get("text_current"))).size()); }

bool typing(const Piece& self) { return self.get("char_current") < current_length(self); }
bool on_last_line(const Piece& self) { return self.get("text_current") >= self.get("text_last"); }

// Keeps the key region on the button's square, re-registering it when the overlay
// scale has changed (layout mode changes it while the dialog stands).
void place_button(Game& game, Piece& self) {
    const DialogButton b = dialog_button(game);
    if (const KeyRegion* r = game.key_region(int(self.get("_region"))))
        if (r->x == b.x && r->y == b.y && r->w == b.size && r->h == b.size) return;
    game.delete_key_region(int(self.get("_region")));
    self["_region"] = game.add_key_region(b.x, b.y, b.size, b.size, kKeyDialog);
}

void press(Game& game, Piece& self) {
    self["draw_skip_anim"] = 0;
    if (typing(self)) {
        self["char_current"] = current_length(self);
        return;
    }
    if (on_last_line(self)) {
        // A fresh dialog from line 0 takes this one's place.
        tutorial_texts(game, self.get("text_x"), self.get("text_y"));
        game.remove(self);
        return;
    }
    self["text_current"] += 1;
    dialog_wrap_line(game, self, int(self.get("text_current")));
    self["char_current"] = 0;
}

}  // namespace

std::string_view dialog_font(const Game& game) { return game.screen_is(Hub::gamefinished) ? "8" : "11"; }
Colour dialog_colour(const Game& game) { return game.screen_is(Hub::gamefinished) ? kWhite : kBlack; }

DialogButton dialog_button(const Game& game) {
    // In the top-right corner: the bottom corners hold the joystick and the action button, the
    // top-left the level label and the layout switch, so the corner is clear at every display
    // size, and standing close in it, it leaves the view's upper right to the level.
    const double g = game.globals.gui_multiplyer;
    // 100 display pixels, and on a dense display at least a fingertip's 52 reference pixels.
    const double size = std::max(100.0, 52 * game.globals.pixel_density);
    return {(game.globals.screen_width - 20 - size) * g, 20 * g, size * g};
}

void dialog_set_lines(Piece& dialog, std::span<const std::string_view> lines) {
    const size_t n = std::min(lines.size(), size_t(kMaxLines));
    for (size_t i = 0; i < n; ++i) dialog.set_text(line_key(int(i)), std::string(lines[i]));
    dialog["text_last"] = double(n) - 1;
}

const std::string& dialog_line(const Piece& dialog, int index) { return dialog.text(line_key(index)); }

void dialog_wrap_line(Game& game, Piece& dialog, int index) {
    const std::string line(words_for_input(game, dialog_line(dialog, index)));
    dialog.set_text(line_key(index), string_wrap(game.canvas(), dialog_font(game), line, dialog.get("text_width")));
}

std::string dialog_typed(const Piece& dialog) {
    const std::string& line = dialog_line(dialog, int(dialog.get("text_current")));
    const double shown = std::clamp(std::floor(dialog.get("char_current")), 0.0, double(line.size()));
    return line.substr(0, size_t(shown));
}

namespace {

// A break the wrap put in keeps its space before it; the writer's own breaks follow none.
bool wrap_break(std::string_view s, size_t i) { return s[i] == '\n' && i > 0 && s[i - 1] == ' '; }

// The first `count` characters of `from`, its wrap breaks left out, as they stand in `to`.
std::string same_part(std::string_view from, size_t count, std::string_view to) {
    size_t chars = 0;
    for (size_t i = 0; i < std::min(count, from.size()); ++i) chars += wrap_break(from, i) ? 0 : 1;
    std::string out;
    for (size_t j = 0; j < to.size() && chars > 0; ++j) {
        out += to[j];
        if (!wrap_break(to, j)) --chars;
    }
    return out;
}

}  // namespace

namespace {

// Whether the text's rectangle (overlay units) lies on the player, with a margin.
bool on_player(Game& game, double l, double t, double w, double h, double sx, double sy) {
    const Piece* p = game.first(KindName("player"));
    if (!p) return false;
    const Box b = p->box();
    const double pad = 16;
    const double pl = (b.left - pad - game.view.x) * sx, pr = (b.right + pad - game.view.x) * sx;
    const double pt = (b.top - pad - game.view.y) * sy, pb = (b.bottom + pad - game.view.y) * sy;
    return l < pr && pl < l + w && t < pb && pt < t + h;
}

}  // namespace

DialogText dialog_text_layout(Game& game, const Piece& dialog) {
    DialogText d{dialog.get("text_x"), dialog.get("text_y"), dialog_line(dialog, int(dialog.get("text_current"))),
                 dialog_typed(dialog)};
    // The credits stand in their room; a level's text stands on the display, not at its marker
    // in the world, where it drifted over the level as the camera moved and could hide the
    // player. It keeps the size it would have in the world, in the band under the top row.
    if (game.globals.current_level < 1 || game.view.w <= 0 || game.view.h <= 0) return d;
    Canvas& c = game.canvas();
    const std::string_view font = dialog_font(game);
    const double sx = game.overlay_w / game.view.w, sy = game.overlay_h / game.view.h;
    const double m = 8 * game.globals.gui_multiplyer;
    // Between the layout switch's column and the next button, wrapped narrower where the line
    // is wider than that.
    const DialogButton b = dialog_button(game);
    const PanelSquare sw = layout_toggle_square(game.globals);
    const double left_room = game.exists("dev_mode") ? sw.x + sw.size + m : m, right_room = b.x - m;
    double w = widest_line(c, font, d.line) * sx, h = c.text_height(font, d.line) * sy;
    if (w > right_room - left_room) {
        // Every break goes: the writer's own were set for the wider line too.
        std::string whole = d.line;
        std::replace(whole.begin(), whole.end(), '\n', ' ');
        // The wrap keeps a space at a line's end; "a" stands in for it.
        const std::string narrow = string_wrap(c, font, whole, (right_room - left_room) / sx - c.text_width(font, "a"));
        d.typed = same_part(d.line, d.typed.size(), narrow);
        d.line = narrow;
        w = widest_line(c, font, d.line) * sx;
        h = c.text_height(font, d.line) * sy;
    }
    const double l = std::max(left_room, (left_room + right_room - w) / 2);
    // The top row holds the level label and a film's objective line, both at overlay y 30.
    const double row = 30 + std::max(c.text_height("level_name", "LEVEL"), c.text_height("12", "Objective")) / 2;
    double t = row + m;
    // A player standing under the band (the view panned away from it) gets the text low on the
    // display instead, above the ability bar, if it finds room there clear of the controls.
    if (on_player(game, l, t, w, h, sx, sy)) {
        double low = game.overlay_h - kAbilityBarHeight - m - h;
        bool clear = low > t + h;
        for (const KeyRegion& r : game.key_regions()) {
            if (!r.shown || r.key == kKeyDialog) continue;
            if (l < r.x + r.w && r.x < l + w && low < r.y + r.h && r.y < low + h) clear = false;
        }
        if (clear && !on_player(game, l, low, w, h, sx, sy)) t = low;
    }
    d.x = game.view.x + l / sx;
    d.y = game.view.y + t / sy;
    return d;
}

namespace {

void dialog_position_create(Game& game, Piece& self) { tutorial_texts(game, self.x(), self.y()); }

void dialog_create(Game& game, Piece& self) { place_button(game, self); }

void dialog_step(Game& game, Piece& self) {
    place_button(game, self);
    const bool layout_mode = game.globals.dev_mode != 0;
    if (!layout_mode && game.key_pressed(kKeyDialog)) {
        press(game, self);
        if (!self.alive) return;
    }
    // The skip picture animates from the frame after it first shows.
    if (self.flag("draw_skip_anim")) self["skip_frame"] = std::fmod(self.get("skip_frame") + 1, 11);
    if (typing(self))
        self["char_current"] = std::min(self.get("char_current") + self.get("char_speed"), current_length(self));
    else if (!on_last_line(self)) self["draw_skip_anim"] = 1;
}

void dialog_draw(Game& game, Piece& self) {
    // A level's text is drawn on the overlay, the credits in their room.
    if (game.globals.current_level >= 1) return;
    const DialogText d = dialog_text_layout(game, self);
    game.canvas().text(d.x, d.y, d.typed, TextStyle{.font = dialog_font(game), .colour = dialog_colour(game)});
}

// The level's text where dialog_text_layout puts it, at the size it would have in the world.
void draw_level_text(Game& game, Piece& self) {
    if (game.view.w <= 0 || game.view.h <= 0) return;
    const DialogText d = dialog_text_layout(game, self);
    Canvas& c = game.canvas();
    const std::string_view font = dialog_font(game);
    const double sx = game.overlay_w / game.view.w, sy = game.overlay_h / game.view.h;
    const double x = (d.x - game.view.x) * sx, y = (d.y - game.view.y) * sy;
    // A light plate under the whole line keeps it readable over walls and pieces.
    const double pad = 6 * sx;
    c.rect(x - pad, y - pad, x + widest_line(c, font, d.line) * sx + pad, y + c.text_height(font, d.line) * sy + pad,
           kTextBacking, 0.85, false);
    c.text(x, y, d.typed, TextStyle{.font = font, .colour = dialog_colour(game), .xscale = sx, .yscale = sy});
}

void dialog_draw_overlay(Game& game, Piece& self) {
    // Layout mode covers the display with its panel; the text goes on typing unseen.
    if (game.globals.dev_mode != 0) return;
    if (game.globals.current_level >= 1) draw_level_text(game, self);
    const DialogButton b = dialog_button(game);
    // The caption grows with the button where a dense display made it larger, and to 12
    // reference pixels at least.
    const double g = std::max(b.size / 100, 0.62 * game.globals.pixel_density * game.globals.gui_multiplyer);
    Canvas& c = game.canvas();
    // A dark backing keeps the white caption readable over the light floor.
    c.rect(b.x, b.y, b.x + b.size, b.y + b.size, kButtonBacking, 0.6, false);
    std::string_view caption = "skip";
    if (self.flag("draw_skip_anim")) {
        caption = "next\ntut";
        if (const Picture* skip = game.picture("skip"))
            c.picture_stretched(*skip, int(self.get("skip_frame")), b.x, b.y, b.size, b.size, kWhite, 0.45);
    } else if (!typing(self) && on_last_line(self)) {
        caption = "restart";
    }
    TextStyle style{.font = "11",
                    .colour = kButtonBacking,
                    .halign = HAlign::centre,
                    .valign = VAlign::middle,
                    .xscale = g,
                    .yscale = g};
    c.text(b.x + b.size / 2 + 2 * g, b.y + b.size / 2 + 2 * g, caption, style);
    style.colour = kWhite;
    c.text(b.x + b.size / 2, b.y + b.size / 2, caption, style);
    c.rect(b.x, b.y, b.x + b.size, b.y + b.size, kWhite, 1, true);
}

void dialog_destroy(Game& game, Piece& self) { game.delete_key_region(int(self.get("_region"))); }

}  // namespace

// clang-format off
void register_dialog_kinds(KindRegistry& reg) {
    reg.add({.name = "dialog_position", .visible = false, .create = dialog_position_create});
    reg.add({.name = "dialog", .depth = -90,
             .fields = with_lines({{"_region"}, {"text_x"}, {"text_y"}, {"text_current", 0}, {"text_last", 0},
                                   {"text_width", 450}, {"char_current", 1}, {"char_speed", 0.5}, {"draw_skip_anim", 0},
                                   {"skip_frame", 0}}),
             .create = dialog_create, .step = dialog_step, .draw = dialog_draw,
             .draw_overlay = dialog_draw_overlay, .destroy = dialog_destroy});
}
// clang-format on

}  // namespace tess
