// enemy.cpp: roaming shapes — drift, bounce off walls, show only in their own reality, and play on the menus.
#include "creatures/enemy.hpp"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "creatures/register_creatures.hpp"
#include "game/game.hpp"
#include "game/shapes.hpp"
#include "player/probes.hpp"
#include "realities/realities.hpp"

namespace tess {

namespace {

constexpr double kWallReach = 5;  // probe segments reach 2 + 5 px from the centre
// Pixels a shape is moved off a wall, both on a bounce and after a merge.
constexpr double kPushAway = 5;
constexpr int kBounceParticles = 10;
constexpr double kDepth = -50;

// The three pictures that go with one shape code: the shape itself, its bounce particles and the
// trace it leaves.
struct ShapePictures {
    std::string_view piece, particle, trace;
};
constexpr std::array<ShapePictures, 4> kPictures{{{"player_dot", "eff_door_1", "trace_dot"},
                                                  {"player_line", "eff_door_2", "trace_line"},
                                                  {"player_triangle", "eff_door_3", "trace_triangle"},
                                                  {"player_square", "eff_door_4", "trace_square"}}};

// Codes count from 1 and the table from 0, so code 3 reads entry 2, the triangle. Other codes give
// null, and callers then leave the picture as it is.
const ShapePictures* pictures_of(int code) { return code >= 1 && code <= 4 ? &kPictures[code - 1] : nullptr; }

// Walls touched on each axis, 0 for none. Horizontal holds 1 (right) or 3 (left), vertical 2
// (above) or 4 (below), the side code that bounce_heading also takes.
struct WallSides {
    int horizontal = 0, vertical = 0;
};

// Both probes are taken before either push.
WallSides probe_walls(Game& game, const Piece& self) {
    const double x = self.x(), y = self.y(), w = self.width(), h = self.height();
    return {collision_plus_location_dist_x(game, self, x, y, w, h, kWallReach),
            collision_plus_location_dist_y(game, self, x, y, w, h, kWallReach)};
}

// Moves the shape away from each wall named. Because y grows downward, a wall above (2) adds to y
// and one below (4) subtracts from it.
void push_away(Piece& self, const WallSides& s) {
    if (s.horizontal == 1) self.set_x(self.x() - kPushAway);
    if (s.horizontal == 3) self.set_x(self.x() + kPushAway);
    if (s.vertical == 2) self.set_y(self.y() + kPushAway);
    if (s.vertical == 4) self.set_y(self.y() - kPushAway);
}

// Throws particles in a fan of 0 to 30 degrees from the given heading. It gives up at the first
// failed creation, and a code outside 1..4 leaves them with their kind's own picture.
void emit_bounce_particles(Game& game, const Piece& self, double heading) {
    const ShapePictures* pics = pictures_of(self.get_int("enemy_points"));
    for (int i = 0; i < kBounceParticles; ++i) {
        Piece* p = game.create(KindName("eff_door"), self.x(), self.y());
        if (!p) return;
        p->depth = kDepth;
        if (pics) game.set_picture(*p, pics->particle);
        p->frame = game.rng.irange(0, 2);
        (*p)["direction"] = heading + game.rng.irange(0, 30);
    }
}

// Handles one side at a time; enemy_step calls it for each axis. In a corner the second call turns
// the heading left by the first: 45 off the right wall becomes 135, then 225 off the wall above.
// The particles start from the pushed position with the new heading.
void bounce(Game& game, Piece& self, int side) {
    if (side == 0) return;
    push_away(self, side == 1 || side == 3 ? WallSides{side, 0} : WallSides{0, side});
    self["direction"] = bounce_heading(self.get("direction"), side);
    emit_bounce_particles(game, self, self.get("direction"));
}

void show_shape(Game& game, Piece& self) {
    if (const ShapePictures* pics = pictures_of(self.get_int("enemy_points"))) game.set_picture(self, pics->piece);
}

// Shows a shape fully in its own reality and makes it available there. Elsewhere it is
// unavailable, and half transparent if the level's can_see is set, invisible if not.
void update_visibility(Game& game, Piece& self) {
    if (!reality_controller(game)) return;  // menus keep the creation values
    const Piece* level = game.first(KindName("variable_exchange"));
    const bool can_see = level && level->flag("can_see");
    if (reality_of_shape(self.get_int("enemy_points")) == current_reality(game)) {
        self.alpha = 1;
        self["availability"] = 1;
    } else {
        self.alpha = can_see ? 0.5 : 0;
        self["availability"] = 0;
    }
}

// Joins the first neighbour within 20 pixels by adding the points, so a line (2) and a dot (1)
// make a triangle (3). This shape survives and the other is removed.
void merge_with_neighbour(Game& game, Piece& self) {
    auto near = game.collide_circle(self.x(), self.y(), 20, KindName("enemy"), &self);
    if (near.empty()) return;
    Piece& other = *near.front();
    // About one frame in 31 passes. The draw comes before the size check, so it is used up even
    // when the pair is too big to merge; reordering the two would shift every later random number.
    if (game.rng.irange(0, 30) != 30) return;
    if (self.get_int("enemy_points") + other.get_int("enemy_points") > kSquare) return;
    self["enemy_points"] = self.get_int("enemy_points") + other.get_int("enemy_points");
    push_away(self, probe_walls(game, self));
    show_shape(game, self);
    game.remove(other);
}

// The reverse of a merge: a square (4) becomes a triangle (3) and a new dot (1), so the points add
// up as before. The points never drop below a dot's.
void split_off_dot(Game& game, Piece& self) {
    // The draw stands first in the condition, so a dot uses up a random number too, although it
    // cannot split.
    if (game.rng.irange(0, 10) != 10 || self.get_int("enemy_points") <= kDot) return;
    game.create(KindName("enemy_dot"), self.x(), self.y());
    self["enemy_points"] = self.get_int("enemy_points") - 1;
    show_shape(game, self);
}

// Drops a trace on every 20th step in which the shape is available. At speed 0.5 the traces lie 10
// pixels apart, at 0.3 only 6.
void leave_trace(Game& game, Piece& self) {
    if (!self.flag("availability")) return;
    self["trace_count"] = self.get("trace_count") + 1;
    if (self.get("trace_count") < 20) return;
    self["trace_count"] = 0;
    if (Piece* t = game.create(KindName("trace"), self.x(), self.y())) {
        t->depth = -5;
        if (const ShapePictures* pics = pictures_of(self.get_int("enemy_points"))) game.set_picture(*t, pics->trace);
    }
}

bool outside_level(const Game& game, const Piece& self) {
    if (game.level_w() <= 0 || game.level_h() <= 0) return false;
    // An empty box is replaced by the bare position, so a shape without an extent can still be
    // found outside.
    const Box b = self.box().empty() ? Box{self.x(), self.y(), self.x(), self.y()} : self.box();
    // The whole box has to be past an edge; one that just touches the edge still counts as inside.
    return b.right < 0 || b.left > game.level_w() || b.bottom < 0 || b.top > game.level_h();
}

void start_member(Game& game, Piece& self, double alpha) {
    self.alpha = alpha;
    self.depth = kDepth;
    self["direction"] = game.rng.random(360);
    self["speed"] = 0.5;
}

}  // namespace

std::string_view enemy_picture(int shape_code) {
    const ShapePictures* pics = pictures_of(shape_code);
    return pics ? pics->piece : std::string_view{};
}

double bounce_heading(double h, int side) {
    double out = h;
    switch (side) {
        case 1:
        case 3:
            // Heading 180 already leads away from a right wall and is kept. The general rule would
            // give 540 - 180 = 360, which is 0, straight back into that wall.
            if (h == 180) out = side == 1 ? 180 : 0;
            else out = h < 180 ? 180 - h : 540 - h;
            break;
        case 2:
            out = h == 90 ? 270 : 360 - h;
            break;
        case 4:
            out = h == 270 ? 90 : 360 - h;
            break;
        default:
            return h;
    }
    // Turns a full 360 into 0, as for heading 0 against a wall above or below. The next line lifts
    // a negative result, which only a heading beyond 360 can give: 400 becomes -40, then 320.
    out = std::fmod(out, 360);
    return out < 0 ? out + 360 : out;
}

namespace {

void enemy_create(Game& game, Piece& self) {
    // The game's one generator is seeded per game, so replays of a level stay exact.
    self["speed"] = 0.3;
    self["direction"] = game.rng.random(360);
    self["trace_count"] = 0;
}

void enemy_dot_create(Game& game, Piece& self) { start_member(game, self, 1); }
void enemy_line_create(Game& game, Piece& self) { start_member(game, self, 0); }
void enemy_triangle_create(Game& game, Piece& self) { start_member(game, self, 0); }
void enemy_square_create(Game& game, Piece& self) { start_member(game, self, 0); }

// One frame of a shape: eaten or not, then walls, visibility, menu play and last the move. The
// bounces come before the move, so the shape already leaves the wall in the frame that finds it.
void enemy_step(Game& game, Piece& self) {
    self.depth = kDepth;  // whatever order the creator gave it
    // A speed of 0 is replaced, so setting it to 0 does not stop a shape.
    if (self.get("speed") == 0) self["speed"] = 0.3;

    // Returns at once, as the rest of the step would go on to move and redraw a removed piece.
    if (game.collide_at(self, self.x(), self.y(), KindName("enemy_eater"))) {
        game.play_sound("eaten");
        game.remove(self);
        return;
    }

    const WallSides sides = probe_walls(game, self);
    bounce(game, self, sides.horizontal);
    bounce(game, self, sides.vertical);

    update_visibility(game, self);
    show_shape(game, self);

    if (game.screen_is(Hub::mainmenu) || game.screen_is(Hub::settings)) {
        merge_with_neighbour(game, self);
        split_off_dot(game, self);
        leave_trace(game, self);
    }

    const double a = self.get("direction") * std::numbers::pi / 180;
    const double v = self.get("speed");
    // The sine is subtracted because y grows downward: heading 90 at speed 5 moves the shape up by
    // 5 pixels.
    self.set_pos(self.x() + std::cos(a) * v, self.y() - std::sin(a) * v);
}

void enemy_dot_step(Game& game, Piece& self) {
    // The alive test keeps a dot that has already been removed, for instance by an eater, from
    // being removed again.
    if (self.alive && outside_level(game, self)) game.remove(self);
}

}  // namespace

// clang-format off
void register_enemy_kinds(KindRegistry& reg) {
    // Roaming shapes: the family root is never placed; behaviour follows enemy_points, not the kind.
    reg.add({.name = "enemy", .depth = -50,
             .fields = {{"direction"}, {"speed"}, {"trace_count"}, {"enemy_points", 1}, {"availability", 0}},
             .create = enemy_create, .step = enemy_step, .explain = Explain::on_tap_end});
    // A dot starts visible and available, so it shows and leaves traces even where no reality
    // controller exists to update it.
    reg.add({.name = "enemy_dot", .parent = "enemy", .picture = "player_dot", .depth = -50,
             .fields = {{"enemy_points", 1}, {"availability", 1}}, .create = enemy_dot_create, .step = enemy_dot_step});
    // Lines, triangles and squares start invisible and unavailable, and wait for update_visibility
    // to show them.
    reg.add({.name = "enemy_line", .parent = "enemy", .picture = "player_line", .depth = -50,
             .fields = {{"enemy_points", 2}, {"availability", 0}}, .create = enemy_line_create});
    reg.add({.name = "enemy_triangle", .parent = "enemy", .picture = "player_triangle", .depth = -50,
             .fields = {{"enemy_points", 3}, {"availability", 0}}, .create = enemy_triangle_create});
    reg.add({.name = "enemy_square", .parent = "enemy", .picture = "player_square", .depth = -50,
             .fields = {{"enemy_points", 4}, {"availability", 0}}, .create = enemy_square_create});
    // The eater tile does nothing itself: shapes and the player test for it.
    reg.add({.name = "enemy_eater", .picture = "enemy_eater", .depth = 0,
             .fields = {{"speed"}},
             .explain = Explain::on_tap_end});
}
// clang-format on

}  // namespace tess
