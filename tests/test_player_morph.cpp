// test_player_morph.cpp: shape pictures and codes, shape setters, the player's creation, lightning and short-lived marks.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "drawing_log.hpp"
#include "player/lightning.hpp"
#include "player/morph.hpp"
#include "player_support.hpp"

namespace tess {
namespace {

using testing::DrawingLog;
using testing::Held;
using testing::hold;
using testing::player_at;
using testing::PlayerRun;
using testing::room;

TEST(Morph, PictureAndShapeCodeCorrespondOneToOne) {
    PlayerRun run(room("#...#", player_at(56, 48, "player_dot")));
    Game& g = *run.game;
    Piece& p = *run.player();
    struct Case {
        const char* picture;
        int points;  // after PLAYER_INIT from a code of 3
    } cases[] = {{"player_dot", 1},    {"player_line", 2},     {"player_triangle", 3},
                 {"player_square", 4}, {"player_pentagon", 3}, {"wall", 3}};
    for (const Case& c : cases) {
        g.set_picture(p, c.picture);
        // Each case starts from code 3, so the last two rows, which still expect 3, show that a
        // picture outside the four shapes leaves the code as it was instead of resetting it.
        p["player_points"] = 3;
        PLAYER_INIT(g, p);
        EXPECT_EQ(p.get("player_points"), c.points) << c.picture;
    }
    const char* pictures[] = {"player_dot", "player_line", "player_triangle", "player_square"};
    // Shape codes start at 1 and the array at 0, so code 3 reads pictures[2], the triangle.
    for (int shape = 1; shape <= 4; ++shape) {
        change_player_sprite(g, p, shape);
        EXPECT_EQ(p.picture, g.picture(pictures[shape - 1])) << shape;
        // A picture that belongs to no code goes on first; otherwise the one left by
        // change_player_sprite would already match and player_sprite could pass without doing
        // anything.
        g.set_picture(p, "player_pentagon");
        p["player_points"] = shape;
        player_sprite(g, p);
        EXPECT_EQ(p.picture, g.picture(pictures[shape - 1])) << shape;
    }
    for (int other : {0, 5, -1}) {
        change_player_sprite(g, p, other);
        EXPECT_EQ(p.picture, g.picture("player_square")) << other;
    }
}

TEST(Morph, ShapeSettersSetPictureAndCodeWhenAPlayerExists) {
    PlayerRun run(room("#...#", player_at(56, 48, "player_dot")));
    const char* pictures[] = {"player_dot", "player_line", "player_triangle", "player_square"};
    // The player starts as a dot and no code here follows itself, so each setter has to change
    // both picture and code. The checks come straight after create with no frame run: the change
    // happens during creation.
    for (int shape : {3, 1, 4, 2}) {
        run.game->create(KindName("set_player_" + std::to_string(shape)), 0, 0);
        EXPECT_EQ(run.player()->get("player_points"), shape);
        EXPECT_EQ(run.player()->picture, run.game->picture(pictures[shape - 1]));
    }
    PlayerRun none(room("#...#", ""));
    EXPECT_TRUE(none.game->create(KindName("set_player_4"), 0, 0));  // nothing to change, and no harm
    EXPECT_EQ(none.player(), nullptr);
}

TEST(PlayerCreation, ShapeFromThePictureOnlyWithALevelController) {
    PlayerRun run(room("#...#", player_at(56, 48, "player_square")));
    Piece* p = run.player();
    EXPECT_EQ(p->get("player_points"), 4);
    EXPECT_EQ(p->get("playerState"), 5);
    EXPECT_EQ(p->get("movespeed"), 2);
    EXPECT_EQ(p->timer[0], 30);
    EXPECT_EQ(p->depth, -50);
    Piece* mark = run.game->first(KindName("exclamation_mark"));
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->x(), 56);
    // The mark stands 20 pixels above the player: 48 - 20 = 28.
    EXPECT_EQ(mark->y(), 28);
    EXPECT_EQ(mark->depth, -100);
    // The mark lives 180 frames: it is still there after 179 and gone after one more.
    run.frames(179);
    EXPECT_EQ(run.game->count("exclamation_mark"), 1);
    run.frames(1);
    EXPECT_EQ(run.game->count("exclamation_mark"), 0);

    // This layout is written out by hand and has no variable_exchange piece. Without it the square
    // picture is not turned into code 4, and the code stays at 1.
    PlayerRun bare("tessarine-level 1\nmap\n###\nend\n" + player_at(56, 48, "player_square"));
    EXPECT_EQ(bare.player()->get("player_points"), 1);
}

TEST(PlayerCreation, EveryPlayerAddsAnActionButtonRegion) {
    PlayerRun run(room("#...#", player_at(56, 48, "player_dot")));
    // globals.action_button names only the newest region, so the first id must be saved before
    // another player replaces it.
    const int first = run.game->globals.action_button;
    ASSERT_TRUE(run.game->key_region(first));
    run.game->create(KindName("player"), 80, 48);
    const int second = run.game->globals.action_button;
    EXPECT_NE(second, first);
    EXPECT_TRUE(run.game->key_region(first));  // earlier regions are not removed
    EXPECT_EQ(run.game->key_region(second)->key, 32);
}

// The canvas of a bare game, for calling the lightning routine directly.
struct Bolt : ::testing::Test {
    PlayerRun run{room("#...#", "")};
    DrawingLog rec;
    void SetUp() override { run.hp.platform().canvas = &rec; }
};

TEST_F(Bolt, ThreeChainedSegmentsWithBendsNoFurtherThanHalfTheDistanceAndFortyFiveDegrees) {
    const double x1 = 10, y1 = 20, x2 = 130, y2 = -40;
    const double dist = std::hypot(x2 - x1, y2 - y1);
    // Screen y grows downward while picture angles turn the other way, so the y difference is
    // negated. Here that gives atan2(60, 120), about 26.6 degrees.
    const double along = std::atan2(-(y2 - y1), x2 - x1) * 180 / std::numbers::pi;
    // remainder folds the difference into -180 to 180, so 350 and 10 degrees count as 20 apart,
    // not 340.
    auto angle_gap = [](double a, double b) { return std::abs(std::remainder(a - b, 360.0)); };
    for (int i = 0; i < 300; ++i) {
        rec.clear();
        lightning(*run.game, x1, y1, x2, y2, "red");
        ASSERT_EQ(rec.pictures.size(), 3u);
        // x and y walk along the bolt: each segment must start where the one before ended, and s.w
        // serves as its length in pixels. After the third the walk must stand on the end point,
        // with a wider tolerance for the rounding added up on the way.
        double x = x1, y = y1;
        for (auto& s : rec.pictures) {
            EXPECT_EQ(s.name, "connect");
            EXPECT_NEAR(s.x, x, 1e-9);
            EXPECT_NEAR(s.y, y, 1e-9);
            EXPECT_EQ(s.h, 1);  // vertical scale
            EXPECT_EQ(s.alpha, 1);
            x += s.w * std::cos(s.angle * std::numbers::pi / 180);
            y -= s.w * std::sin(s.angle * std::numbers::pi / 180);
        }
        EXPECT_NEAR(x, x2, 1e-6);
        EXPECT_NEAR(y, y2, 1e-6);
        // The first bend lies within half the distance of the start and 45 degrees of the line.
        EXPECT_LE(rec.pictures[0].w, dist / 2 + 1e-9);
        // A segment of almost no length has no meaningful direction, so its angle is checked only
        // above this length.
        if (rec.pictures[0].w > 1e-6) {
            EXPECT_LE(angle_gap(rec.pictures[0].angle, along), 45 + 1e-9);
        }
        // The last segment runs from the second bend to the end point, so the same two limits,
        // about 67 pixels and 45 degrees, hold that bend when measured from the far end.
        EXPECT_LE(rec.pictures[2].w, dist / 2 + 1e-9);
        if (rec.pictures[2].w > 1e-6) {
            EXPECT_LE(angle_gap(rec.pictures[2].angle, along), 45 + 1e-9);
        }
    }
    EXPECT_EQ(run.started("lightning"), 1);  // started once, not restarted while playing
}

TEST_F(Bolt, ColourWordsAndEqualEnds) {
    // With equal ends the bends have no room to stray, yet three pictures of zero length are still
    // drawn and the sound still starts.
    lightning(*run.game, 50, 50, 50, 50, "blue");
    ASSERT_EQ(rec.pictures.size(), 3u);
    for (auto& s : rec.pictures) {
        EXPECT_EQ(s.name, "connect_blue");
        EXPECT_EQ(s.w, 0);
    }
    EXPECT_TRUE(run.hp.audio().playing("lightning"));
    rec.clear();
    // The ends are 100 pixels apart here, so the empty log comes from the colour word and not from
    // a bolt without length.
    lightning(*run.game, 0, 0, 100, 0, "green");
    EXPECT_TRUE(rec.pictures.empty());
}

TEST_F(Bolt, ADummyCarriesABlueLightningForThirtyFrames) {
    Held a = hold(*run.game, run.game->create(KindName("wall"), 0, 0));
    Held b = hold(*run.game, run.game->create(KindName("wall"), 64, 0));
    (*a)["lx"] = 10, (*a)["ly"] = 12;
    (*b)["lx"] = 70, (*b)["ly"] = 20;
    // The pieces stand at (0, 0) and (64, 0), but their lx and ly differ from that, so the values
    // below show that the dummy takes its ends from those fields.
    Piece* d = create_lightning_dummy(*run.game, a.get(), b.get());
    ASSERT_TRUE(d);
    // The id is kept because the dummy ends itself during the test; find(id) can then report it
    // gone without touching the old pointer.
    const PieceId id = d->id;
    EXPECT_EQ(d->x(), 10);
    EXPECT_EQ(d->y(), 12);
    EXPECT_EQ(d->get("connect_x"), 70);
    EXPECT_EQ(d->get("connect_y"), 20);
    EXPECT_EQ(d->depth, -50);
    rec.clear();
    run.frames(29);
    // The dummy draws one bolt of three segments a frame, so 29 frames give 87 pictures.
    EXPECT_EQ(rec.pictures_named("connect_blue").size(), 29u * 3);
    ASSERT_TRUE(run.game->find(id));
    run.frames(1);
    EXPECT_FALSE(run.game->find(id));

    // The two ends are not treated alike: without the first piece no dummy is made, while without
    // the second one is made that aims at (0, 0).
    EXPECT_EQ(create_lightning_dummy(*run.game, nullptr, b.get()), nullptr);
    EXPECT_EQ(run.game->count("lightning_dummy"), 0);
    Piece* lone = create_lightning_dummy(*run.game, a.get(), nullptr);
    ASSERT_TRUE(lone);
    EXPECT_EQ(lone->get("connect_x"), 0);
    EXPECT_EQ(lone->get("connect_y"), 0);
}

TEST(Trace, FadesOverThreeHundredFramesThenGoes) {
    PlayerRun run(room("#...#", ""));
    Piece* t = run.game->create(KindName("trace"), 40, 40);
    ASSERT_TRUE(t);
    const PieceId id = t->id;
    EXPECT_EQ(t->depth, -5);
    run.frames(150);
    // Alpha drops by 1/300 a frame: 0.5 after 150 frames, 1/300 after 299, and the piece is
    // removed on the 300th, when nothing is left to show.
    EXPECT_NEAR(run.game->find(id)->alpha, 0.5, 1e-9);
    run.frames(149);
    ASSERT_TRUE(run.game->find(id));
    EXPECT_NEAR(run.game->find(id)->alpha, 1.0 / 300, 1e-9);
    run.frames(1);
    EXPECT_FALSE(run.game->find(id));
}

}  // namespace
}  // namespace tess
