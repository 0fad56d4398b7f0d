// surf_type2.cpp: floor converters that become a permanent wall on their shape's signal.
#include "circuits/signals.hpp"
#include "game/game.hpp"
#include "tiles/tiles.hpp"

namespace tess {

void surf_converter_create(Game& game, Piece& self) { converter_init(game, self); }

void surf_converter_step(Game&, Piece& self) { converter_arm(self); }

void surf_type2_timer(Game& game, Piece& self, int timer) {
    if (timer != 0) return;
    converter_hand_on(game, self, "surf_type2", "surf_type3");
    const double cx = self.get("cx"), cy = self.get("cy");
    if (!tile_occupied(game, self)) {
        game.change_kind(self, KindName("obstacle"));
        game.set_picture(self, "obstacle");
        self.frame = 0;
        self.depth = -10;
        game.play_sound("electric");
    }
    // It bursts each time it fires, even while something stands on it and it stays a floor.
    game.play_sound("explosion");
    static constexpr struct {
        const char* picture;
        double direction;
    } debris[] = {{"surf_p1", 135}, {"surf_p2", 45}, {"surf_p3", 225}, {"surf_p4", 315}};
    for (const auto& d : debris) {
        Piece* bit = game.create(KindName("wall_p"), cx, cy);
        if (!bit) continue;
        game.set_picture(*bit, d.picture);
        bit->depth = -100;
        bit->frame_speed = 0;
        set_motion(*bit, d.direction, 1);
    }
}

}  // namespace tess
