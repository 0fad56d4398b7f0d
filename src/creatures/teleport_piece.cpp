// teleport_piece.cpp: whole-tile moves in a pad direction.
#include "creatures/teleport_piece.hpp"

#include "game/piece.hpp"

namespace tess {

namespace {
// Turns pad directions into headings and pixel offsets and moves pieces by them; each direction
// passes through wrap4, so -1 counts as 3 and 4 as 0.
int wrap4(int d) { return ((d % 4) + 4) % 4; }
}  // namespace

double pad_heading(int direction) { return 90.0 * wrap4(direction); }

void pad_offset(int direction, double distance, double& dx, double& dy) {
    static constexpr int kX[] = {1, 0, -1, 0};
    static constexpr int kY[] = {0, -1, 0, 1};  // y grows downward
    // Direction 1 with distance 128 gives dx 0 and dy -128.
    dx = kX[wrap4(direction)] * distance;
    dy = kY[wrap4(direction)] * distance;
}

void teleport_piece(Piece& p, int direction, double tile_w, double range) {
    double dx = 0, dy = 0;
    pad_offset(direction, tile_w * range, dx, dy);
    p.set_pos(p.x() + dx, p.y() + dy);
    if (p.declares("direction")) p["direction"] = pad_heading(direction);  // a solid piece has no heading
}

}  // namespace tess
