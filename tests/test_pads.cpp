// test_pads.cpp: direction pads turning roaming shapes by reality, and speed pads on shapes and the player.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "test_pads_world.hpp"
#include "ui/info.hpp"

namespace tess {
namespace {

using pad_testing::PadRun;
using pad_testing::piece;
using pad_testing::room;
using testing::Held;
using testing::hold;

constexpr double kPadX = 320, kPadY = 192;  // tile (10, 6), well inside the room

TEST(DirectionPad, EachRealityTurnsEveryArrowAQuarterCounterclockwise) {
    struct Row {
        const char* kind;
        int where[4];  // pad direction in realities 0..3
    };
    const Row rows[] = {{"move_right", {0, 1, 2, 3}},
                        {"move_up", {1, 2, 3, 0}},
                        {"move_left", {2, 3, 0, 1}},
                        {"move_down", {3, 0, 1, 2}}};
    const char* arrows[] = {"move_right", "move_up", "move_left", "move_down"};
    const double headings[] = {0, 90, 180, 270};
    for (const Row& r : rows)
        for (int reality = 0; reality < 4; ++reality) {
            SCOPED_TRACE(std::string(r.kind) + " in reality " + std::to_string(reality));
            // The dot starts off the pad's middle, heading somewhere else.
            PadRun run(room(piece(r.kind, kPadX, kPadY) + piece("enemy_dot", kPadX + 10, kPadY + 9)));
            Piece* controller = run.first("change_reality");
            ASSERT_TRUE(controller);
            (*controller)["currentReality"] = reality;
            Held pad = hold(*run.game, run.first(r.kind));
            Held dot = hold(*run.game, run.first("enemy_dot"));
            ASSERT_TRUE(pad && dot);
            const int want = r.where[reality];
            (*dot)["direction"] = headings[(want + 2) % 4];
            run.frames(2);  // the arrow turns in the first frame, the dot follows it in the next
            EXPECT_EQ(pad->get("teleport_where"), want);
            ASSERT_TRUE(pad->picture);
            EXPECT_EQ(pad->picture->name, arrows[want]);
            EXPECT_EQ(dot->get("direction"), headings[want]);
            // It leaves straight along the middle of the pad's row or column.
            const double x0 = dot->x(), y0 = dot->y();
            run.frames(60);
            dot = hold(*run.game, run.first("enemy_dot"));
            ASSERT_TRUE(dot);
            const double dx = dot->x() - x0, dy = dot->y() - y0;
            if (want == 0 || want == 2) {
                EXPECT_EQ(dot->y(), kPadY + 16);
                EXPECT_NEAR(dx, want == 0 ? 30 : -30, 1e-6);
            } else {
                EXPECT_EQ(dot->x(), kPadX + 16);
                EXPECT_NEAR(dy, want == 1 ? -30 : 30, 1e-6);
            }
        }
}

TEST(DirectionPad, KeepsItsOwnArrowWithoutARealityController) {
    PadRun run(room(piece("move_up", kPadX, kPadY) + piece("enemy_dot", kPadX + 16, kPadY + 16), false));
    ASSERT_FALSE(run.first("change_reality"));
    run.frames(3);
    Piece* pad = run.first("move_up");
    EXPECT_EQ(pad->get("teleport_where"), 1);
    EXPECT_EQ(pad->picture->name, "move_up");
    EXPECT_EQ(run.first("enemy_dot")->get("direction"), 90);
}

TEST(DirectionPad, TurnsOnlyTheFirstShapeFoundWhileBothOverlapIt) {
    PadRun run(room(piece("move_down", kPadX, kPadY) + piece("enemy_dot", kPadX + 16, kPadY + 16) +
                    piece("enemy_line", kPadX + 16, kPadY + 16)));
    const std::vector<Held> shapes = hold(*run.game, run.game->all(KindName("enemy")));
    ASSERT_EQ(shapes.size(), 2u);
    (*shapes[0])["direction"] = 0;
    (*shapes[1])["direction"] = 0;
    (*shapes[1])["speed"] = 0.3;
    run.frames(1);
    EXPECT_EQ(shapes[0]->get("direction"), 270);
    EXPECT_EQ(shapes[1]->get("direction"), 0);
    // Once the first has gone its way, the second is the first found and turns too.
    shapes[0]->set_pos(40, 40);
    run.frames(1);
    EXPECT_EQ(shapes[1]->get("direction"), 270);
}

TEST(DirectionPad, ADotSplitOffOnAPadLeavesInItsDirection) {
    // A line standing on an up arrow holds the action key until it has split off a dot.
    const double cx = kPadX + 16, cy = kPadY + 16;
    PadRun run(room(piece("move_up", kPadX, kPadY) + piece("player", cx, cy, "picture=player_line")));
    ASSERT_TRUE(run.player());
    ASSERT_EQ(run.player()->get("player_points"), 2);
    int held = 0;
    while (run.game->count(KindName("enemy_dot")) == 0 && held < 200) run.frames(1, PadRun::keys({32})), ++held;
    Held dot = hold(*run.game, run.first("enemy_dot"));
    ASSERT_TRUE(dot) << "no dot split off";
    EXPECT_EQ(run.player()->get("player_points"), 1);
    run.frames(1);
    EXPECT_EQ(dot->get("direction"), 90);
    const double y0 = dot->y();
    run.frames(40);
    dot = hold(*run.game, run.first("enemy_dot"));
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->x(), cx);
    EXPECT_LT(dot->y(), y0 - 15);
}

TEST(SpeedPad, ShapesThatMeetItKeepItsSpeedAfterLeaving) {
    struct Row {
        const char* pad;
        double before, after;
    };
    const Row rows[] = {{"speed_up", 0.5, 5}, {"speed_down", 5, 0.3}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pad);
        // Two lines crossing the pad, one of them only just touching its edge; a third far away.
        PadRun run(room(piece(r.pad, kPadX, kPadY) + piece("enemy_line", kPadX + 16, kPadY + 16) +
                        piece("enemy_line", kPadX + 32 + 9, kPadY + 16) + piece("enemy_line", 100, 100)));
        const std::vector<Held> shapes = hold(*run.game, run.game->all(KindName("enemy")));
        ASSERT_EQ(shapes.size(), 3u);
        for (const Held& s : shapes) (*s)["speed"] = r.before, (*s)["direction"] = 0;
        run.frames(1);
        EXPECT_EQ(shapes[0]->get("speed"), r.after);
        EXPECT_EQ(shapes[1]->get("speed"), r.after);
        EXPECT_EQ(shapes[2]->get("speed"), r.before);
        // Off the pad the speed stays, and it is what the shape travels at.
        run.frames(20);
        shapes[0]->set_pos(200, 300);
        run.frames(1);
        const double x0 = shapes[0]->x();
        run.frames(1);
        EXPECT_EQ(shapes[0]->get("speed"), r.after);
        EXPECT_NEAR(shapes[0]->x() - x0, r.after, 1e-9);
    }
}

TEST(SpeedPad, SetsThePlayersMoveSpeedWhichStaysAfterItStepsOff) {
    // The player's step right with the stick pushed fully right, after standing on `pad` (or on nothing).
    auto step_after = [](const char* pad, double start_speed) {
        const double cx = kPadX + 16, cy = kPadY + 16;
        PadRun run(room((pad ? piece(pad, kPadX, kPadY) : "") + piece("player", cx, cy)));
        Held p = hold(*run.game, run.player());
        if (!p) return -1.0;
        (*p)["movespeed"] = start_speed;
        run.frames(35);
        EXPECT_EQ(p->get("movespeed"), pad && std::string(pad) == "speed_up" ? 5 : pad ? 2 : start_speed);
        p->set_pos(200, 300);  // off the pad
        run.frames(5, run.joy(140, 0));  // the stick engages, then the step keeps one size
        const double x0 = p->x();
        run.frames(1, run.joy(140, 0));
        return p->x() - x0;
    };
    const double normal = step_after(nullptr, 2);
    ASSERT_GT(normal, 0);
    EXPECT_NEAR(step_after("speed_up", 2), normal * 5 / 2, 1e-9);
    EXPECT_NEAR(step_after("speed_down", 5), normal, 1e-9);
}

TEST(Pads, TappingOneExplainsIt) {
    struct Row {
        const char* kind;
        const char* key;
        const char* word;
    };
    const Row rows[] = {{"move_left", "change_dir", "split off"},
                        {"speed_up", "speed_up", "speeds up"},
                        {"speed_down", "speed_down", "slows down"},
                        {"teleport_down", "teleporters", "pink square"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        // Right of the level's on-screen controls, so the lift is a tap on the pad.
        const double x = 640, y = 64;
        PadRun run(room(piece(r.kind, x, y)));
        run.frames(120);  // the camera settles, so the tap lands where it is aimed
        ASSERT_FALSE(run.first("info_about_objects"));
        run.tap(x + 16, y + 16);
        Piece* box = run.first("info_about_objects");
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text("text"), info_text(r.key));
        EXPECT_NE(info_text(r.key).find(r.word), std::string::npos);
    }
}

}  // namespace
}  // namespace tess
