// shelf_atlas.cpp: shelf packing on a few pages, the page used longest ago started over when full.
#include "platform/shelf_atlas.hpp"

#include <algorithm>

namespace tess {

// Packs rectangles into rows, called shelves, on at most max_pages_ pages and remembers each one's
// spot under its key. add tries the existing pages in order, then opens a new page, and with
// recycle_ set finally clears the page with the lowest used time. find raises that time, so
// look-ups decide which page survives. Clearing a page drops its keys, and their owners must add
// them again.
ShelfAtlas::ShelfAtlas(int page_w, int page_h, int max_pages, int pad, int reserve, bool recycle)
    : page_w_(page_w), page_h_(page_h), max_pages_(max_pages), pad_(pad), reserve_(reserve), recycle_(recycle) {}

bool ShelfAtlas::fits(int w, int h) const {
    // Tests against a freshly started page, where the reserved shelf already takes reserve_ + pad_
    // of the height.
    return w > 0 && h > 0 && w + pad_ <= page_w_ && h + pad_ + (reserve_ > 0 ? reserve_ + pad_ : 0) <= page_h_;
}

void ShelfAtlas::start_over(Page& p) {
    const int page = int(&p - pages_.data());
    for (const std::string& k : p.keys)
        if (auto it = spots_.find(k); it != spots_.end() && it->second.page == page) spots_.erase(it);
    p.keys.clear();
    p.shelves.clear();
    p.next_y = 0;
    if (reserve_ > 0) {
        // The reserved square opens the first shelf, so nothing is ever placed over it.
        p.shelves.push_back({0, reserve_ + pad_, reserve_ + pad_});
        p.next_y = reserve_ + pad_;
    }
}

bool ShelfAtlas::place(int page, int w, int h, Spot& out) {
    Page& p = pages_[size_t(page)];
    const int need_w = w + pad_, need_h = h + pad_;
    // The lowest shelf it fits, and not one far taller, so lines of one size fill a shelf together.
    Shelf* best = nullptr;
    // With h 18 and pad_ 2, need_h is 20, so shelves 20 to 30 high qualify and one of 31 is passed
    // over.
    for (Shelf& s : p.shelves)
        if (s.h >= need_h && s.h <= need_h + need_h / 2 && s.x + need_w <= page_w_ && (!best || s.h < best->h))
            best = &s;
    if (!best) {
        if (p.next_y + need_h > page_h_ || need_w > page_w_) return false;
        p.shelves.push_back({p.next_y, need_h, 0});
        p.next_y += need_h;
        // Taken after push_back, which may move the shelves in memory.
        best = &p.shelves.back();
    }
    out = {page, best->x, best->y, w, h};
    best->x += need_w;
    return true;
}

std::optional<ShelfAtlas::Spot> ShelfAtlas::add(const std::string& key, int w, int h, uint64_t now, int* emptied) {
    if (emptied) *emptied = -1;
    if (!fits(w, h) || spots_.count(key)) return std::nullopt;
    Spot spot;
    bool placed = false;
    for (int i = 0; i < int(pages_.size()) && !placed; ++i) placed = place(i, w, h, spot);
    if (!placed && int(pages_.size()) < max_pages_) {
        pages_.emplace_back();
        start_over(pages_.back());
        placed = place(int(pages_.size()) - 1, w, h, spot);
    }
    if (!placed) {
        if (!recycle_ || pages_.empty()) return std::nullopt;
        const auto oldest =
            std::min_element(pages_.begin(), pages_.end(), [](const Page& a, const Page& b) { return a.used < b.used; });
        const int page = int(oldest - pages_.begin());
        start_over(*oldest);
        // Tells the caller which page lost its earlier spots; -1 means none did.
        if (emptied) *emptied = page;
        placed = place(page, w, h, spot);
        if (!placed) return std::nullopt;
    }
    Page& p = pages_[size_t(spot.page)];
    // A smaller now never makes the page look older.
    p.used = std::max(p.used, now);
    p.keys.push_back(key);
    spots_[key] = spot;
    return spot;
}

// The pointer is into spots_ and dies once a later add clears that page.
const ShelfAtlas::Spot* ShelfAtlas::find(const std::string& key, uint64_t now) {
    auto it = spots_.find(key);
    if (it == spots_.end()) return nullptr;
    Page& p = pages_[size_t(it->second.page)];
    p.used = std::max(p.used, now);
    return &it->second;
}

// Leaves the used times alone, so listing does not affect which page is recycled next.
std::vector<std::pair<std::string, ShelfAtlas::Spot>> ShelfAtlas::entries() const {
    return {spots_.begin(), spots_.end()};
}

}  // namespace tess
