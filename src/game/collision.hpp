// collision.hpp: a uniform grid over the world so collision queries only look at nearby pieces.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "game/piece.hpp"

namespace tess {

class SpatialIndex {
public:
    static constexpr double kCell = 64;  // two tiles
    // Cell numbers are clamped to +-kCellLimit, so any real (even 1e300) maps to a cell
    // without overflow. A box over more than kWideCells cells is kept in one list that
    // every query visits, and a query over more than that walks the entries instead of
    // the cells: a piece far outside the level or scaled huge costs a list entry, not
    // billions of cells.
    static constexpr int kCellLimit = 1 << 28;
    static constexpr int64_t kWideCells = 1024;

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
        if (r.empty()) return;
        auto visit_slot = [&](int slot) {
            Entry& e = entries_[slot];
            if (e.stamp == stamp_ || !e.piece) return;
            e.stamp = stamp_;
            visit(*e.piece);
        };
        if (r.count() > kWideCells) {
            for (int slot = 0; slot < int(entries_.size()); ++slot) visit_slot(slot);
            return;
        }
        for (int cy = r.y0; cy <= r.y1; ++cy)
            for (int cx = r.x0; cx <= r.x1; ++cx) {
                if (const std::vector<int>* list = cell_list(cx, cy))
                    for (int slot : *list) visit_slot(slot);
            }
        for (int slot : wide_) visit_slot(slot);
    }
    // Calls visit(Piece&) once for every piece in a cell the closed segment from (x1, y1) to
    // (x2, y2) crosses: a long sight line costs the cells along it, not its bounding box. A
    // segment with an end at infinity, or crossing more than kWideCells columns (rows, when
    // steep), is served as query() serves its bounding box; one with a NaN end meets nothing.
    template <class Visit>
    void query_segment(double x1, double y1, double x2, double y2, Visit&& visit) {
        if (std::isnan(x1) || std::isnan(y1) || std::isnan(x2) || std::isnan(y2)) return;
        if (!segment_cells(x1, y1, x2, y2, spans_)) {
            query({std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1e-6, std::max(y1, y2) + 1e-6}, visit);
            return;
        }
        ++stamp_;
        auto visit_slot = [&](int slot) {
            Entry& e = entries_[slot];
            if (e.stamp == stamp_ || !e.piece) return;
            e.stamp = stamp_;
            visit(*e.piece);
        };
        for (const CellSpan& s : spans_)
            for (int c = s.lo; c <= s.hi; ++c) {
                if (const std::vector<int>* list = s.rows ? cell_list(c, s.along) : cell_list(s.along, c))
                    for (int slot : *list) visit_slot(slot);
            }
        for (int slot : wide_) visit_slot(slot);
    }

    // A run of cells a segment crosses: in column `along` the rows lo..hi (or, with `rows`, in
    // row `along` the columns lo..hi).
    struct CellSpan {
        int along = 0, lo = 0, hi = -1;
        bool rows = false;
        bool operator==(const CellSpan&) const = default;
    };
    // The cells the closed segment crosses, a column at a time (a row at a time when it is
    // steep), each run widened by a hair so that rounding never leaves a crossed cell out.
    // False, and `out` left empty, when a coordinate is not finite or the runs would be more
    // than kWideCells.
    static bool segment_cells(double x1, double y1, double x2, double y2, std::vector<CellSpan>& out);

    size_t size() const { return entries_.size() - free_.size(); }

private:
    struct CellRange {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        bool operator==(const CellRange&) const = default;
        bool empty() const { return x1 < x0 || y1 < y0; }
        int64_t count() const { return empty() ? 0 : (int64_t(x1) - x0 + 1) * (int64_t(y1) - y0 + 1); }
    };
    struct Entry {
        Piece* piece = nullptr;
        CellRange cells;
        uint32_t stamp = 0;
    };
    static int64_t key(int cx, int cy) { return (int64_t(cx) << 32) ^ uint32_t(cy); }
    static CellRange cells_of(const Box& b);
    // The slots in a cell, or null for an empty one: from the dense mirror inside its region,
    // from the map elsewhere.
    const std::vector<int>* cell_list(int cx, int cy) const {
        const uint32_t ux = uint32_t(cx - dense_x_), uy = uint32_t(cy - dense_y_);
        if (ux < uint32_t(dense_w_) && uy < uint32_t(dense_h_)) return dense_[size_t(uy) * size_t(dense_w_) + ux];
        auto it = cells_.find(key(cx, cy));
        return it == cells_.end() ? nullptr : &it->second;
    }
    void mirror(int cx, int cy, std::vector<int>* list);
    void unlink(int slot);
    void link(int slot);

    std::vector<Entry> entries_;
    std::vector<int> free_;
    std::vector<int> wide_;  // slots whose boxes cover more than kWideCells cells
    std::unordered_map<int64_t, std::vector<int>> cells_;
    // A sight line across a level asks for a hundred cells, most of them empty: over the
    // rectangle of cells a level uses, an array of the map's lists (which never move) answers
    // each in one read instead of a hash lookup. It grows to take in new cells up to
    // kDenseCells; a cell beyond (a piece thrown far out) is left to the map alone.
    static constexpr int64_t kDenseCells = 1 << 18;
    std::vector<std::vector<int>*> dense_;
    int dense_x_ = 0, dense_y_ = 0, dense_w_ = 0, dense_h_ = 0;
    std::vector<CellSpan> spans_;  // kept between segment queries for its room
    uint32_t stamp_ = 0;
};

// True when the closed segment from (x1, y1) to (x2, y2) has a point inside the box.
bool segment_meets_box(double x1, double y1, double x2, double y2, const Box& b);
// True when the box meets the disc of radius r around (cx, cy).
bool circle_meets_box(double cx, double cy, double r, const Box& b);

}  // namespace tess
