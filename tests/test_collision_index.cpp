// test_collision_index.cpp: the grid behind collision queries copes with any box a piece can have.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/collision.hpp"
#include "game/keys.hpp"
#include "game/random.hpp"
#include "player/player.hpp"
#include "support.hpp"

namespace tess {
namespace {

std::vector<Piece*> candidates(SpatialIndex& index, const Box& area) {
    std::vector<Piece*> out;
    index.query(area, [&](Piece& p) { out.push_back(&p); });
    return out;
}

bool has(const std::vector<Piece*>& v, const Piece* p) { return std::find(v.begin(), v.end(), p) != v.end(); }

// A piece at 1e15 once made the index convert the coordinate to an int unchecked and
// walk about 2^32 cells; a scale of 1e12 did the same with the box's width.
TEST(CollisionIndex, FarHugeAndNanBoxesNeitherHangNorCrash) {
    SpatialIndex index;
    Piece near, far, huge, nan, endless;
    index.update(near, {0, 0, 32, 32});
    index.update(far, {1e15, 1e15, 1e15 + 32, 1e15 + 32});
    index.update(huge, {-3.2e13, -16, 3.2e13, 16});  // a 64-pixel picture at xscale=1e12
    index.update(nan, {std::nan(""), 0, std::nan(""), 32});
    index.update(endless, {-INFINITY, -INFINITY, INFINITY, INFINITY});
    EXPECT_EQ(index.size(), 4u);  // the NaN box meets nothing, so it is not kept

    auto at_home = candidates(index, {10, 10, 20, 20});
    EXPECT_TRUE(has(at_home, &near));
    EXPECT_TRUE(has(at_home, &huge));
    EXPECT_TRUE(has(at_home, &endless));
    EXPECT_FALSE(has(at_home, &far));
    EXPECT_FALSE(has(at_home, &nan));

    auto out_there = candidates(index, {1e15 + 1, 1e15 + 1, 1e15 + 2, 1e15 + 2});
    EXPECT_TRUE(has(out_there, &far));
    EXPECT_FALSE(has(out_there, &near));

    // A query over everything visits each piece once.
    auto everything = candidates(index, {-1e300, -1e300, 1e300, 1e300});
    EXPECT_EQ(everything.size(), 4u);

    // Wide pieces move back into the cells, and out again, like any other.
    index.update(huge, {100, 100, 110, 110});
    EXPECT_FALSE(has(candidates(index, {10, 10, 20, 20}), &huge));
    EXPECT_TRUE(has(candidates(index, {101, 101, 102, 102}), &huge));
    index.update(near, {-1e300, 0, 1e300, 1});
    EXPECT_TRUE(has(candidates(index, {5e299, 0, 6e299, 1}), &near));
    index.remove(endless);
    index.remove(near);
    EXPECT_FALSE(has(candidates(index, {10, 10, 20, 20}), &endless));
    EXPECT_EQ(index.size(), 2u);
    index.clear();
    EXPECT_EQ(index.size(), 0u);
}

// The same in a running game: the player keeps playing beside a wall thrown far away and
// one scaled across the world.
TEST(CollisionIndex, APieceFarOutsideTheLevelKeepsTheGameRunning) {
    testing::LevelRun run(std::map<std::string, std::string>{{"level1",
                                                              "tessarine-level 1\n"
                                                              "map\n"
                                                              "#####\n"
                                                              "#P..#\n"
                                                              "#####\n"
                                                              "end\n"}});
    ASSERT_TRUE(run.game->load_error().empty()) << run.game->load_error();
    auto walls = run.game->all(KindName("wall"));
    ASSERT_GE(walls.size(), 3u);
    const PieceId far = walls[0]->id, wide = walls[1]->id;
    walls[0]->set_pos(1e15, -1e15);
    walls[1]->set_scale(1e12, 1);
    InputFrame in;
    in.keys_held = {kKeyAction};
    run.frames(120, in);
    ASSERT_TRUE(run.game->find(far));
    EXPECT_EQ(run.game->find(far)->x(), 1e15);
    ASSERT_TRUE(run.game->find(wide));
    EXPECT_TRUE(run.game->piece_at_point(1e9, run.game->find(wide)->y() + 1, KindName("wall")));
    ASSERT_TRUE(run.player());
}

// Pieces wandering in and out of cells, thrown far out and back, removed and put back: every
// query still meets every piece whose box meets the area, as the index grows its region.
TEST(CollisionIndex, PiecesOnTheMoveAreFoundWhereverTheyWent) {
    SpatialIndex index;
    std::vector<Piece> pieces(300);
    std::vector<Box> boxes(pieces.size());
    Random rng(9);
    auto place = [&](size_t i) {
        const int how = rng.irange(0, 19);
        const double x = how == 0 ? 1e15 : rng.range(-3000, 9000), y = how == 1 ? -1e12 : rng.range(-3000, 9000);
        const double w = how == 2 ? 5000 : rng.range(1, 90), h = rng.range(1, 90);
        boxes[i] = how == 3 ? Box{} : Box{x, y, x + w, y + h};
        index.update(pieces[i], boxes[i]);
    };
    for (size_t i = 0; i < pieces.size(); ++i) place(i);
    for (int round = 0; round < 200; ++round) {
        for (int k = 0; k < 20; ++k) place(size_t(rng.irange(0, int(pieces.size()) - 1)));
        const double x = rng.range(-3500, 9500), y = rng.range(-3500, 9500), r = rng.range(1, 400);
        const Box area{x, y, x + r, y + r};
        const auto seen = candidates(index, area);
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (boxes[i].overlaps(area)) {
                ASSERT_TRUE(has(seen, &pieces[i])) << "round " << round << ", piece " << i;
            }
            // Each piece is met over its own box, moved lately or long ago.
            if (!boxes[i].empty()) {
                ASSERT_TRUE(has(candidates(index, boxes[i]), &pieces[i])) << "round " << round << ", piece " << i;
            }
        }
        // And the same along a segment across the area.
        std::vector<Piece*> along;
        index.query_segment(x, y, x + r, y + r / 3, [&](Piece& p) { along.push_back(&p); });
        for (size_t i = 0; i < pieces.size(); ++i)
            if (segment_meets_box(x, y, x + r, y + r / 3, boxes[i])) {
                ASSERT_TRUE(has(along, &pieces[i])) << "round " << round << ", piece " << i;
            }
    }
}

// What a sight line must find: the earliest created piece of the family whose box the closed
// segment meets, looked for among every piece there is.
Piece* first_met(Game& game, double x1, double y1, double x2, double y2, const Piece* exclude = nullptr) {
    Piece* best = nullptr;
    for (Piece* p : game.all_pieces())
        if (p != exclude && game.is_a(*p, KindName("wall")) && segment_meets_box(x1, y1, x2, y2, p->box()) &&
            (!best || p->id < best->id))
            best = p;
    return best;
}

// A few walls on tile and cell edges, a wide one over several cells and a far one, created
// far end first so the earliest created is not the nearest; and a roaming shape, not a wall.
struct SightWorld {
    testing::LevelRun run{std::map<std::string, std::string>{}, ""};
    Game& game = *run.game;
    SightWorld() {
        game.create(KindName("wall"), 256, 64);  // the earliest: met by its corner alone below
        for (auto [x, y] : {std::pair{1024.0, 1024.0},
                            {512, 512},
                            {256, 256},
                            {128, 128},
                            {64, 64},
                            {64, 0},
                            {96, 32},
                            {192, 64},
                            {0, 192},
                            {3000, 64},
                            {64, 3000}})
            game.create(KindName("wall"), x, y);
        if (Piece* wide = game.create(KindName("wall"), 320, 640)) wide->set_scale(12, 1);  // 384 x 32
        game.create(KindName("wall"), 1e15, 1e15);
        game.create(KindName("enemy_dot"), 400, 400);
    }
};

// The cells along a segment hold everything its bounding box held that it meets, so a sight
// line finds what looking through the whole box found, ends either way round.
TEST(SightLines, FindTheEarliestPieceTheSegmentMeetsAsTheWholeBoxDid) {
    SightWorld w;
    Game& g = w.game;
    ASSERT_EQ(g.count("wall"), 14);
    struct Case {
        const char* what;
        double x1, y1, x2, y2;
        bool meets;
    };
    const Case cases[] = {
        {"diagonal through cell corners", 0, 0, 1100, 1100, true},
        {"diagonal past every wall", 40, 0, 0, 40, false},
        {"shallow diagonal", 100, 200, 3100, 80, true},
        {"steep diagonal", 70, 0, 100, 3100, true},
        {"along a cell edge", 64, -50, 64, 3100, true},
        {"along a wall's open bottom edge", 0, 64, 60, 64, false},
        {"along a wall's top edge", 0, 32, 120, 32, true},
        {"touching a top-left corner", 0, 0, 64, 64, true},
        {"ending a hair short of a corner", 0, 0, 63.999, 63.999, false},
        {"touching a wall's open bottom-right corner only", 200, 200, 160, 160, false},
        // (256, 64) is the wall's corner, but the line through it works out a hair short of it there.
        {"ending on a corner where the line rounds short", 3, 0, 256, 64, true},
        {"zero length inside a wall", 80, 80, 80, 80, true},
        {"zero length on a corner", 128, 128, 128, 128, true},
        {"zero length in the open", 40, 40, 40, 40, false},
        {"long, only the wide wall", 300, 650, 300 + 5000, 650 + 10, true},
        {"long, between the walls", -2000, 2000, 2500, 2000, false},
        {"across the whole level", -100, -90, 3200, 3100, true},
        {"grazing the wide wall's end", 704, 600, 704, 700, false},
        {"far out at the far wall", 1e15 + 1, 1e15 + 1, 1e15 + 50, 1e15 + 20, true},
        {"from home to the far wall", 10, 10, 1e15 + 5, 1e15 + 5, true},
        {"endless, through a row of walls", -INFINITY, 80, INFINITY, 80, true},
    };
    for (const Case& c : cases) {
        for (bool back : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (back ? ", backwards" : ""));
            const double x1 = back ? c.x2 : c.x1, y1 = back ? c.y2 : c.y1, x2 = back ? c.x1 : c.x2,
                         y2 = back ? c.y1 : c.y2;
            Piece* want = first_met(g, x1, y1, x2, y2);
            EXPECT_EQ(want != nullptr, c.meets);
            EXPECT_EQ(g.collide_line(x1, y1, x2, y2, KindName("wall")), want);
            // Leaving the one found out finds the next earliest.
            if (want) {
                EXPECT_EQ(g.collide_line(x1, y1, x2, y2, KindName("wall"), want), first_met(g, x1, y1, x2, y2, want));
            }
        }
    }
    // A line with an undefined end meets nothing, whichever end it is.
    EXPECT_EQ(g.collide_line(80, 80, std::nan(""), 80, KindName("wall")), nullptr);
    EXPECT_EQ(g.collide_line(std::nan(""), 80, 80, 80, KindName("wall")), nullptr);
}

// Thousands of segments over a field of walls, ends on the tile grid, on the cell grid and in
// between, short and long: the cells along each find what every piece looked at one by one finds.
TEST(SightLines, RandomSegmentsOverAFieldFindWhatLookingAtEveryPieceFinds) {
    testing::LevelRun run{std::map<std::string, std::string>{}, ""};
    Game& g = *run.game;
    Random rng(5);
    for (int i = 0; i < 400; ++i) g.create(KindName("wall"), 32 * rng.irange(0, 120), 32 * rng.irange(0, 120));
    auto end = [&](int kind) {
        switch (kind) {
            case 0:
                return 32.0 * rng.irange(-2, 122);
            case 1:
                return 64.0 * rng.irange(-1, 61);
            default:
                return rng.range(-100, 3940);
        }
    };
    int met = 0;
    for (int i = 0; i < 6000; ++i) {
        const int kind = i % 3;
        const double x1 = end(kind), y1 = end(kind);
        // Every third a short look, as probes cast; the others anywhere over the field.
        const double x2 = i % 3 == 2 ? x1 + rng.range(-40, 40) : end(kind),
                     y2 = i % 3 == 2 ? y1 + rng.range(-40, 40) : end(kind);
        Piece* want = first_met(g, x1, y1, x2, y2);
        met += want != nullptr;
        ASSERT_EQ(g.collide_line(x1, y1, x2, y2, KindName("wall")), want)
            << "from (" << x1 << ", " << y1 << ") to (" << x2 << ", " << y2 << ")";
    }
    // Both outcomes came up often enough to mean something.
    EXPECT_GT(met, 1000);
    EXPECT_LT(met, 5000);
}

// One piece in every cell of a 100 x 100 field: a line across it looks at the cells it crosses
// (about two a column), not at the ten thousand in its bounding box; everything it meets is among them.
TEST(SightLines, ALongDiagonalLooksOnlyAtTheCellsItCrosses) {
    SpatialIndex index;
    std::vector<Piece> field(10000);
    for (int i = 0; i < 10000; ++i) {
        const double x = 64.0 * (i % 100) + 16, y = 64.0 * (i / 100) + 16;
        index.update(field[i], {x, y, x + 32, y + 32});
    }
    struct Case {
        double x1, y1, x2, y2;
        size_t most;
    };
    for (const Case& c : {Case{0, 0, 6400, 6400, 300}, Case{6400, 10, 0, 6390, 300}, Case{0, 20, 6400, 20, 100},
                          Case{3230, 6400, 3230, 0, 100}, Case{5, 5, 6395, 2000, 300}}) {
        SCOPED_TRACE(::testing::Message() << "(" << c.x1 << ", " << c.y1 << ") to (" << c.x2 << ", " << c.y2 << ")");
        std::vector<Piece*> seen;
        index.query_segment(c.x1, c.y1, c.x2, c.y2, [&](Piece& p) { seen.push_back(&p); });
        EXPECT_LE(seen.size(), c.most);
        int met = 0;
        for (int i = 0; i < 10000; ++i) {
            const double x = 64.0 * (i % 100) + 16, y = 64.0 * (i / 100) + 16;
            if (!segment_meets_box(c.x1, c.y1, c.x2, c.y2, {x, y, x + 32, y + 32})) continue;
            ++met;
            EXPECT_TRUE(has(seen, &field[i])) << "missed the piece at " << x << ", " << y;
        }
        EXPECT_GE(met, 1);
    }
    // Each piece once, even where runs of cells overlap.
    std::vector<Piece*> seen;
    index.query_segment(0, 0, 6400, 6400, [&](Piece& p) { seen.push_back(&p); });
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
}

}  // namespace
}  // namespace tess
