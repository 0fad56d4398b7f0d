// overlay.cpp: what the player draws — lightning, door ghost, itself, the joystick, action button and prompts.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "game/assets.hpp"
#include "game/game.hpp"
#include "game/shapes.hpp"
#include "player/highlight.hpp"
#include "player/lightning.hpp"
#include "player/player.hpp"
#include "tiles/doors.hpp"

namespace tess {

namespace {

constexpr std::string_view kNeedShape[] = {"You need\nto be\na dot.", "You need\nto be\na line.",
                                           "You need\nto be\na triangle.", "You need\nto be\na square."};

std::string_view need_shape(int shape) { return is_shape(shape) ? kNeedShape[shape - 1] : std::string_view{}; }

// Why a door refuses: it cannot tell wrong reality or a blocked far side from a wrong shape.
std::string_view door_reason(Game& game, const Piece& door) {
    // The order of the tests decides the text: type 5 asks for the key before the grey test is
    // reached, and a grey door asks for a shape only once door_open is set. Type 3 gives the
    // triangle text; a type that is no shape gives an empty text, which say leaves out.
    const int type = door.get_int("door_type");
    if (type == 5) return "You need\nthe key.";
    if (!door.flag("door_open") && game.is_a(door, "door_GREY")) return "The door\nneeds to be\nactivated.";
    return need_shape(type);
}

void stretch(Game& game, std::string_view name, int frame, double x, double y, double w, double h, double alpha) {
    if (const Picture* pic = game.picture(name))
        game.canvas().picture_stretched(*pic, frame, x, y, w, h, kWhite, alpha);
}

void say(Game& game, double x, double y, std::string_view text, const TextStyle& style) {
    if (!text.empty()) game.canvas().text(x, y, text, style);
}

void draw_joystick(Game& game, const Piece& p) {
    game.draw_picture("sJoystickBG", 0, p.get("joystickStableX"), p.get("joystickStableY"), 1, 1, 0, kWhite, 0.6);
    game.draw_picture("sJoystickButtonBlue", 0, p.get("joystickMouseX"), p.get("joystickMouseY"), 1, 1, 0, kWhite, 1);
}

}  // namespace

void player_draw(Game& game, Piece& p) {
    const int state = p.get_int("playerState");
    // In state 6 the piece to absorb is looked up again on each draw through _in_circle, and the
    // result is tested because the lookup can come back empty.
    if (state == 6) {
        Piece* shape = game.find(p.get("_in_circle"));
        // A wall between them hides the lightning; the absorb still works.
        if (shape && shape->flag("availability") &&
            !game.collide_line(p.x(), p.y(), shape->x(), shape->y(), KindName("wall"), &p))
            lightning(game, p.x(), p.y(), shape->x(), shape->y(), "red");
    }
    // State 0 shows a ghost of the player where door_landing puts it beyond the door. The frame is
    // the shape code less one, so a triangle (3) uses frame 2. The kind is checked because _inst
    // can also hold a toggle, as the overlay's state 3 shows.
    if (state == 0) {
        Piece* door = game.find(p.get("_inst"));
        double gx = 0, gy = 0;
        if (door && game.is_a(*door, "door") && door_landing(*door, p.get_int("_where"), gx, gy))
            game.draw_picture("pos", p.get_int("player_points") - 1, gx, gy, 1, 1, 0, kWhite, 0.8);
    }
    // The halo has to come before draw_self, or its disc would cover the player's shape.
    draw_player_highlight(game, p);
    game.draw_self(p);
    if (p.picture && p.picture->name == "player_pentagon")
        game.canvas().text(
            p.x(), p.y() - 30, "Tessarine 2, you say?",
            TextStyle{.font = "7", .colour = kWhite, .halign = HAlign::centre, .valign = VAlign::bottom});
}

// During a fade neither the joystick nor the action button is drawn. Otherwise both appear in
// every playerState, and the state picks just the prompt or warning on top.
void player_draw_overlay(Game& game, Piece& p) {
    if (game.exists(KindName("fade_in")) || game.exists(KindName("fade_out"))) return;
    // This comes before the positions are read below, so a changed setting shows in the same
    // frame.
    if (game.globals.dev_mode == 1) {
        // Layout mode moves the controls as the settings change.
        place_player_controls(game, p);
    }
    draw_joystick(game, p);
    const double ax = p.get("actionButtonX"), ay = p.get("actionButtonY");
    const double aw = p.get("actionButtonW", 200), ah = p.get("actionButtonH", 200);
    stretch(game, "action_button", 1, ax, ay, aw, ah, 0.7);
    // The fill's frame follows the counter: 1 gives frame 0, 29 gives frame 28, and higher counts
    // stay on 28. At 0 no fill is drawn.
    if (const int counter = p.get_int("counter"); counter > 0)
        stretch(game, "action_button_fill", std::min(counter - 1, 28), ax, ay, aw, ah, 1);

    const TextStyle style{.font = "12", .colour = kWhite, .halign = HAlign::centre, .valign = VAlign::middle};
    const double tx = ax + 100, ty = ay + 100;  // the button's centre
    // The warning picture starts at ay - 300 and is 200 high, so its middle lies at ay - 300 + 100
    // = ay - 200.
    const double rx = ax + 100, ry = ay - 200;  // the centre of the warning above it
    Piece* inst = game.find(p.get("_inst"));
    // States 0, 2, 4 and 6 name the action on the button itself, while 1 and 3 put a warning above
    // it. Any other state leaves the button without text.
    switch (p.get_int("playerState")) {
        case 0:
            game.canvas().text(tx, ty, "pass\nthrough\ndoor", style);
            break;
        case 1:
            // _inst may be gone or be something other than a door; then there is no reason to word
            // and a plain exclamation mark stands in.
            if (inst && game.is_a(*inst, "door")) {
                stretch(game, "action_attention", 0, ax, ay - 300, 200, 200, 0.7);
                say(game, rx, ry, door_reason(game, *inst), style);
            } else {
                stretch(game, "exclamation_mark_big", 0, ax, ay - 300, 200, 200, 0.7);
            }
            break;
        case 2:
            game.canvas().text(tx, ty, "activate\nbutton", style);
            break;
        case 3:
            // Unlike state 1, nothing is drawn when _inst is not a toggle. A toggle_shape outside
            // the shape codes still shows the sign, but without words.
            if (inst && game.is_a(*inst, "toggle")) {
                stretch(game, "action_attention", 0, ax, ay - 300, 200, 200, 0.7);
                say(game, rx, ry, need_shape(inst->get_int("toggle_shape")), style);
            }
            break;
        case 4:
            game.canvas().text(tx, ty, "hold to\nSUBTRACT\na dot", style);
            break;
        case 6:
            game.canvas().text(tx, ty, "hold to\nADD\na dot", style);
            break;
        default:
            break;
    }
}

// This variant draws the joystick alone and does so during fades too. In layout mode base and knob
// get the same height, so the knob sits level with its base; their x positions stay as they were.
void player1_draw_overlay(Game& game, Piece& p) {
    if (game.globals.dev_mode == 1) {
        p["joystickStableY"] = game.globals.joystickStableY;
        p["joystickMouseY"] = game.globals.joystickStableY;
    }
    draw_joystick(game, p);
}

}  // namespace tess
