// goto_room.cpp: one level button of the level select; a touch on it opens its level.
#include <algorithm>
#include <string>

#include "game/game.hpp"
#include "game/screens.hpp"
#include "ui/register_ui.hpp"

namespace tess {

namespace {

void goto_room_create(Game&, Piece& self) { self.frame_speed = 0; }

void goto_room_draw(Game& game, Piece& self) {
    const double alpha = self.flag("available") ? 1 : 0.3;
    if (self.picture) game.canvas().picture(*self.picture, int(self.frame), self.x(), self.y(), 1, 1, 0, kWhite, alpha);
    game.canvas().text(
        self.x() + 32, self.y() + 48, std::to_string(int(self.get("room_nr"))),
        TextStyle{.font = "7", .colour = kWhite, .alpha = alpha, .halign = HAlign::centre, .valign = VAlign::middle});
}

void open_level(Game& game, Piece& self) {
    const std::string screen = level_screen(int(self.get("room_nr")));
    if (screen_index(screen) >= 0 && game.has_layout(screen)) game.goto_screen(screen);
}

// The keyboard's way in: the button is offered to the focus where it stands on the display,
// the focus starts on the first level not finished yet, and the grid scrolls to the focused one.
void goto_room_step(Game& game, Piece& self) {
    const Globals& g = game.globals;
    const double s = g.multiplyer * g.gui_multiplyer;
    const int n = int(self.get("room_nr"));
    const bool fresh = self.flag("available") && !(n >= 1 && n <= kMaxLevel && g.finished_levels[n] == 1);
    game.offer_focus(self, 0, (self.x() - game.view.x) * s, (self.y() - game.view.y) * s, self.width() * s,
                     self.height() * s, 0, fresh);
    if (game.focus_pressed(self, 0) && game.globals.dev_mode == 0) open_level(game, self);
    if (!game.has_focus(self, 0)) return;
    // Sideways too: on a narrow window the last column lies beyond the right edge.
    const double margin = 24, top = self.y() - margin, bottom = self.y() + self.height() + margin;
    const double want_x = std::min(self.x() - margin, std::max(0.0, self.x() + self.width() + margin - game.view.w));
    if (top < game.view.y) game.view.y += (top - game.view.y) / 4;
    else if (bottom > game.view.y + game.view.h) game.view.y += (bottom - game.view.y - game.view.h) / 4;
    game.view.x += (want_x - game.view.x) / 4;
}

void goto_room_tap_begin(Game& game, Piece& self) {
    // A scroll in progress or layout mode keeps the grid from opening levels.
    if (game.exists("cam_pan_finger") || game.globals.dev_mode != 0) return;
    open_level(game, self);
}

}  // namespace

// clang-format off
void register_goto_room_kinds(KindRegistry& reg) {
    reg.add({.name = "goto_room", .picture = "goto_room",
             .fields = {{"available"}, {"room_nr", 0}},
             .create = goto_room_create,
             .step = goto_room_step, .draw = goto_room_draw, .tap_begin = goto_room_tap_begin});
}
// clang-format on

}  // namespace tess
