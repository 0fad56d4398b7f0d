// push.cpp: the push switch — an on-screen ON/OFF button for pushing, shown once the push ability is held.
#include "game/game.hpp"
#include "game/keys.hpp"
#include "realities/register_realities.hpp"

namespace tess {

namespace {

// The button follows the overlay scale, so layout mode places it again.
void place_button(Game& game, Piece& self) {
    const double s = game.globals.gui_multiplyer;
    self["button_push_x"] = 600 * s;
    self["button_push_y"] = 100 * s;
    self["wi"] = 100 * s;
}

void add_region(Game& game, Piece& self) {
    const double wi = self.get("wi");
    game.globals.push_region =
        game.add_key_region(self.get("button_push_x"), self.get("button_push_y"), wi, wi, kKeyPush);
}

bool steering(Game& game) {
    Piece* player = game.first(KindName("player"));
    return player && player->flag("playerInAction");
}

void push_create(Game& game, Piece& self) {
    self["push_state"] = 1;
    place_button(game, self);
    add_region(game, self);
}

void push_step(Game& game, Piece& self) {
    if (game.globals.dev_mode) {
        place_button(game, self);
        game.delete_key_region(game.globals.push_region);
        add_region(game, self);
    }
    Piece* level = game.first(KindName("variable_exchange"));
    game.show_key_region(game.globals.push_region, !game.globals.dev_mode && level && level->flag("can_push"));
    // A finger on the joystick sliding over the button is not a press.
    if (game.key_pressed(kKeyPush) && !steering(game)) self["push_state"] = self.flag("push_state") ? 0 : 1;
}

void push_draw_overlay(Game& game, Piece& self) {
    Piece* level = game.first(KindName("variable_exchange"));
    if (game.globals.dev_mode || !level || !level->flag("can_push")) return;
    const double x = self.get("button_push_x"), y = self.get("button_push_y"), wi = self.get("wi");
    const double s = game.globals.gui_multiplyer;
    Canvas& c = game.canvas();
    c.rect(x, y, x + wi, y + wi, kWhite, 1, true);
    c.text(x + wi / 2, y + wi / 2, self.flag("push_state") ? "push:\nON" : "push:\nOFF",
           TextStyle{.font = "11",
                     .colour = kWhite,
                     .halign = HAlign::centre,
                     .valign = VAlign::middle,
                     .xscale = s,
                     .yscale = s});
}

}  // namespace

// clang-format off
void register_push_kinds(KindRegistry& reg) {
    reg.add({.name = "push",
             .fields = {{"button_push_x"}, {"button_push_y"}, {"wi"}, {"push_state", 1}},
             .create = push_create, .step = push_step,
             .draw_overlay = push_draw_overlay});
}
// clang-format on

}  // namespace tess
