// ability_dialog.cpp: the small "You gained ... ability." notes a layout may place; either button closes one.
#include <string_view>

#include "game/game.hpp"
#include "game/keys.hpp"
#include "realities/register_realities.hpp"

namespace tess {

namespace {

// Shows a one-line message with two buttons in the middle of the display until one of them is
// pressed. Create works out the places once and adds a key region for each button; step offers the
// same squares for focus and waits for a key; the overlay draws at those places. The three share
// the fields set in create, so region, focus and picture stay on the same square.
constexpr double kButton = 64;

struct Message {
    std::string_view kind;
    std::string_view text;
};
constexpr Message kMessages[] = {
    {"teleport_ability_dialog", "You gained teleport ability."},
    {"see_ability_dialog", "You gained see ability."},
    {"combine_ability_dialog", "You gained combine ability."},
    {"noglitch_ability_dialog", "You gained unglitch ability."},
};

std::string_view message_of(const Game& game, const Piece& self) {
    for (const Message& m : kMessages)
        if (m.kind == game.kind_name(self)) return m.text;
    // A kind without a row gets an empty text, so a new dialog needs an entry in kMessages as well
    // as its name in the registration list.
    return {};
}

void ability_dialog_create(Game& game, Piece& self) {
    // The centre of the display, in overlay units.
    const Globals& g = game.globals;
    self.set_pos(g.screen_width / 2 * g.gui_multiplyer, g.screen_height / 2 * g.gui_multiplyer);
    self.depth = -100;
    // With the centre at x 640 the buttons cover 512 to 576 and 704 to 768, equally far from the
    // centre on both sides.
    self["yes_x"] = self.x() - 128;
    self["no_x"] = self.x() + 64;
    self["buttons_y"] = self.y() + 20;
    self["_yes_region"] = game.add_key_region(self.get("yes_x"), self.get("buttons_y"), kButton, kButton, kKeyYes);
    self["_no_region"] = game.add_key_region(self.get("no_x"), self.get("buttons_y"), kButton, kButton, kKeyNo);
}

void ability_dialog_step(Game& game, Piece& self) {
    game.offer_focus(self, 0, self.get("yes_x"), self.get("buttons_y"), kButton, kButton, kKeyYes, true);
    game.offer_focus(self, 1, self.get("no_x"), self.get("buttons_y"), kButton, kButton, kKeyNo);
    // Both keys lead to the same closing steps; the dialog does not tell its creator which was
    // pressed.
    if (!game.key_pressed(kKeyYes) && !game.key_pressed(kKeyNo)) return;
    // Its buttons go with it, so they press nothing for a later dialog.
    game.delete_key_region(int(self.get("_yes_region")));
    game.delete_key_region(int(self.get("_no_region")));
    game.remove(self);
}

void ability_dialog_draw_overlay(Game& game, Piece& self) {
    // The background comes first so that the text and buttons land on top of it.
    game.draw_picture("dialog_bkg", 0, self.x(), self.y());
    game.canvas().text(
        self.x(), self.y() - 50, message_of(game, self),
        TextStyle{.font = "levels", .colour = kWhite, .halign = HAlign::centre, .valign = VAlign::middle});
    game.draw_picture("button", 0, self.get("yes_x"), self.get("buttons_y"));
    game.draw_picture("button", 1, self.get("no_x"), self.get("buttons_y"));
}

}  // namespace

// clang-format off
void register_ability_dialog_kinds(KindRegistry& reg) {
    for (const char* dialog : {"teleport_ability_dialog", "see_ability_dialog", "combine_ability_dialog",
                               "noglitch_ability_dialog"})
        reg.add({.name = dialog, .depth = -100,
                 .fields = {{"_no_region"}, {"_yes_region"}, {"buttons_y"}, {"no_x"}, {"yes_x"}},
                 .create = ability_dialog_create, .step = ability_dialog_step,
                 .draw_overlay = ability_dialog_draw_overlay});
}
// clang-format on

}  // namespace tess
