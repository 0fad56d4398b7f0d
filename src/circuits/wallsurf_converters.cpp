// wallsurf_converters.cpp: wall converters — electric walls that open on the shape they show:
// wallsurf_type2 for good into bare floor, the wallsurf_type3 kinds into a temporary floor converter.
#include <string>

#include "circuits/register_circuits.hpp"
#include "circuits/signals.hpp"
#include "game/game.hpp"
#include "game/kind.hpp"
#include "game/shapes.hpp"
#include "tiles/tiles.hpp"

namespace tess {

namespace {

// The picture shows the shape that opens the wall; a frame per reality.
void wall_converter_create(Game& game, Piece& self) {
    converter_init(game, self);
    const char* family = game.is_a(self, "wallsurf_type2") ? "wallsurf_type2" : "wallsurf_type3";
    const int shape = signal_shape(self.get("unlock_on"));
    if (shape != 0) game.set_picture(self, std::string(family) + "_" + shape_word(shape));
}

void wall_converter_step(Game& game, Piece& self) {
    if (game.exists(KindName("change_reality"))) self.frame = current_reality(game);
    converter_arm(self);
}

// Opens for good: a burst, bare floor in its place.
void wallsurf_type2_timer(Game& game, Piece& self, int timer) {
    if (timer != 0 || !self.alive) return;
    converter_hand_on(game, self, "wallsurf_type2", "wallsurf_type3");
    game.play_sound("explosion");
    burst_debris(game, self.get("cx"), self.get("cy"), "wallsurf_p", current_reality(game));
    if (Piece* floor = game.create(KindName("empty_forever"), self.x(), self.y())) floor->depth = 200;
    game.remove(self);
    game.play_sound("electric");
}

// Opens for a while, into the floor converter of its shape. The signal may have changed in the
// 10 frames since it armed: only the shape the wall shows opens it.
void wallsurf_type3_timer(Game& game, Piece& self, int timer) {
    if (timer != 0 || !self.alive) return;
    converter_hand_on(game, self, "wallsurf_type2", "wallsurf_type3");
    const int shape = signal_shape(self.get("signal"));
    if (shape == 0 || shape != signal_shape(self.get("unlock_on"))) return;
    if (!game.create(KindName(std::string("surf_type3_") + shape_word(shape)), self.x(), self.y())) return;
    game.play_sound("electric");
    game.remove(self);
}

}  // namespace

// clang-format off
void register_wallsurf_converters_kinds(KindRegistry& reg) {
    // Placed plain converters take `unlock_on` from the layout; the level checker refuses one without.
    reg.add({.name = "wallsurf_type2", .parent = "electric_wall", .picture = "wallsurf_type2", .depth = -10,
             .fields = {{"pushable", 0}, {"unlock_on", 0}}, .create = wall_converter_create,
             .step = wall_converter_step, .timer = wallsurf_type2_timer, .explain = Explain::on_tap_end});
    reg.add({.name = "wallsurf_type3", .parent = "electric_wall", .picture = "wallsurf_type3", .depth = -50,
             .fields = {{"pushable", 0}, {"unlock_on", 0}}, .create = wall_converter_create,
             .step = wall_converter_step, .timer = wallsurf_type3_timer, .explain = Explain::on_tap_end});
    // The kinds a closing floor converter becomes: each opens on its own shape again.
    for (int s = kDot; s <= kSquare; ++s) {
        const std::string name = std::string("wallsurf_type3_") + shape_word(s);
        reg.add({.name = name, .parent = "wallsurf_type3", .picture = name, .depth = -50,
                 .fields = {{"unlock_on", double(s)}}});
    }
}
// clang-format on

}  // namespace tess
