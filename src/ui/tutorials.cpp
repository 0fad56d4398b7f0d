// tutorials.cpp: the tutorial films — a touch plays one, its end brings the player into the level once.
#include "ui/tutorials.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "game/game.hpp"
#include "game/keys.hpp"
#include "game/player_controls.hpp"
#include "game/shapes.hpp"
#include "game/string_wrap.hpp"
#include "ui/dialog.hpp"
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

// The words each film's pictures carry, from the frame on which they first show, and what they say
// to a player on keys and a mouse. The game writes them again over the card at a size one can read
// on any display: in the picture they shrink with the card, and a long caption was drawn smaller
// still to fit its width.
struct Caption {
    std::string_view kind;
    int from_frame;
    std::string_view words, keys;
};
constexpr Caption kCaptions[] = {
    {"tut1_move", 0, "drag inside the circle to move", "the arrow keys or WASD steer"},
    {"tut2_panzoom", 0, "one finger pans, two fingers zoom", "right mouse drag looks, wheel zooms"},
    {"tut2_panzoom", 1, "one finger pans the view", "drag with the right mouse button"},
    {"tut2_panzoom", 6, "one finger pans, two fingers zoom", "right mouse drag looks, wheel zooms"},
    {"tut3_morph", 0, "hold ACTION beside a dot to grow", "hold Space beside a dot to grow"},
    {"tut3_morph", 6, "hold ACTION alone to split off dots", "hold Space alone to split off dots"},
    {"tut4_passdoors", 0, "touch a door in its shape, press ACTION", "walk into a door of your shape, press Space"},
    {"tut5_usebuttons", 0, "press ACTION at a button of your shape", "press Space at a button of your shape"},
    {"tut5_combine", 0, "drag shape to shape, then onto the plus", "with the mouse: shape to shape, then the plus"},
};
// On the still first frame. The action key starts the film only while no player is in the level.
constexpr std::string_view kStartWords = "tap or press Space", kStartWordsPlayerIn = "tap or click to watch";
constexpr std::string_view kCaptionFont = "7";  // the pictures' own letters, at 12 pixels
constexpr double kCaptionFontPixels = 12;
constexpr double kCaptionPixels = 11;  // the pictures' caption, in card pixels at the card's scale
constexpr double kCaptionCss = 12.5;  // at least, in reference pixels
constexpr double kCardW = 192;  // a film's picture is this wide, in card pixels
constexpr double kCaptionY = 13, kStartY = 95;  // centres of the caption and the start words
constexpr Colour kCardFloor = hex_colour(0xE7E3D8), kCardInk = hex_colour(0x23252B);
constexpr double kSearchStep = 8;  // overlay units between the places tried for a card off the view
constexpr int kDepth = 40, kShownDepth = -25;  // on the floor at home; moved, over walls and doors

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
    // Where the level placed the film: the player comes from here, wherever the card is shown.
    self["_home_x"] = self.x();
    self["_home_y"] = self.y();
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
    tutorial_player_start(game.kind_name(self), self.get("_home_x"), self.get("_home_y"), self.get("player_dx", NAN),
                          self.get("player_dy", NAN), self.get("player_shape", 0), x, y, shape);
    game.create(KindName("player"), x, y);
    const char* setters[] = {"set_player_1", "set_player_2", "set_player_3", "set_player_4"};
    game.create(KindName(setters[std::clamp(shape, 1, 4) - 1]), self.get("_home_x"), self.get("_home_y"));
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
        move_camera(game, self.get("_home_x") + self.width() / 2, self.get("_home_y") + self.height() / 2, kCameraEase);
}

void tut3_morph_step(Game& game, Piece& self) {
    Piece* player = game.first(KindName("player"));
    if (!player) return;
    const int shape = player->get_int("player_points");
    if (shape == kSquare && self.flag("objective1")) self["objective2"] = 1;
    if (shape == kDot && self.flag("objective1") && self.flag("objective2") &&
        !game.exists(KindName("next_level_dialog")))
        if (Piece* dialog = game.create(KindName("next_level_dialog"), self.x(), self.y())) dialog->depth = -100;
}

struct Area {
    double l, t, r, b;
    bool meets(const Area& o) const { return l < o.r && o.l < r && t < o.b && o.t < b; }
};

double to_overlay_x(const Game& game) { return game.overlay_w / game.view.w; }
double to_overlay_y(const Game& game) { return game.overlay_h / game.view.h; }

std::string_view caption_of(const Game& game, const Piece& self) {
    const std::string_view kind = game.kind_name(self);
    const int frame = int(std::floor(self.frame + 1e-9));
    const bool keys = game.globals.last_input_keys == 1;
    std::string_view words;
    for (const Caption& c : kCaptions)
        if (c.kind == kind && frame >= c.from_frame) words = keys ? c.keys : c.words;
    return words;
}

struct Plate {
    double scale, w, h;  // the letters' scale; the plate's size in overlay units
};

// The words' plate over the card: as large as the picture shows them, and never under kCaptionCss
// reference pixels; at least `plate_w` card pixels wide.
Plate plate_for(Game& game, const Piece& self, std::string_view words, double plate_w) {
    const Globals& g = game.globals;
    const double card_scale = std::abs(self.yscale);
    const double display_per_overlay = g.screen_width / game.overlay_w;
    const double shown = kCaptionPixels * card_scale * to_overlay_y(game) * display_per_overlay;  // display pixels
    const double scale = std::max(shown, kCaptionCss * g.pixel_density) / display_per_overlay / kCaptionFontPixels;
    Canvas& c = game.canvas();
    return {scale,
            std::max(plate_w * card_scale * to_overlay_x(game), c.text_width(kCaptionFont, words) * scale + 8 * scale),
            c.text_height(kCaptionFont, words) * scale + 2 * scale};
}

// Words written over the card's own, centred on (cx, cy) card pixels from its top-left corner, on
// a plate of the card's floor.
void card_words(Game& game, const Piece& self, std::string_view words, double cx, double cy, double plate_w) {
    if (words.empty()) return;
    const Plate p = plate_for(game, self, words, plate_w);
    const double card_scale = std::abs(self.yscale);
    const Box b = self.box();
    const double x = (b.left + cx * card_scale - game.view.x) * to_overlay_x(game);
    const double y = (b.top + cy * card_scale - game.view.y) * to_overlay_y(game);
    const double l = std::clamp(x - p.w / 2, 0.0, std::max(0.0, game.overlay_w - p.w));
    game.canvas().rect(l, y - p.h / 2, l + p.w, y + p.h / 2, kCardFloor, 1, false);
    game.canvas().text(l + p.w / 2, y, words,
                       TextStyle{.font = kCaptionFont,
                                 .colour = kCardInk,
                                 .halign = HAlign::centre,
                                 .valign = VAlign::middle,
                                 .xscale = p.scale,
                                 .yscale = p.scale});
}

// The card with its progress bar below, in overlay units, were the film at (x, y).
// The card with its progress bar below and its widest caption's plate, in overlay units, were the
// film at (x, y).
Area card_area(Game& game, const Piece& self, double x, double y) {
    const Box b = self.box_at(x, y);
    const double sx = to_overlay_x(game), sy = to_overlay_y(game);
    double wider = 0;  // each side
    for (const Caption& c : kCaptions)
        if (c.kind == game.kind_name(self))
            for (std::string_view words : {c.words, c.keys, kStartWords, kStartWordsPlayerIn})
                wider = std::max(wider, (plate_for(game, self, words, 0).w - (b.right - b.left) * sx) / 2);
    return {(b.left - game.view.x) * sx - wider, (b.top - game.view.y) * sy, (b.right - game.view.x) * sx + wider,
            (b.bottom + kBarGap + 4 - game.view.y) * sy};
}

// What the overlay shows that a card must keep off: the controls, the joystick, the ability bar and
// the band of texts at the top (the level's name, the objective line, the dialog's line).
std::vector<Area> overlay_taken(Game& game) {
    std::vector<Area> out;
    for (const KeyRegion& k : game.key_regions())
        if (k.shown) out.push_back({k.x, k.y, k.x + k.w, k.y + k.h});
    const Globals& g = game.globals;
    if (const Piece* p = game.first(KindName("player"))) {
        const double x = p->get("joystickStableX"), y = p->get("joystickStableY"), r = p->get("joystickWidth", 150);
        out.push_back({x - r, y - r, x + r, y + r});
    }
    const double bar_x = g.screen_width / 2 * g.gui_multiplyer, bar_y = g.screen_height * g.gui_multiplyer;
    out.push_back({bar_x - 160, bar_y - 64, bar_x + 160, bar_y});
    double band = kLabelY + game.canvas().text_height("12", kWatch) / 2;
    if (Piece* d = game.first(KindName("dialog"))) {
        const DialogText t = dialog_text_layout(game, *d);
        band = std::max(band, (t.y + game.canvas().text_height("11", t.line) - game.view.y) * to_overlay_y(game));
    }
    out.push_back({-1e9, -1e9, 1e9, band});
    return out;
}

bool free_at(const Area& a, const std::vector<Area>& taken, const Game& game) {
    if (a.l < 0 || a.t < 0 || a.r > game.overlay_w || a.b > game.overlay_h) return false;
    return std::none_of(taken.begin(), taken.end(), [&](const Area& t) { return t.meets(a); });
}

// The film stands where the level placed it while all of it shows there, clear of the overlay;
// otherwise (a small window, a phone, a view that follows the player away) the card is shown in
// the nearest place of the view that is, so it is never cut nor under a control. With no such
// place it stays where it was placed.
void place_card(Game& game, Piece& self) {
    const double hx = self.get("_home_x"), hy = self.get("_home_y");
    const std::vector<Area> taken = overlay_taken(game);
    const Area home = card_area(game, self, hx, hy);
    self.depth = kDepth;
    if (free_at(home, taken, game)) {
        if (self.x() != hx || self.y() != hy) self.set_pos(hx, hy);
        return;
    }
    const double w = home.r - home.l, h = home.b - home.t;
    double best = INFINITY, bx = home.l, by = home.t;
    for (double y = 0; y + h <= game.overlay_h; y += kSearchStep)
        for (double x = 0; x + w <= game.overlay_w; x += kSearchStep) {
            const double d = (x - home.l) * (x - home.l) + (y - home.t) * (y - home.t);
            if (d < best && free_at({x, y, x + w, y + h}, taken, game)) best = d, bx = x, by = y;
        }
    if (!std::isfinite(best)) {
        if (self.x() != hx || self.y() != hy) self.set_pos(hx, hy);
        return;
    }
    self.set_pos(hx + (bx - home.l) / to_overlay_x(game), hy + (by - home.t) / to_overlay_y(game));
    self.depth = kShownDepth;
}

void tutorials_draw(Game& game, Piece& self) {
    place_card(game, self);
    game.draw_self(self);
    const double length = self.width() - 2 * kBarInset;
    if (length <= 0) return;
    const double done = length * tutorial_progress(self.frame, self.frame_count());
    const double x = self.x() + kBarInset, y = self.y() + self.height() + kBarGap;
    if (done > 0) game.draw_picture("connect", 0, x, y, done, 1);
    if (length - done > 0) game.draw_picture("connect_black", 0, x + done, y, length - done, 1);
}

void tutorials_draw_overlay(Game& game, Piece& self) {
    card_words(game, self, caption_of(game, self), kCardW / 2, kCaptionY, kCardW - 12);
    if (int(std::floor(self.frame + 1e-9)) == 0)
        card_words(game, self, player_or_form(game) ? kStartWordsPlayerIn : kStartWords, kCardW / 2, kStartY, 0);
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
    reg.add({.name = "tutorials", .depth = kDepth,
             .fields = {{"_home_x"}, {"_home_y"}, {"_player_made"}, {"_playing"}, {"objective1"}, {"objective2"},
                        {"player_dx"}, {"player_dy"}, {"player_shape"}, {"play_speed", kFilmSpeed}},
             .create = tutorials_create,
             .step = tutorials_step, .timer = tutorials_timer, .draw = tutorials_draw,
             .draw_overlay = tutorials_draw_overlay, .tap_begin = tutorials_tap_begin});
    for (const Member& m : kMembers) {
        if (m.kind == "tut3_morph")
            reg.add({.name = m.kind, .parent = "tutorials", .picture = m.kind, .depth = kDepth, .step = tut3_morph_step});
        else
            reg.add({.name = m.kind, .parent = "tutorials", .picture = m.kind, .depth = kDepth});
    }
}
// clang-format on

}  // namespace tess
