// collision.hpp: a uniform grid over the world so collision queries only look at nearby pieces.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "game/piece.hpp"

namespace tess {

class SpatialIndex {
public:
    static constexpr double kCell = 64;  // two tiles

    // Puts the piece in the cells its box covers (or takes it out when the box is empty).
    void update(Piece& p, const Box& box);
    void remove(Piece& p);
    void clear();

    // Calls visit(Piece&) once for every piece whose cells meet `area`. The caller
    // still tests the exact boxes.
    template <class Visit>
    void query(const Box& area, Visit&& visit) {
        ++stamp_;
        const CellRange r = cells_of(area);
        for (int cy = r.y0; cy <= r.y1; ++cy)
            for (int cx = r.x0; cx <= r.x1; ++cx) {
                auto it = cells_.find(key(cx, cy));
                if (it == cells_.end()) continue;
                for (int slot : it->second) {
                    Entry& e = entries_[slot];
                    if (e.stamp == stamp_ || !e.piece) continue;
                    e.stamp = stamp_;
                    visit(*e.piece);
                }
            }
    }
    size_t size() const { return entries_.size() - free_.size(); }

private:
    struct CellRange {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        bool operator==(const CellRange&) const = default;
    };
    struct Entry {
        Piece* piece = nullptr;
        CellRange cells;
        uint32_t stamp = 0;
    };
    static int64_t key(int cx, int cy) { return (int64_t(cx) << 32) ^ uint32_t(cy); }
    static CellRange cells_of(const Box& b);
    void unlink(int slot);
    void link(int slot);

    std::vector<Entry> entries_;
    std::vector<int> free_;
    std::unordered_map<int64_t, std::vector<int>> cells_;
    uint32_t stamp_ = 0;
};

// True when the closed segment from (x1, y1) to (x2, y2) has a point inside the box.
bool segment_meets_box(double x1, double y1, double x2, double y2, const Box& b);
// True when the box meets the disc of radius r around (cx, cy).
bool circle_meets_box(double cx, double cy, double r, const Box& b);

}  // namespace tess
