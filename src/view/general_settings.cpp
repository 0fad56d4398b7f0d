// general_settings.cpp: the per-level view controller — zoom, following, parallax, level label, view keys.
#include <algorithm>
#include <string>

#include "game/game.hpp"
#include "game/keys.hpp"
#include "view/camera.hpp"
#include "view/register_view.hpp"

namespace tess {

namespace {
constexpr double kWindowW = 576, kWindowH = 720;
constexpr double kParallax = 0.25;
constexpr Colour kBand = hex_colour(0xE4EBDD);  // the floor's own light green

// The player is created after the level controller, so the first following may
// have to wait for it; once set up it is never set again (an eased move ends it).
void follow_player_once(Game& game, Piece& self) {
    if (self.flag("_followed")) return;
    Piece* player = game.first(KindName("player"));
    if (!player) return;
    game.view_follow(player->id, game.view.w, game.view.h);
    self["_followed"] = 1;
}

void follow_player(Game& game, double mx, double my) {
    if (Piece* player = game.first(KindName("player"))) game.view_follow(player->id, mx, my);
}

void general_settings_create(Game& game, Piece& self) {
    self["_followed"] = 0;
    apply_world_zoom(game);
    follow_player_once(game, self);
}

void general_settings_step(Game& game, Piece& self) {
    follow_player_once(game, self);
    game.background.x = game.view.x * kParallax;
    game.background.y = game.view.y * kParallax;

    const Globals& g = game.globals;
    if (game.key_pressed(kKeyFullScreen)) {
        game.set_fullscreen(true);
        game.view.w = g.screen_width / 2;
        game.view.h = g.screen_height / 2;
        follow_player(game, g.screen_width / 2, g.screen_height / 2);
    }
    if (game.key_pressed(kKeyWindowed)) {
        game.set_fullscreen(false);
        game.view.w = kWindowW;
        game.view.h = kWindowH;
        follow_player(game, kWindowW / 2, kWindowH / 2);
    }
    if (game.key_pressed(kKeyPrevScreen)) game.goto_previous_screen();
    if (game.key_pressed(kKeyNextScreen)) game.goto_next_screen();
}

void general_settings_draw_overlay(Game& game, Piece&) {
    // The game-finished room has a level controller too, but no level number to show.
    if (game.globals.current_level < 1) return;
    // The top row (this label and a film's objective line) would stand on the level's top wall
    // row: a light band under it keeps its black words readable. It is drawn before the
    // objective line, which a film draws later (this controller stands behind every piece).
    Canvas& c = game.canvas();
    const double half = std::max(c.text_height("level_name", "LEVEL"), c.text_height("12", "Objective")) / 2 + 6;
    c.rect(0, 30 - half, game.overlay_w, 30 + half, kBand, 0.8, false);
    game.canvas().text(
        100, 30, "LEVEL " + std::to_string(game.globals.current_level),
        TextStyle{.font = "level_name", .colour = kBlack, .halign = HAlign::left, .valign = VAlign::middle});
}

}  // namespace

// clang-format off
void register_general_settings_kinds(KindRegistry& reg) {
    // Drawn (with no picture) so that its level label reaches the overlay.
    reg.add({.name = "general_settings", .depth = 1000,
             .fields = {{"_followed"}},
             .create = general_settings_create, .step = general_settings_step,
             .draw_overlay = general_settings_draw_overlay});
}
// clang-format on

}  // namespace tess
