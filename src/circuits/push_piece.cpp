// push_piece.cpp: one-tile pushes of pushable solid pieces, whole rows at once.
#include "circuits/push_piece.hpp"

#include <cmath>

#include "game/game.hpp"

namespace tess {

namespace {

constexpr double kTile = 32;

bool pushing_allowed(Game& game) {
    Piece* level = game.first(KindName("variable_exchange"));
    Piece* sw = game.first(KindName("push"));
    return level && level->flag("can_push") && sw && sw->flag("push_state");
}

void step_of(int side, double& dx, double& dy) {
    dx = side == 1 ? kTile : side == 3 ? -kTile : 0;
    dy = side == 4 ? kTile : side == 2 ? -kTile : 0;
}

int push_row(Game& game, Piece& piece, double dx, double dy) {
    const double tx = piece.x() + kTile / 2 + dx, ty = piece.y() + kTile / 2 + dy;
    auto move = [&] {
        piece.set_pos(piece.x() + dx, piece.y() + dy);
        piece["push_dir"] = 0;
        return 1;
    };
    if (Piece* w = game.piece_at_point(tx, ty, KindName("wall"), &piece)) {
        // The far piece goes first, so each nearer one lands in the tile just left free.
        if (!w->flag("pushable") || !push_row(game, *w, dx, dy)) return 0;
        return move();
    }
    // Floors that forbid pushing and anything that roams count only where no solid piece stands.
    const Box tile{tx - kTile / 2, ty - kTile / 2, tx + kTile / 2, ty + kTile / 2};
    if (game.piece_at_point(tx, ty, KindName("attention")) || game.first_in_rect(tile, KindName("enemy")) ||
        game.first_in_rect(tile, KindName("zombie")))
        return 0;
    return move();
}

}  // namespace

int push_piece(Game& game, Piece& piece, int side) {
    if (side < 1 || side > 4 || !pushing_allowed(game)) return 0;
    double dx = 0, dy = 0;
    step_of(side, dx, dy);
    return push_row(game, piece, dx, dy);
}

bool serve_push(Game& game, Piece& piece) {
    const int side = piece.get_int("push_dir");
    if (side == 0) return false;
    const bool moved = push_piece(game, piece, side) == 1;
    piece["push_dir"] = 0;
    return moved;
}

void serve_push_step(Game& game, Piece& piece) { serve_push(game, piece); }

}  // namespace tess
