// player.cpp: the player shape — joystick, movement, contact and reach, player states and the action key.
#include "player/player.hpp"

#include <cmath>
#include <string>

#include "flow/restart_dialog.hpp"
#include "game/game.hpp"
#include "game/keys.hpp"
#include "player/morph.hpp"
#include "player/probes.hpp"
#include "player/register_player.hpp"
#include "tiles/doors.hpp"
#include "tiles/tiles.hpp"
#include "tiles/toggles.hpp"
#include "view/camera.hpp"

namespace tess {

namespace {

// Runs the player piece once per frame: steering becomes a speed, the piece moves against walls,
// and probes then find the touched piece and any shape in reach. From these, player_step picks
// playerState, and only then does action_key act on that state, so the key answers to this frame's
// contact. Timer 0 locks the key after a door or button, timer 1 spaces out splits and
// absorptions, and the counter field measures how long the key is held. Pickups and the camera
// come last, when the position is final. Level-wide flags live on the variable_exchange piece,
// which also carries the points across the change to player1 and back.
constexpr int kHoldFrames = 30;  // frames of holding to split or absorb
constexpr int kLockFrames = 30;
constexpr int kCoolDownFrames = 30;
constexpr int kGrowReach = 16;  // half a tile: a grown shape set clear of the wall it grew into

// Gives -1, 0 or 1; the 0 for a standing piece is what keeps the creep loops in move_player from
// running.
int sign(double v) { return (v > 0) - (v < 0); }
bool idle(const Piece& p, int timer) { return p.timer[timer] <= 0; }

// What the touched piece learns from the player: circuit pieces show their reach or get pushed.
void notify_touched(Game& game, Piece& t, int where) {
    const std::string& kind = game.kind_name(t);
    // True only for kinds below the family: a piece whose kind is exactly the family name fails,
    // which is why some family names are also tested by themselves above.
    auto derived = [&](const char* family) { return kind != family && game.is_a(t, family); };
    if (kind == "kinetic") t["push_dir"] = where;
    if (kind == "toggle_kinetic" || kind == "toggle_range") t["touched"] = 1;
    if (kind == "wifi") t["touched"] = 1, t["push_dir"] = where;
    if (derived("shooter") || derived("toggle_range") || derived("out") || derived("wifi_frq") || derived("only"))
        t["push_dir"] = where;
    if (derived("toggle_gun") || derived("disruptor")) t["touched"] = 1, t["push_dir"] = where;
}

// The roaming shape within reach that the player may absorb now, or the last one looked at.
Piece* reach_scan(Game& game, Piece& p, bool touching, int& state) {
    const int reality = current_reality(game);
    const int points = p.get_int("player_points");
    const int most = p.get_int("maximum_nr_of_points", 4);
    const auto shapes = game.collide_circle(p.x(), p.y(), p.get("dist_to_check_enemy", 50), "enemy");
    // While a piece is touched the incoming state is left alone, since contact_state decides then.
    if (shapes.empty() && !touching) state = 4;
    Piece* selected = nullptr;
    for (Piece* s : shapes) {
        selected = s;
        const int code = s->get_int("enemy_points");
        // Shape codes are one above the reality number: in reality 0 only shapes with enemy_points
        // 1 qualify.
        if (code == reality + 1) {
            // The first shape that fits ends the search: 2 points and a shape of 1 make 3, within
            // 4. One that does not fit stays selected while the loop goes on, so a later shape may
            // replace or clear it.
            if (code + points <= most) break;
        } else {
            // A shape of another reality clears the choice; a later one may still be taken.
            selected = nullptr;
            if (!touching) state = 4;
        }
    }
    // May be a shape that is too big to absorb; player_step tests the sum again to tell state 6
    // from 7.
    return selected;
}

// Later tests override earlier ones. A piece in none of the three families returns the state
// passed in, so against a plain wall the state of the previous frame carries on.
int contact_state(Game& game, Piece& p, Piece& inst, int where, int state) {
    if (game.is_a(inst, "door")) state = door_passable(game, p, inst, where) ? 0 : 1;
    if (game.is_a(inst, "obstacle")) state = 1;
    if (game.is_a(inst, "toggle")) {
        const int shape = inst.get_int("toggle_shape");
        // A toggle_shape of 0 accepts every shape; otherwise it must equal the player's points.
        // State 2 means the button can be pressed, 3 that it refuses.
        state = shape == 0 || shape == p.get_int("player_points") ? 2 : 3;
    }
    return state;
}

// Called on each frame the key is held, so it starts the sound only when neither door sound is
// playing; otherwise it would restart every frame.
void refuse(Game& game) {
    if (!game.sound_playing("pass_through_door") && !game.sound_playing("pass_through_door_NOT"))
        game.play_sound("pass_through_door_NOT");
}

// Called once per frame while the key is held in state 4. The first 29 calls only count and speed
// up the animation; the 30th takes one point off, say 3 to 2, and leaves a dot at the player's
// position.
void split_off_dot(Game& game, Piece& p) {
    p.frame_speed = 5;
    if (!game.sound_playing("subtract")) game.play_sound("subtract", 0, false);
    p["counter"] = p.get("counter") + 1;
    if (p.get("counter") < kHoldFrames) return;
    p.frame_speed = 1;
    game.stop_sound("subtract");
    p["player_points"] = p.get("player_points") - 1;
    change_player_sprite(game, p, p.get_int("player_points"));
    if (Piece* dot = game.create(KindName("enemy_dot"), p.x(), p.y())) dot->depth = 0;
    p["counter"] = 0;
    // With the key still down, the next hold starts counting only after this timer runs out, so
    // one long press gives spaced splits instead of a burst.
    p.timer[1] = kCoolDownFrames;
}

// Counts on the same field as split_off_dot. When 30 frames are reached without a shape, or with
// one that does not fit, the count stays up and the absorption happens on the first later call
// that allows it.
void absorb(Game& game, Piece& p, Piece* shape) {
    if (!game.sound_playing("morph")) game.play_sound("morph", 0, false);
    p["counter"] = p.get("counter") + 1;
    if (p.get("counter") < kHoldFrames || !shape) return;
    const int points = p.get_int("player_points");
    const int sum = points + shape->get_int("enemy_points");
    if (sum > p.get_int("maximum_nr_of_points", 4)) return;
    // The order matters: the nudge is chosen by the shape before growing, so it takes the old
    // points. The sprite then changes, and only after that is the piece set clear of walls, so
    // that the grown box is the one tested.
    move_player_away_from_walls(game, p, p.x(), p.y(), points);
    change_player_sprite(game, p, sum);
    move_clear_of_walls(game, p, kGrowReach);
    p["player_points"] = sum;
    // Removed only after its enemy_points have gone into the sum.
    game.remove(*shape);
    p["counter"] = 0;
    game.stop_sound("morph");
    p.timer[1] = kCoolDownFrames;
}

// Returns false when the action turned the player into another kind (its step ends there).
bool action_key(Game& game, Piece& p, Piece* inst, Piece* selected) {
    // Under the settings panel the level holds still: a finger on a square is no action.
    if (!game.key_held(kKeyAction) || !idle(p, 0) || game.globals.dev_mode == 1) {
        // Releasing the key, a running timer 0 and the settings panel all end a hold here, so the
        // frames must be unbroken: 29 frames and a release start again from 0.
        game.globals.pressing_button = 0;
        p["counter"] = 0;
        p.frame_speed = 1;
        return true;
    }
    game.globals.pressing_button = 1;
    switch (p.get_int("playerState")) {
        case 0:
            if (inst && game.is_a(*inst, "door")) {
                create_door_particles(game, p);
                // Passes by the side code that player_step stored in this same frame. The two
                // effects are made on either side of this call, one before the passage and one
                // after.
                pass_through_door(game, p, *inst, p.get_int("_where"));
                game.play_sound("pass_through_door", 0, false);
                // Without this lock a key still held on the next frame could send the player
                // straight back through the door.
                p.timer[0] = kLockFrames;
                create_door_appear(game, p);
            } else {
                // State 0 can be left over from a door while the player now touches a plain piece;
                // it drops to the refusing state, and the sound follows on the next frame if the
                // key is still down. State 2 falls to 3 in the same way.
                p["playerState"] = 1;
            }
            break;
        case 1:
        case 3:
            refuse(game);
            break;
        case 2:
            if (inst && game.is_a(*inst, "toggle")) {
                activate_toggle(game, *inst);
                p.timer[0] = kLockFrames;
                // A negative button turns the player into its on-button form.
                if (!p.alive || !game.is_a(p, "player")) return false;
            } else {
                p["playerState"] = 3;
            }
            break;
        case 4:
            if (idle(p, 1)) split_off_dot(game, p);
            break;
        case 6:
            if (idle(p, 1)) absorb(game, p, selected);
            break;
        // States 5 (a single point with nothing in reach), 7 (a shape that cannot be taken) and 8
        // (at the finish) give the key nothing to do.
        default:
            break;
    }
    return true;
}

// Ties a pickup's kind to the flag it raises on the variable_exchange piece.
struct Pickup {
    const char* kind;
    const char* flag;
};
constexpr Pickup kPickups[] = {{"ability_teleport", "can_teleport"},
                               {"ability_see", "can_see"},
                               {"ability_combine", "can_combine"},
                               {"ability_push", "can_push"}};

void collect_pickups(Game& game, Piece& p) {
    // Without this piece there is nowhere to record an ability, so the pickups stay in place.
    Piece* level = game.first(KindName("variable_exchange"));
    if (!level) return;
    for (const Pickup& k : kPickups) {
        if (!game.collide_at(p, p.x(), p.y(), KindName(k.kind))) continue;
        (*level)[k.flag] = 1;
        // Wrapped in a string_view so the text is compared; two const char pointers would compare
        // addresses.
        if (std::string_view(k.kind) == "ability_push") game.create(KindName("push"), 0, 0);
        // Clears every pickup of the kind, not just the one touched, so one touch settles the
        // ability for all of them.
        for (Piece* q : game.all(KindName(k.kind))) game.remove(*q);
    }
}

}  // namespace

bool read_joystick(Piece& p, bool touched, double fx, double fy) {
    const double jx = p.get("joystickStableX"), jy = p.get("joystickStableY");
    const double radius = p.get("joystickWidth", kJoystickRadius);
    if (!touched) {
        // A lifted finger recentres the knob, so the next touch starts from speed 0 again.
        p["playerInAction"] = 0;
        p["joystickMouseX"] = jx;
        p["joystickMouseY"] = jy;
        for (const char* f : {"moveh", "movev", "hsp", "vsp"}) p[f] = 0;
        return false;
    }
    // The speed comes from where the knob stood last frame.
    const double dk = std::hypot(p.get("joystickMouseX") - jx, p.get("joystickMouseY") - jy);
    // With a radius of 100 and a finger landing 60 from the centre, the first frame gives 0, as
    // the knob was still centred, and the second 0.6.
    const double speed = remap_values(dk, 0, radius, 0, 1);
    p["variableSpeed"] = speed;
    const double df = std::hypot(fx - jx, fy - jy);
    // A finger exactly on the centre has no direction; the test avoids dividing by 0.
    const double ux = df > 0 ? (fx - jx) / df : 0, uy = df > 0 ? (fy - jy) / df : 0;
    if (df < radius) {
        p["playerInAction"] = 1;
        p["joystickMouseX"] = fx;
        p["joystickMouseY"] = fy;
    } else if (df > radius && p.flag("playerInAction")) {
        // A drag that began inside goes on steering outside, with the knob held on the rim. For a
        // radius of 100 and a finger offset of (300, 400), the unit vector is (0.6, 0.8) and the
        // knob stands at (60, 80).
        p["joystickMouseX"] = jx + radius * ux;
        p["joystickMouseY"] = jy + radius * uy;
    } else {
        // A touch that came down outside the circle does not engage: the knob and movement fields
        // stay as they were.
        return false;
    }
    p["moveh"] = speed * ux;
    p["movev"] = speed * uy;
    // False for a drag outside the circle even though it still steers; playerInAction is what
    // tells that case from no steering.
    return df < radius;
}

void read_stick(Piece& p, double sx, double sy) {
    const double jx = p.get("joystickStableX"), jy = p.get("joystickStableY");
    const double radius = p.get("joystickWidth", kJoystickRadius);
    const double len = std::hypot(sx, sy);
    // Only deflections longer than 1 are shortened: (1, 1) has length 1.41 and is scaled by 0.71
    // onto the rim, while (0.5, 0) keeps its half deflection.
    const double reach = len > 1 ? 1 / len : 1;
    const double dk = std::hypot(p.get("joystickMouseX") - jx, p.get("joystickMouseY") - jy);
    const double speed = remap_values(dk, 0, radius, 0, 1);
    p["variableSpeed"] = speed;
    p["playerInAction"] = 1;
    p["joystickMouseX"] = jx + radius * sx * reach;
    p["joystickMouseY"] = jy + radius * sy * reach;
    // Direction comes from this frame and speed from the knob's previous place, as with a finger.
    // Holding (0.5, 0) from rest gives 0, then 0.5; a centred stick gives 0 without a division.
    p["moveh"] = len > 0 ? speed * sx / len : 0;
    p["movev"] = len > 0 ? speed * sy / len : 0;
}

bool read_steering(Game& game, Piece& p, bool touched, double fx, double fy) {
    const Stick& stick = game.stick();
    // The last one used steers: the stick when it is pressed or moved, or when no finger is
    // down; a finger that comes down or moves inside the joystick's circle takes over from it.
    double& by_stick = p["_stick_steers"];
    if (!stick.held) by_stick = 0;
    else if (game.stick_moved() || !touched) by_stick = 1;
    else if (game.touch_moved(0) && std::hypot(fx - p.get("joystickStableX"), fy - p.get("joystickStableY")) <
                                        p.get("joystickWidth", kJoystickRadius))
        by_stick = 0;
    // The choice is stored in a field, so when neither finger nor stick has moved, the one that
    // steered last frame keeps steering.
    if (by_stick < 0.5) return read_joystick(p, touched, fx, fy);
    read_stick(p, stick.x, stick.y);
    return true;
}

void move_player(Game& game, Piece& p, FieldKey blockers) {
    const KindId solid = game.kind_id(blockers);
    double hsp = p.get("hsp"), vsp = p.get("vsp");
    // Horizontal: the whole step is tested, then the piece creeps up to the wall.
    if (game.collide_at(p, p.x() + hsp, p.y(), solid)) {
        // Creeps pixel by pixel for at most the step rounded up: an hsp of 1.5 gives two tries,
        // and the loop stops as soon as the next pixel is blocked.
        const int s = sign(hsp);
        for (int i = 0, n = int(std::ceil(std::abs(hsp))); s != 0 && i < n; ++i) {
            if (game.collide_at(p, p.x() + s, p.y(), solid)) break;
            p.set_x(p.x() + s);
        }
        // The distance was already covered by creeping; a value left here would be added below and
        // carry the piece into the wall.
        hsp = 0;
    }
    // Taken before the vertical test, which so starts from the new x. Handling the axes apart lets
    // a diagonal push slide along a wall.
    p.set_x(p.x() + hsp);
    // Vertical: only one pixel ahead is tested, so a longer step may sink into a wall.
    const int s = sign(vsp);
    if (game.collide_at(p, p.x(), p.y() + s, solid)) {
        for (int i = 0, n = int(std::ceil(std::abs(vsp))); s != 0 && i < n; ++i) {
            if (game.collide_at(p, p.x(), p.y() + s, solid)) break;
            p.set_y(p.y() + s);
        }
        vsp = 0;
    }
    p.set_y(p.y() + vsp);
    // Written back so that the fields show 0 on a blocked axis.
    p["hsp"] = hsp;
    p["vsp"] = vsp;
}

void camera_follow(Game& game, Piece& player) {
    // A camera pan onto a circuit piece holds the follow, so the two never pull against each other.
    if (player.flag("_pan_hold")) {
        // The hold lasts for one call, so a pan has to set it again on every frame it wants the
        // follow held.
        player["_pan_hold"] = 0;
        return;
    }
    // Once centred, the camera rests until player_step clears this flag on steering.
    if (player.flag("cam_is_follow")) return;
    const Globals& g = game.globals;
    // Half the view in world units: a screen 800 wide at a multiplyer of 2 shows 400 units, so
    // half is 200.
    const double half_w = g.screen_width / 2 / g.multiplyer, half_h = g.screen_height / 2 / g.multiplyer;
    const double cx = game.view.x + half_w, cy = game.view.y + half_h;
    if (std::abs(cx - player.x()) >= 1 || std::abs(cy - player.y()) >= 1) {
        move_camera(game, player.x(), player.y(), 20);
        return;
    }
    // Less than one unit off on both axes, the view is set exactly, which ends the glide.
    game.view.x = player.x() - half_w;
    game.view.y = player.y() - half_h;
    player["cam_is_follow"] = 1;
}

void place_player_controls(Game& game, Piece& p) {
    double jx = 0, jy = 0, ax = 0, ay = 0;
    player_joystick_centre(game, jx, jy);
    action_button_corner(game, ax, ay);
    p["joystickStableX"] = jx;
    p["joystickStableY"] = jy;
    // The knob's x is not touched here; player_create sets it from joystickStableX right after
    // this call.
    p["joystickMouseY"] = jy;
    p["actionButtonX"] = ax;
    p["actionButtonY"] = ay;
}

namespace {

void player_create(Game& game, Piece& p) {
    p.depth = -50;
    p["cam_is_follow"] = 0;
    if (Piece* mark = game.create(KindName("exclamation_mark"), p.x(), p.y() - 20)) mark->depth = -100;
    place_player_controls(game, p);
    p["joystickMouseX"] = p.get("joystickStableX");
    p["joystickWidth"] = kJoystickRadius;
    // The key region added at the end uses the same 200 by 200 as literal numbers, so a change of
    // size must be made in both places.
    p["actionButtonW"] = 200;
    p["actionButtonH"] = 200;
    p["movespeed"] = 2;
    p["player_points"] = 1;
    p["maximum_nr_of_points"] = 4;
    p["playerState"] = 5;
    p["dist_to_check_enemy"] = 50;
    for (const char* f : {"counter", "hsp", "vsp", "moveh", "movev", "variableSpeed", "playerInAction", "_inst",
                          "_where", "_in_circle"})
        p[f] = 0;
    // The key starts locked, so a press already held when the player appears does not act at once.
    p.timer[0] = kLockFrames;
    if (Piece* level = game.first(KindName("variable_exchange"))) {
        if (!level->flag("_did_i_invert")) {
            PLAYER_INIT(game, p);
        } else {
            // player1_create raises the flag and player1_step stores the points before changing
            // back to player. They replace the 1 set above, and PLAYER_INIT is skipped.
            p["player_points"] = level->get("_nr_pt_pl1");
            player_sprite(game, p);
        }
    }
    // Earlier regions stay: a second player adds a second button.
    game.globals.action_button =
        game.add_key_region(p.get("actionButtonX"), p.get("actionButtonY"), 200, 200, kKeyAction);
}

void player_gone(Game& game, Piece&) { release_player_globals(game); }

void player_step(Game& game, Piece& p) {
    Globals& gl = game.globals;
    if (restart_pressed(game)) game.restart_screen();
    if (game.key_pressed(kKeyEndGame)) game.end_game();
    const double g = gl.gui_multiplyer, m = gl.multiplyer;

    // Joystick, in overlay units.
    const bool touched = game.touch_held(0) && gl.dev_mode != 1;
    // From world to overlay units: a touch at 150 with the view at 100, a multiplyer of 2 and a
    // gui_multiplyer of 1.5 gives 50 * 3 = 150.
    const double fx = (game.touch_world_x(0) - game.view.x) * m * g;
    const double fy = (game.touch_world_y(0) - game.view.y) * m * g;
    const bool engaged_inside = read_steering(game, p, touched, fx, fy);
    // The global is cleared when steering ends and set only inside the circle, so a drag that
    // leaves the circle keeps the value it had.
    if (!p.flag("playerInAction")) gl.playerInAction = 0;
    if (engaged_inside) {
        gl.playerInAction = 1;
        p["cam_is_follow"] = 0;
    }
    p["hsp"] = p.get("moveh") * p.get("movespeed");
    p["vsp"] = p.get("movev") * p.get("movespeed");

    int state = p.get_int("playerState");
    // This is still the state of the previous frame: a player that reached the finish then no
    // longer moves.
    if (state != 8) move_player(game, p, "wall");

    if (game.collide_at(p, p.x(), p.y(), KindName("enemy_eater"))) {
        game.play_sound("eaten", 0, false);
        open_restart_dialog(game, p.x(), p.y());
    }

    const double w = p.width(), h = p.height();
    Piece* inst = touched_piece(game, p, p.x(), p.y(), w, h);
    p["_inst"] = inst ? inst->id : 0;

    Piece* selected = reach_scan(game, p, inst != nullptr, state);
    p["_in_circle"] = selected ? selected->id : 0;

    if (inst) {
        // The side of the piece touched: pressed into a corner, the first wall the segments meet
        // may lie elsewhere, and a door must be passed from its own side.
        int where = contact_side(*inst, p.x(), p.y(), w, h);
        // Used when none of the side segments meets the touched piece's box; the first wall met
        // then gives the side.
        if (where == 0) where = collision_plus_location(game, p, p.x(), p.y(), w, h);
        p["_where"] = where;
        notify_touched(game, *inst, where);
        state = contact_state(game, p, *inst, where, state);
    } else {
        p["_where"] = 0;
    }

    // While timer 1 runs, the state from reach_scan or the previous frame stands; splitting and
    // absorbing wait for the same timer.
    if (!inst && idle(p, 1)) {
        const int points = p.get_int("player_points");
        // A shape faded to nothing counts as absent, so the player falls back to 4 when it has
        // points to split off, else 5.
        if (!selected || selected->alpha < 1e-9) {
            state = points > 1 ? 4 : 5;
        } else {
            // With a maximum of 4, 2 points and a shape of 2 fit and give state 6 if the shape is
            // available; 3 points and a shape of 2 make 5 and give 7.
            const bool fits = points + selected->get_int("enemy_points") <= p.get_int("maximum_nr_of_points", 4);
            state = fits && selected->flag("availability") ? 6 : 7;
        }
    }
    // Tested last so that the finish wins over any contact or shape in reach.
    if (game.collide_at(p, p.x(), p.y(), KindName("finish"))) state = 8;
    p["playerState"] = state;

    // The piece is then no longer a player, so the rest of this step must not run on it.
    if (!action_key(game, p, inst, selected)) return;

    // A finger that is not steering may be combining or panning; the exists test keeps one piece
    // of each kind per gesture.
    if (touched && !p.flag("playerInAction") && idle(p, 0)) {
        const double ox = (game.touch_world_x(0) - game.view.x) * g, oy = (game.touch_world_y(0) - game.view.y) * g;
        for (const char* kind : {"combine", "cam_pan_finger"})
            if (!game.exists(KindName(kind)))
                if (Piece* q = game.create(KindName(kind), ox, oy)) q->depth = -50;
    }

    if (p.get_int("playerState") == 8)
        if (Piece* dialog = game.create(KindName("next_level_dialog"), p.x(), p.y())) dialog->depth = -100;

    collect_pickups(game, p);
    // Follows after all movement, so the view is centred on this frame's position.
    camera_follow(game, p);
}

}  // namespace

// clang-format off
void register_player_kinds(KindRegistry& reg) {
    // player_gone serves both destroy and leave, so the globals are released whichever way the
    // player goes.
    reg.add({.name = "player", .picture = "player_dot", .depth = -50,
             .fields = {{"_highlight_age"}, {"_in_circle"}, {"_inst"}, {"_pan_hold"}, {"_stick_steers"}, {"_where"},
                        {"actionButtonH"}, {"actionButtonW"}, {"actionButtonX"}, {"actionButtonY"}, {"cam_is_follow"},
                        {"counter"}, {"direction"}, {"dist_to_check_enemy"}, {"hsp"}, {"joystickMouseX"},
                        {"joystickMouseY"}, {"joystickStableX"}, {"joystickStableY"}, {"joystickWidth"},
                        {"maximum_nr_of_points"}, {"moveh"}, {"movespeed"}, {"movev"}, {"playerInAction"},
                        {"playerState"}, {"player_points"}, {"variableSpeed"}, {"vsp"}},
             .create = player_create, .step = player_step,
             .draw = player_draw, .draw_overlay = player_draw_overlay, .destroy = player_gone,
             .leave = player_gone});
}
// clang-format on

}  // namespace tess
