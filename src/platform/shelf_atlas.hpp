// shelf_atlas.hpp: where rectangles go on a few texture pages, in rows ("shelves"), so that
// many small pictures or lines of text share one texture and can be drawn in one batch.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tess {

class ShelfAtlas {
public:
    struct Spot {
        int page = -1, x = 0, y = 0, w = 0, h = 0;
    };
    // Pages of page_w × page_h, at most max_pages of them. `pad` pixels are kept free right of
    // and below every rectangle, so filtering never reaches a neighbour. Every page keeps a
    // `reserve` × `reserve` square at its top left for the caller (a white spot for fills).
    // With `recycle`, a full atlas starts the page used longest ago over; without, it is full.
    ShelfAtlas(int page_w, int page_h, int max_pages, int pad, int reserve, bool recycle);

    // The spot held for `key`, or null; a found key marks its page used at `now`.
    const Spot* find(const std::string& key, uint64_t now);
    // Room for a w × h rectangle under `key` (which must not be held). Null when it could never
    // fit a page, or the atlas is full and does not recycle. When a page had to be started over,
    // `emptied` says which: every key that was on it is gone and its pixels may be overwritten.
    std::optional<Spot> add(const std::string& key, int w, int h, uint64_t now, int* emptied = nullptr);
    // Drops `key` (its pixels never went up); its room stays unused until its page starts over.
    void forget(const std::string& key) { spots_.erase(key); }
    // A new page the caller must create the texture for is one past the old count.
    int pages() const { return int(pages_.size()); }
    size_t size() const { return spots_.size(); }
    bool fits(int w, int h) const;
    std::vector<std::pair<std::string, Spot>> entries() const;

private:
    struct Shelf {
        int y = 0, h = 0, x = 0;
    };
    struct Page {
        std::vector<Shelf> shelves;
        int next_y = 0;
        uint64_t used = 0;
        std::vector<std::string> keys;
    };
    bool place(int page, int w, int h, Spot& out);
    void start_over(Page& p);

    int page_w_, page_h_, max_pages_, pad_, reserve_;
    bool recycle_;
    std::vector<Page> pages_;
    std::unordered_map<std::string, Spot> spots_;
};

}  // namespace tess
