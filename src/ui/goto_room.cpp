// goto_room.cpp: one level button of the level select; a touch on it opens its level.
#include <string>

#include "game/game.hpp"
#include "game/screens.hpp"
#include "ui/register_ui.hpp"

namespace tess {

namespace {

void goto_room_create(Game&, Piece& self) { self.frame_speed = 0; }

void goto_room_draw(Game& game, Piece& self) {
    const double alpha = self.flag("available") ? 1 : 0.3;
    if (self.picture)
        game.canvas().picture(*self.picture, int(self.frame), self.x(), self.y(), 1, 1, 0, kWhite, alpha);
    game.canvas().text(self.x() + 32, self.y() + 48, std::to_string(int(self.get("room_nr"))),
                       TextStyle{.font = "7", .colour = kWhite, .alpha = alpha, .halign = HAlign::centre,
                                 .valign = VAlign::middle});
}

void goto_room_tap_begin(Game& game, Piece& self) {
    // A scroll in progress or layout mode keeps the grid from opening levels.
    if (game.exists("cam_pan_finger") || game.globals.dev_mode != 0) return;
    const std::string screen = level_screen(int(self.get("room_nr")));
    if (screen_index(screen) >= 0 && game.has_layout(screen)) game.goto_screen(screen);
}

}  // namespace

void register_goto_room_kinds(KindRegistry& reg) {
    reg.add({.name = "goto_room", .picture = "goto_room", .fields = {{"room_nr", 0}}, .create = goto_room_create,
             .draw = goto_room_draw, .tap_begin = goto_room_tap_begin});
}

}  // namespace tess
