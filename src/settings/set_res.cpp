// set_res.cpp: the screen set-up and settings controller — level number, zoom, background, and the settings panel's keys.
#include <cmath>

#include "flow/save.hpp"
#include "game/game.hpp"
#include "game/keys.hpp"
#include "game/screens.hpp"
#include "settings/register_settings.hpp"
#include "settings/settings_panel.hpp"
#include "view/camera.hpp"

namespace tess {

namespace {

constexpr int kStepFrames = 5;
constexpr double kZoomStep = 0.1, kZoomMin = 1, kZoomMax = 10;
constexpr double kScaleStep = 0.1, kScaleMin = 0.1, kScaleMax = 4;
constexpr double kPosStep = 5;
constexpr double kFadeMs = 2000;
constexpr double kEps = 1e-6;  // steps of 0.1 must end on their bounds, not one step beyond
constexpr double kFirstSoundX = 800, kMovedSoundX = 1000;
constexpr int kEffectsGroup = 1, kMusicGroup = 2;
// On the settings screen the back arrow stays in front of the dark cover; elsewhere
// the panel covers everything but the fades.
constexpr double kDepthOnSettings = -40;

enum Timer { kTZoom = 0, kTRelayout, kTMusicOn, kTMusicOff, kTFxOn, kTFxOff, kTReset, kTPrevLevel, kTNextLevel };

bool idle(const Piece& self, int t) { return self.timer[t] <= 0; }

// Steps of 0.1 would otherwise gather rounding noise (1.5 + 0.1 + ... drifting off 2.3).
void step(double& value, double by) { value = std::round((value + by) * 1e9) / 1e9; }

void register_controls(Game& game, Piece& self) {
    Globals& g = game.globals;
    for (int i = 0; i < kSettingsControlCount; ++i) {
        const PanelSquare s = settings_control_square(g, i, self.get("_sound_x"));
        g.settings_regions[i] = game.add_key_region(s.x, s.y, s.size, s.size, settings_control_key(i));
    }
}

void relayout(Game& game, Piece& self) {
    Globals& g = game.globals;
    self["_sound_x"] = kMovedSoundX;
    for (int i = 0; i < kSettingsControlCount; ++i) game.delete_key_region(g.settings_regions[i]);
    register_controls(game, self);
    // The layout-mode toggle's region follows the new scale too, when the toggle has one.
    if (game.key_region(g.dev_button)) {
        game.delete_key_region(g.dev_button);
        const PanelSquare t = layout_toggle_square(g);
        g.dev_button = game.add_key_region(t.x, t.y, t.size, t.size, kKeyLayoutMode);
    }
    apply_overlay_scale(game);
}

// The menu's box and dots are sized for the zoom it was built at.
void rebuild_menu(Game& game) {
    const Piece* old = game.first(KindName("menu_buttons"));
    const double x = old ? old->x() : 0, y = old ? old->y() : 0;
    for (const char* kind : {"menu_buttons", "obstacle", "enemy_dot", "empty_forever"})
        for (Piece* p : game.all(KindName(kind))) game.remove(*p);
    game.create(KindName("menu_buttons"), x, y);
}

// The level `dir` steps away (wrapping 1 <-> 70), skipping numbers with no layout.
void step_level(Game& game, int dir) {
    const int from = level_number(game.screen());
    if (from < 1) return;
    int n = from;
    for (int tries = 0; tries < kMaxLevel; ++tries) {
        n = n + dir < 1 ? kMaxLevel : n + dir > kMaxLevel ? 1 : n + dir;
        if (n == from) return;
        if (game.has_layout(level_screen(n))) {
            game.goto_screen(level_screen(n));
            return;
        }
    }
}

void switch_sound(Game& game, int& flag, int value, int group) {
    flag = value;
    game.audio().set_group_gain(group, value, kFadeMs);
}

void set_res_create(Game& game, Piece& self) {
    Globals& g = game.globals;
    // A zoom chosen by pinching or in the panel lasts only until the screen changes.
    g.multiplyer = default_world_zoom(g);
    apply_world_zoom(game);
    g.current_level = level_number(game.screen());
    if (game.screen_is(Hub::settings)) self.depth = kDepthOnSettings;
    self["_sound_x"] = kFirstSoundX;
    register_controls(game, self);
    randomize_background(game);
}

void set_res_step(Game& game, Piece& self) {
    Globals& g = game.globals;
    // The squares stand whether or not the panel is shown; taps elsewhere need to know.
    for (int i = 0; i < kSettingsControlCount; ++i) game.show_key_region(g.settings_regions[i], g.dev_mode == 1);
    if (g.dev_mode != 1) return;
    for (int i = 0; i < kSettingsControlCount; ++i) {
        const PanelSquare s = settings_control_square(g, i, self.get("_sound_x"));
        game.offer_focus(self, i, s.x, s.y, s.size, s.size, settings_control_key(i), i == 0);
    }
    auto held = [&](int control) { return game.key_held(settings_control_key(control)); };

    if (held(kResDown) && idle(self, kTZoom) && g.multiplyer > kZoomMin + kEps) {
        step(g.multiplyer, -kZoomStep);
        self.timer[kTZoom] = kStepFrames;
    }
    if (held(kResUp) && idle(self, kTZoom) && g.multiplyer < kZoomMax - kEps) {
        step(g.multiplyer, kZoomStep);
        self.timer[kTZoom] = kStepFrames;
    }
    // "+" makes the overlay larger on the display by making its canvas smaller.
    if (held(kGuiLarger) && idle(self, kTRelayout) && g.gui_multiplyer > kScaleMin + kEps) {
        step(g.gui_multiplyer, -kScaleStep);
        self.timer[kTRelayout] = kStepFrames;
    }
    if (held(kGuiSmaller) && idle(self, kTRelayout) && g.gui_multiplyer < kScaleMax - kEps) {
        step(g.gui_multiplyer, kScaleStep);
        self.timer[kTRelayout] = kStepFrames;
    }
    const double dy = (held(kPosDown) ? kPosStep : 0) - (held(kPosUp) ? kPosStep : 0);
    if (dy != 0) {
        g.joystickStableY += dy * g.gui_multiplyer;
        g.joystickMouseY += dy * g.gui_multiplyer;
        g.actionButtonY += dy * g.gui_multiplyer;
    }
    if (game.key_pressed(settings_control_key(kLevelPrev)) && idle(self, kTPrevLevel))
        self.timer[kTPrevLevel] = kStepFrames;
    if (game.key_pressed(settings_control_key(kLevelNext)) && idle(self, kTNextLevel))
        self.timer[kTNextLevel] = kStepFrames;
    if (held(kSoundFx)) {
        const int t = g.soundfx == 1 ? kTFxOff : kTFxOn;
        if (idle(self, t)) self.timer[t] = kStepFrames;
    }
    if (held(kMusic)) {
        const int t = g.music == 1 ? kTMusicOff : kTMusicOn;
        if (idle(self, t)) self.timer[t] = kStepFrames;
    }
    if (held(kReset) && idle(self, kTReset)) self.timer[kTReset] = kStepFrames;
    if (held(kRestart)) game.restart_screen();
}

void set_res_timer(Game& game, Piece& self, int timer) {
    Globals& g = game.globals;
    switch (timer) {
        case kTZoom:
            if (game.screen_is(Hub::mainmenu)) rebuild_menu(game);
            apply_world_zoom(game);
            break;
        case kTRelayout:
            relayout(game, self);
            break;
        case kTMusicOn:
            switch_sound(game, g.music, 1, kMusicGroup);
            break;
        case kTMusicOff:
            switch_sound(game, g.music, 0, kMusicGroup);
            break;
        case kTFxOn:
            switch_sound(game, g.soundfx, 1, kEffectsGroup);
            break;
        case kTFxOff:
            switch_sound(game, g.soundfx, 0, kEffectsGroup);
            break;
        case kTReset:
            load_default_settings(game);
            game.audio().set_group_gain(kEffectsGroup, 1, kFadeMs);
            game.audio().set_group_gain(kMusicGroup, 1, kFadeMs);
            self.timer[kTRelayout] = 1;
            // The default zoom is shown at once too, not only its number.
            self.timer[kTZoom] = 1;
            break;
        case kTPrevLevel:
            step_level(game, -1);
            break;
        case kTNextLevel:
            step_level(game, +1);
            break;
        default:
            break;
    }
}

}  // namespace

// clang-format off
void register_set_res_kinds(KindRegistry& reg) {
    // Drawn (with no picture) so that its panel reaches the overlay, in front of all but the fades.
    reg.add({.name = "set_res", .depth = -1000,
             .fields = {{"_sound_x"}},
             .create = set_res_create, .step = set_res_step,
             .timer = set_res_timer, .draw_overlay = settings_panel_draw});
}
// clang-format on

}  // namespace tess
