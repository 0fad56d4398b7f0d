// set_levels.cpp: the level select screen — a grid of level buttons with the finished ones marked.
#include <algorithm>

#include "game/game.hpp"
#include "game/screens.hpp"
#include "ui/register_ui.hpp"

namespace tess {

void buttons_grid(Game& game, double button_w, double button_h, double gap, double offset_x, double offset_y, int count,
                  int per_row) {
    int c = 1, r = 1;
    for (int i = 1; i <= count; ++i) {
        const double x = (button_w + gap) * c / 2 + offset_x, y = (button_h + gap) * r / 2 + offset_y;
        if (Piece* b = game.create(KindName("goto_room"), x, y)) {
            (*b)["room_nr"] = i;
            const bool finished = i <= kMaxLevel && game.globals.finished_levels[i] == 1;
            b->frame = finished ? 1 : 2;
            // A level whose layout is not written yet cannot be opened; its button says so.
            (*b)["available"] = game.has_layout(level_screen(i)) ? 1 : 0;
        }
        if (++c > per_row) {
            c = 1;
            ++r;
        }
    }
}

namespace {

void set_levels_create(Game& game, Piece& self) {
    buttons_grid(game, self.get("spriteW"), self.get("spriteH"), self.get("spriteD"), self.get("sprite_offset_x"),
                 self.get("sprite_offset_y"), int(self.get("nr_of_levels")), int(self.get("nr_of_levels_per_row")));
    game.create(KindName("levels_pan"), 0, 0);
    // The grid stands centred in the view, whatever its width, so no column is cut and the
    // margins match; a view too narrow for it shows it from its left edge, with the margin the
    // heading has.
    double left = 0, right = 0;
    bool any = false;
    for (Piece* b : game.all(KindName("goto_room"))) {
        const Box box = b->box();
        left = any ? std::min(left, box.left) : box.left;
        right = any ? std::max(right, box.right) : box.right;
        any = true;
    }
    const Globals& g = game.globals;
    const double view_w = g.multiplyer > 0 ? g.screen_width / g.multiplyer : game.view.w;
    const double margin = self.get("spriteD");
    if (!any) game.view.x = 0;
    else if (right - left + 2 * margin <= view_w) game.view.x = (left + right) / 2 - view_w / 2;
    else game.view.x = left - margin;
    game.view.y = 0;
}

void set_levels_draw(Game& game, Piece& self) {
    const double x = self.get("sprite_offset_x") + self.get("spriteD") + self.get("spriteW") / 2;
    const double y = self.get("sprite_offset_y");
    game.canvas().text(x, y, "LEVEL SELECT - swipe down for more",
                       TextStyle{.font = "10", .colour = kWhite, .halign = HAlign::left, .valign = VAlign::middle});
    // Played with keys, the swipe is no use: say what the keys do, under the heading.
    if (game.globals.last_input_keys == 1)
        game.canvas().text(x, y + 30, "or choose with the arrow keys and press Enter",
                           TextStyle{.font = "8", .colour = kWhite, .halign = HAlign::left, .valign = VAlign::middle});
}

}  // namespace

// clang-format off
void register_set_levels_kinds(KindRegistry& reg) {
    reg.add({.name = "set_levels", .fields = {{"nr_of_levels", kMaxLevel}, {"nr_of_levels_per_row", 7},
                                              {"sprite_offset_x", 50}, {"sprite_offset_y", 50},
                                              {"spriteW", 128}, {"spriteH", 128}, {"spriteD", 32}},
             .create = set_levels_create, .draw = set_levels_draw});
}
// clang-format on

}  // namespace tess
