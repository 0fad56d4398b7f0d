// menu_buttons.cpp: the main menu — a walled box of wandering dots, the title, four buttons, the credits line.
#include <cmath>
#include <string_view>

#include "game/game.hpp"
#include "game/keys.hpp"
#include "ui/register_ui.hpp"

namespace tess {

namespace {

// Runs the main menu as one piece that builds its own scene and then waits for a choice. Creation
// measures the display in 32-unit cells, stores the layout in the piece's fields, walls in a box,
// registers the key regions and drops dots inside. Later stages work out the button rectangles
// again from those fields, so focus, pictures and outlines agree. Each step offers the buttons for
// focus, acts on a pressed key once the opening delay is over, and feeds the credits line letter
// by letter. Every letter is a piece of its own that slides left and removes itself.
constexpr std::string_view kCredits =
    "TESSARINE   -   a puzzle game by the Tessarine studio   -   music composed by the Tessarine studio";
// The index ties a button's key to its place in the row, its picture and its region field, so a
// reorder here must be matched by the picture order.
constexpr int kButtonKeys[4] = {kKeyMenuStart, kKeyMenuLevels, kKeyMenuSettings, kKeyMenuQuit};
constexpr Colour kTeal = hex_colour(0x008080);
// Each field keeps the id add_key_region returned, so destroy can give back exactly those regions.
constexpr FieldKey kRegionFields[4] = {"_region0", "_region1", "_region2", "_region3"};

struct ButtonRect {
    double x, y, w, h;
};

// Positions follow the current overlay scale, so a change shows at once.
ButtonRect button_rect(const Game& game, const Piece& self, int i) {
    const Globals& g = game.globals;
    const double m = g.multiplyer, gui = g.gui_multiplyer;
    // The x offset is stored without multiplyer and gets it here; the y offset already has it from
    // creation. At 1280x720 with both scales at 1, nx is 41 and the x offset 32 * 26 / 2 = 416, so
    // the buttons start at 416, 544, 672 and 800 and the row ends at 864, centred on 640.
    return {(self.get("menu_buttons_offset_x") + 128 * i) * m * gui, self.get("menu_buttons_offset_y") * gui,
            self.get("menu_buttons_w"), self.get("menu_buttons_h")};
}

void build_box(Game& game, Piece& self) {
    const int nx = int(self.get("nr_of_walls_x")), ny = int(self.get("nr_of_walls_y"));
    int blocks_x = 0, blocks_y = 0;
    for (int c = 2; c <= nx - 4; ++c, ++blocks_x) game.create(KindName("obstacle"), 32.0 * c, 32);
    for (int r = 2; r <= ny - 3; ++r, ++blocks_y) {
        game.create(KindName("obstacle"), 64, 32.0 * r);
        // Reuses the count of the top row: at 41 by 22 cells blocks_x is 36, so x is 32 * 36 + 32
        // = 1184, right under the top row's last block.
        game.create(KindName("obstacle"), 32.0 * blocks_x + 32, 32.0 * r);
    }
    // With 18 side rows this is y 640, one cell below the last side block at 608.
    for (int c = 2; c <= nx - 4; ++c) game.create(KindName("obstacle"), 32.0 * c, 32.0 * blocks_y + 64);
    for (int c = 3; c <= nx - 4; ++c)
        for (int r = 2; r <= ny - 3; ++r) game.create(KindName("empty_forever"), 32.0 * c, 32.0 * r);
    self["blocks_on_x"] = blocks_x;
    self["blocks_on_y"] = blocks_y;
}

void scatter_dots(Game& game, Piece& self) {
    // Needs the counts build_box stored. With 36 by 18 blocks the spans are 1056 and 480, which
    // puts x in 96 to 1152 and y in 96 to 576. Three blocks give a span of 0, which still passes
    // the test below.
    const int span_x = (int(self.get("blocks_on_x")) - 3) * 32, span_y = (int(self.get("blocks_on_y")) - 3) * 32;
    if (span_x < 0 || span_y < 0) return;  // a display too small for a box with room inside
    for (int attempt = 0; attempt < 150; ++attempt) {
        const double x = 96 + game.rng.irange(0, span_x), y = 96 + game.rng.irange(0, span_y);
        Piece* dot = game.create(KindName("enemy_dot"), x, y);
        // An overlapping dot is removed and not tried again, so 150 is a ceiling, not the final
        // count.
        if (dot && game.collide_at(*dot, dot->x(), dot->y(), KindName("wall"))) game.remove(*dot);
    }
}

struct CreditsPlace {
    double x, y;
};

// Three quarters down the display and 232 units in from its right edge, in overlay units of the
// current scale (the bare display size, at any scale but 1, would run the line through the
// buttons or start it off the display), and never higher than just below the buttons.
CreditsPlace credits_place(Game& game, const Piece& self) {
    const ButtonRect b = button_rect(game, self, 0);
    const double below = b.y + b.h + game.canvas().text_height("levels", "T") / 2;
    const double bottom = game.overlay_h - game.canvas().text_height("levels", "T");
    // The min comes last, so on a very low display staying above the bottom edge wins over
    // clearing the buttons.
    return {game.overlay_w - 232, std::min(std::max(game.overlay_h / 4 * 3, below), bottom)};
}

void emit_credits(Game& game, Piece& self) {
    const size_t next = size_t(self.get("_credits_next"));
    // The index counts bytes and a letter takes one byte, so kCredits has to stay plain ASCII.
    if (next < kCredits.size()) {
        // The counter passes 9 after ten counting steps, so a letter leaves on every eleventh
        // step, 55 units behind the one before.
        if (self.get("_credits_counter") > self.get("credits_spacing")) {
            const CreditsPlace at = credits_place(game, self);
            if (Piece* letter = game.create(KindName("credits_letter"), at.x, at.y))
                letter->set_text("letter", std::string(kCredits.substr(next, 1)));
            // Advances even if no letter could be created, so a failure drops one letter instead
            // of stalling the line.
            self["_credits_next"] = double(next + 1);
            self["_credits_counter"] = 0;
        } else {
            self["_credits_counter"] += 1;
        }
    } else if ((self["_credits_wait"] += 1) >= self.get("credits_time_to_wait")) {
        self["_credits_next"] = 0;
        self["_credits_counter"] = 0;
        // Left at 1000, the wait would end the next pause after a single step.
        self["_credits_wait"] = 0;
    }
}

void menu_buttons_create(Game& game, Piece& self) {
    const Globals& g = game.globals;
    const double w = g.screen_width, h = g.screen_height, m = g.multiplyer;
    const int nx = int(std::floor(w / 32 / m)) + 1, ny = int(std::floor(h / 32 / m));
    self["nr_of_walls_x"] = nx;
    self["nr_of_walls_y"] = ny;
    self["title_x"] = (w / 2 - 16) / m;
    self["title_y"] = (h / 3 - 16) / m;
    self["menu_buttons_w"] = 64 * m;
    self["menu_buttons_h"] = 64 * m;
    self["menu_buttons_offset_x"] = 32.0 * (nx - 15) / 2;
    self["menu_buttons_offset_y"] = 32.0 * ny / 2 * m;
    self["credits_spacing"] = 9;
    self["credits_time_to_wait"] = 1000;
    // The order matters: the box needs the wall counts set above, the regions need the button
    // fields, and the dots need the block counts the box stores.
    build_box(game, self);
    for (int i = 0; i < 4; ++i) {
        const ButtonRect r = button_rect(game, self, i);
        self[kRegionFields[i]] = game.add_key_region(r.x, r.y, r.w, r.h, kButtonKeys[i]);
    }
    // A press still held from the screen before must not choose at once.
    self.timer[0] = 30;
    scatter_dots(game, self);
}

void menu_buttons_step(Game& game, Piece& self) {
    for (int i = 0; i < 4; ++i) {
        const ButtonRect r = button_rect(game, self, i);
        game.offer_focus(self, i, r.x, r.y, r.w, r.h, kButtonKeys[i], i == 0);
    }
    if (self.timer[0] <= 0) {
        if (game.key_pressed(kKeyMenuStart)) game.goto_screen("level1");
        else if (game.key_pressed(kKeyMenuLevels)) game.goto_screen(Hub::levels);
        else if (game.key_pressed(kKeyMenuSettings)) game.goto_screen(Hub::settings);
        else if (game.key_pressed(kKeyMenuQuit)) game.end_game();
    }
    emit_credits(game, self);
}

void menu_buttons_draw(Game& game, Piece& self) {
    const TextStyle style{.font = "title", .colour = kBlack, .halign = HAlign::centre, .valign = VAlign::middle};
    TextStyle shadow = style;
    shadow.alpha = 0.5;
    // The shadow goes first so that the solid title covers it.
    game.canvas().text(self.get("title_x") + 5, self.get("title_y") + 5, "TESSARINE", shadow);
    game.canvas().text(self.get("title_x"), self.get("title_y"), "TESSARINE", style);
}

void menu_buttons_draw_overlay(Game& game, Piece& self) {
    const double m = game.globals.multiplyer;
    for (int i = 0; i < 4; ++i) {
        const ButtonRect r = button_rect(game, self, i);
        game.draw_picture("button", i, r.x, r.y, m, m);
        game.canvas().rect(r.x, r.y, r.x + r.w, r.y + r.h, kTeal, 1, true);
    }
}

void menu_buttons_destroy(Game& game, Piece& self) {
    // A rebuilt menu registers its own buttons; the old ones must not linger.
    for (int i = 0; i < 4; ++i) game.delete_key_region(int(self.get(kRegionFields[i])));
}

void credits_letter_step(Game& game, Piece& self) {
    self.set_x(self.x() - 5);
    // A letter starting at x 1048 with multiplyer 1 lasts 185 steps: it reaches 128 on step 184
    // and is removed at 123.
    if (self.x() < 128 * game.globals.multiplyer) game.remove(self);
}

void credits_letter_draw_overlay(Game& game, Piece& self) {
    game.canvas().text(self.x(), self.y(), self.text("letter"), TextStyle{.font = "levels", .colour = kBlack});
}

}  // namespace

// clang-format off
void register_menu_buttons_kinds(KindRegistry& reg) {
    reg.add({.name = "menu_buttons",
             .fields = {{"_credits_counter"}, {"_credits_next"}, {"_credits_wait"}, {"_region0"}, {"_region1"},
                        {"_region2"}, {"_region3"}, {"blocks_on_x"}, {"blocks_on_y"}, {"credits_spacing"},
                        {"credits_time_to_wait"}, {"menu_buttons_h"}, {"menu_buttons_offset_x"},
                        {"menu_buttons_offset_y"}, {"menu_buttons_w"}, {"nr_of_walls_x"}, {"nr_of_walls_y"},
                        {"title_x"}, {"title_y"}},
             .create = menu_buttons_create, .step = menu_buttons_step,
             .draw = menu_buttons_draw, .draw_overlay = menu_buttons_draw_overlay, .destroy = menu_buttons_destroy});
    reg.add({.name = "credits_letter",
             .fields = {{"letter"}},
             .step = credits_letter_step, .draw_overlay = credits_letter_draw_overlay});
}
// clang-format on

}  // namespace tess
