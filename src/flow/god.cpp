// god.cpp: the game controller — created first, fills the globals, reads the files, answers Back.
#include "flow/god.hpp"

#include "flow/register_flow.hpp"
#include "flow/save.hpp"
#include "game/game.hpp"
#include "game/keys.hpp"

namespace tess {

namespace {

void god_create(Game& game, Piece&) {
    Globals& g = game.globals;
    game.create(KindName("sound_control"), 0, 0);
    g.screen_width = game.platform().display_w;
    g.screen_height = game.platform().display_h;
    g.current_level = 0;
    g.max_level = 70;
    g.how_many_finished_levels = 0;
    g.pressing_button = 0;
    g.playerInAction = 0;
    g.action_button = 32;
    if (game.files().exists(kSettingsFile)) load_settings(game);
    else load_default_settings(game);
    game.set_overlay_size(g.screen_width * g.gui_multiplyer, g.screen_height * g.gui_multiplyer);
    if (game.files().exists(kSaveFile)) load_game(game);
    else load_default_game(game);
}

}  // namespace

void leave_settings(Game& game) {
    Globals& g = game.globals;
    save_settings(game);
    game.set_overlay_size(g.screen_width * g.gui_multiplyer, g.screen_height * g.gui_multiplyer);
    game.delete_key_region(g.action_button);
    const double x = g.actionButtonX * g.gui_multiplyer - 200 * (1 - g.gui_multiplyer);
    const double y = g.actionButtonY * g.gui_multiplyer - 200 * (1 - g.gui_multiplyer);
    g.action_button = game.add_key_region(x, y, 200, 200, kKeyAction);
    game.goto_screen("mainmenu");
}

namespace {

void god_step(Game& game, Piece&) {
    if (!game.key_pressed(kKeyBack)) return;
    const std::string& s = game.screen();
    if (s == "mainmenu") return;
    if (s == "levels") game.goto_screen("mainmenu");
    else if (s == "settings") leave_settings(game);
    // Levels and the game-finished screen ask first; the dialog freezes this
    // controller too, and a second Back closes the dialog itself as no.
    else if (!game.exists("yes_no_dialog")) game.create(KindName("yes_no_dialog"), 0, 0);
}

}  // namespace

// clang-format off
void register_god_kinds(KindRegistry& reg) {
    reg.add({.name = "GOD", .persistent = true, .create = god_create, .step = god_step});
}
// clang-format on

}  // namespace tess
