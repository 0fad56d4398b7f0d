// save_notice.cpp: a small note at the top of the display about the save files: one that could not
// be written, read or was damaged.
#include <algorithm>

#include "flow/register_flow.hpp"
#include "flow/save.hpp"
#include "game/game.hpp"
#include "game/string_wrap.hpp"

namespace tess {

namespace {

constexpr std::string_view kFont = "8";
constexpr int kShownFrames = 300, kFadeFrames = 30;  // five seconds, the last half second fading
constexpr double kTop = 12, kPad = 10, kWidest = 560, kMargin = 20;
void save_notice_create(Game&, Piece& self) { self["shown"] = 0; }

void save_notice_step(Game& game, Piece& self) {
    if (++self["shown"] >= kShownFrames) game.remove(self);
}

void save_notice_draw_overlay(Game& game, Piece& self) {
    Canvas& c = game.canvas();
    // Narrow enough for a phone held upright: the note wraps to the overlay's width.
    const double width = std::min(kWidest, game.overlay_w - 2 * kMargin - 2 * kPad);
    const std::string text = string_wrap(c, kFont, self.text("text"), width);
    const double w = widest_line(c, kFont, text), h = c.text_height(kFont, text);
    const double left = game.overlay_w / 2 - w / 2 - kPad;
    const double alpha = std::min(1.0, (kShownFrames - self.get("shown")) / kFadeFrames);
    c.rect(left, kTop, left + w + 2 * kPad, kTop + h + 2 * kPad, Colour{40, 16, 16}, 0.85 * alpha, false);
    c.rect(left, kTop, left + w + 2 * kPad, kTop + h + 2 * kPad, Colour{230, 120, 100}, alpha, true);
    c.text(game.overlay_w / 2, kTop + kPad, text,
           TextStyle{.font = kFont, .colour = kWhite, .alpha = alpha, .halign = HAlign::centre});
}

}  // namespace

void show_save_notice(Game& game, std::string_view text) {
    Piece* note = game.first(KindName("save_notice"));
    if (!note) note = game.create(KindName("save_notice"), 0, 0);
    if (!note) return;
    const std::string& shown = note->text("text");
    if (shown.empty()) note->set_text("text", std::string(text));
    else if (shown.find(text) == std::string::npos) note->set_text("text", shown + "\n" + std::string(text));
    (*note)["shown"] = 0;
}

// clang-format off
void register_save_notice_kinds(KindRegistry& reg) {
    reg.add({.name = "save_notice", .depth = -1000, .persistent = true,
             .fields = {{"shown"}, {"text"}},
             .create = save_notice_create,
             .step = save_notice_step, .draw_overlay = save_notice_draw_overlay});
}
// clang-format on

}  // namespace tess
