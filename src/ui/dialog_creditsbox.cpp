// dialog_creditsbox.cpp: the credits box opens the screen's dialog above itself when activated.
#include "game/game.hpp"
#include "ui/register_ui.hpp"
#include "ui/tutorial_texts.hpp"

namespace tess {

namespace {

void creditsbox_step(Game& game, Piece& self) {
    if (!self.flag("online")) return;
    self["online"] = 0;
    // A second use starts the credits over instead of typing a second copy on top of the first.
    for (Piece* open : game.all(KindName("dialog"))) game.remove(*open);
    tutorial_texts(game, self.x(), self.y() - 200);
}

}  // namespace

// clang-format off
void register_creditsbox_kinds(KindRegistry& reg) {
    // A button of the toggle family whose press opens the screen's dialog.
    reg.add({.name = "creditsbox", .parent = "toggle", .picture = "creditsbox", .depth = -10,
             .fields = {{"toggle_type", 8}, {"toggle_shape", 0}, {"pushable", 0}}, .step = creditsbox_step});
}
// clang-format on

}  // namespace tess
