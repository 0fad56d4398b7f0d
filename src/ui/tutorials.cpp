// tutorials.cpp: the tutorial films — a touch plays one, its end brings the player into the level once.
#include "ui/tutorials.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "game/game.hpp"
#include "game/keys.hpp"
#include "player/player.hpp"
#include "ui/register_ui.hpp"
#include "view/camera.hpp"

namespace tess {

namespace {

constexpr int kDelayFrames = 5;  // between a touch and the first step of the film
constexpr double kFilmSpeed = 1.0 / 24;  // a film frame every 24 game frames: a diagram, not a cartoon
constexpr double kBarInset = 32;  // the progress bar's margin left and right of the film
constexpr double kBarGap = 4;  // below the film, so it crosses none of the picture
constexpr double kLabelX = 300, kLabelY = 30;
constexpr double kCameraEase = 20;

struct Member {
    std::string_view kind;
    double dx, dy;  // where the player appears, from the film's top-left corner
    int shape;  // the shape it appears as (its shape-setting piece)
};
constexpr Member kMembers[] = {
    {"tut1_move", -112, 144, 1},     {"tut2_panzoom", -240, 16, 2},      {"tut3_morph", -176, 144, 1},
    {"tut4_passdoors", -80, -80, 1}, {"tut5_usebuttons", -144, -176, 4}, {"tut5_combine", -384, 256, 2},
};

constexpr std::string_view kWatch = "Objective 1: Watch tutorial.";
constexpr std::string_view kReachGreen = "Objective 2: Reach the green area.";
constexpr std::string_view kMorphWatch = "Objective 1: Watch tutorial";
constexpr std::string_view kMorphSquare = "Objective 2: Morph into a square.";
constexpr std::string_view kMorphBack = "Objective 3: Morph back into a dot to finish the level";

bool busy(const Game& game) { return game.globals.pressing_button != 0 || game.globals.playerInAction != 0; }

int last_frame(const Piece& film) { return std::max(0, film.frame_count() - 1); }
bool at_end(const Piece& film) { return int(std::floor(film.frame + 1e-9)) >= last_frame(film); }

bool is_kind(const Game& game, const Piece& p, std::string_view kind) { return game.kind_name(p) == kind; }

bool watched(const Game& game) {
    const int level = game.globals.current_level;
    return level >= 0 && level < int(game.globals.film_watched.size()) && game.globals.film_watched[size_t(level)];
}

void tutorials_create(Game& game, Piece& self) {
    // The film rests on its first frame until touched; watched before in this run (the level
    // restarted), it waits on its end instead, so the player comes at once.
    self.frame = watched(game) ? last_frame(self) : 0;
    self.frame_speed = 0;
    self["objective1"] = 0;
    self["objective2"] = 0;
    self["_player_made"] = 0;
    self["_playing"] = 0;
}

void tutorials_tap_begin(Game& game, Piece& self) {
    if (busy(game) || self.timer[0] > 0) return;
    self.timer[0] = kDelayFrames;
}

void tutorials_timer(Game& game, Piece& self, int timer) {
    if (timer != 0 || busy(game)) return;
    // A film that has ended plays again from its first moving frame.
    if (at_end(self) && !is_kind(game, self, "tut5_usebuttons")) self.frame = std::min(1, last_frame(self));
    else self.frame = std::floor(self.frame + 1e-9) + 1;
    if (self.frame > last_frame(self)) self.frame = 0;
    self["_playing"] = 1;
}

void make_player(Game& game, Piece& self) {
    // Once, on the first arrival at the end: a player standing on a button in its
    // on-button form, or removed by a level-end dialog, must not be made again.
    if (self.flag("_player_made")) return;
    self["_player_made"] = 1;
    if (const int level = game.globals.current_level; level >= 0 && level < int(game.globals.film_watched.size()))
        game.globals.film_watched[size_t(level)] = true;
    if (player_or_form(game)) return;
    double x = 0, y = 0;
    int shape = 1;
    tutorial_player_start(game.kind_name(self), self.x(), self.y(), self.get("player_dx", NAN),
                          self.get("player_dy", NAN), self.get("player_shape", 0), x, y, shape);
    game.create(KindName("player"), x, y);
    const char* setters[] = {"set_player_1", "set_player_2", "set_player_3", "set_player_4"};
    game.create(KindName(setters[std::clamp(shape, 1, 4) - 1]), self.x(), self.y());
}

void tutorials_step(Game& game, Piece& self) {
    // Until a player exists the action key (the keyboard's, a pad's A) is the tap on the first
    // film, so a level that opens on one can be started without a touch or a mouse.
    if (!player_or_form(game) && game.first(KindName("tutorials")) == &self && game.key_pressed(kKeyAction))
        tutorials_tap_begin(game, self);
    const int last = last_frame(self);
    // The button film runs on past its end; the others stop on their last frame.
    if (!is_kind(game, self, "tut5_usebuttons") && self.frame >= last) {
        self.frame = last;
        self["_playing"] = 0;
    }
    self.frame_speed = self.flag("_playing") ? self.get("play_speed", kFilmSpeed) : 0;
    if (at_end(self)) {
        make_player(game, self);
        self["objective1"] = 1;
    }
    // Until there is a player to follow, the view shows the first film.
    if (!player_or_form(game) && game.first(KindName("tutorials")) == &self)
        move_camera(game, self.x() + self.width() / 2, self.y() + self.height() / 2, kCameraEase);
}

void tut3_morph_step(Game& game, Piece& self) {
    Piece* player = game.first(KindName("player"));
    if (!player) return;
    const int shape = player->get_int("player_points");
    if (shape == 4 && self.flag("objective1")) self["objective2"] = 1;
    if (shape == 1 && self.flag("objective1") && self.flag("objective2") && !game.exists(KindName("next_level_dialog")))
        if (Piece* dialog = game.create(KindName("next_level_dialog"), self.x(), self.y())) dialog->depth = -100;
}

void tutorials_draw(Game& game, Piece& self) {
    game.draw_self(self);
    const double length = self.width() - 2 * kBarInset;
    if (length <= 0) return;
    const double done = length * tutorial_progress(self.frame, self.frame_count());
    const double x = self.x() + kBarInset, y = self.y() + self.height() + kBarGap;
    if (done > 0) game.draw_picture("connect", 0, x, y, done, 1);
    if (length - done > 0) game.draw_picture("connect_black", 0, x + done, y, length - done, 1);
}

void tutorials_draw_overlay(Game& game, Piece& self) {
    // Two films in one level share one objective line: the first one's.
    if (game.first(KindName("tutorials")) != &self) return;
    std::string_view label = self.flag("objective1") ? kReachGreen : kWatch;
    if (is_kind(game, self, "tut3_morph"))
        label = !self.flag("objective1") ? kMorphWatch : !self.flag("objective2") ? kMorphSquare : kMorphBack;
    game.canvas().text(kLabelX, kLabelY, label,
                       TextStyle{.font = "12", .colour = kBlack, .halign = HAlign::left, .valign = VAlign::middle});
}

}  // namespace

double tutorial_progress(double frame, int frame_count) {
    // A film of one frame is whole from the start: there is nothing to divide.
    if (frame_count <= 1) return 1;
    return std::clamp(std::floor(frame + 1e-9) / double(frame_count - 1), 0.0, 1.0);
}

bool tutorial_player_start(std::string_view kind, double film_x, double film_y, double dx, double dy, double shape,
                           double& x, double& y, int& player_shape) {
    for (const Member& m : kMembers)
        if (m.kind == kind) {
            x = film_x + (std::isnan(dx) ? m.dx : dx);
            y = film_y + (std::isnan(dy) ? m.dy : dy);
            player_shape = shape >= 0.5 ? int(std::lround(shape)) : m.shape;
            return true;
        }
    return false;
}

// clang-format off
void register_tutorials_kinds(KindRegistry& reg) {
    // The family root is never placed; it holds the shared behaviour. Films stand on the
    // floor, behind every piece that moves.
    reg.add({.name = "tutorials", .depth = 40, .fields = {{"play_speed", kFilmSpeed}}, .create = tutorials_create,
             .step = tutorials_step, .timer = tutorials_timer, .draw = tutorials_draw,
             .draw_overlay = tutorials_draw_overlay, .tap_begin = tutorials_tap_begin});
    for (const Member& m : kMembers) {
        if (m.kind == "tut3_morph")
            reg.add({.name = m.kind, .parent = "tutorials", .picture = m.kind, .depth = 40, .step = tut3_morph_step});
        else
            reg.add({.name = m.kind, .parent = "tutorials", .picture = m.kind, .depth = 40});
    }
}
// clang-format on

}  // namespace tess
