// dev_mode.cpp: the layout-mode toggle — the one writer of the layout-mode flag, its button and its saves.
#include <algorithm>

#include "flow/save.hpp"
#include "game/game.hpp"
#include "game/keys.hpp"
#include "game/player_controls.hpp"
#include "settings/register_settings.hpp"
#include "settings/settings_panel.hpp"
#include "view/camera.hpp"

namespace tess {

namespace {

constexpr double kMarkPixels = 28;  // the pixel size of the font "levels"

// The menus have no layout mode: no toggle is drawn or acted on there.
bool menu_screen(const Game& game) { return game.screen_is(Hub::mainmenu) || game.screen_is(Hub::levels); }

// A pan anchor from an earlier frame means the finger was already panning when it slid
// onto the toggle. One made this very frame is the toggle's own tap, which the player may
// have taken for the start of a pan before this piece ran.
bool panning(Game& game) {
    for (Piece* anchor : game.all(KindName("cam_pan_finger")))
        if (anchor->get("_born_frame") < double(game.frame_count())) return true;
    return false;
}

// Saves what the panel changed; the overlay takes its new scale. Also run when a screen
// change ends the mode, so the next screen (the level select among them) starts with it off.
void end_mode(Game& game) {
    Globals& g = game.globals;
    g.dev_mode = 0;
    save_settings(game);
    apply_overlay_scale(game);
    apply_world_zoom(game);
}

void switch_off(Game& game) {
    Globals& g = game.globals;
    end_mode(game);
    // The action button answers at its new place and size from now on.
    double x = 0, y = 0;
    action_button_corner(game, x, y);
    game.delete_key_region(g.action_button);
    g.action_button = game.add_key_region(x, y, 200, 200, kKeyAction);
}

void dev_mode_create(Game& game, Piece&) {
    Globals& g = game.globals;
    // The settings screen is the panel itself, so its mode starts on.
    g.dev_mode = game.screen_is(Hub::settings) ? 1 : 0;
    const PanelSquare t = layout_toggle_square(g);
    g.dev_button = game.add_key_region(t.x, t.y, t.size, t.size, kKeyLayoutMode);
}

void dev_mode_step(Game& game, Piece& self) {
    // With the panel up its switch is one of the panel's buttons for the keyboard too.
    if (!menu_screen(game) && game.globals.dev_mode == 1) {
        const PanelSquare t = layout_toggle_square(game.globals);
        game.offer_focus(self, 0, t.x, t.y, t.size, t.size, kKeyLayoutMode);
    }
    if (menu_screen(game) || !game.key_pressed(kKeyLayoutMode) || panning(game)) return;
    if (game.globals.dev_mode == 1) switch_off(game);
    else game.globals.dev_mode = 1;
}

void dev_mode_draw_overlay(Game& game, Piece&) {
    if (menu_screen(game)) return;
    const PanelSquare t = layout_toggle_square(game.globals);
    const double x = t.x, y = t.y, s = t.size;
    Canvas& c = game.canvas();
    c.rect(x, y, x + s, y + s, kWhite, 1, true);
    // The mark keeps 12 reference pixels on a dense display, where the square is small.
    const Globals& g = game.globals;
    const double k = std::max(s / 100, 12 * g.pixel_density * g.gui_multiplyer / kMarkPixels);
    c.text(x + s / 2, y + s / 2, game.globals.dev_mode == 1 ? "-" : "|",
           TextStyle{.font = "levels",
                     .colour = kWhite,
                     .halign = HAlign::centre,
                     .valign = VAlign::middle,
                     .xscale = k,
                     .yscale = k});
}

void dev_mode_leave(Game& game, Piece&) {
    if (game.globals.dev_mode == 1) end_mode(game);
}

}  // namespace

// clang-format off
void register_dev_mode_kinds(KindRegistry& reg) {
    // Drawn (with no picture) so that its button reaches the overlay, in front of the panel.
    reg.add({.name = "dev_mode", .depth = -1001, .create = dev_mode_create, .step = dev_mode_step,
             .draw_overlay = dev_mode_draw_overlay, .leave = dev_mode_leave});
}
// clang-format on

}  // namespace tess
