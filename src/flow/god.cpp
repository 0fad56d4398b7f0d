// god.cpp: the game controller — created first, fills the globals, reads the files, answers Back.
#include "flow/god.hpp"

#include "flow/register_flow.hpp"
#include "flow/save.hpp"
#include "game/game.hpp"
#include "game/keys.hpp"

namespace tess {

namespace {

constexpr int kQuitNoticeFrames = 300;  // as long as the note shows
constexpr const char* kQuitProgress = "Progress could not be saved.\nQuit again to leave without it.";
constexpr const char* kQuitSettings = "Settings could not be saved.\nQuit again to leave without them.";

// Quitting with a save that failed: one more try, then the player is told once more and the
// game plays on. A second quit while the note shows leaves; so does a window close still
// standing when the note's time is up (the close is asked again every frame).
bool god_before_end(Game& game) {
    Piece* god = game.first(KindName("GOD"));
    if (!god) return true;
    const double now = double(game.frame_count()), told = god->get("_quit_told", -1), last = god->get("_quit_last", -1);
    (*god)["_quit_last"] = now;
    if (told >= 0 && now - told < kQuitNoticeFrames) return last < now - 1;
    if (told >= 0 && last == now - 1) return true;
    if (save_unsaved(game)) return true;
    (*god)["_quit_told"] = now;
    show_save_notice(game, game.globals.progress_file.failed ? kQuitProgress : kQuitSettings);
    return false;
}

void god_create(Game& game, Piece&) {
    Globals& g = game.globals;
    game.create(KindName("sound_control"), 0, 0);
    g.screen_width = game.platform().display_w;
    g.screen_height = game.platform().display_h;
    g.current_level = 0;
    g.max_level = kMaxLevel;
    g.how_many_finished_levels = 0;
    g.pressing_button = 0;
    g.playerInAction = 0;
    g.action_button = 32;
    // Each reader takes the defaults itself for a missing file, and tells a file that is
    // there but cannot be read from one that is not there at all.
    load_settings(game);
    game.set_overlay_size(g.screen_width * g.gui_multiplyer, g.screen_height * g.gui_multiplyer);
    load_game(game);
    game.before_end = god_before_end;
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
    game.goto_screen(Hub::mainmenu);
}

namespace {

void god_step(Game& game, Piece&) {
    if (!game.key_pressed(kKeyBack)) return;
    switch (back_key(game.screen())) {
        case BackKey::ignored:
            return;
        case BackKey::to_menu:
            game.goto_screen(Hub::mainmenu);
            return;
        case BackKey::leave_settings:
            leave_settings(game);
            return;
        // The dialog freezes this controller too, and a second Back closes the dialog itself as no.
        case BackKey::ask:
            if (!game.exists("yes_no_dialog")) game.create(KindName("yes_no_dialog"), 0, 0);
            return;
    }
}

}  // namespace

// clang-format off
void register_god_kinds(KindRegistry& reg) {
    reg.add({.name = "GOD", .persistent = true,
             .fields = {{"_quit_last"}, {"_quit_told"}},
             .create = god_create, .step = god_step});
}
// clang-format on

}  // namespace tess
