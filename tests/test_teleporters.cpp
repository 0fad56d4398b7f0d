// test_teleporters.cpp: teleporters holding shapes, the player and solid pieces, then throwing them whole tiles.
#include <gtest/gtest.h>

#include <string>

#include "circuits/push_piece.hpp"
#include "creatures/teleport_piece.hpp"
#include "drawing_log.hpp"
#include "test_pads_world.hpp"

namespace tess {
namespace {

using pad_testing::PadRun;
using pad_testing::piece;
using pad_testing::room;
using testing::Held;
using testing::hold;

constexpr double kTx = 320, kTy = 192;  // tile (10, 6), well inside the room
constexpr double kCx = kTx + 16, kCy = kTy + 16;  // its centre
constexpr int kHold = 60;

TEST(TeleportPiece, MovesWholeTilesInAPadDirectionAndTurnsTheHeading) {
    struct Row {
        int direction;
        double dx, dy, heading;
    };
    const Row rows[] = {{0, 96, 0, 0}, {1, 0, -96, 90}, {2, -96, 0, 180}, {3, 0, 96, 270}};
    PadRun run(room(""));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.direction);
        // A roaming shape takes the heading; a solid piece, which has none, only moves.
        Piece* p = run.game->create(KindName("enemy_dot"), 320, 192);
        Piece* w = run.game->create(KindName("wall"), 320, 192);
        ASSERT_TRUE(p && w);
        (*p)["direction"] = 45;
        teleport_piece(*p, r.direction, 32, 3);
        teleport_piece(*w, r.direction, 32, 3);
        EXPECT_EQ(p->x(), 320 + r.dx);
        EXPECT_EQ(p->y(), 192 + r.dy);
        EXPECT_EQ(p->get("direction"), r.heading);
        EXPECT_FALSE(w->declares("direction"));
        // The collision index follows the move.
        EXPECT_EQ(run.game->piece_at_point(320 + r.dx + 5, 192 + r.dy + 5, KindName("wall")), w);
        EXPECT_FALSE(run.game->piece_at_point(325, 197, KindName("wall")));
        run.game->remove(*p);
        run.game->remove(*w);
    }
}

TEST(Teleporter, HoldsAShapeSixtyFramesThenThrowsItRangeTilesAlongTheArrow) {
    struct Row {
        const char* kind;
        double range;
        double dx, dy, heading;
    };
    const Row rows[] = {{"teleport_right", 4, 128, 0, 0},   {"teleport_up", 4, 0, -128, 90},
                        {"teleport_left", 4, -128, 0, 180}, {"teleport_down", 4, 0, 128, 270},
                        {"teleport_right", 2, 64, 0, 0},    {"teleport_down", 1, 0, 32, 270}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.kind) + " range " + std::to_string(r.range));
        PadRun run(room(piece(r.kind, kTx, kTy, "range=" + std::to_string(r.range)) +
                        piece("enemy_triangle", kCx + 6, kCy - 5)));
        Held tp = hold(*run.game, run.first(r.kind));
        Held shape = hold(*run.game, run.first("enemy_triangle"));
        ASSERT_TRUE(tp && shape);
        EXPECT_EQ(tp->get("cx"), kCx);
        EXPECT_EQ(tp->get("cy"), kCy);
        // Heading away from the arrow, so a throw cannot be mistaken for its drift.
        (*shape)["direction"] = pad_heading(int(tp->get("teleport_where")) + 2);
        const double speed = shape->get("speed");
        for (int f = 1; f <= kHold; ++f) {
            run.frames(1);
            // Held on the centre (it drifts one step after the teleporter put it back).
            ASSERT_NEAR(shape->x(), kCx, speed + 1e-9) << "frame " << f;
            ASSERT_NEAR(shape->y(), kCy, speed + 1e-9) << "frame " << f;
            EXPECT_EQ(tp->frame_speed, 3) << "frame " << f;
        }
        run.frames(1);
        EXPECT_NEAR(shape->x(), kCx + r.dx, speed + 1e-9);
        EXPECT_NEAR(shape->y(), kCy + r.dy, speed + 1e-9);
        EXPECT_EQ(shape->get("direction"), r.heading);
        EXPECT_EQ(shape->get("speed"), speed);  // it leaves at its old speed
        EXPECT_EQ(tp->frame_speed, 0.2);
        EXPECT_EQ(tp->timer[0], -1);
        // And on it goes along the arrow.
        const double x1 = shape->x(), y1 = shape->y();
        run.frames(10);
        EXPECT_NEAR(shape->x() - x1, r.dx / r.range / 32 * 10 * speed, 1e-9);
        EXPECT_NEAR(shape->y() - y1, r.dy / r.range / 32 * 10 * speed, 1e-9);
        // The hum plays once for the countdown.
        EXPECT_EQ(run.started("teleport_pos"), 1);
    }
}

TEST(Teleporter, ABlockedDestinationHoldsNothingAndStopsTheAnimation) {
    // A wall tile holds the destination point, four tiles right of the centre.
    PadRun run(room(piece("teleport_right", kTx, kTy) + piece("wall", kTx + 128, kTy) + piece("enemy_dot", kCx, kCy) +
                    piece("player", kCx, kCy)));
    Held tp = hold(*run.game, run.first("teleport_right"));
    Held dot = hold(*run.game, run.first("enemy_dot"));
    ASSERT_TRUE(tp && dot && run.player());
    (*dot)["direction"] = 270;
    (*dot)["speed"] = 0.3;
    const double px = run.player()->x();
    for (int f = 1; f <= 2 * kHold; ++f) {
        run.frames(1);
        ASSERT_EQ(tp->get("can_teleport"), 0) << "frame " << f;
        ASSERT_EQ(tp->timer[0], -1) << "frame " << f;
    }
    EXPECT_EQ(tp->frame, 0);
    EXPECT_EQ(tp->frame_speed, 0);
    // Not held: the dot drifted down on its own, and nobody was thrown into the wall.
    EXPECT_NEAR(dot->y(), kCy + 2 * kHold * 0.3, 1e-6);
    EXPECT_EQ(dot->x(), kCx);
    EXPECT_EQ(run.player()->x(), px);
    EXPECT_EQ(run.started("teleport_pos"), 0);

    // Clear the way and the teleporter takes the player at once.
    run.game->remove(*run.game->piece_at_point(kCx + 128, kCy, KindName("wall")));
    run.frames(1);
    EXPECT_EQ(tp->get("can_teleport"), 1);
    EXPECT_EQ(tp->timer[0], kHold);
}

TEST(Teleporter, ADestinationBlockedDuringTheCountdownDoesNotStopTheThrow) {
    PadRun run(room(piece("teleport_up", kTx, kTy) + piece("player", kCx, kCy)));
    Held tp = hold(*run.game, run.first("teleport_up"));
    ASSERT_TRUE(tp && run.player());
    run.frames(kHold - 10);
    Piece* wall = run.game->create(KindName("wall"), kTx, kTy - 128);
    ASSERT_TRUE(wall);
    run.frames(1);
    EXPECT_EQ(tp->get("can_teleport"), 0);
    run.frames(10);
    EXPECT_EQ(run.player()->x(), kCx);
    EXPECT_EQ(run.player()->y(), kCy - 128);
}

TEST(Teleporter, ThrowsThePlayerFromItsCentreUnlessItWalkedOff) {
    struct Row {
        const char* what;
        double x, y;  // where the player stands on the teleporter
        int walk_off_at;  // frame at which it is moved off, 0 for never
    };
    const Row rows[] = {{"standing in the middle", kCx, kCy, 0},
                        {"standing at the edge", kTx + 3, kTy + 28, 0},
                        {"walking off before the end", kCx, kCy, 40}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        PadRun run(room(piece("teleport_left", kTx, kTy) + piece("player", r.x, r.y)));
        Held p = hold(*run.game, run.player());
        Held tp = hold(*run.game, run.first("teleport_left"));
        ASSERT_TRUE(p && tp);
        for (int f = 1; f <= kHold; ++f) {
            if (f == r.walk_off_at) p->set_pos(kCx, kCy + 64);
            run.frames(1);
            if (!r.walk_off_at) {
                ASSERT_EQ(p->x(), r.x) << "frame " << f;
            }  // not held: it only stands there
        }
        run.frames(1);
        if (r.walk_off_at) {
            EXPECT_EQ(p->x(), kCx);
            EXPECT_EQ(p->y(), kCy + 64);
        } else {
            EXPECT_EQ(p->x(), kCx - 128);
            EXPECT_EQ(p->y(), kCy);
            EXPECT_EQ(p->get("direction"), 180);
        }
        EXPECT_EQ(tp->frame_speed, 0.2);
    }
}

TEST(Teleporter, ALandingOnAnotherTeleporterThrowsAgainSixtyFramesLater) {
    // The second teleporter stands where the first one throws to.
    PadRun run(room(piece("teleport_right", kTx, kTy, "range=2") + piece("teleport_down", kTx + 64, kTy, "range=3") +
                    piece("enemy_square", kCx, kCy)));
    Held sq = hold(*run.game, run.first("enemy_square"));
    ASSERT_TRUE(sq);
    (*sq)["speed"] = 0.3;
    // Each frame it drifts one step of 0.3 after its teleporter has put it back.
    run.frames(kHold + 1);
    EXPECT_NEAR(sq->x(), kCx + 64 + 0.3, 1e-9);
    EXPECT_NEAR(sq->y(), kCy, 1e-9);
    EXPECT_EQ(sq->get("direction"), 0);
    run.frames(kHold - 1);
    EXPECT_NEAR(sq->x(), kCx + 64 + 0.3, 1e-9);  // held on the second one's centre
    EXPECT_NEAR(sq->y(), kCy, 1e-9);
    run.frames(1);
    EXPECT_NEAR(sq->x(), kCx + 64 + 0.3, 1e-9);
    EXPECT_NEAR(sq->y(), kCy + 96 + 0.3, 1e-9);
    EXPECT_EQ(sq->get("direction"), 270);
}

TEST(Teleporter, SolidPiecesOnItOnlyCountWhenPushableButAllAreThrown) {
    struct Row {
        const char* what;
        bool pushable;
        bool with_dot;
        bool thrown;
    };
    const Row rows[] = {{"pushable piece alone", true, false, true},
                        {"fixed piece alone", false, false, false},
                        {"fixed piece with a dot that starts the countdown", false, true, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Placed a little off the tile, with a push pending.
        std::string layout = piece("teleport_down", kTx, kTy) +
                             piece("wall", kTx + 4, kTy + 3, std::string("pushable=") + (r.pushable ? "1" : "0"));
        if (r.with_dot) layout += piece("enemy_dot", kCx, kCy);
        PadRun run(room(layout));
        Held tp = hold(*run.game, run.first("teleport_down"));
        Held block = hold(*run.game, run.game->piece_at_point(kTx + 10, kTy + 10, KindName("wall")));
        ASSERT_TRUE(tp && block);
        (*block)["push_dir"] = 1;
        run.frames(1);
        EXPECT_EQ(tp->get("object_to_teleport"), block->id);
        EXPECT_EQ(tp->timer[0] > 0, r.pushable || r.with_dot);
        // Only a pushable piece is drawn onto the tile.
        EXPECT_EQ(block->x(), r.pushable ? kTx : kTx + 4);
        EXPECT_EQ(block->y(), r.pushable ? kTy : kTy + 3);
        run.frames(kHold);
        const double x0 = r.pushable ? kTx : kTx + 4, y0 = r.pushable ? kTy : kTy + 3;
        EXPECT_EQ(block->x(), x0);
        EXPECT_EQ(block->y(), r.thrown ? y0 + 128 : y0);
        EXPECT_EQ(block->get("push_dir"), r.thrown ? 0 : 1);
    }
}

TEST(Teleporter, APiecePushedOntoItIsThrownUnlessPushedOffFirst) {
    struct Row {
        const char* what;
        int push_off_at;  // frame at which it is pushed on one more tile, off the teleporter; 0 for never
        double x, y;  // where it ends
    };
    const Row rows[] = {{"left on it", 0, kTx, kTy + 128}, {"pushed off before the end", 30, kTx + 32, kTy}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        PadRun run(room(piece("teleport_down", kTx, kTy) + piece("wall", kTx - 32, kTy, "pushable=1")));
        Piece* level = run.first("variable_exchange");
        Piece* sw = run.game->create(KindName("push"), 0, 0);
        ASSERT_TRUE(level && sw);
        (*level)["can_push"] = 1;
        (*sw)["push_state"] = 1;
        Held block = hold(*run.game, run.game->piece_at_point(kTx - 16, kTy + 16, KindName("wall")));
        ASSERT_TRUE(block);
        ASSERT_EQ(push_piece(*run.game, *block, 1), 1);  // onto the teleporter
        for (int f = 1; f <= kHold + 1; ++f) {
            if (f == r.push_off_at) {
                ASSERT_EQ(push_piece(*run.game, *block, 1), 1);
            }
            run.frames(1);
        }
        EXPECT_EQ(block->x(), r.x);
        EXPECT_EQ(block->y(), r.y);
    }
}

TEST(Teleporter, MarksItsDestinationUnderItselfAndFollowsARangeChangeAtOnce) {
    PadRun run(room(piece("teleport_up", kTx, kTy)));
    testing::DrawingLog log;
    run.hp.platform().canvas = &log;
    Held tp = hold(*run.game, run.first("teleport_up"));
    ASSERT_TRUE(tp);
    for (double range : {4.0, 5.0, 2.0}) {
        SCOPED_TRACE(range);
        (*tp)["range"] = range;
        log.clear();
        run.frames(1);
        auto marks = log.pictures_named("pos");
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(marks[0].frame, 3);
        EXPECT_EQ(marks[0].x, kCx);
        EXPECT_EQ(marks[0].y, kCy - 32 * range);
        EXPECT_EQ(marks[0].w, 1);
        EXPECT_EQ(marks[0].alpha, 0.8);
        EXPECT_EQ(marks[0].colour, kWhite);
        // The marker first, the teleporter over it.
        size_t mark = 0, self = 0;
        for (size_t i = 0; i < log.pictures.size(); ++i) {
            if (log.pictures[i].name == "pos") mark = i;
            if (log.pictures[i].name == "teleport_up") self = i;
        }
        EXPECT_LT(mark, self);
        EXPECT_FALSE(marks[0].overlay);
        // A wall on the marked point switches the teleporter off, and the marker it hides is
        // shown again, reddened, over the world where the wall stands.
        Held wall = hold(*run.game, run.game->create(KindName("wall"), kTx, kTy - 32 * range));
        run.frames(1);
        log.clear();
        run.frames(1);
        EXPECT_EQ(tp->get("can_teleport"), 0);
        marks = log.pictures_named("pos");
        ASSERT_EQ(marks.size(), 2u);
        const auto& shown = marks[0].overlay ? marks[0] : marks[1];
        ASSERT_TRUE(shown.overlay);
        const Game& g = *run.game;
        EXPECT_NEAR(shown.x, (kCx - g.view.x) * g.overlay_w / g.view.w, 1e-6);
        EXPECT_NEAR(shown.y, (kCy - 32 * range - g.view.y) * g.overlay_h / g.view.h, 1e-6);
        EXPECT_NE(shown.colour, kWhite);
        run.game->remove(*wall);
        run.frames(1);
        log.clear();
        run.frames(1);
        EXPECT_EQ(tp->get("can_teleport"), 1);
        EXPECT_EQ(log.pictures_named("pos").size(), 1u) << "a free destination shows only its own marker";
    }
}

}  // namespace
}  // namespace tess
