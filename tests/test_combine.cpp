// test_combine.cpp: the combine gesture — taking dots out, joining pairs, reach, the ability flag and the pan.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "drawing_log.hpp"
#include "support.hpp"

namespace tess {
namespace {

using testing::DrawingLog;
using testing::Held;
using testing::hold;
using testing::LevelRun;

// An open walled room, the player in its top-left corner; shapes and walls are added by the tests.
std::string combine_room(const std::string& pieces) {
    std::string s = "tessarine-level 1\npiece variable_exchange 0 0\nmap\n";
    const int cols = 40, rows = 24;
    for (int r = 0; r < rows; ++r) {
        std::string row(cols, '.');
        if (r == 0 || r == rows - 1) row.assign(cols, '#');
        row.front() = row.back() = '#';
        if (r == 2) row[2] = 'P';
        s += row + "\n";
    }
    return s + "end\n" + pieces;
}

struct CombineRun : LevelRun {
    DrawingLog rec;
    explicit CombineRun(const std::string& pieces, bool ability = true) : LevelRun({{"level1", combine_room(pieces)}}) {
        hp.platform().canvas = &rec;
        EXPECT_TRUE(game->load_error().empty()) << game->load_error();
        // Shapes hold still so distances stay exact.
        for (Piece* s : game->all("enemy"))
            (*s)["speed"] = 1e-300;  // too little to move, yet not the "no speed" default
        frames(31);  // past the player's start-up lock
        set_ability(ability);
    }
    void set_ability(bool on) { (*game->first("variable_exchange"))["can_combine"] = on ? 1 : 0; }
    // One frame with the finger on world point (x, y) as the current view shows it.
    void hold(double x, double y) {
        const double sx = (x - game->view.x) * game->globals.screen_width / game->view.w;
        const double sy = (y - game->view.y) * game->globals.screen_height / game->view.h;
        ASSERT_GT(sx, 400) << "the finger would land on the joystick";
        for (const KeyRegion& r : game->key_regions())
            ASSERT_FALSE(r.key == 82 && sx >= r.x && sx < r.x + r.w && sy >= r.y && sy < r.y + r.h)
                << "the finger would land on the restart button";
        InputFrame in;
        in.touches.push_back({1, true, sx, sy});
        rec.clear();
        game->frame(in);
    }
    void hold(const Piece& p, double dx = 0, double dy = 0) { hold(p.x() + dx, p.y() + dy); }
    // The finger comes down: the player makes the gesture's piece, which works from the next frame.
    void touch(double x, double y) {
        hold(x, y);
        hold(x, y);
    }
    void touch(const Piece& p) { touch(p.x(), p.y()); }
    void release() {
        rec.clear();
        game->frame({});
    }
    Piece* shape(int i) {
        auto all = game->all("enemy");
        return i < int(all.size()) ? all[i] : nullptr;
    }
    int count(const char* kind) { return game->count(KindName(kind)); }
    Piece* first(const char* kind) { return game->first(KindName(kind)); }
};

std::string shape_line(const std::string& kind, double x, double y) {
    std::ostringstream out;
    out << "piece " << kind << " " << x << " " << y << "\n";
    return out.str();
}

TEST(Combine, DraggingOntoTheMinusSignTakesOneDotOutOfAnythingButADot) {
    struct Case {
        const char* kind;
        int points_after;
        bool dot_out;
    } cases[] = {
        {"enemy_dot", 1, false}, {"enemy_line", 1, true}, {"enemy_triangle", 2, true}, {"enemy_square", 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CombineRun run(shape_line(c.kind, 600, 300));
        const PieceId id = run.shape(0)->id;
        run.touch(600, 300);
        ASSERT_EQ(run.count("combine"), 1);
        ASSERT_EQ(run.count("found_one"), 1);
        EXPECT_NEAR(run.first("found_one")->x(), 600, 1e-6);
        EXPECT_EQ(run.count("found_two"), 0);
        const auto marker = run.rec.pictures_named("obj1");
        ASSERT_EQ(marker.size(), 1u);
        EXPECT_NEAR(marker[0].x, 600, 1e-6);
        // Shapes of other realities are chosen though unseen.
        EXPECT_EQ(run.shape(0)->alpha, c.points_after == 1 && !c.dot_out ? 1 : 0);
        Piece* minus = run.first("button_subtract");
        ASSERT_TRUE(minus);
        // 200 screen pixels up and to the right of the finger at the default world zoom of 1.5.
        EXPECT_NEAR(minus->x(), 600 + 200 / 1.5, 1e-6);
        EXPECT_NEAR(minus->y(), 300 - 200 / 1.5, 1e-6);
        EXPECT_EQ(minus->depth, -60);
        EXPECT_EQ(run.count("button_add"), 0);
        // The sign goes when the gesture ends: only its place outlives it.
        const double minus_x = minus->x(), minus_y = minus->y();

        run.hold(minus_x, minus_y);
        Piece* shape = run.game->find(id);
        ASSERT_TRUE(shape);
        EXPECT_EQ(shape->get("enemy_points"), c.points_after);
        EXPECT_EQ(run.count("enemy"), c.dot_out ? 2 : 1);
        if (c.dot_out) {
            Piece* dot = run.shape(1);
            EXPECT_EQ(run.game->kind_name(*dot), "enemy_dot");
            EXPECT_NEAR(dot->x(), 600, 1e-6);
            EXPECT_NEAR(dot->y(), 300, 1e-6);
            // The gesture ended: its piece and markers are gone.
            EXPECT_EQ(run.count("found_one"), 0);
        } else {
            EXPECT_EQ(run.count("combine"), 1);
            EXPECT_EQ(run.count("found_one"), 1);
        }
        // Staying on the sign: a taken-out gesture starts afresh beside the finger and takes nothing more.
        const int shapes = run.count("enemy");
        run.hold(minus_x, minus_y);
        run.hold(minus_x, minus_y);
        EXPECT_EQ(run.count("enemy"), shapes);
        EXPECT_EQ(run.game->find(id)->get("enemy_points"), c.points_after);

        run.release();
        for (const char* kind : {"combine", "found_one", "found_two", "button_subtract", "button_add", "pellet"})
            EXPECT_EQ(run.count(kind), 0) << kind;
    }
}

TEST(Combine, JoinsTwoShapesUpToASquareAtTheRoundedMidpoint) {
    struct Case {
        const char* a;
        const char* b;
        const char* joined;  // nullptr: refused
    } cases[] = {
        {"enemy_dot", "enemy_dot", "enemy_line"},      {"enemy_dot", "enemy_line", "enemy_triangle"},
        {"enemy_line", "enemy_line", "enemy_square"},  {"enemy_triangle", "enemy_dot", "enemy_square"},
        {"enemy_triangle", "enemy_triangle", nullptr}, {"enemy_square", "enemy_dot", nullptr},
        {"enemy_line", "enemy_triangle", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " + " + c.b);
        CombineRun run(shape_line(c.a, 500, 301) + shape_line(c.b, 621.4, 319.4));
        Held a = hold(*run.game, run.shape(0));
        Held b = hold(*run.game, run.shape(1));
        const PieceId ida = a->id, idb = b->id;
        run.touch(*a);
        run.hold(*b);
        ASSERT_EQ(run.count("found_two"), 1);
        EXPECT_NEAR(run.first("found_one")->x(), 500, 1e-6);
        EXPECT_NEAR(run.first("found_two")->x(), 621.4, 1e-6);
        Piece* plus = run.first("button_add");
        ASSERT_TRUE(plus);
        EXPECT_NEAR(plus->x(), 621.4 - 200 / 1.5, 1e-6);
        EXPECT_NEAR(plus->y(), 319.4 - 200 / 1.5, 1e-6);
        // The lightning joins them while both are chosen, whether or not they fit together.
        EXPECT_EQ(run.rec.pictures_named("connect").size(), 3u);
        EXPECT_TRUE(run.game->sound_playing("lightning"));

        run.hold(*plus);
        if (c.joined) {
            EXPECT_FALSE(run.game->find(ida));
            EXPECT_FALSE(run.game->find(idb));
            ASSERT_EQ(run.count("enemy"), 1);
            Piece* joined = run.shape(0);
            EXPECT_EQ(run.game->kind_name(*joined), c.joined);
            EXPECT_EQ(joined->x(), 561);  // 560.7 rounded
            EXPECT_EQ(joined->y(), 310);  // 310.2 rounded
            EXPECT_EQ(run.first("combine")->timer[0], 120);
            // Markers and signs wait for the finger to lift.
            EXPECT_EQ(run.count("found_one"), 1);
            EXPECT_EQ(run.count("button_add"), 1);
            // The new shape lives in its own reality: unseen in reality 0 without the see ability.
            run.hold(*plus);
            EXPECT_EQ(joined->alpha, 0);
            EXPECT_EQ(run.count("enemy"), 1);
        } else {
            EXPECT_TRUE(run.game->find(ida));
            EXPECT_TRUE(run.game->find(idb));
            EXPECT_EQ(run.count("enemy"), 2);
            EXPECT_EQ(run.first("combine")->timer[0], -1);
        }
        run.release();
        for (const char* kind : {"combine", "found_one", "found_two", "button_subtract", "button_add"})
            EXPECT_EQ(run.count(kind), 0) << kind;
    }
}

TEST(Combine, OneGestureJoinsOnePairAndAWallBlocksTheJoinAndHidesTheLightning) {
    {
        // Three dots: after the first join the finger finds the third, but with the first shape gone
        // nothing more is joined, even once the lock has run out.
        CombineRun run(shape_line("enemy_dot", 500, 300) + shape_line("enemy_dot", 620, 320) +
                       shape_line("enemy_dot", 700, 300));
        Held third = hold(*run.game, run.shape(2));
        run.touch(*run.shape(0));
        run.hold(*run.shape(1));
        run.hold(*run.first("button_add"));
        ASSERT_EQ(run.count("enemy_line"), 1);
        run.hold(*third);
        for (int i = 0; i < 130; ++i) run.hold(*run.first("button_add"));
        EXPECT_EQ(run.count("enemy"), 2);
        EXPECT_EQ(run.count("enemy_line"), 1);
    }
    {
        CombineRun run(shape_line("enemy_dot", 500, 300) + shape_line("enemy_dot", 620, 320) + "piece wall 544 288\n");
        run.touch(*run.shape(0));
        run.hold(*run.shape(1));
        EXPECT_TRUE(run.rec.pictures_named("connect").empty());
        run.hold(*run.first("button_add"));
        EXPECT_EQ(run.count("enemy_dot"), 2);
        EXPECT_EQ(run.count("enemy_line"), 0);
    }
}

TEST(Combine, WithoutTheAbilityTheTouchWaitsAndWorksOncePickedUp) {
    CombineRun run(shape_line("enemy_line", 600, 300), false);
    run.touch(600, 300);
    // The piece stands where the finger came down, in the world.
    ASSERT_TRUE(run.first("combine"));
    EXPECT_NEAR(run.first("combine")->x(), 600, 1e-6);
    EXPECT_NEAR(run.first("combine")->y(), 300, 1e-6);
    run.hold(600 + 200 / 1.5, 300 - 200 / 1.5);
    EXPECT_EQ(run.count("combine"), 1);
    for (const char* kind : {"found_one", "button_subtract", "enemy_dot"}) EXPECT_EQ(run.count(kind), 0) << kind;
    EXPECT_EQ(run.shape(0)->get("enemy_points"), 2);
    run.release();
    run.release();
    EXPECT_EQ(run.count("combine"), 1);  // idle, not even gone with the finger

    run.set_ability(true);
    run.touch(600, 300);
    ASSERT_EQ(run.count("button_subtract"), 1);
    run.hold(*run.first("button_subtract"));
    EXPECT_EQ(run.shape(0)->get("enemy_points"), 1);
    EXPECT_EQ(run.count("enemy_dot"), 1);
    run.release();
    run.release();
    EXPECT_EQ(run.count("combine"), 0);
}

TEST(Combine, ReachOfTheFingerAndOfTheSigns) {
    // A shape is chosen when its centre is less than 50 pixels from the finger.
    struct Reach {
        double dx, dy;
        bool chosen;
    } reach[] = {{49, 0, true}, {50, 0, false}, {0, -49.9, true}, {35, 35, true}, {36, 36, false}};
    for (const Reach& c : reach) {
        SCOPED_TRACE(::testing::Message() << c.dx << ", " << c.dy);
        CombineRun run(shape_line("enemy_line", 600, 300));
        run.touch(600 + c.dx, 300 + c.dy);
        EXPECT_EQ(run.count("found_one"), c.chosen ? 1 : 0);
        EXPECT_EQ(run.count("button_subtract"), c.chosen ? 1 : 0);
    }
    // The finger is on a sign when the finger's box overlaps the sign's.
    struct OnSign {
        double dx, dy;
        bool taken;
    } on_sign[] = {{27, 0, true}, {28, 0, false}, {-27, 27, true}, {0, -28, false}, {0, 0, true}};
    for (const OnSign& c : on_sign) {
        SCOPED_TRACE(::testing::Message() << c.dx << ", " << c.dy);
        CombineRun run(shape_line("enemy_line", 600, 300));
        run.touch(600, 300);
        Piece* minus = run.first("button_subtract");
        ASSERT_TRUE(minus);
        run.hold(*minus, c.dx, c.dy);
        EXPECT_EQ(run.count("enemy_dot"), c.taken ? 1 : 0);
    }
    // The signs keep 200 screen pixels from the finger at any world zoom.
    for (double zoom : {1.0, 2.0}) {
        SCOPED_TRACE(zoom);
        CombineRun run(shape_line("enemy_dot", 600, 300) + shape_line("enemy_dot", 720, 300));
        run.game->globals.multiplyer = zoom;
        run.touch(600, 300);
        run.hold(720, 300);
        EXPECT_NEAR(run.first("button_subtract")->x(), 600 + 200 / zoom, 1e-6);
        EXPECT_NEAR(run.first("button_add")->x(), 720 - 200 / zoom, 1e-6);
        EXPECT_NEAR(run.first("button_add")->y(), 300 - 200 / zoom, 1e-6);
    }
}

TEST(Combine, SeveralShapesInReachChooseTheFirstAndTheLastOtherInPieceOrder) {
    CombineRun run(shape_line("enemy_dot", 600, 300) + shape_line("enemy_dot", 620, 300) +
                   shape_line("enemy_dot", 610, 320) + shape_line("enemy_dot", 800, 300));
    const PieceId a = run.shape(0)->id, c = run.shape(2)->id, far = run.shape(3)->id;
    run.touch(610, 305);
    Piece* combine = run.first("combine");
    ASSERT_TRUE(combine);
    EXPECT_EQ(PieceId(combine->get("first")), a);
    EXPECT_EQ(PieceId(combine->get("second")), c);
    EXPECT_EQ(run.count("found_one"), 1);
    EXPECT_EQ(run.count("found_two"), 1);
    // The first stays; the second follows the finger, and stays while nothing else is in reach.
    run.hold(800, 300);
    EXPECT_EQ(PieceId(combine->get("first")), a);
    EXPECT_EQ(PieceId(combine->get("second")), far);
    run.hold(700, 200);
    EXPECT_EQ(PieceId(combine->get("second")), far);
    // Markers sit on their shapes as they move.
    Piece* moved = run.game->find(far);
    moved->set_pos(812, 290);
    run.hold(700, 200);
    EXPECT_NEAR(run.first("found_two")->x(), 812, 1e-6);
    EXPECT_NEAR(run.first("found_two")->y(), 290, 1e-6);
    EXPECT_EQ(run.count("found_one"), 1);
    EXPECT_EQ(run.count("found_two"), 1);
}

TEST(Combine, ThePanHoldsStillWhileAShapeIsChosen) {
    // The same drag to the right, in display pixels. From empty floor the world pans after the finger;
    // from a shape the pan keeps still and only the minus sign eases the camera toward the finger.
    for (bool from_shape : {false, true}) {
        SCOPED_TRACE(from_shape ? "from a shape" : "from the floor");
        CombineRun run(shape_line("enemy_dot", 600, 300));
        run.touch(600, from_shape ? 300 : 400);
        EXPECT_EQ(run.count("cam_pan_finger"), 1);
        EXPECT_EQ(run.count("pellet"), 1);
        EXPECT_EQ(run.count("found_one"), from_shape ? 1 : 0);
        EXPECT_EQ(run.count("button_subtract"), from_shape ? 1 : 0);
        const double sx = run.game->touch_screen_x(0), sy = run.game->touch_screen_y(0);
        const ViewRect start = run.game->view;
        for (int i = 1; i <= 10; ++i) {
            const ViewRect v = run.game->view;
            InputFrame in;
            in.touches.push_back({1, true, sx + 30.0 * i, sy});
            run.game->frame(in);
            if (!from_shape) continue;
            const Globals& g = run.game->globals;
            const double finger_x = (sx + 30.0 * i) * v.w / g.screen_width;
            EXPECT_NEAR(run.game->view.x, v.x + (finger_x - g.screen_width / 2 / g.multiplyer) / 70, 1e-6) << i;
        }
        if (!from_shape) {
            EXPECT_LT(run.game->view.x, start.x - 10);
        }
        run.release();
        EXPECT_EQ(run.count("pellet"), 0);
        EXPECT_EQ(run.count("cam_pan_finger"), 0);
    }
}

}  // namespace
}  // namespace tess
