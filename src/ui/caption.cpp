// caption.cpp: a line of text a screen layout places in the world (headings of the hub screens).
#include "game/game.hpp"

namespace tess {

void caption_draw(Game& game, Piece& self) {
    game.canvas().text(self.x(), self.y(), self.text("text"),
                       TextStyle{.font = "12", .colour = kWhite, .halign = HAlign::centre, .valign = VAlign::middle});
}

}  // namespace tess
