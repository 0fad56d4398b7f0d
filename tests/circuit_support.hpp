// circuit_support.hpp: looking up circuit pieces by tile, holding them by id across frames, and
// logging the lightning their signals leave.
#pragma once
#include <set>
#include <utility>
#include <vector>

#include "game/game.hpp"
#include "support.hpp"

namespace tess::testing {

// The piece of `family` on tile (col, row), held by id.
inline Held at_tile(Game& g, int col, int row, const char* family) {
    return hold(g, g.piece_at_point(col * 32 + 16, row * 32 + 16, KindName(family)));
}

// Every lightning piece seen while frames run, by id, and where each one started: a propagation
// leaves one per linked neighbour.
struct LightningLog {
    std::set<PieceId> seen;
    std::vector<std::pair<double, double>> starts;
    void look(Game& g) {
        for (Piece* p : g.all(KindName("lightning_dummy")))
            if (seen.insert(p->id).second) starts.push_back({p->x(), p->y()});
    }
};

}  // namespace tess::testing
