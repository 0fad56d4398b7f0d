// dialog.cpp: the typed-out dialog and the dialog_position marker that opens it.
#include "ui/dialog.hpp"

#include <algorithm>
#include <cmath>

#include "game/game.hpp"
#include "game/keys.hpp"
#include "game/string_wrap.hpp"
#include "ui/register_ui.hpp"
#include "ui/tutorial_texts.hpp"
#include "view/settings_panel.hpp"

namespace tess {

namespace {

constexpr Colour kButtonBacking = hex_colour(0x2F333D);
constexpr Colour kTextBacking = hex_colour(0xE4EBDD);  // the floor's own light green

FieldKey line_key(int index) { return FieldKey("text" + std::to_string(index)); }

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

std::string_view dialog_font(const Game& game) { return game.screen() == "gamefinished" ? "8" : "11"; }
Colour dialog_colour(const Game& game) { return game.screen() == "gamefinished" ? kWhite : kBlack; }

DialogButton dialog_button(const Game& game) {
    // In the top-right corner: the bottom corners hold the joystick and the action button, the
    // top-left the level label and the layout switch, so the corner is clear at every display
    // size, and standing close in it, it leaves the view's upper right to the level.
    const double g = game.globals.gui_multiplyer;
    return {(game.globals.screen_width - 120) * g, 20 * g, 100 * g};
}

void dialog_set_lines(Piece& dialog, std::span<const std::string_view> lines) {
    for (size_t i = 0; i < lines.size(); ++i) dialog.set_text(line_key(int(i)), std::string(lines[i]));
    dialog["text_last"] = double(lines.size()) - 1;
}

const std::string& dialog_line(const Piece& dialog, int index) { return dialog.text(line_key(index)); }

void dialog_wrap_line(Game& game, Piece& dialog, int index) {
    dialog.set_text(line_key(index), string_wrap(game.canvas(), dialog_font(game), dialog_line(dialog, index),
                                                 dialog.get("text_width")));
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

DialogText dialog_text_layout(Game& game, const Piece& dialog) {
    DialogText d{dialog.get("text_x"), dialog.get("text_y"), dialog_line(dialog, int(dialog.get("text_current"))),
                 dialog_typed(dialog)};
    // The credits have no band over them; a level's text keeps clear of what the overlay shows
    // at the top, moving from its marker only as far as that takes.
    if (game.globals.current_level < 1 || game.view.w <= 0 || game.view.h <= 0) return d;
    Canvas& c = game.canvas();
    const std::string_view font = dialog_font(game);
    const double sx = game.overlay_w / game.view.w, sy = game.overlay_h / game.view.h;
    double w = widest_line(c, font, d.line) * sx, h = c.text_height(font, d.line) * sy;
    double l = (d.x - game.view.x) * sx, t = (d.y - game.view.y) * sy;
    const double m = 8 * game.globals.gui_multiplyer;
    auto meets = [&](double bl, double bt, double size) {
        return l < bl + size && bl < l + w && t < bt + size && bt < t + h;
    };
    // The top row: the level label and a film's objective line, both at overlay y 30.
    const double row = 30 + std::max(c.text_height("level_name", "LEVEL"), c.text_height("12", "Objective")) / 2;
    t = std::max(t, row + m);
    // Beside the next button it stands between the layout switch's column and the button,
    // wrapped narrower where the line is wider than that.
    const DialogButton b = dialog_button(game);
    const PanelSquare sw = layout_toggle_square(game.globals);
    const bool has_switch = game.exists("dev_mode");
    const double left_room = has_switch ? sw.x + sw.size + m : m, right_room = b.x - m;
    if (meets(b.x, b.y, b.size) || (has_switch && meets(sw.x, sw.y, sw.size))) {
        if (w > right_room - left_room) {
            // Every break goes: the writer's own were set for the wider line too.
            std::string whole = d.line;
            std::replace(whole.begin(), whole.end(), '\n', ' ');
            // The wrap keeps a space at a line's end; "a" stands in for it.
            const std::string narrow =
                string_wrap(c, font, whole, (right_room - left_room) / sx - c.text_width(font, "a"));
            d.typed = same_part(d.line, d.typed.size(), narrow);
            d.line = narrow;
            w = widest_line(c, font, d.line) * sx;
            h = c.text_height(font, d.line) * sy;
        }
        l = std::max(left_room, std::min(l, right_room - w));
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
    const DialogText d = dialog_text_layout(game, self);
    Canvas& c = game.canvas();
    // A light plate under the whole line keeps it readable where it stands over walls.
    if (game.globals.current_level >= 1) {
        const std::string_view font = dialog_font(game);
        const double pad = 4;
        c.rect(d.x - pad, d.y - pad, d.x + widest_line(c, font, d.line) + pad, d.y + c.text_height(font, d.line) + pad,
               kTextBacking, 0.75, false);
    }
    c.text(d.x, d.y, d.typed, TextStyle{.font = dialog_font(game), .colour = dialog_colour(game)});
}

void dialog_draw_overlay(Game& game, Piece& self) {
    if (game.globals.dev_mode != 0) return;
    const DialogButton b = dialog_button(game);
    const double g = game.globals.gui_multiplyer;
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
             .fields = {{"text_current", 0}, {"text_last", 0}, {"text_width", 450}, {"char_current", 1},
                        {"char_speed", 0.5}, {"draw_skip_anim", 0}, {"skip_frame", 0}},
             .create = dialog_create, .step = dialog_step, .draw = dialog_draw,
             .draw_overlay = dialog_draw_overlay, .destroy = dialog_destroy});
}
// clang-format on

}  // namespace tess
