// back_button.cpp: the on-screen arrow in the top-left corner that leads back to the main menu.
#include "flow/god.hpp"
#include "game/game.hpp"
#include "game/keys.hpp"
#include "ui/register_ui.hpp"

namespace tess {

namespace {
double corner(const Game& game) { return 32 * game.globals.multiplyer; }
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
    if (game.screen() == "settings") leave_settings(game);
    else game.goto_screen("mainmenu");
}

void back_button_draw_overlay(Game& game, Piece&) { game.draw_picture("back_button", 0, corner(game), corner(game)); }

}  // namespace

void register_back_button_kinds(KindRegistry& reg) {
    reg.add({.name = "back_button", .depth = -50, .create = back_button_create, .step = back_button_step,
             .draw = nullptr, .draw_overlay = back_button_draw_overlay});
}

}  // namespace tess
