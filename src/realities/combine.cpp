// combine.cpp: the combine gesture — drag from a shape onto the minus sign to take a dot out,
// or from one shape over another onto the plus sign to join them.
#include <cmath>

#include "game/game.hpp"
#include "game/shapes.hpp"
#include "player/lightning.hpp"
#include "realities/register_realities.hpp"

namespace tess {

namespace {

// Follows one finger and edits the shapes it passes over. Each step moves the piece to the finger,
// picks up to two shapes by distance, keeps a marker on each and sets out the signs, then tests
// whether the finger has reached a sign. The ids in `first` and `second` carry the choice from
// step to step and into the draw, which links the pair with lightning. Lifting the finger ends the
// gesture and clears its markers and signs.
constexpr double kMarkerDepth = -50;
constexpr double kSignDepth = -60;
constexpr double kSignOffset = 200;  // screen pixels from the finger to each sign
// Start value of timer 0 after a join; the step skips both sign tests until that timer is below
// zero.
constexpr int kJoinLock = 120;

bool can_combine(Game& game) { return game.kind_field(KindName("variable_exchange"), "can_combine") > 0.5; }

// The two chosen shapes, when both stand and differ.
bool chosen_pair(Game& game, const Piece& self, Piece*& first, Piece*& second) {
    // The fields hold ids, not pointers, because a chosen shape may be removed between steps; the
    // lookup then gives null and there is no pair.
    first = game.find(self.get("first"));
    second = game.find(self.get("second"));
    return first && second && first != second;
}

bool wall_between(Game& game, const Piece& a, const Piece& b) {
    return game.collide_line(a.x(), a.y(), b.x(), b.y(), KindName("wall")) != nullptr;
}

Piece* create_at(Game& game, KindName kind, double x, double y, double depth) {
    Piece* p = game.create(kind, x, y);
    if (p) p->depth = depth;
    return p;
}

void remove_all(Game& game, KindName kind) {
    for (Piece* p : game.all(kind)) game.remove(*p);
}

void choose(Game& game, Piece& self) {
    const double reach = self.get("distance_to_check", 50);
    for (Piece* shape : game.all(KindName("enemy"))) {
        // The limit itself is outside: with a reach of 50, a shape 30 across and 40 down is at
        // exactly 50 and is skipped.
        if (std::hypot(shape->x() - self.x(), shape->y() - self.y()) >= reach) continue;
        // The marker's existence, not the field, tells whether a first shape is taken, so the
        // first choice holds for as long as found_one stands.
        if (!game.exists(KindName("found_one"))) {
            create_at(game, KindName("found_one"), shape->x(), shape->y(), kMarkerDepth);
            self["first"] = shape->id;
        } else if (shape->id != PieceId(self.get("first"))) {
            // The second choice moves on to the latest other shape in reach. Its marker is made
            // only once, and follow_shapes carries it over.
            self["second"] = shape->id;
            if (!game.exists(KindName("found_two")))
                create_at(game, KindName("found_two"), shape->x(), shape->y(), kMarkerDepth);
        }
    }
}

void follow_shapes(Game& game, const Piece& self) {
    Piece* one = game.first(KindName("found_one"));
    Piece* two = game.first(KindName("found_two"));
    if (Piece* first = game.find(self.get("first")); one && first) one->set_pos(first->x(), first->y());
    if (Piece* second = game.find(self.get("second")); two && second) two->set_pos(second->x(), second->y());
}

void place_signs(Game& game, const Piece& self) {
    // Turns screen pixels into world units: at a multiplyer of 2 the signs stand 100 units to the
    // side and 100 up.
    const double d = kSignOffset / game.globals.multiplyer;
    // A sign is placed once, from where the finger is then, and does not follow it; otherwise the
    // finger could never reach it.
    if (game.find(self.get("first")) && !game.exists(KindName("button_subtract")))
        create_at(game, KindName("button_subtract"), self.x() + d, self.y() - d, kSignDepth);
    if (game.find(self.get("second")) && !game.exists(KindName("button_add")))
        create_at(game, KindName("button_add"), self.x() - d, self.y() - d, kSignDepth);
}

// Returns true when the gesture ended.
bool take_dot_out(Game& game, Piece& self) {
    Piece* first = game.find(self.get("first"));
    // Too few points to split: nothing changes, and the step goes on to test the plus sign.
    if (!first || first->get_int("enemy_points") < kLine) return false;
    (*first)["enemy_points"] = first->get_int("enemy_points") - 1;
    create_at(game, KindName("enemy_dot"), first->x(), first->y(), kMarkerDepth);
    remove_all(game, KindName("found_one"));
    remove_all(game, KindName("found_two"));
    game.remove(self);
    return true;
}

void join(Game& game, Piece& self) {
    Piece *first = nullptr, *second = nullptr;
    if (!chosen_pair(game, self, first, second)) return;
    const int sum = first->get_int("enemy_points") + second->get_int("enemy_points");
    // Shapes of 1 and 2 points give 3, index 1, enemy_triangle. The range check also keeps the
    // index inside kJoined.
    if (sum < 2 || sum > 4 || wall_between(game, *first, *second)) return;
    static constexpr const char* kJoined[] = {"enemy_line", "enemy_triangle", "enemy_square"};
    // The new shape is made before the old two are removed, while their positions are still
    // needed.
    create_at(game, KindName(kJoined[sum - 2]), std::round((first->x() + second->x()) / 2),
              std::round((first->y() + second->y()) / 2), kMarkerDepth);
    game.remove(*first);
    game.remove(*second);
    self.timer[0] = kJoinLock;
}

// Its creator may give overlay units; the gesture works in the world.
void combine_create(Game& game, Piece& self) {
    if (game.touch_held(0)) self.set_pos(game.touch_world_x(0), game.touch_world_y(0));
}

void combine_step(Game& game, Piece& self) {
    // Without the ability the piece waits, so a touch made before the pick-up works after it.
    if (!can_combine(game)) return;

    if (!game.touch_held(0)) {
        for (const char* kind : {"button_add", "button_subtract", "found_one", "found_two", "pellet"})
            remove_all(game, KindName(kind));
        game.remove(self);
        return;
    }
    // Comes before the calls below, which measure from this piece's position.
    self.set_pos(game.touch_world_x(0), game.touch_world_y(0));
    choose(game, self);
    follow_shapes(game, self);
    place_signs(game, self);

    if (self.timer[0] >= 0) return;
    // After a dot is taken out this piece has been removed, so the step must not go on to join.
    if (game.collide_at(self, self.x(), self.y(), KindName("button_subtract")) && take_dot_out(game, self)) return;
    if (game.collide_at(self, self.x(), self.y(), KindName("button_add"))) join(game, self);
}

void combine_draw(Game& game, Piece& self) {
    Piece *first = nullptr, *second = nullptr;
    // Uses the same wall test as join, so no lightning shows where a wall would refuse the join.
    if (!chosen_pair(game, self, first, second) || wall_between(game, *first, *second)) return;
    lightning(game, first->x(), first->y(), second->x(), second->y(), "red");
}

}  // namespace

// clang-format off
void register_combine_kinds(KindRegistry& reg) {
    // The combine gesture: the finger's piece and the markers on the two chosen shapes.
    reg.add({.name = "combine", .picture = "combine", .depth = -50,
             .fields = {{"distance_to_check", 50}, {"first", 0}, {"second", 0}}, .create = combine_create,
             .step = combine_step, .draw = combine_draw});
    reg.add({.name = "found_one", .picture = "obj1", .depth = -50});
    reg.add({.name = "found_two", .picture = "obj2", .depth = -50});
}
// clang-format on

}  // namespace tess
