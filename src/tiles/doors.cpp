// doors.cpp: door passage — where a piece lands and whether a door lets it through.
#include "tiles/doors.hpp"

#include "game/game.hpp"
#include "tiles/tiles.hpp"

namespace tess {

// Works out passage from the door's position, its fields and the side touched. The landing point
// is the centre of the neighbouring 32-unit tile: a door at (64, 96) touched on side 1 gives (112,
// 112). door_passable combines that point with the door's rules and a wall test but moves nothing;
// pass_through_door moves the piece without those tests, so they have to come first.
bool door_landing(const Piece& door, int where, double& x, double& y) {
    const double dx = door.x(), dy = door.y();
    switch (where) {
        case 1:
            x = dx + 48, y = dy + 16;
            return true;
        case 2:
            x = dx + 16, y = dy - 16;
            return true;
        case 3:
            x = dx - 16, y = dy + 16;
            return true;
        case 4:
            x = dx + 16, y = dy + 48;
            return true;
        default:
            return false;
    }
}

void pass_through_door(Game&, Piece& who, Piece& door, int where) {
    double x = 0, y = 0;
    if (door_landing(door, where, x, y)) who.set_pos(x, y);
}

bool door_admits(Game& game, const Piece& who, const Piece& door) {
    const int type = door.get_int("door_type");
    const bool shape_fits = who.get_int("player_points") == type && door.flag("door_open");
    // The key opens type 5 whatever the shape or door_open says; the reality still has to match,
    // and 4 matches every one.
    const bool key_fits = type == 5 && game.kind_field("variable_exchange", "has_key") > 0.5;
    const int reality = door.get_int("door_reality");
    return (shape_fits || key_fits) && (reality == 4 || reality == current_reality(game));
}

bool door_passable(Game& game, const Piece& who, const Piece& door, int where) {
    double x = 0, y = 0;
    // The point is set only for sides 1 to 4, so this check must come before the wall test.
    if (!door_landing(door, where, x, y) || !door_admits(game, who, door)) return false;
    return game.piece_at_point(x, y, "wall") == nullptr;
}

void create_door_particles(Game& game, const Piece& who) {
    for (int i = 0; i < 10; ++i)
        if (Piece* p = game.create(KindName("eff_door"), who.x(), who.y())) p->depth = -50;
}

void create_door_appear(Game& game, const Piece& who) { game.create(KindName("eff_door_create"), who.x(), who.y()); }

}  // namespace tess
