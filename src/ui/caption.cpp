// caption.cpp: a line of text a screen layout places in the world (headings of the hub screens).
#include "game/game.hpp"
#include "ui/register_ui.hpp"

namespace tess {

namespace {

void caption_draw(Game& game, Piece& self) {
    game.canvas().text(self.x(), self.y(), self.text("text"),
                       TextStyle{.font = "12", .colour = kWhite, .halign = HAlign::centre, .valign = VAlign::middle});
}

}  // namespace

// clang-format off
void register_caption_kinds(KindRegistry& reg) {
    reg.add({.name = "caption", .fields = {{"text"}}, .draw = caption_draw});
}
// clang-format on

}  // namespace tess
