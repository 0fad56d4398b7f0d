// next_level_dialog.cpp: shown on reaching the finish — saves the progress, offers the next level or the level select.
#include "flow/dialog_layout.hpp"
#include "flow/dialog_veil.hpp"
#include "flow/register_flow.hpp"
#include "flow/save.hpp"
#include "game/game.hpp"
#include "game/screens.hpp"

namespace tess {

namespace {

void next_level_dialog_create(Game& game, Piece& self) {
    add_dialog_regions(game, self);
    game.play_sound("claps", 10, false);
    if (Piece* goals = game.first(KindName("goals"))) game.remove(*goals);
    // Saved at once, before any button: leaving by the level select keeps the mark.
    save_game(game);
}

void next_level_dialog_step(Game& game, Piece& self) {
    const Globals& g = game.globals;
    if (!game.exists("fade_in")) offer_dialog_focus(game, self, true);
    if (game.key_pressed(kKeyYes) && g.current_level < g.max_level &&
        game.has_layout(level_screen(g.current_level + 1)))
        game.create(KindName("fade_in"), 0, 0);
    if (game.key_pressed(kKeyNo)) game.goto_screen(Hub::levels);
}

void next_level_dialog_draw_overlay(Game& game, Piece&) {
    // Hidden while the exit fade darkens the level.
    if (game.exists("fade_in")) return;
    remove_player(game);
    draw_dialog_veil(game);
    draw_dialog(game, "Congratulations!\nYou finished the level!", "button", kWhite);
}

}  // namespace

// clang-format off
void register_next_level_dialog_kinds(KindRegistry& reg) {
    // The finish tile does nothing itself: the player reaching it opens this dialog.
    reg.add({.name = "finish", .picture = "finish", .depth = 100, .explain = Explain::on_tap_end});
    reg.add({.name = "next_level_dialog", .depth = -100,
             .fields = {{"_left_region"}, {"_right_region"}},
             .create = next_level_dialog_create,
             .step = next_level_dialog_step, .draw_overlay = next_level_dialog_draw_overlay});
}
// clang-format on

}  // namespace tess
