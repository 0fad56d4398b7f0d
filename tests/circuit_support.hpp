// circuit_support.hpp: looking up circuit pieces by tile, holding them by id across frames, and
// logging the lightning their signals leave.
#pragma once
#include <cstddef>
#include <set>
#include <utility>
#include <vector>

#include "game/game.hpp"

namespace tess::testing {

// A piece held by its id: every use looks it up again, so a piece removed between frames
// reads as missing instead of as freed memory.
struct Held {
    Game* game = nullptr;
    PieceId id = 0;
    Piece* get() const { return game && id ? game->find(id) : nullptr; }
    Piece* operator->() const { return get(); }
    Piece& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
};

inline Held hold(Game& g, Piece* p) { return {&g, p ? p->id : 0}; }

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
