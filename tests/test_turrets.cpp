// test_turrets.cpp: turrets — what they see and lock on to, the aim and its charge, the shot,
// jamming, and the one restart dialog when they shoot a dot player.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "wireless_support.hpp"

namespace tess {
namespace {

using testing::WirelessRun;

// A room one tile high inside walls, the given row in the middle.
std::string room(const std::string& row) {
    // The walls are made as wide as the row, so the map stays rectangular. The row lands at tile
    // row 1, whose centre is y 48, the height at which the tests place their shapes.
    const std::string wall(row.size(), '#');
    return wall + "\n" + row + "\n" + wall + "\n";
}

// The map places the base, and the turret is a separate piece whose id the base holds. Without a
// base at that tile the result is 0, which the tests can assert on.
PieceId turret_of(WirelessRun& run, int col, int row) {
    const PieceId base = run.at(col, row, "turret_base");
    return base ? PieceId(run.get(base).get_int("turret")) : 0;
}

// As the tests use it, 0 is searching, 1 is aiming and 4 is jammed.
int state(WirelessRun& run, PieceId turret) { return run.get(turret).get_int("state"); }

// Runs until the turret has fired (left the aim), at most `limit` frames; the frames it took.
int until_shot(WirelessRun& run, PieceId turret, int limit = 200) {
    // Both loops share one counter, so the limit covers waiting and aiming together. A broken aim
    // also ends the second loop, so callers have to check the hit itself.
    int f = 0;
    while (state(run, turret) != 1 && f < limit) run.frames(1), ++f;
    while (state(run, turret) == 1 && f < limit) run.frames(1), ++f;
    return f;
}

TEST(Turret, SeesPastItsOwnBaseAndShootsADotOutOfASquare) {
    // The player stands behind the wall in column 8. It has to exist, but in plain sight it would
    // keep the turret off the square.
    WirelessRun run(room("#B......#P#"), "piece enemy_square 128 48\n");
    const PieceId turret = turret_of(run, 1, 1);
    ASSERT_TRUE(turret);
    EXPECT_TRUE(run.g().is_a(run.get(run.at(1, 1, "turret_base")), "wall")) << "the base is solid";
    EXPECT_EQ(run.get(turret).x(), 48);
    run.frames(1);
    EXPECT_EQ(state(run, turret), 1) << "locks on at once: its base does not hide the shape";
    run.frames(46);
    // 47 frames have run. The tolerance allows for about one frame, as 28 spread over 90 frames is
    // 0.31 a frame.
    EXPECT_NEAR(run.get(turret).get("percent"), 28.0 * 50 / 100, 0.35) << "the charge bar half full";
    EXPECT_LE(until_shot(run, turret), 60);
    ASSERT_EQ(run.g().count("enemy_square"), 1);
    EXPECT_EQ(run.g().first(KindName("enemy_square"))->get("enemy_points"), 3) << "one point less";
    EXPECT_EQ(run.g().count("enemy_dot"), 1) << "and a dot beside it";
    EXPECT_EQ(run.started("turret_shoot"), 1) << "one sound for the countdown's last frames";
}

// The points go 4, 3, 2, 1 over three hits, and the last point means a dot.
TEST(Turret, ASquarePlayerHitThreeTimesIsADotAndTheFourthHitOpensOneRestartDialog) {
    WirelessRun run(room("#B...S...#"));
    const PieceId turret = turret_of(run, 1, 1);
    const PieceId player = run.player()->id;
    for (int hit = 1; hit <= 3; ++hit) {
        EXPECT_EQ(until_shot(run, turret), 92) << "found, 90 frames of aim, the shot";
        ASSERT_TRUE(run.alive(player)) << hit;
        EXPECT_EQ(run.get(player).get("player_points"), 4 - hit) << hit;
        EXPECT_EQ(run.g().count("enemy_dot"), hit) << "a dot for every point lost";
    }
    EXPECT_EQ(run.get(player).picture, run.g().picture("player_dot"));
    EXPECT_FALSE(run.g().exists("restart_dialog"));
    until_shot(run, turret);
    EXPECT_EQ(run.g().count("restart_dialog"), 1);
    // Longer than two full rounds of 92 frames, so a turret that kept firing would have had time
    // to open another dialog.
    run.frames(200);
    EXPECT_EQ(run.g().count("restart_dialog"), 1) << "and never a second";
}

// Both turrets are 128 px from the player, so their countdowns run level. The watch looks at each
// frame: the most open at once and the total opened must both be 1, since a dialog closed and
// reopened would escape the first check.
TEST(Turret, ADotPlayerShotInOneFrameByTwoTurretsOrOnAnEaterGetsOneDialog) {
    struct Case {
        const char* what;
        const char* map;
    } cases[] = {{"two turrets", "#B...P...B#"}, {"a turret and an eater", "#B...P....#"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool eater = std::string(c.what).find("eater") != std::string::npos;
        WirelessRun run(room(c.map), eater ? "piece enemy_eater 160 32\n" : "");
        testing::DialogWatch dialogs;
        for (int f = 0; f < 300; ++f) {
            run.frames(1);
            dialogs.look(run.g());
        }
        EXPECT_EQ(dialogs.most, 1);
        EXPECT_EQ(dialogs.opened, 1);
    }
}

TEST(Turret, APlayerInPlainSightOutOfReachHoldsItsEyeOffTheShapesInReach) {
    // The player 224 px away in the open; a shape 64 px away.
    WirelessRun run(room("#B.......P#"), "piece enemy_dot 112 48\n");
    const PieceId turret = turret_of(run, 1, 1);
    // More than the 92 frames that a find, an aim and a shot take, so a surviving dot means the
    // turret held back.
    run.frames(150);
    EXPECT_EQ(state(run, turret), 0);
    EXPECT_TRUE(run.g().exists("enemy_dot"));
}

TEST(Turret, APlayerBehindAWallLetsItLockOnToAShapeInSight) {
    WirelessRun run(room("#B....#P#"), "piece enemy_dot 112 48\n");
    const PieceId turret = turret_of(run, 1, 1);
    run.frames(2);
    EXPECT_EQ(state(run, turret), 1);
    // A square loses a point when hit, but a dot is removed.
    until_shot(run, turret);
    EXPECT_FALSE(run.g().exists("enemy_dot")) << "a roaming dot is destroyed";
}

TEST(Turret, WithoutAPlayerPieceItTargetsNothing) {
    WirelessRun run(room("#B......#"), "piece enemy_dot 112 48\n");
    const PieceId turret = turret_of(run, 1, 1);
    run.frames(150);
    EXPECT_EQ(state(run, turret), 0) << "a missing player counts as in sight, and is no target";
    EXPECT_TRUE(run.g().exists("enemy_dot"));
}

TEST(Turret, AnAimBreaksWhenTheTargetGoesComesTooCloseOrHides) {
    struct Case {
        const char* what;
        int change;  // 1 removed, 2 moved within 16 px, 3 moved behind a wall
    } cases[] = {{"removed", 1}, {"too close", 2}, {"behind a wall", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WirelessRun run("##########\n#B......#P\n#...#....#\n##########\n", "piece enemy_dot 112 48\n");
        const PieceId turret = turret_of(run, 1, 1);
        const PieceId dot = run.g().first(KindName("enemy_dot"))->id;
        run.frames(10);
        ASSERT_EQ(state(run, turret), 1);
        if (c.change == 1) run.g().remove(run.get(dot));
        // The offset from the turret is 10 and 4 px, a distance of about 10.8.
        if (c.change == 2) run.get(dot).set_pos(58, 52);
        // The line from (48, 48) to here passes x 128 at y 68, inside the wall tile in column 4 of
        // row 2.
        if (c.change == 3) run.get(dot).set_pos(176, 80);
        run.frames(1);
        EXPECT_EQ(state(run, turret), 0);
        EXPECT_EQ(run.get(turret).timer[0], -1) << "the countdown is off";
    }
}

TEST(Turret, TurnsWhileSearchingWithItsAngleWithinOneTurn) {
    WirelessRun run(room("#B#"));
    const PieceId turret = turret_of(run, 1, 1);
    // Starting values outside the expected range, so the first frame replaces both.
    double lo = 360, hi = -1;
    for (int f = 0; f < 800; ++f) {
        run.frames(1);
        const double a = run.get(turret).angle;
        lo = std::min(lo, a), hi = std::max(hi, a);
        // Sixteen pictures make up a turn: 45 degrees is picture 2, and 359 is picture 15. An
        // angle of 360 would ask for a seventeenth.
        EXPECT_EQ(run.get(turret).frame, std::floor(a / 22.5)) << f;
    }
    EXPECT_GE(lo, 0);
    EXPECT_LT(hi, 360);
}

TEST(Turret, AJammedTurretSparksAndComesBackWithin30FramesOfTheLastJam) {
    WirelessRun run(room("#B......#P#"), "piece enemy_dot 112 48\n");
    const PieceId turret = turret_of(run, 1, 1);
    run.frames(5);
    ASSERT_EQ(state(run, turret), 1);
    run.get(turret)["online"] = 0;
    run.frames(2);
    EXPECT_EQ(state(run, turret), 4);
    EXPECT_EQ(run.get(turret).angle, 0);
    run.frames(31);
    // The dot is still in sight, so the turret may be searching or already aiming again; leaving
    // the jammed state is all that can be required.
    EXPECT_NE(state(run, turret), 4);
}

}  // namespace
}  // namespace tess
