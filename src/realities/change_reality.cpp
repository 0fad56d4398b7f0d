// change_reality.cpp: the reality controller — current reality, its two buttons, the camera tilt and repainting.
#include <array>

#include "game/game.hpp"
#include "game/keys.hpp"
#include "realities/realities.hpp"
#include "realities/register_realities.hpp"

namespace tess {

namespace {

// The sixteen coloured doors: kind, its reality and the picture it shows in that reality.
struct ColouredDoor {
    std::string_view kind;
    // From 0 to 3, the range into which step_reality wraps currentReality.
    int reality;
    // Used only while that reality is current; otherwise paint_doors gives the door the wall
    // picture.
    std::string_view picture;
};
constexpr std::array<ColouredDoor, 16> kColouredDoors{{
    {"door_dot_BLACK", 0, "door_dot_black"},
    {"door_line_BLACK", 0, "door_line_black"},
    {"door_triangle_BLACK", 0, "door_triangle_black"},
    {"door_square_BLACK", 0, "door_square_black"},
    {"door_dot_RED", 1, "door_dot_red"},
    {"door_line_RED", 1, "door_line_red"},
    {"door_triangle_RED", 1, "door_triangle_red"},
    {"door_square_RED", 1, "door_square_red"},
    {"door_dot_GREEN", 2, "door_dot_green"},
    {"door_line_GREEN", 2, "door_line_green"},
    {"door_triangle_GREEN", 2, "door_triangle_green"},
    {"door_square_GREEN", 2, "door_square_green"},
    {"door_dot_BLUE", 3, "door_dot_blue"},
    {"door_line_BLUE", 3, "door_line_blue"},
    {"door_triangle_BLUE", 3, "door_triangle_blue"},
    {"door_square_BLUE", 3, "door_square_blue"},
}};

// A level without a variable_exchange piece counts as not having the ability.
bool can_teleport(Game& game) {
    Piece* level = game.first(KindName("variable_exchange"));
    return level && level->flag("can_teleport");
}

// Button places follow the overlay scale, so layout mode recomputes them.
void place_buttons(Game& game, Piece& self) {
    // At scale 2 the first button covers x 600 to 800 and the second starts at 900, so the gap
    // grows with the buttons.
    const double s = game.globals.gui_multiplyer;
    self["button_realm_x"] = 300 * s;
    self["button_realm_y"] = 100 * s;
    self["button_realp_x"] = 450 * s;
    self["button_realp_y"] = 100 * s;
    self["wi"] = 100 * s;
}

// Reads the fields place_buttons writes, so that must run first. The ids overwrite those in
// globals; delete the old regions before calling this again, or their ids are lost.
void add_button_regions(Game& game, Piece& self) {
    const double wi = self.get("wi");
    game.globals.reality_prev_region =
        game.add_key_region(self.get("button_realm_x"), self.get("button_realm_y"), wi, wi, kKeyRealityPrev);
    game.globals.reality_next_region =
        game.add_key_region(self.get("button_realp_x"), self.get("button_realp_y"), wi, wi, kKeyRealityNext);
}

void step_reality(Game& game, Piece& self, int by) {
    // Adding 4 keeps the left side of % from going negative: from 0 by -1 gives 3 % 4 = 3, and
    // from 3 by +1 gives 8 % 4 = 0.
    self["currentReality"] = (int(self.get("currentReality")) + by + 4) % 4;
    self["stop_counting"] = 0;  // a running tilt goes on from its angle
    self["_switched"] = 1;
    play_reality_sound(game);
}

}  // namespace

Piece* reality_controller(Game& game) { return game.first(KindName("change_reality")); }

void paint_walls(Game& game, int reality) {
    const Picture* wall = game.picture(wall_picture(reality));
    for (Piece* p : game.all(KindName("obstacle"))) p->set_picture(wall);
}

void paint_doors(Game& game, int reality) {
    const Picture* wall = game.picture(wall_picture(reality));
    // In reality 1, door_dot_RED shows door_dot_red while door_dot_BLACK takes the wall picture of
    // reality 1 and blends into the walls.
    for (const ColouredDoor& d : kColouredDoors) {
        const Picture* shown = d.reality == reality ? game.picture(d.picture) : wall;
        for (Piece* p : game.all(KindName(d.kind))) p->set_picture(shown);
    }
}

void play_reality_sound(Game& game) {
    if (!game.sound_playing("reality_change")) game.play_sound("reality_change", 20);
}

// The angle climbs to 20 and returns. From rest, successive calls leave count at 10, 20, 10, 0 and
// 0, and only the fifth returns true. Callers must stop calling once stop_counting is set, or a
// new tilt begins.
bool tilt_step(Piece& p) {
    if (p.flag("count_up")) {
        p["count"] = p.get("count") + 10;
        if (p.get("count") >= 20) p["count_up"] = 0;
        return false;
    }
    if (p.get("count") > 0) {
        p["count"] = p.get("count") - 10;
        return false;
    }
    // count is back at 0 here, so setting count_up leaves the fields ready for the next tilt.
    p["stop_counting"] = 1;
    p["count_up"] = 1;
    return true;
}

namespace {

void change_reality_create(Game& game, Piece& self) {
    self["stop_counting"] = 1;
    self["count_up"] = 1;
    self["count"] = 0;
    self["changing_reality"] = 0;
    self["doorChangeSpeed"] = 1;
    self["_switched"] = 0;
    // Starting from the same value keeps the first step from taking the level's initial reality
    // for a switch.
    self["_last_reality"] = self.get("currentReality");
    place_buttons(game, self);
    // This first run of the timer paints the doors for the starting reality, with no switch
    // needed.
    self.timer[0] = 10;
    add_button_regions(game, self);
}

void change_reality_step(Game& game, Piece& self) {
    // Layout mode can change the overlay scale, so the regions are rebuilt on each step, and the
    // reality keys are not acted on meanwhile.
    if (game.globals.dev_mode) {
        place_buttons(game, self);
        game.delete_key_region(game.globals.reality_prev_region);
        game.delete_key_region(game.globals.reality_next_region);
        add_button_regions(game, self);
    } else if (can_teleport(game)) {
        if (game.key_pressed(kKeyRealityPrev)) step_reality(game, self, -1);
        if (game.key_pressed(kKeyRealityNext)) step_reality(game, self, +1);
    }
    // Without the ability the buttons are not there for a tap on what lies beneath.
    const bool shown = !game.globals.dev_mode && can_teleport(game);
    game.show_key_region(game.globals.reality_prev_region, shown);
    game.show_key_region(game.globals.reality_next_region, shown);
    // A pad (or anyone else) changing the reality starts the repainting too.
    if (self.get("currentReality") != self.get("_last_reality")) self["_switched"] = 1;
    // Must follow the comparison above, which would otherwise never see a change.
    self["_last_reality"] = self.get("currentReality");
    if (!self.flag("_switched")) return;

    // Switch work runs on alternate frames.
    if (self.flag("changing_reality")) {
        // The flag flips on each step once a switch has happened. The five calls of a tilt
        // therefore fall on steps 1, 3, 5, 7 and 9, and the walls are painted on step 11.
        self["changing_reality"] = 0;
        return;
    }
    self["changing_reality"] = 1;
    // Only step_reality clears stop_counting here. A change made by a pad leaves it set and goes
    // straight to painting, as the pad has already run its own tilt.
    if (!self.flag("stop_counting")) {
        tilt_step(self);
        game.view.angle = self.get("count");
    } else {
        paint_walls(game, int(self.get("currentReality")));
        // The doors are painted from the timer event, after the walls, and use whatever reality is
        // current by then.
        self.timer[0] = int(self.get("doorChangeSpeed"));
    }
}

void change_reality_timer(Game& game, Piece& self, int timer) {
    if (timer == 0) paint_doors(game, int(self.get("currentReality")));
}

void change_reality_draw_overlay(Game& game, Piece& self) {
    // The same condition as `shown` in the step; keep the two alike, or a button could be seen
    // without answering, or answer unseen.
    if (game.globals.dev_mode || !can_teleport(game)) return;
    const double s = game.globals.gui_multiplyer;
    const double wi = self.get("wi");
    Canvas& c = game.canvas();
    const TextStyle caption{
        .font = "11", .colour = kWhite, .halign = HAlign::centre, .valign = VAlign::middle, .xscale = s, .yscale = s};
    const struct {
        double x, y;
        const char* text;
    } buttons[] = {{self.get("button_realm_x"), self.get("button_realm_y"), "prev\nreality"},
                   {self.get("button_realp_x"), self.get("button_realp_y"), "next\nreality"}};
    // x and y are the top left corner, so half of wi centres the caption in its square.
    for (const auto& b : buttons) {
        c.rect(b.x, b.y, b.x + wi, b.y + wi, kWhite, 1, true);
        c.text(b.x + wi / 2, b.y + wi / 2, b.text, caption);
    }
}

}  // namespace

// clang-format off
void register_change_reality_kinds(KindRegistry& reg) {
    // Visible so its overlay draws; it has no picture of its own.
    reg.add({.name = "change_reality",
             .fields = {{"_last_reality"}, {"_switched"}, {"button_realm_x"}, {"button_realm_y"}, {"button_realp_x"},
                        {"button_realp_y"}, {"changing_reality"}, {"count"}, {"count_up"}, {"doorChangeSpeed"},
                        {"stop_counting"}, {"wi"}, {"currentReality", 0}},
             .create = change_reality_create, .step = change_reality_step, .timer = change_reality_timer,
             .draw_overlay = change_reality_draw_overlay});
}
// clang-format on

}  // namespace tess
