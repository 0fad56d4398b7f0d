// test_enemy.cpp: roaming shapes — creation, bouncing, visibility by reality, eaters, the level edge and the menu backdrop.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "test_enemy_world.hpp"

namespace tess {
namespace {

using shape_testing::World;
using testing::floor_level;
using testing::Held;
using testing::hold;

// Headings run counter-clockwise from 0 at the right, so 90 points up, while y grows downwards.
// The expected positions below therefore add the cosine to x but subtract the sine from y.
double rad(double deg) { return deg * std::numbers::pi / 180; }

TEST(Enemy, MembersStartWithTheirShapeVisibilityAndSpeed) {
    struct Row {
        const char* kind;
        double points, availability, alpha;
        const char* picture;
    };
    const Row rows[] = {{"enemy_dot", 1, 1, 1, "player_dot"},
                        {"enemy_line", 2, 0, 0, "player_line"},
                        {"enemy_triangle", 3, 0, 0, "player_triangle"},
                        {"enemy_square", 4, 0, 0, "player_square"}};
    World w({{"level1", floor_level(20, 12, "", false)}});
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        Piece* p = w.game->create(KindName(r.kind), 300, 200);
        ASSERT_TRUE(p);
        EXPECT_TRUE(w.game->is_a(*p, "enemy"));
        EXPECT_EQ(p->get("enemy_points"), r.points);
        EXPECT_EQ(p->get("availability"), r.availability);
        EXPECT_EQ(p->alpha, r.alpha);
        EXPECT_EQ(p->get("speed"), 0.5);
        EXPECT_GE(p->get("direction"), 0);
        EXPECT_LT(p->get("direction"), 360);
        EXPECT_EQ(w.picture_of(*p), r.picture);
        // The creator may ask for another drawing order; the shape keeps -50.
        p->depth = 0;
    }
    // Running one frame is enough to bring the depth back from 0, because the shape sets it again
    // as it runs and not just at creation.
    w.frames(1);
    for (Piece* p : w.game->all(KindName("enemy"))) EXPECT_EQ(p->depth, -50);
    // Headings are drawn at random for each piece.
    auto all = w.game->all(KindName("enemy"));
    EXPECT_NE(all[0]->get("direction"), all[1]->get("direction"));
}

// A wall on the right (side 1) or left (3) mirrors the heading as 180 - h, a wall above (2) or
// below (4) as 360 - h, both brought back into 0 to 360. For example, heading 300 against side 1
// gives 180 - 300 = -120, which is 240.
TEST(Enemy, BouncesOffAWallOnEachSideByTheHeadingRule) {
    struct Row {
        int side;
        double before, after;
    };
    const Row rows[] = {
        {1, 0, 180}, {1, 45, 135}, {1, 300, 240}, {1, 180, 180},  // moving away from a right wall still bounces
        {3, 180, 0}, {3, 0, 180},  {3, 135, 45},  {3, 200, 340}, {2, 90, 270}, {2, 45, 315},
        {2, 0, 0},   {2, 270, 90}, {4, 270, 90},  {4, 300, 60},  {4, 90, 270}, {4, 180, 180},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("side " + std::to_string(r.side) + " heading " + std::to_string(r.before));
        // One wall tile at (160, 160); the dot stands 5 px from the face it touches.
        const double x = r.side == 1 ? 155 : r.side == 3 ? 197 : 176;
        // The tile covers 160 to 192 on each axis, so 155 and 197 lie 5 px outside its faces. The
        // other axis gets 176, the tile's middle, so only one face is within reach.
        const double y = r.side == 4 ? 155 : r.side == 2 ? 197 : 176;
        World w({{"level1", floor_level(20, 12,
                                        "piece wall 160 160\npiece enemy_dot " + std::to_string(x) + " " +
                                            std::to_string(y) + "\n")}});
        Held dot = hold(*w.game, w.first("enemy_dot"));
        ASSERT_TRUE(dot);
        (*dot)["direction"] = r.before;
        // By the end of the frame the dot has turned, been pushed 5 px off the wall and moved 0.5
        // along the new heading, not the old one. Side 1 with heading 0 goes from 155 to 150 and
        // then to 149.5.
        w.frames(1);
        EXPECT_NEAR(dot->get("direction"), r.after, 1e-9);
        const double push_x = r.side == 1 ? -5 : r.side == 3 ? 5 : 0;
        const double push_y = r.side == 4 ? -5 : r.side == 2 ? 5 : 0;
        EXPECT_NEAR(dot->x(), x + push_x + std::cos(rad(r.after)) * 0.5, 1e-9);
        EXPECT_NEAR(dot->y(), y + push_y - std::sin(rad(r.after)) * 0.5, 1e-9);
        // One bounce throws ten particles, whose headings fan out up to 30 degrees past the new
        // one. The range is not wrapped at 360: after a bounce to 340 it runs from 340 to 370.
        auto particles = w.game->all(KindName("eff_door"));
        ASSERT_EQ(particles.size(), 10u);
        for (Piece* p : particles) {
            EXPECT_EQ(w.picture_of(*p), "eff_door_1");
            EXPECT_EQ(p->depth, -50);
            EXPECT_GE(p->get("direction"), r.after);
            EXPECT_LE(p->get("direction"), r.after + 30);
        }
    }
}

// Both walls act within one frame, and the second works on the heading the first has left: 180 -
// 45 = 135, then 360 - 135 = 225. Each also pushes 5 px on its own axis, taking 155 to 150.
TEST(Enemy, CornerBouncesOnBothAxesAndFarWallsAreIgnored) {
    // Walls right of and below the square; its particles carry the square's picture.
    World w({{"level1", floor_level(20, 12,
                                    "piece wall 160 144\npiece wall 144 160\npiece enemy_square 155 155\n"
                                    "piece wall 400 176\npiece enemy_dot 392 176\n")}});
    Held sq = hold(*w.game, w.first("enemy_square"));
    Held far = hold(*w.game, w.first("enemy_dot"));
    (*sq)["direction"] = 45;
    (*far)["direction"] = 0;  // 8 px from the wall: beyond the 7 px reach
    w.frames(1);
    EXPECT_NEAR(sq->get("direction"), 225, 1e-9);  // right wall: 135, then the floor: 225
    EXPECT_NEAR(sq->x(), 150 + std::cos(rad(225)) * 0.5, 1e-9);
    EXPECT_NEAR(sq->y(), 150 - std::sin(rad(225)) * 0.5, 1e-9);
    EXPECT_EQ(far->get("direction"), 0);
    EXPECT_NEAR(far->x(), 392.5, 1e-9);
    auto particles = w.game->all(KindName("eff_door"));
    ASSERT_EQ(particles.size(), 20u);
    for (Piece* p : particles) EXPECT_EQ(w.picture_of(*p), "eff_door_4");
}

TEST(Enemy, VisibilityFollowsTheCurrentRealityAndTheSeeAbility) {
    struct Row {
        const char* kind;
        int reality;
        int can_see;
        double alpha, availability;
    };
    const Row rows[] = {
        {"enemy_dot", 0, 0, 1, 1},      {"enemy_dot", 1, 0, 0, 0},        {"enemy_dot", 3, 1, 0.5, 0},
        {"enemy_line", 0, 0, 0, 0},     {"enemy_line", 0, 1, 0.5, 0},     {"enemy_line", 1, 0, 1, 1},
        {"enemy_triangle", 2, 0, 1, 1}, {"enemy_triangle", 1, 1, 0.5, 0}, {"enemy_square", 3, 1, 1, 1},
        {"enemy_square", 2, 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.kind) + " in reality " + std::to_string(r.reality) + " see " +
                     std::to_string(r.can_see));
        World w({{"level1", floor_level(20, 12, std::string("piece ") + r.kind + " 320 192\n")}});
        ASSERT_TRUE(w.controller());
        (*w.controller())["currentReality"] = r.reality;
        (*w.level())["can_see"] = r.can_see;
        w.frames(1);
        Piece* p = w.first(r.kind);
        EXPECT_EQ(p->alpha, r.alpha);
        EXPECT_EQ(p->get("availability"), r.availability);
    }
}

TEST(Enemy, BehaviourFollowsTheShapeCodeNotTheKind) {
    World w({{"level1", floor_level(20, 12, "piece enemy_line 320 192\n")}});
    Held line = hold(*w.game, w.first("enemy_line"));
    (*line)["enemy_points"] = 1;  // as a turret leaves it
    w.frames(1);
    EXPECT_EQ(w.picture_of(*line), "player_dot");
    EXPECT_EQ(line->alpha, 1);
    EXPECT_EQ(line->get("availability"), 1);
    (*w.controller())["currentReality"] = 1;
    // Reality 1 is where a line would show. The piece vanishes instead, because its code of 1 ties
    // it to reality 0.
    w.frames(1);
    EXPECT_EQ(line->alpha, 0);
    EXPECT_EQ(line->get("availability"), 0);
}

TEST(Enemy, WithoutARealityControllerTheCreationVisibilityStays) {
    World w({{"level1", floor_level(20, 12, "piece enemy_line 320 192\npiece enemy_dot 100 100\n", false)}});
    w.frames(3);
    EXPECT_EQ(w.first("enemy_line")->alpha, 0);
    EXPECT_EQ(w.first("enemy_line")->get("availability"), 0);
    EXPECT_EQ(w.first("enemy_dot")->alpha, 1);
    EXPECT_EQ(w.first("enemy_dot")->get("availability"), 1);
}

// A shape found at speed 0 is given 0.3 and already moves by it in the same frame, so it can't
// stay stuck. A speed of 5 is kept as it is, which makes 5.3 px upwards over the two frames.
TEST(Enemy, StoppedShapesMoveOnAtTheSlowSpeed) {
    World w({{"level1", floor_level(20, 12, "piece enemy_triangle 320 192\n")}});
    Held t = hold(*w.game, w.first("enemy_triangle"));
    (*t)["direction"] = 90;
    (*t)["speed"] = 0;
    w.frames(1);
    EXPECT_DOUBLE_EQ(t->get("speed"), 0.3);
    EXPECT_NEAR(t->y(), 192 - 0.3, 1e-9);
    EXPECT_NEAR(t->x(), 320, 1e-9);
    (*t)["speed"] = 5;  // a speed pad's speed stays
    w.frames(1);
    EXPECT_NEAR(t->y(), 192 - 5.3, 1e-9);
}

TEST(Enemy, OnlyDotsAreRemovedOnLeavingTheLevelArea) {
    // The map is 640 x 384 pixels.
    World w({{"level1",
              floor_level(20, 12, "piece enemy_dot 320 192\npiece enemy_line 320 192\npiece enemy_dot 630 192\n")}});
    auto dots = w.game->all(KindName("enemy_dot"));
    Piece* inside_edge = dots[1];
    (*inside_edge)["direction"] = 180;  // at the edge but heading back in
    for (Piece* p : {dots[0], w.first("enemy_line")}) p->set_pos(-40, 192);
    // The id is copied before the frame, since the piece must not be read through its pointer once
    // it has been removed.
    const PieceId gone = dots[0]->id;
    w.frames(1);
    EXPECT_EQ(w.game->find(gone), nullptr);
    EXPECT_EQ(w.game->count("enemy_line"), 1);
    EXPECT_EQ(w.game->count("enemy_dot"), 1);
    w.first("enemy_line")->set_pos(2000, 2000);
    w.frames(1);
    EXPECT_EQ(w.game->count("enemy_line"), 1);
}

TEST(Enemy, AShapeOnAnEaterIsEatenWithItsSound) {
    World w(
        {{"level1",
          floor_level(20, 12, "piece enemy_eater 320 160\npiece enemy_square 336 176\npiece enemy_dot 100 100\n")}});
    w.frames(1);
    EXPECT_EQ(w.game->count("enemy_square"), 0);
    EXPECT_EQ(w.game->count("enemy_dot"), 1);
    EXPECT_EQ(std::count(w.sounds().begin(), w.sounds().end(), "eaten"), 1);
}

// The menu backdrop: a grid of pairs far apart from each other.
std::string pairs(const char* first, const char* second, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        // Twenty columns 80 px apart, then a new row: i = 25 gives x = 100 + 5 * 80 = 500 and y =
        // 180.
        const int x = 100 + (i % 20) * 80, y = 100 + (i / 20) * 80;
        s += std::string("piece ") + first + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
        if (second) s += std::string("piece ") + second + " " + std::to_string(x + 6) + " " + std::to_string(y) + "\n";
    }
    return s;
}
std::string menu_pairs(const char* first, const char* second, int n) {
    return "tessarine-level 1\n" + pairs(first, second, n);
}

TEST(Enemy, MenuDotsThatTouchMergeNowAndThen) {
    World w({{"mainmenu", menu_pairs("enemy_dot", "enemy_dot", 200)}}, "mainmenu");
    w.frames(1);
    // Each dot of a pair draws 1 in 31: about 13 of the 200 pairs merge in one frame.
    int merged = 0;
    for (Piece* p : w.game->all(KindName("enemy"))) {
        // A merge leaves one piece holding the points of both, 1 + 1 = 2, and removes the other,
        // so the total below drops by one per merge.
        if (p->get("enemy_points") != 2) continue;
        ++merged;
        EXPECT_EQ(w.picture_of(*p), "player_line");
    }
    EXPECT_EQ(w.game->count("enemy"), 400 - merged);
    EXPECT_GE(merged, 4);
    EXPECT_LE(merged, 30);
}

TEST(Enemy, MenuShapesNeverMergeBeyondASquare) {
    // A square and a dot would add up to 5, so each touching pair offers a merge that has to be
    // refused.
    World w({{"mainmenu", menu_pairs("enemy_square", "enemy_dot", 20)}}, "mainmenu");
    // Squares split now and then; whatever happens, no shape holds more than 4.
    for (int i = 0; i < 200; ++i) {
        // The check runs after every frame, because an oversized shape might split again before
        // the end and go unnoticed.
        w.frames(1);
        for (Piece* p : w.game->all(KindName("enemy"))) ASSERT_LE(p->get("enemy_points"), 4);
    }
}

TEST(Enemy, MenuShapesSplitOffDotsNowAndThen) {
    World w({{"settings", menu_pairs("enemy_line", nullptr, 200)}}, "settings");
    w.frames(1);
    // 1 in 11 per frame: about 18 of 200 lines split.
    const auto dots = w.game->all(KindName("enemy_dot"));
    int split = 0;
    // A split line keeps its kind but drops from 2 points to 1, and the lost point becomes a new
    // enemy_dot. Split lines are therefore found by their points, and their number must equal the
    // number of dots, as the layout had none.
    for (Piece* p : w.game->all(KindName("enemy_line")))
        if (p->get("enemy_points") == 1) {
            ++split;
            EXPECT_EQ(w.picture_of(*p), "player_dot");
        }
    EXPECT_EQ(int(dots.size()), split);
    EXPECT_GE(split, 6);
    EXPECT_LE(split, 36);
    // A level never splits its shapes.
    World level({{"level1", floor_level(20, 12, pairs("enemy_line", nullptr, 100))}});
    // At 1 in 11 per frame, about 94 of the 100 lines would have split within 30 frames, so a
    // count of 0 is no accident.
    level.frames(30);
    EXPECT_EQ(level.game->count("enemy_dot"), 0);
}

TEST(Enemy, AvailableMenuShapesLeaveATraceEveryTwentyFrames) {
    struct Row {
        const char* screen;
        int traces;
    };
    for (const Row& r : {Row{"mainmenu", 1}, Row{"settings", 1}, Row{"level1", 0}}) {
        SCOPED_TRACE(r.screen);
        World w({{r.screen, "tessarine-level 1\npiece enemy_dot 200 200\npiece enemy_dot 600 400\n"}}, r.screen);
        // With two dots laid out and only one left available, a count of 1 shows that the other
        // leaves no trace.
        Piece* hidden = w.game->all(KindName("enemy_dot"))[1];
        (*hidden)["availability"] = 0;
        w.frames(19);
        EXPECT_EQ(w.game->count("trace"), 0);
        Piece* dot = w.game->all(KindName("enemy_dot"))[0];
        // The position is read before the twentieth frame moves the dot, because the trace lies
        // where the dot stood at the start of that frame.
        const double x = dot->x(), y = dot->y();
        w.frames(1);
        ASSERT_EQ(w.game->count("trace"), r.traces);
        if (r.traces) {
            Piece* t = w.first("trace");
            EXPECT_EQ(t->x(), x);
            EXPECT_EQ(t->y(), y);
            EXPECT_EQ(t->depth, -5);
            EXPECT_EQ(w.picture_of(*t), "trace_dot");
            w.frames(20);
            EXPECT_EQ(w.game->count("trace"), 2);
        }
    }
}

}  // namespace
}  // namespace tess
