// back_button.cpp: the on-screen arrow in the top-left corner that leads back to the main menu.
#include "flow/god.hpp"
#include "game/game.hpp"

namespace tess {

namespace {
constexpr int kBackButtonKey = 84;
double corner(const Game& game) { return 32 * game.globals.multiplyer; }
}  // namespace

void back_button_create(Game& game, Piece& self) {
    self["_region"] = game.add_key_region(corner(game), corner(game), 64, 64, kBackButtonKey);
}

void back_button_step(Game& game, Piece& self) {
    if (!game.key_pressed(kBackButtonKey)) return;
    // Leaving the settings screen keeps what was set there, as the Back key does.
    if (game.screen() == "settings") leave_settings(game);
    else game.goto_screen("mainmenu");
}

void back_button_draw_overlay(Game& game, Piece& self) { game.draw_picture("back_button", 0, corner(game), corner(game)); }

}  // namespace tess
