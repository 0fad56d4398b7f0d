// back_button.cpp: the on-screen arrow in the top-left corner that leads back to the main menu.
#include <algorithm>

#include "flow/god.hpp"
#include "game/game.hpp"
#include "game/keys.hpp"
#include "settings/settings_panel.hpp"
#include "ui/register_ui.hpp"

namespace tess {

namespace {
double corner(const Game& game) {
    const double c = 32 * game.globals.multiplyer;
    if (!game.screen_is(Hub::settings)) return c;
    // The settings screen's layout-mode switch stands beside the corner: the arrow keeps
    // left of it and above it, whatever the zoom chosen there.
    const PanelSquare t = layout_toggle_square(game.globals);
    return std::clamp(std::min(c, std::min(t.x, t.y) - 64 - 8), 0.0, c);
}
void place_region(Game& game, Piece& self);
}  // namespace

namespace {
void place_region(Game& game, Piece& self) {
    if (self.has("_region")) game.delete_key_region(int(self.get("_region")));
    self["_corner"] = corner(game);
    self["_region"] = game.add_key_region(corner(game), corner(game), 64, 64, kKeyBackButton);
}

void back_button_create(Game& game, Piece& self) { place_region(game, self); }

void back_button_step(Game& game, Piece& self) {
    // The settings screen changes the zoom live; the touch area moves with the drawn arrow.
    if (self.get("_corner") != corner(game)) place_region(game, self);
    game.offer_focus(self, 0, corner(game), corner(game), 64, 64, kKeyBackButton);
    if (!game.key_pressed(kKeyBackButton)) return;
    // Leaving the settings screen keeps what was set there, as the Back key does.
    if (back_key(game.screen()) == BackKey::leave_settings) leave_settings(game);
    else game.goto_screen(Hub::mainmenu);
}

void back_button_draw_overlay(Game& game, Piece&) { game.draw_picture("back_button", 0, corner(game), corner(game)); }

}  // namespace

// clang-format off
void register_back_button_kinds(KindRegistry& reg) {
    reg.add({.name = "back_button", .depth = -50,
             .fields = {{"_corner"}, {"_region"}},
             .create = back_button_create, .step = back_button_step,
             .draw = nullptr, .draw_overlay = back_button_draw_overlay});
}
// clang-format on

}  // namespace tess
