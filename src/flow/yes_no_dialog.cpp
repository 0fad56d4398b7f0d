// yes_no_dialog.cpp: "Go to menu?" — pauses the whole screen behind a still image until answered.
#include "flow/dialog_layout.hpp"
#include "flow/dialog_veil.hpp"
#include "flow/register_flow.hpp"
#include "game/game.hpp"
#include "game/keys.hpp"

namespace tess {

namespace {

void yes_no_dialog_create(Game& game, Piece& self) {
    add_dialog_regions(game, self);
    // Everything else stops, the game controller too, so Back cannot open a second one.
    game.freeze_all_except(self);
    game.canvas().capture_still();
}

void yes_no_dialog_step(Game& game, Piece& self) {
    // The keyboard focus starts on no: Enter goes on playing. Back is ignored while the question
    // stands, so a second press of it (a pad's B, Escape) can neither answer nor stack a dialog.
    offer_dialog_focus(game, self, false);
    if (game.key_pressed(kKeyYes)) {
        game.goto_screen(Hub::mainmenu);
        game.unfreeze_all();
    } else if (game.key_pressed(kKeyNo)) {
        game.unfreeze_all();
        game.delete_key_region(int(self.get("_left_region")));
        game.delete_key_region(int(self.get("_right_region")));
        game.remove(self);
    }
}

void yes_no_dialog_draw(Game& game, Piece&) { game.canvas().draw_still(); }

void yes_no_dialog_draw_overlay(Game& game, Piece&) {
    draw_dialog_veil(game);
    draw_dialog(game, "Go to menu?", "yes_no_button", kWhite);
}

}  // namespace

// clang-format off
void register_yes_no_dialog_kinds(KindRegistry& reg) {
    reg.add({.name = "yes_no_dialog", .depth = -100,
             .fields = {{"_left_region"}, {"_right_region"}},
             .create = yes_no_dialog_create, .step = yes_no_dialog_step,
             .draw = yes_no_dialog_draw, .draw_overlay = yes_no_dialog_draw_overlay});
}
// clang-format on

}  // namespace tess
