// button_subtract.cpp: the combine gesture's minus and plus signs and the sparks they give off.
#include "game/game.hpp"
#include "game/motion.hpp"
#include "tiles/register_tiles.hpp"
#include "view/camera.hpp"

namespace tess {
namespace {

// Leaves one spark at the sign's position. Both step handlers call this on every step while their
// gesture piece exists, so sparks form a steady stream. When create yields no piece, nothing is
// set up.
void spark(Game& game, const Piece& from, const char* kind) {
    if (Piece* p = game.create(KindName(kind), from.x(), from.y())) {
        p->depth = -80;
        // The heading is a random whole degree, so the sparks spread to all sides at one shared
        // speed.
        set_motion(*p, game.rng.irange(0, 360), 0.7);
    }
}

// The minus sign lives only as long as a found_one piece exists. The early return keeps a removed
// sign from moving the camera or giving off another spark.
void button_subtract_step(Game& game, Piece& self) {
    if (!game.exists("found_one")) {
        game.remove(self);
        return;
    }
    if (game.touch_held(0)) move_camera(game, game.touch_world_x(0), game.touch_world_y(0), 70);
    spark(game, self, "minus");
}

// Checks again because found_one can vanish between this sign's step and its drawing.
void button_subtract_draw(Game& game, Piece& self) {
    if (game.exists("found_one")) game.draw_self(self);
}

// Same life cycle as the minus sign, tied to found_two, but it leaves the camera alone.
void button_add_step(Game& game, Piece& self) {
    if (!game.exists("found_two")) {
        game.remove(self);
        return;
    }
    spark(game, self, "plus");
}

void button_add_draw(Game& game, Piece& self) {
    if (game.exists("found_two")) game.draw_self(self);
}

// Sets the spark's lifetime, 20 on timer 0; sign_spark_timer then removes it.
void sign_spark_create(Game&, Piece& self) { self.timer[0] = 20; }

void sign_spark_step(Game&, Piece& self) { move_along(self); }

void sign_spark_timer(Game& game, Piece& self, int timer) {
    if (timer == 0) game.remove(self);
}

}  // namespace

// clang-format off
void register_button_subtract_kinds(KindRegistry& reg) {
    // The combine gesture's signs.
    reg.add({.name = "button_subtract", .picture = "button_subtract", .depth = -80, .step = button_subtract_step, .draw = button_subtract_draw});
    reg.add({.name = "button_add", .picture = "button_add", .depth = -80, .step = button_add_step, .draw = button_add_draw});
    reg.add({.name = "minus", .picture = "minus", .depth = -80,
             .fields = {{"direction"}, {"speed"}},
             .create = sign_spark_create, .step = sign_spark_step, .timer = sign_spark_timer});
    reg.add({.name = "plus", .picture = "plus", .depth = -80,
             .fields = {{"direction"}, {"speed"}},
             .create = sign_spark_create, .step = sign_spark_step, .timer = sign_spark_timer});
}
// clang-format on

}  // namespace tess
