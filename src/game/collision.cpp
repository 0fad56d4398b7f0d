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

bool SpatialIndex::segment_cells(double x1, double y1, double x2, double y2, std::vector<CellSpan>& out) {
    out.clear();
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return false;
    // The cells of the bounding box, as query() would take them: every run stays inside it.
    const CellRange box =
        cells_of({std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1e-6, std::max(y1, y2) + 1e-6});
    if (box.empty()) return false;
    // Walk the longer axis ("a") a cell at a time and find the span of the other ("b") in each.
    const bool rows = std::abs(y2 - y1) > std::abs(x2 - x1);
    double a1 = rows ? y1 : x1, b1 = rows ? x1 : y1, a2 = rows ? y2 : x2, b2 = rows ? x2 : y2;
    if (a2 < a1) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    const int m0 = rows ? box.y0 : box.x0, m1 = rows ? box.y1 : box.x1;
    const int n0 = rows ? box.x0 : box.y0, n1 = rows ? box.x1 : box.y1;
    if (int64_t(m1) - m0 + 1 > kWideCells) return false;
    const double lim = kCellLimit;
    // As cells_of() takes a cell, without a call to floor() twice a column: clamped first, the
    // quotient fits an int, and truncation rounds a negative one up.
    auto cell = [&](double v) {
        const double q = std::clamp(v / kCell, -lim, lim - 1);
        const int i = int(q);
        return i - (q < i);
    };
    const double slope = a2 > a1 ? (b2 - b1) / (a2 - a1) : 0;
    for (int m = m0; m <= m1; ++m) {
        // The ends of the walk keep the segment's own ends, so cells clamped at the limit still
        // see the segment that lies beyond it.
        const double lo_a = m == m0 ? a1 : m * kCell, hi_a = m == m1 ? a2 : (m + 1) * kCell;
        const double u = b1 + (lo_a - a1) * slope, v = b1 + (hi_a - a1) * slope;
        const double slack = 1e-6 + 1e-9 * std::max(std::abs(u), std::abs(v));
        const int lo = std::max(n0, cell(std::min(u, v) - slack)), hi = std::min(n1, cell(std::max(u, v) + slack));
        if (lo <= hi) out.push_back({m, lo, hi, rows});
    }
    return true;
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
            if (v.empty()) {
                cells_.erase(it);
                mirror(cx, cy, nullptr);
            }
        }
}

void SpatialIndex::link(int slot) {
    const CellRange& r = entries_[slot].cells;
    if (r.count() > kWideCells) {
        wide_.push_back(slot);
        return;
    }
    for (int cy = r.y0; cy <= r.y1; ++cy)
        for (int cx = r.x0; cx <= r.x1; ++cx) {
            auto [it, fresh] = cells_.try_emplace(key(cx, cy));
            it->second.push_back(slot);
            if (fresh) mirror(cx, cy, &it->second);
        }
}

void SpatialIndex::mirror(int cx, int cy, std::vector<int>* list) {
    const uint32_t ux = uint32_t(cx - dense_x_), uy = uint32_t(cy - dense_y_);
    if (ux < uint32_t(dense_w_) && uy < uint32_t(dense_h_)) {
        dense_[size_t(uy) * size_t(dense_w_) + ux] = list;
        return;
    }
    if (!list) return;
    // A new cell outside: grow towards it with room to spare, so a level filling up grows the
    // array a few times only, then copy the map's lists in.
    int64_t x0 = cx - 8, y0 = cy - 8, x1 = int64_t(cx) + 8, y1 = int64_t(cy) + 8;
    if (dense_w_ > 0) {
        const int64_t ox1 = int64_t(dense_x_) + dense_w_ - 1, oy1 = int64_t(dense_y_) + dense_h_ - 1;
        x0 = cx < dense_x_ ? cx - std::max<int64_t>(8, dense_w_ / 2) : dense_x_;
        x1 = cx > ox1 ? cx + std::max<int64_t>(8, dense_w_ / 2) : ox1;
        y0 = cy < dense_y_ ? cy - std::max<int64_t>(8, dense_h_ / 2) : dense_y_;
        y1 = cy > oy1 ? cy + std::max<int64_t>(8, dense_h_ / 2) : oy1;
    }
    x0 = std::max<int64_t>(x0, -kCellLimit);
    y0 = std::max<int64_t>(y0, -kCellLimit);
    x1 = std::min<int64_t>(x1, kCellLimit);
    y1 = std::min<int64_t>(y1, kCellLimit);
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > kDenseCells) return;
    dense_x_ = int(x0);
    dense_y_ = int(y0);
    dense_w_ = int(x1 - x0 + 1);
    dense_h_ = int(y1 - y0 + 1);
    dense_.assign(size_t(dense_w_) * size_t(dense_h_), nullptr);
    for (auto& [k, v] : cells_) {
        const uint32_t kx = uint32_t(int32_t(k >> 32) - dense_x_), ky = uint32_t(int32_t(uint32_t(k)) - dense_y_);
        if (kx < uint32_t(dense_w_) && ky < uint32_t(dense_h_)) dense_[size_t(ky) * size_t(dense_w_) + kx] = &v;
    }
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
    dense_.clear();
    dense_x_ = dense_y_ = dense_w_ = dense_h_ = 0;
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
