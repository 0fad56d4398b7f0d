// info.cpp: opening the information box and the box itself, typed out on the overlay.
#include "ui/info.hpp"

#include <algorithm>
#include <cctype>

#include "game/game.hpp"
#include "game/keys.hpp"
#include "game/string_wrap.hpp"
#include "ui/register_ui.hpp"

namespace tess {

namespace {

constexpr std::string_view kBoxKind = "info_about_objects";
constexpr std::string_view kFont = "12";
constexpr double kLeft = 300, kTop = 12, kTopBelowFilm = 70;
constexpr double kRightMargin = 20;  // keeps the box's own padding on the display
constexpr int kLifeFrames = 600, kWaitFrames = 5;

bool steering_or_acting(const Game& game) {
    return game.globals.playerInAction != 0 || game.globals.pressing_button != 0;
}

}  // namespace

void info(Game& game, std::string_view key) {
    for (Piece* old : game.all(KindName(kBoxKind))) game.remove(*old);
    const std::string text = info_text(key);
    if (text.empty()) return;
    // A tutorial film's objective label stands at the top; the box goes below it.
    const double y = game.exists(KindName("tutorials")) ? kTopBelowFilm : kTop;
    Piece* box = game.create(KindName(kBoxKind), kLeft, y);
    if (!box) return;
    Piece& b = *box;
    b["text_last"] = 0;
    // Wrapping at the overlay's width plus 200 would run long lines off the display; the
    // texts carry their own breaks, so the wrap only has to keep them inside it.
    b["text_width"] = game.overlay_w - kLeft - kRightMargin;
    b["text_x"] = b.x();
    b["text_y"] = b.y();
    b["char_speed"] = 2;
    b.set_text("text", string_wrap(game.canvas(), kFont, text, b.get("text_width")));
}

std::string info_key(const Game& game, const Piece& piece) {
    const auto& lineage = game.kinds().kind(piece.kind).lineage;
    for (auto it = lineage.rbegin(); it != lineage.rend(); ++it) {
        std::string key = game.kinds().kind(*it).name;
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (!info_text(key).empty()) return key;
    }
    return {};
}

bool info_tap_allowed(Game& game) {
    // The globals still hold the last frame: a finger lifted off the joystick or the
    // action button reads as steering or acting here.
    if (steering_or_acting(game) || game.globals.dev_mode != 0) return false;
    if (!game.exists(KindName("variable_exchange"))) return false;
    // Only a control that is shown and that this very finger held takes the tap for itself:
    // hidden regions (reality keys without the ability, the panel's squares) cover much of the display.
    const double ox = game.tap_screen_x() * game.overlay_w / game.globals.screen_width;
    const double oy = game.tap_screen_y() * game.overlay_h / game.globals.screen_height;
    for (const KeyRegion& r : game.key_regions())
        if (r.shown && game.key_released(r.key) && ox >= r.x && ox < r.x + r.w && oy >= r.y && oy < r.y + r.h)
            return false;
    // Beside a small control, the touch was the control's.
    const KeyRegion* beside = game.region_beside(ox, oy);
    return !(beside && game.key_released(beside->key));
}

void explain_tap(Game& game, Piece& piece) {
    // A shape of another reality is invisible: tapping where it drifts tells nothing.
    if (!piece.visible || piece.alpha <= 0 || !info_tap_allowed(game)) return;
    const std::string& own = game.kinds().kind(piece.kind).def.explains_as;
    if (std::string key = own.empty() ? info_key(game, piece) : own; !key.empty()) info(game, key);
}

namespace {

void info_about_objects_create(Game&, Piece& self) {
    self["char_current"] = 1;
    self["char_speed"] = 2;
    self["text_last"] = 0;
    self.timer[0] = kLifeFrames;
    self.timer[1] = kWaitFrames;
}

void info_about_objects_timer(Game& game, Piece& self, int timer) {
    if (timer == 0) game.remove(self);
}

void info_about_objects_draw_overlay(Game& game, Piece& self) {
    const bool busy = steering_or_acting(game) || game.key_held(kKeyAction);
    if (!busy && self.timer[1] <= 0) {
        const std::string& text = self.text("text");
        const double length = double(text.size());
        if (self.get("char_current") < length) self["char_current"] += self.get("char_speed", 2);
        Canvas& c = game.canvas();
        const double x = self.get("text_x"), y = self.get("text_y");
        // The box has its full size from the first frame; the text types into it.
        const double w = widest_line(c, kFont, text), h = c.text_height(kFont, text);
        // Dark enough that a level's dialog lines, which often stand right behind it, do not show through.
        c.rect(x - 10, y - 10, x + 10 + w, y + 10 + h, kBlack, 0.8, false);
        const size_t shown = size_t(std::clamp(self.get("char_current"), 0.0, length));
        c.text(x, y, std::string_view(text).substr(0, shown),
               TextStyle{.font = kFont, .colour = kWhite, .halign = HAlign::left, .valign = VAlign::top});
    }
    if (busy) game.remove(self);
}

}  // namespace

// clang-format off
void register_info_kinds(KindRegistry& reg) {
    reg.explain_with(explain_tap);  // every kind's `explain` opens this box
    reg.add({.name = "info_about_objects", .depth = -9000,
             .fields = {{"char_current"}, {"char_speed"}, {"text"}, {"text_last"}, {"text_width"}, {"text_x"},
                        {"text_y"}},
             .create = info_about_objects_create, .timer = info_about_objects_timer, .draw_overlay = info_about_objects_draw_overlay});
}
// clang-format on

}  // namespace tess
