// goals.cpp: the goals assistant — a figure at the bottom that shows or hides the level's current goal.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/game.hpp"
#include "game/keys.hpp"
#include "game/player_controls.hpp"
#include "game/screens.hpp"
#include "ui/goal_texts.hpp"
#include "ui/register_ui.hpp"
#include "ui/tutorial_texts.hpp"

namespace tess {

namespace {

constexpr int kGuardFrames = 10;  // between two show/hide taps
constexpr double kBubbleAbove = 200;  // the bubble's bottom stands this far above the display's bottom
constexpr double kFigure = 64;
constexpr double kMargin = 20;  // bubble margin left and right of the text
constexpr double kRow = 36;  // one row of the bubble's body picture
constexpr int kFigureFrames = 13, kStepsPerFrame = 4;
constexpr std::string_view kFont = "level_name";
constexpr double kFontPixels = 30;  // the pixel size of that font

// The bubble's words are sized in display pixels like the figure, and on a dense display kept at 12
// reference pixels at least.
double text_scale(const Globals& g) {
    const double at_least = 12.5 * g.pixel_density / kFontPixels;
    return g.gui_multiplyer * std::max(1.0, at_least);
}

// The current goal in the words of what the player last used.
std::string_view shown_goal(const Game& game, const Piece& self) {
    return words_for_input(game, self.text("current_goal"));
}

std::span<const Goal> goals_of(const Piece& self) { return level_goals(int(self.get("current_level"))); }

// The goal shown now, or nothing past the last (or in a level without goals).
const Goal* current(const Piece& self) {
    const auto goals = goals_of(self);
    const double nr = self.get("current_goal_nr");
    // The negative test must come before the cast to size_t below, which would turn -1 into a huge
    // index. An empty list fails the second test at once, since 0 >= 0.
    if (nr < 0 || nr >= double(goals.size())) return nullptr;
    return &goals[size_t(nr)];
}

// Gives 0 when there is no player; reached() treats that 0 as "no shape to compare" rather than as
// a small size.
int shape_of(Game& game) {
    Piece* p = game.first(KindName("player"));
    return p ? p->get_int("player_points") : 0;
}

// Changes whenever a button turns a door into another kind.
double door_signature(Game& game) {
    double sum = 0, i = 1;
    // Weighting by position makes a swap visible: kinds 4 and 7 give 5*1 + 8*2 = 21, but 7 and 4
    // give 8*1 + 5*2 = 18. The added 1 lets a kind numbered 0 count too. Two signatures are
    // comparable only while game.all lists the doors in the same order.
    for (Piece* d : game.all(KindName("door"))) sum += (double(d->kind) + 1) * i++;
    return sum;
}

double reality(Game& game) { return game.kind_field("change_reality", "currentReality"); }

// How many abilities the level controller holds.
double abilities_held(Game& game) {
    double n = 0;
    for (const char* flag : {"can_teleport", "can_see", "can_combine", "can_push"})
        n += game.kind_field("variable_exchange", flag) > 0.5 ? 1 : 0;
    return n;
}

// The newest door-passing effect: a pass shows one for a while, so only a newer one is a new pass.
double newest_door_pass(Game& game) {
    // With no effect on show the result is 0. After a baseline of 8, the effect's end gives 0 and
    // does not count as a pass, while a new effect with id 12 does.
    double id = 0;
    for (Piece* fx : game.all(KindName("eff_door_create"))) id = std::max(id, double(fx->id));
    return id;
}

bool finish_in_view(Game& game) {
    // The view holds a corner and a size, while the box takes two opposite corners.
    const Box view{game.view.x, game.view.y, game.view.x + game.view.w, game.view.y + game.view.h};
    for (Piece* f : game.all(KindName("finish")))
        if (f->box().overlaps(view)) return true;
    return false;
}

// What the current goal is measured from: the state when it became the current one.
void take_baseline(Game& game, Piece& self) {
    // Every value is stored whatever the current goal measures, so the kind of goal can change
    // without any special handling here.
    self["_base_shape"] = shape_of(game);
    self["_base_zoom"] = game.globals.multiplyer;
    self["_base_doors"] = door_signature(game);
    self["_base_reality"] = reality(game);
    self["_base_door_pass"] = newest_door_pass(game);
    self["_base_abilities"] = abilities_held(game);
    // Tells goals_step that a baseline exists, so the first one is taken once and later ones only
    // when a goal is reached.
    self["_baseline"] = 1;
}

// Some cases compare with the baseline, while others look only at the present state: a finish
// already in view or a key already held reaches its goal at once.
bool reached(Game& game, const Piece& self, GoalReached what) {
    const int shape = shape_of(game), base = int(self.get("_base_shape"));
    switch (what) {
        case GoalReached::moved: {
            Piece* p = game.first(KindName("player"));
            return p && (p->get("hsp") != 0 || p->get("vsp") != 0);
        }
        case GoalReached::finish_seen:
            return finish_in_view(game);
        case GoalReached::zoomed:
            // The tolerance keeps tiny rounding differences from passing as a zoom.
            return std::abs(game.globals.multiplyer - self.get("_base_zoom")) > 1e-6;
        case GoalReached::grew:
            // A base of 0 means there was no player at the baseline, so a player appearing later
            // is not taken for growth.
            return shape > base && base > 0;
        case GoalReached::grew_twice:
            // From a base of 1 the shape must reach 3; a 2 is not enough.
            return shape >= base + 2 && base > 0;
        case GoalReached::shrank:
            // Without the test for more than 0, a vanished player would read as a smaller shape.
            return shape > 0 && shape < base;
        case GoalReached::passed_door:
            return newest_door_pass(game) > self.get("_base_door_pass");
        case GoalReached::doors_turned:
            return door_signature(game) != self.get("_base_doors");
        case GoalReached::on_negative_button:
            return game.exists(KindName("player1"));
        case GoalReached::reality_changed:
            return reality(game) != self.get("_base_reality");
        case GoalReached::ability_taken:
            return abilities_held(game) > self.get("_base_abilities");
        case GoalReached::key_taken:
            return game.kind_field("variable_exchange", "has_key") > 0.5;
        case GoalReached::never:
            return false;
    }
    return false;
}

// The figure and its key region stand in overlay units like every other control, so they
// keep their place on the display at any overlay scale.
void place(Game& game, Piece& self) {
    const Globals& g = game.globals;
    const double u = g.gui_multiplyer;
    self["goal_x"] = g.screen_width / 2 * u;
    self["goal_y"] = (g.screen_height - kBubbleAbove) * u;
    // With a screen width of 800 and u = 2, goal_x is 800, the figure is 128 wide and its left
    // edge is at 736. It starts one figure height below the bubble's bottom.
    const double x = self.get("goal_x") - kFigure / 2 * u, y = self.get("goal_y") + kFigure * u, s = kFigure * u;
    // Must be worked out before the three fields are overwritten, or it would never see a change.
    const bool moved = self.get("assistant_x") != x || self.get("assistant_y") != y || self.get("assistant_size") != s;
    self["assistant_x"] = x;
    self["assistant_y"] = y;
    self["assistant_size"] = s;
    if (!current(self)) return;
    // The region is also added again when its id no longer finds one. Deleting the old id first
    // keeps this piece to a single region.
    if (moved || !game.key_region(int(self.get("_region", -1)))) {
        game.delete_key_region(int(self.get("_region", -1)));
        self["_region"] = game.add_key_region(x, y, s, s, kKeyGoals);
    }
}

void goals_create(Game& game, Piece& self) {
    // Level and goal index come first because current(), used for the text and again in place(),
    // reads both.
    self["current_level"] = level_number(game.screen());
    self["current_goal_nr"] = 0;
    self["goal_accomplished"] = 0;
    self["show_goal"] = 0;
    self["new_goal"] = 1;
    self["goal_text_over_width"] = kMargin;
    self["img_nr"] = 0;
    self["step_nr"] = 1;
    self["_region"] = -1;
    if (const Goal* goal = current(self)) self.set_text("current_goal", std::string(goal->text));
    place(game, self);
}

void goals_step(Game& game, Piece& self) {
    place(game, self);
    const Goal* goal = current(self);
    if (!goal) return;
    if (player_or_form(game)) {
        if (!self.flag("_baseline")) take_baseline(game, self);
        const bool last = self.get("current_goal_nr") + 1 >= double(goals_of(self).size());
        if (!last && reached(game, self, goal->reached)) {
            self["goal_accomplished"] += 1;
            self["current_goal_nr"] += 1;
            goal = current(self);
            self.set_text("current_goal", goal ? std::string(goal->text) : std::string());
            if (!self.flag("show_goal")) self["new_goal"] = 1;
            take_baseline(game, self);
        }
    }
    Canvas& c = game.canvas();
    const double u = text_scale(game.globals);
    const std::string_view text = shown_goal(game, self);
    self["goal_text_width"] = c.text_width(kFont, text) * u;
    self["goal_text_height"] = c.text_height(kFont, text) * u;
    self["goal_text_rows"] = std::max(1.0, std::ceil(self.get("goal_text_height") / (kRow * u) - 1e-9));
    // Under the settings panel the figure is covered and takes no taps.
    if (game.globals.dev_mode == 1 || !game.key_pressed(kKeyGoals) || self.timer[0] > 0) return;
    if (self.flag("show_goal")) {
        self["show_goal"] = 0;
    } else {
        self["show_goal"] = 1;
        self["new_goal"] = 0;
    }
    self.timer[0] = kGuardFrames;
}

void stretch(Game& game, std::string_view name, double x, double y, double w, double h) {
    if (w <= 0 || h <= 0) return;
    if (const Picture* pic = game.picture(name)) game.canvas().picture_stretched(*pic, 0, x, y, w, h, kWhite, 1);
}

void draw_bubble(Game& game, const Piece& self) {
    const double u = game.globals.gui_multiplyer;
    const double gx = self.get("goal_x"), gy = self.get("goal_y");
    const double w = self.get("goal_text_width"), h = self.get("goal_text_height"), t = text_scale(game.globals);
    const double left = gx - w / 2 - kMargin * u, right = gx + w / 2 + kMargin * u, top = gy - h;
    stretch(game, "goal_bkg", left, top, right - left, h);
    stretch(game, "goal_bkg_ht", left, top - 2 * u, right - left, 2 * u);
    stretch(game, "goal_bkg_hb", left, gy, right - left, 2 * u);
    stretch(game, "goal_bkg_vl", left - 2 * u, top, 2 * u, h);
    stretch(game, "goal_bkg_vr", right, top, 2 * u, h);
    game.draw_picture("goal_triangle", 0, gx, gy + 2 * u, u, u);
    game.canvas().text(gx, gy, shown_goal(game, self),
                       TextStyle{.font = kFont,
                                 .colour = kBlack,
                                 .halign = HAlign::centre,
                                 .valign = VAlign::bottom,
                                 .xscale = t,
                                 .yscale = t});
}

void goals_draw_overlay(Game& game, Piece& self) {
    if (!current(self)) return;
    // A dialog or a missing player hides only the bubble. show_goal is left alone, so the bubble
    // comes back afterwards.
    if (player_or_form(game) && !game.exists(KindName("yes_no_dialog")) && self.flag("show_goal"))
        draw_bubble(game, self);
    const char* figure = self.flag("new_goal")    ? "assistant_anim"
                         : self.flag("show_goal") ? "assistant_goal_open"
                                                  : "assistant_goal_closed";
    const double u = game.globals.gui_multiplyer;
    game.draw_picture(figure, int(self.get("img_nr")), self.get("assistant_x"), self.get("assistant_y"), u, u);
    // Counts draws, not steps, from 1 to 4 before the next picture; after picture 12 the animation
    // returns to 0.
    self["step_nr"] += 1;
    if (self.get("step_nr") > kStepsPerFrame) {
        self["step_nr"] = 1;
        self["img_nr"] += 1;
        if (self.get("img_nr") >= kFigureFrames) self["img_nr"] = 0;
    }
}

void goals_destroy(Game& game, Piece& self) { game.delete_key_region(int(self.get("_region", -1))); }

}  // namespace

// clang-format off
void register_goals_kinds(KindRegistry& reg) {
    // Drawn (with no picture) so that the figure reaches the overlay; the panel covers it.
    reg.add({.name = "goals",
             .fields = {{"_base_abilities"}, {"_base_door_pass"}, {"_base_doors"}, {"_base_reality"}, {"_base_shape"},
                        {"_base_zoom"}, {"_baseline"}, {"_region"}, {"assistant_size"}, {"assistant_x"},
                        {"assistant_y"}, {"current_goal"}, {"current_goal_nr"}, {"current_level"},
                        {"goal_accomplished"}, {"goal_text_height"}, {"goal_text_over_width"}, {"goal_text_rows"},
                        {"goal_text_width"}, {"goal_x"}, {"goal_y"}, {"img_nr"}, {"new_goal"}, {"show_goal"},
                        {"step_nr"}},
             .create = goals_create, .step = goals_step, .draw_overlay = goals_draw_overlay,
             .destroy = goals_destroy});
}
// clang-format on

}  // namespace tess
