// collision.cpp: grid bookkeeping and the exact shape tests behind collision queries.
#include "game/collision.hpp"

#include <algorithm>
#include <cmath>

namespace tess {

SpatialIndex::CellRange SpatialIndex::cells_of(const Box& b) {
    // A NaN edge meets nothing (and must never reach an integer conversion).
    if (std::isnan(b.left) || std::isnan(b.top) || std::isnan(b.right) || std::isnan(b.bottom) || b.empty()) return {};
    // The clamp comes before the conversion, so only cell numbers that fit an int are
    // converted; a box beyond the limit keeps one cell at the edge rather than none.
    const double lim = kCellLimit;
    auto lo = [&](double v) { return int(std::clamp(std::floor(v / kCell), -lim, lim - 1)); };
    auto hi = [&](double v) { return int(std::clamp(std::ceil(v / kCell), -lim + 1, lim)) - 1; };
    // Right and bottom are exclusive; a box ending exactly on a cell edge stays out of the next cell.
    return {lo(b.left), lo(b.top), hi(b.right), hi(b.bottom)};
}

void SpatialIndex::unlink(int slot) {
    const CellRange& r = entries_[slot].cells;
    if (r.count() > kWideCells) {
        if (auto pos = std::find(wide_.begin(), wide_.end(), slot); pos != wide_.end()) {
            *pos = wide_.back();
            wide_.pop_back();
        }
        return;
    }
    for (int cy = r.y0; cy <= r.y1; ++cy)
        for (int cx = r.x0; cx <= r.x1; ++cx) {
            auto it = cells_.find(key(cx, cy));
            if (it == cells_.end()) continue;
            auto& v = it->second;
            if (auto pos = std::find(v.begin(), v.end(), slot); pos != v.end()) {
                *pos = v.back();
                v.pop_back();
            }
            if (v.empty()) cells_.erase(it);
        }
}

void SpatialIndex::link(int slot) {
    const CellRange& r = entries_[slot].cells;
    if (r.count() > kWideCells) {
        wide_.push_back(slot);
        return;
    }
    for (int cy = r.y0; cy <= r.y1; ++cy)
        for (int cx = r.x0; cx <= r.x1; ++cx) cells_[key(cx, cy)].push_back(slot);
}

void SpatialIndex::update(Piece& p, const Box& box) {
    CellRange r = cells_of(box);
    if (r.empty()) {
        remove(p);
        return;
    }
    if (p.index_slot_ < 0) {
        int slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            slot = int(entries_.size());
            entries_.push_back({});
        }
        entries_[slot] = {&p, r, 0};
        p.index_slot_ = slot;
        link(slot);
        return;
    }
    Entry& e = entries_[p.index_slot_];
    if (e.cells == r) return;
    unlink(p.index_slot_);
    e.cells = r;
    link(p.index_slot_);
}

void SpatialIndex::remove(Piece& p) {
    if (p.index_slot_ < 0) return;
    unlink(p.index_slot_);
    entries_[p.index_slot_] = {};
    free_.push_back(p.index_slot_);
    p.index_slot_ = -1;
}

void SpatialIndex::clear() {
    for (auto& e : entries_)
        if (e.piece) e.piece->index_slot_ = -1;
    entries_.clear();
    free_.clear();
    wide_.clear();
    cells_.clear();
}

bool segment_meets_box(double x1, double y1, double x2, double y2, const Box& b) {
    if (b.empty()) return false;
    // Liang–Barsky clipping against the box; the exclusive right and bottom edges
    // are pulled in by a hair so a segment ending exactly on them misses.
    const double eps = 1e-9;
    const double left = b.left, right = b.right - eps, top = b.top, bottom = b.bottom - eps;
    double t0 = 0, t1 = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    auto clip = [&](double p, double q) {
        if (p == 0) return q >= 0;
        double r = q / p;
        if (p < 0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
        return true;
    };
    return clip(-dx, x1 - left) && clip(dx, right - x1) && clip(-dy, y1 - top) && clip(dy, bottom - y1) && t0 <= t1;
}

bool circle_meets_box(double cx, double cy, double r, const Box& b) {
    if (b.empty()) return false;
    const double nx = std::clamp(cx, b.left, b.right), ny = std::clamp(cy, b.top, b.bottom);
    const double dx = cx - nx, dy = cy - ny;
    return dx * dx + dy * dy <= r * r;
}

}  // namespace tess
