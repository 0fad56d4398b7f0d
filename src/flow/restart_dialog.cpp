// restart_dialog.cpp: shown when the player was eaten or shot — restart the level or go to the level select.
#include "flow/restart_dialog.hpp"

#include "flow/dialog_layout.hpp"
#include "flow/dialog_veil.hpp"
#include "flow/register_flow.hpp"
#include "game/game.hpp"

namespace tess {

namespace {

void restart_dialog_create(Game& game, Piece& self) {
    add_dialog_regions(game, self);
    if (Piece* goals = game.first(KindName("goals"))) game.remove(*goals);
}

// Yes restarts at once, with no check of level number or layout and no fade_in created, unlike the
// next-level dialog.
void restart_dialog_step(Game& game, Piece& self) {
    if (!game.exists("fade_in")) offer_dialog_focus(game, self, true);
    if (game.key_pressed(kKeyYes)) game.restart_screen();
    if (game.key_pressed(kKeyNo)) game.goto_screen(Hub::levels);
}

// remove_player is called from here, not from create, so it first runs when the overlay is drawn,
// and is skipped while fade_in exists.
void restart_dialog_draw_overlay(Game& game, Piece&) {
    if (game.exists("fade_in")) return;
    remove_player(game);
    draw_dialog_veil(game);
    draw_dialog(game, "Ups, you dead.\nPress play to restart.", "button", kWhite);
}

}  // namespace

bool level_dialog_open(Game& game) {
    return game.exists(KindName("restart_dialog")) || game.exists(KindName("next_level_dialog"));
}

// False has two meanings: a dialog was already open, or create returned null.
bool open_restart_dialog(Game& game, double x, double y) {
    if (level_dialog_open(game)) return false;
    Piece* dialog = game.create(KindName("restart_dialog"), x, y);
    // Repeats the depth given at registration; change both together, as this one wins for dialogs
    // opened here.
    if (dialog) dialog->depth = -100;
    return dialog != nullptr;
}

// clang-format off
void register_restart_dialog_kinds(KindRegistry& reg) {
    // The name must match the strings in level_dialog_open, open_restart_dialog and the restart
    // button's hidden().
    reg.add({.name = "restart_dialog", .depth = -100,
             .fields = {{"_left_region"}, {"_right_region"}},
             .create = restart_dialog_create, .step = restart_dialog_step,
             .draw_overlay = restart_dialog_draw_overlay});
}
// clang-format on

}  // namespace tess
