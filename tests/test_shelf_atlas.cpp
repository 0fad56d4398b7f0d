// Shelf packing on texture pages: nothing overlaps, a full atlas starts over the page used longest
// ago and forgets what was on it, and text that changes every frame stays within its pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/shelf_atlas.hpp"

namespace tess {
namespace {

constexpr int kPad = 2, kReserve = 4;

// Every held spot lies on its page, clear of the reserved square and of every other spot's
// rectangle with its padding.
void expect_sound(const ShelfAtlas& atlas, int page_w, int page_h) {
    const auto all = atlas.entries();
    for (size_t i = 0; i < all.size(); ++i) {
        const auto& [key, a] = all[i];
        ASSERT_GE(a.page, 0) << key;
        ASSERT_LT(a.page, atlas.pages()) << key;
        ASSERT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w + kPad <= page_w && a.y + a.h + kPad <= page_h) << key;
        ASSERT_FALSE(a.x < kReserve + kPad && a.y < kReserve + kPad) << key << " over the reserved square";
        for (size_t j = i + 1; j < all.size(); ++j) {
            const auto& [other, b] = all[j];
            if (a.page != b.page) continue;
            const bool apart = a.x + a.w + kPad <= b.x || b.x + b.w + kPad <= a.x || a.y + a.h + kPad <= b.y ||
                               b.y + b.h + kPad <= a.y;
            ASSERT_TRUE(apart) << key << " overlaps " << other;
        }
    }
}

TEST(ShelfAtlas, PlacementsNeverOverlapThroughFillingAndStartingOver) {
    struct Case {
        const char* name;
        int page_w, page_h, pages, min_w, max_w, min_h, max_h;
    };
    // Lines of one height, mixed sizes, and rectangles near a page's own size.
    const Case cases[] = {
        {"one height", 512, 256, 2, 10, 200, 30, 30},
        {"mixed", 1024, 512, 3, 1, 400, 1, 120},
        {"large", 256, 256, 2, 100, 250, 60, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShelfAtlas atlas(c.page_w, c.page_h, c.pages, kPad, kReserve, true);
        uint32_t seed = 12345;
        auto next = [&](int lo, int hi) {
            seed = seed * 1664525u + 1013904223u;
            return lo + int((seed >> 8) % uint32_t(hi - lo + 1));
        };
        int emptied_count = 0;
        for (int n = 0; n < 600; ++n) {
            const int w = next(c.min_w, c.max_w), h = next(c.min_h, c.max_h);
            const std::string key = "k" + std::to_string(n);
            int emptied = -2;
            const auto spot = atlas.add(key, w, h, uint64_t(n / 10), &emptied);
            if (!atlas.fits(w, h)) {
                EXPECT_FALSE(spot);
                continue;
            }
            ASSERT_TRUE(spot) << key;
            EXPECT_EQ(spot->w, w);
            EXPECT_EQ(spot->h, h);
            emptied_count += emptied >= 0;
            const ShelfAtlas::Spot* found = atlas.find(key, uint64_t(n / 10));
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->page, spot->page);
            EXPECT_EQ(found->x, spot->x);
            EXPECT_EQ(found->y, spot->y);
            EXPECT_LE(atlas.pages(), c.pages);
            expect_sound(atlas, c.page_w, c.page_h);
        }
        EXPECT_GT(emptied_count, 0);  // the case really went through full pages
    }
}

TEST(ShelfAtlas, LinesOfOneHeightFillAPageBeforeTheNext) {
    ShelfAtlas atlas(1024, 1024, 4, kPad, kReserve, true);
    // 10 of 100 + 2 fit a 1024 shelf; below the reserved square's shelf (6 high) 31 shelves of 32.
    for (int n = 0; n < 10 * 31; ++n) ASSERT_EQ(atlas.add("line" + std::to_string(n), 100, 30, 1)->page, 0) << n;
    EXPECT_EQ(atlas.add("one more", 100, 30, 1)->page, 1);
}

TEST(ShelfAtlas, AFullAtlasStartsOverThePageUsedLongestAgo) {
    ShelfAtlas atlas(256, 256, 2, kPad, kReserve, true);
    // Each 200x100 takes a shelf of its own; two fit a page below the reserved square.
    for (const char* k : {"a", "b"}) ASSERT_EQ(atlas.add(k, 200, 100, 1)->page, 0);
    for (const char* k : {"c", "d"}) ASSERT_EQ(atlas.add(k, 200, 100, 2)->page, 1);
    const ShelfAtlas::Spot a = *atlas.find("a", 3);  // page 0 drawn again, so page 1 is the older
    int emptied = -1;
    const auto e = atlas.add("e", 200, 100, 4, &emptied);
    ASSERT_TRUE(e);
    EXPECT_EQ(emptied, 1);
    EXPECT_EQ(e->page, 1);
    // What was on the emptied page is forgotten, so its stale pixels are never drawn for it.
    EXPECT_EQ(atlas.find("c", 4), nullptr);
    EXPECT_EQ(atlas.find("d", 4), nullptr);
    const ShelfAtlas::Spot* still = atlas.find("a", 4);
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->page, a.page);
    EXPECT_EQ(still->x, a.x);
    EXPECT_EQ(still->y, a.y);
    ASSERT_NE(atlas.find("b", 4), nullptr);
    EXPECT_EQ(atlas.size(), 3u);
    // A key that comes back after it was forgotten gets a fresh spot.
    emptied = -1;
    const auto c = atlas.add("c", 200, 100, 5, &emptied);
    ASSERT_TRUE(c);
    EXPECT_EQ(emptied, -1);
    EXPECT_EQ(c->page, 1);
    EXPECT_NE(c->y, e->y);
}

TEST(ShelfAtlas, AForgottenKeyPlacedAgainKeepsItsNewSpot) {
    ShelfAtlas atlas(256, 256, 2, kPad, kReserve, true);
    ASSERT_EQ(atlas.add("a", 200, 100, 1)->page, 0);
    atlas.forget("a");  // its pixels never went up
    EXPECT_EQ(atlas.find("a", 1), nullptr);
    ASSERT_EQ(atlas.add("b", 200, 100, 1)->page, 0);
    ASSERT_EQ(atlas.add("a", 200, 100, 2)->page, 1);
    ASSERT_EQ(atlas.add("c", 200, 100, 2)->page, 1);
    int emptied = -1;
    ASSERT_TRUE(atlas.add("d", 200, 100, 3, &emptied));
    EXPECT_EQ(emptied, 0);
    // Starting over page 0, where "a" once was, leaves "a" on page 1 alone.
    const ShelfAtlas::Spot* a = atlas.find("a", 3);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->page, 1);
    EXPECT_EQ(atlas.find("b", 3), nullptr);
}

TEST(ShelfAtlas, RefusesWhatCannotFitAndAFullAtlasThatKeepsItsPlaces) {
    struct Case {
        const char* name;
        int w, h;
        bool fits;
    };
    // A page of 256 with 2 of padding, and 6 kept at the top for the reserved square.
    const Case cases[] = {{"widest", 254, 10, true},
                          {"too wide", 255, 10, false},
                          {"tallest", 10, 248, true},
                          {"too tall", 10, 249, false},
                          {"empty", 0, 10, false}};
    for (const Case& c : cases) {
        ShelfAtlas one(256, 256, 1, kPad, kReserve, false);
        int emptied = -2;
        EXPECT_EQ(bool(one.add(c.name, c.w, c.h, 1, &emptied)), c.fits) << c.name;
        EXPECT_EQ(emptied, -1) << c.name;
    }
    // Pictures never move, so a full atlas that does not recycle refuses and keeps what it has.
    ShelfAtlas pictures(256, 256, 1, kPad, kReserve, false);
    ASSERT_TRUE(pictures.add("tall", 10, 248, 1));
    EXPECT_FALSE(pictures.add("tall", 20, 10, 1));  // held already
    EXPECT_FALSE(pictures.add("more", 250, 20, 2));
    const ShelfAtlas::Spot* tall = pictures.find("tall", 2);
    ASSERT_NE(tall, nullptr);
    EXPECT_EQ(tall->w, 10);
    EXPECT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures.pages(), 1);
}

TEST(ShelfAtlas, TextThatChangesEveryFrameStaysWithinItsPages) {
    ShelfAtlas atlas(512, 256, 2, kPad, kReserve, true);
    size_t most = 0;
    for (int frame = 0; frame < 20000; ++frame) {
        // A counter, and a title drawn every frame beside it.
        const std::string counter = "time " + std::to_string(frame);
        if (!atlas.find("title", uint64_t(frame))) {
            ASSERT_TRUE(atlas.add("title", 300, 40, uint64_t(frame)));
        }
        ASSERT_TRUE(atlas.add(counter, 60 + frame % 40, 20, uint64_t(frame)));
        ASSERT_NE(atlas.find(counter, uint64_t(frame)), nullptr);
        ASSERT_NE(atlas.find("title", uint64_t(frame)), nullptr);
        most = std::max(most, atlas.size());
    }
    EXPECT_EQ(atlas.pages(), 2);
    // Two pages of 512x256 hold a few hundred counters at most.
    EXPECT_LT(most, 2u * (512 / 62) * (256 / 22));
    expect_sound(atlas, 512, 256);
}

}  // namespace
}  // namespace tess
