// dialog_layout.cpp: placement and drawing shared by the next-level, restart and quit dialogs.
#include "flow/dialog_layout.hpp"

#include "game/game.hpp"

namespace tess {

// Drawing, key regions and keyboard focus all take their coordinates from this one calculation,
// which keeps a button's picture and its active area together. With a 1280 x 720 screen and a
// scale of 1 the centre is (640, 360) and the 64-unit buttons start at (512, 380) and (704, 380),
// leaving 64 units free on either side of the middle.
DialogLayout dialog_layout(const Game& game) {
    const Globals& g = game.globals;
    DialogLayout d;
    d.x = g.screen_width / 2 * g.gui_multiplyer;
    d.y = g.screen_height / 2 * g.gui_multiplyer;
    d.left_x = d.x - 128;
    d.left_y = d.y + 20;
    d.right_x = d.x + 64;
    d.right_y = d.y + 20;
    return d;
}

void add_dialog_regions(Game& game, Piece& self) {
    const DialogLayout d = dialog_layout(game);
    self["_left_region"] = game.add_key_region(d.left_x, d.left_y, 64, 64, kKeyYes);
    self["_right_region"] = game.add_key_region(d.right_x, d.right_y, 64, 64, kKeyNo);
}

void offer_dialog_focus(Game& game, const Piece& self, bool start_left) {
    const DialogLayout d = dialog_layout(game);
    game.offer_focus(self, 0, d.left_x, d.left_y, 64, 64, kKeyYes, start_left);
    game.offer_focus(self, 1, d.right_x, d.right_y, 64, 64, kKeyNo, !start_left);
}

void draw_dialog(Game& game, std::string_view text, std::string_view buttons, Colour text_colour) {
    const DialogLayout d = dialog_layout(game);
    game.draw_picture("dialog_bkg", 0, d.x, d.y);
    game.canvas().text(
        d.x, d.y - 50, text,
        TextStyle{.font = "levels", .colour = text_colour, .halign = HAlign::centre, .valign = VAlign::middle});
    game.draw_picture(buttons, 0, d.left_x, d.left_y);
    game.draw_picture(buttons, 1, d.right_x, d.right_y);
}

void remove_player(Game& game) {
    // The inner loop removes every piece of the kind, and it ends only because first() no longer
    // finds a removed piece.
    for (const char* kind : {"player", "player1"})
        while (Piece* p = game.first(KindName(kind))) game.remove(*p);
}

}  // namespace tess
