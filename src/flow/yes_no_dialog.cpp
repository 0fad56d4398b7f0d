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
    self["_opened_frame"] = double(game.frame_count());
    // Everything else stops, the game controller too, so Back cannot open a second one.
    game.freeze_all_except(self);
    game.canvas().capture_still();
}

void yes_no_dialog_step(Game& game, Piece& self) {
    // The keyboard focus starts on no: Escape and Enter go on playing.
    offer_dialog_focus(game, self, false);
    // Back (Escape on a keyboard) cancels the question as no, as it cancels a question anywhere;
    // the press that opened the dialog does not count.
    const bool back = game.key_pressed(kKeyBack) && self.get("_opened_frame") < double(game.frame_count());
    if (game.key_pressed(kKeyYes)) {
        game.goto_screen("mainmenu");
        game.unfreeze_all();
    } else if (game.key_pressed(kKeyNo) || back) {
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
    reg.add({.name = "yes_no_dialog", .depth = -100, .create = yes_no_dialog_create, .step = yes_no_dialog_step,
             .draw = yes_no_dialog_draw, .draw_overlay = yes_no_dialog_draw_overlay});
}
// clang-format on

}  // namespace tess
