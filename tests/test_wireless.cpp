// test_wireless.cpp: wifi links between antennas and their frequencies, link arrows, frequency
// tags, plus and minus buttons, and disruptors jamming antennas and turrets.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "tiles/toggles.hpp"
#include "wireless_support.hpp"

namespace tess {
namespace {

using testing::WirelessRun;

// Frames until a piece of `kind` exists, at most `limit`; -1 when none came.
int frames_until(WirelessRun& run, const char* kind, int limit) {
    // A frame runs before each check, so the smallest answer is 1, even for a piece that was there
    // before the call.
    for (int f = 1; f <= limit; ++f) {
        run.frames(1);
        if (run.g().exists(KindName(kind))) return f;
    }
    return -1;
}

TEST(Wifi, AGunButtonBesideATransmitterFiresTheGunBesideAFarReceiver) {
    // Antennas 8 tiles (256 px) apart; the second stands beside a gun, so it receives.
    WirelessRun run("bw.......wu.\n");
    // Positions are column and row in the map text: b stands at 0, the two w at 1 and 9, the gun u
    // at 10. The 256 px between the antennas lie within the default range of 300.
    const PieceId button = run.at(0, 0, "toggle_gun"), near = run.at(1, 0, "wifi"), far = run.at(9, 0, "wifi");
    const PieceId gun = run.at(10, 0, "shooter");
    ASSERT_TRUE(button && near && far && gun);
    run.frames(2);
    EXPECT_EQ(run.get(near).get("connected_to_gun"), 0);
    EXPECT_EQ(run.get(far).get("connected_to_gun"), 1);
    EXPECT_EQ(run.get(near).frame, 2) << "a transmitter with antennas in range";
    EXPECT_EQ(run.get(far).frame, 3) << "a receiver its range covers";
    activate_toggle(run.g(), run.get(button));
    run.frames(5);
    EXPECT_FALSE(run.g().exists("enemy_dot"));
    const int shot = frames_until(run, "enemy_dot", 3);
    // The -1 of a timeout would pass the upper bound below, so it is ruled out first.
    ASSERT_GE(shot, 0);
    EXPECT_LE(shot, 2) << "delivered 5 frames after the use, fired within two frames";
    Piece* dot = run.g().first(KindName("enemy_dot"));
    // The shot may have moved a little to the right by now. The centre is 11 * 32 + 16 = 368, and
    // the tolerance accepts about 367.99 to 368.61.
    EXPECT_NEAR(dot->x(), 11 * 32 + 16 + 0.3, 0.31) << "at the centre of the tile beyond the gun";
    EXPECT_EQ(dot->get("direction"), 0);
    EXPECT_EQ(run.get(gun).get("available"), 0);
    EXPECT_EQ(run.get(button).get("how_many_uses"), 0);
}

TEST(Wifi, ASignalPassesOnlyBetweenEqualFrequenciesAndArrowsShowTheLinks) {
    struct Case {
        const char* what;
        const char* tag;  // beside the transmitter, "." for none
        std::set<int> fired;  // receivers (0 untagged, 1 tagged 3, 2 tagged 2) whose gun fires
        std::set<int> arrowed;  // receivers an arrow flies to
    } cases[] = {
        {"untagged: reaches the untagged receiver, shows every link", ".", {0}, {0, 1, 2}},
        {"tagged 2: reaches and shows only the antenna tagged 2", "R", {2}, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Transmitter at (1, 1); receivers at column 5 of rows 0, 1 (tag 3 on its left) and 3 (tag 2 below).
        WirelessRun run(std::string(".....wu.\n") + c.tag + "w..Ywu.\n" + "........\n.....wu.\n.....R..\n");
        // The tag Y at (4, 1) touches the receiver at (5, 1) but stands diagonally to the one at
        // (5, 0), which therefore stays untagged.
        const PieceId tx = run.at(1, 1, "wifi");
        const PieceId rx[] = {run.at(5, 0, "wifi"), run.at(5, 1, "wifi"), run.at(5, 3, "wifi")};
        ASSERT_TRUE(tx && rx[0] && rx[1] && rx[2]);
        run.frames(2);
        EXPECT_EQ(run.get(rx[1]).get("wifi_frq"), 3);
        EXPECT_EQ(run.get(rx[2]).get("wifi_frq"), 2);
        // The two fields drive separate things: touched brings out the arrows, signal is what the
        // antenna sends. The number picks the shot at the far gun; in these tests 1 gives
        // enemy_dot, 2 enemy_line, 3 enemy_triangle and 4 enemy_square.
        run.get(tx)["touched"] = 1;
        run.get(tx)["signal"] = 3;
        std::set<PieceId> goals;
        for (int f = 0; f < 40; ++f) {
            run.frames(1);
            // An arrow lives for many frames and is seen again in each, hence the set. Its goal is
            // an id held as a floating-point field, so adding 0.5 before the cast rounds it to the
            // nearest id instead of cutting it down.
            for (Piece* a : run.g().all(KindName("influence"))) goals.insert(PieceId(a->get("goal") + 0.5));
        }
        for (int r = 0; r < 3; ++r) EXPECT_EQ(goals.count(rx[r]), c.arrowed.count(r)) << "receiver " << r;
        std::set<int> fired;
        for (Piece* t : run.g().all(KindName("enemy_triangle"))) {
            // A shot flies to the right and keeps its row, so y / 32 tells which gun fired. Rows 0
            // and 1 equal the receiver's index, while the third receiver stands in row 3 and has
            // index 2.
            const int row = int(t->y()) / 32;
            fired.insert(row == 3 ? 2 : row);
        }
        EXPECT_EQ(fired, c.fired);
    }
}

TEST(Wifi, ARelayBesideATransmitterHandsItTheSignalWithALightningLink) {
    WirelessRun run("aw......wu.\n");
    const PieceId relay = run.at(0, 0, "surf_type1"), tx = run.at(1, 0, "wifi");
    EXPECT_TRUE(run.g().is_a(run.get(tx), "electric_surf"));
    run.frames(2);
    // The relay holds its signal for five frames and fires in the sixth. Antenna, far receiver and
    // gun all answer within that same frame, which is why the counts jump from 0 to 1 together.
    run.get(relay)["signal"] = 4;
    run.frames(5);
    EXPECT_FALSE(run.g().exists("enemy_square"));
    EXPECT_EQ(run.g().count("lightning_dummy"), 0);
    run.frames(1);  // the relay fires: the antenna sends at once, the far gun shoots
    EXPECT_EQ(run.g().count("lightning_dummy"), 1);
    EXPECT_EQ(run.g().count("enemy_square"), 1);
}

TEST(Wifi, AJammedAntennaHoldsItsSignalAndSendsItOnceBackOnline) {
    WirelessRun run("w.......wu.\n");
    const PieceId tx = run.at(0, 0, "wifi");
    run.frames(2);
    // The frame run below is the first one offline and starts the wait; the 50 frames counted
    // after it bring the antenna back, and the held signal leaves in that last one. The field then
    // drops to 0, so the signal is sent once.
    run.get(tx)["online"] = 0;
    run.get(tx)["signal"] = 2;
    run.frames(1);
    EXPECT_EQ(run.get(tx).frame, 1);
    EXPECT_EQ(run.get(tx).get("signal"), 2) << "kept while offline";
    EXPECT_EQ(frames_until(run, "enemy_line", 60), 50) << "back online 50 frames after it went off";
    EXPECT_EQ(run.get(tx).get("signal"), 0);
}

TEST(Wifi, AReceiverWhoseGunWasRemovedSendsToNothing) {
    WirelessRun run("w.......wu.\n");
    const PieceId tx = run.at(0, 0, "wifi"), rx = run.at(8, 0, "wifi"), gun = run.at(9, 0, "shooter");
    run.frames(2);
    // The receiver remembers its gun from its last update; the gun goes before the signal comes.
    run.g().remove(run.get(gun));
    // The receiver must use up the signal even with no gun to pass it to. If it kept the value, a
    // gun placed there later could fire on an old signal.
    run.get(tx)["signal"] = 1;
    run.frames(2);
    EXPECT_FALSE(run.g().exists("enemy_dot"));
    EXPECT_EQ(run.get(rx).get("signal"), 0);
    EXPECT_EQ(run.get(rx).get("connected_to_gun"), 0) << "a transmitter again";
}

TEST(LinkArrow, EndsAtItsGoalWhenTheGoalGoesOrOnceItHasFlownPast) {
    struct Case {
        const char* what;
        int change;  // 0 none, 1 goal removed, 2 goal moved off the path
        int max_frames;
    } cases[] = {{"reaches its goal", 0, 120}, {"goal removed", 1, 2}, {"goal moved away", 2, 140}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WirelessRun run("k.......K\n.........\n.........\n");
        const PieceId printer = run.at(0, 0, "kinetic");
        run.get(run.at(8, 0, "toggle_kinetic"))["touched"] = 1;
        // The arrow starts at the touched K in column 8 and heads for k in column 0, hence the
        // angle of 180. The 10 frames after this put it well on its way before the goal is removed
        // or moved.
        run.frames(21);
        ASSERT_EQ(run.g().count("influence"), 1);
        const PieceId arrow = run.g().first(KindName("influence"))->id;
        EXPECT_NEAR(run.get(arrow).angle, 180, 1e-9);
        run.frames(10);
        if (c.change == 1) run.g().remove(run.get(printer));
        if (c.change == 2) run.get(printer).set_pos(0, 64);
        // The cap of 1000 turns an arrow that does not end into a failed limit below instead of an
        // endless loop. The moved goal stands two rows down, so that arrow has to end by passing
        // its goal, not by touching it.
        int f = 0;
        while (run.alive(arrow) && f < 1000) run.frames(1), ++f;
        EXPECT_LE(f, c.max_frames);
    }
}

TEST(FrequencyTag, BringsAnyValueIntoOneToFourByWholeTurns) {
    struct Case {
        double value, shown;
    } cases[] = {{1, 1}, {4, 4}, {5, 1}, {0, 4}, {9, 1}, {8, 4}, {-3, 1}, {6, 2}, {13, 1}};
    // The tag corrects itself in its own update, so one frame is enough. Whole turns are steps of
    // 4: 13 - 12 = 1, 0 + 4 = 4 and -3 + 4 = 1. The picture has to follow the corrected value, not
    // the one written.
    for (const Case& c : cases) {
        WirelessRun run("Q\n");
        const PieceId tag = run.at(0, 0, "wifi_frq");
        run.get(tag)["wifi_frq"] = c.value;
        run.frames(1);
        EXPECT_EQ(run.get(tag).get("wifi_frq"), c.shown) << c.value;
        EXPECT_EQ(run.get(tag).picture, run.g().picture("wifi_frq" + std::to_string(int(c.shown)))) << c.value;
    }
}

// Uses the button and runs until its change has been made.
void use(WirelessRun& run, PieceId button) {
    activate_toggle(run.g(), run.get(button));
    // The change is made in the sixth frame after the activation. The seventh gives the changed
    // pieces a frame to act on their new values.
    run.frames(7);
}

TEST(RangeButton, ChangesWhatStandsBesideIt) {
    // The antenna at (1, 1) lies between the minus above it and the plus below, so both buttons
    // change it. The teleporter at x 64 fills column 2 of the top row, to the right of the minus.
    WirelessRun run("Q-\n.w\nb+D\n", "piece teleport_right 64 0\n");
    const PieceId minus = run.at(1, 0, "toggle_range"), plus = run.at(1, 2, "toggle_range");
    const PieceId tag = run.at(0, 0, "wifi_frq"), antenna = run.at(1, 1, "wifi");
    const PieceId gun_button = run.at(0, 2, "toggle_gun"), jammer = run.at(2, 2, "disruptor");
    const PieceId teleporter = run.g().first(KindName("teleporters"))->id;
    ASSERT_TRUE(minus && plus && tag && antenna && gun_button && jammer);
    run.frames(2);
    use(run, minus);  // beside the tag, the antenna below and the teleporter on its right
    EXPECT_EQ(run.get(tag).get("wifi_frq"), 4) << "1 minus 1 wraps to 4";
    // One use moves an antenna's range by 32: 300 - 32 = 268. Four uses give 300 - 128 = 172, and
    // the two uses of the plus then lead to 172 + 64 = 236.
    EXPECT_EQ(run.get(antenna).get("wifi_range"), 268);
    EXPECT_EQ(run.get(antenna).get("touched"), 1) << "the range circle shows";
    EXPECT_EQ(run.get(teleporter).get("range"), 2);
    for (int i = 0; i < 3; ++i) use(run, minus);
    EXPECT_EQ(run.get(antenna).get("wifi_range"), 172) << "four uses from 300";
    use(run, plus);  // the gun button on its left, the disruptor on its right, the antenna above
    use(run, plus);
    // Each neighbour has its own step: the gun button gains one use per press, 1 + 2 = 3, and the
    // disruptor 32 px, 100 + 64 = 164.
    EXPECT_EQ(run.get(gun_button).get("how_many_uses"), 3);
    EXPECT_EQ(run.get(jammer).get("range"), 164);
    EXPECT_EQ(run.get(jammer).get("touched"), 1);
    EXPECT_EQ(run.get(antenna).get("wifi_range"), 236);
}

TEST(RangeButton, TeleportDistanceStaysBetweenTwoAndEighteen) {
    struct Case {
        const char* button;
        double range, after;
        bool refused;
    } cases[] = {{"+", 4, 6, false}, {"+", 18, 18, true}, {"-", 4, 2, false}, {"-", 2, 2, true}};
    // The step is 2, so 4 becomes 6 or 2. At a limit the value stays as it is and the refusal
    // sound is played once, which tells a refused use from one that did nothing at all.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + std::to_string(c.range));
        WirelessRun run(std::string(c.button) + "\n",
                        "piece teleport_right 32 0 range=" + std::to_string(int(c.range)) + "\n");
        const PieceId teleporter = run.g().first(KindName("teleporters"))->id;
        run.frames(1);
        use(run, run.at(0, 0, "toggle_range"));
        EXPECT_EQ(run.get(teleporter).get("range"), c.after);
        EXPECT_EQ(run.started("pass_through_door_NOT"), c.refused ? 1 : 0);
    }
}

TEST(RangeButton, CountsStopAtZeroAndRefuseToGoBelow) {
    // A minus among a gun button (1 use), an antenna of range 40 and a disruptor of range 40.
    WirelessRun run(".b.\nw-D\n");
    const PieceId minus = run.at(1, 1, "toggle_range"), gun_button = run.at(1, 0, "toggle_gun");
    const PieceId antenna = run.at(0, 1, "wifi"), jammer = run.at(2, 1, "disruptor");
    // 40 is chosen because it is no multiple of the step of 32. The first use leaves 8, and the
    // second would reach 8 - 32 = -24, so the range has to be cut off at 0 and not merely refused
    // when it is already there.
    run.get(antenna)["wifi_range"] = 40;
    run.get(jammer)["range"] = 40;
    run.frames(1);
    use(run, minus);
    EXPECT_EQ(run.get(gun_button).get("how_many_uses"), 0);
    EXPECT_EQ(run.get(antenna).get("wifi_range"), 8);
    EXPECT_EQ(run.get(jammer).get("range"), 8);
    EXPECT_EQ(run.started("pass_through_door_NOT"), 0);
    use(run, minus);
    EXPECT_EQ(run.get(gun_button).get("how_many_uses"), 0) << "no -1";
    EXPECT_EQ(run.get(antenna).get("wifi_range"), 0) << "no negative circle";
    EXPECT_EQ(run.get(jammer).get("range"), 0);
    EXPECT_GE(run.started("pass_through_door_NOT"), 1) << "refused";
    use(run, minus);
    EXPECT_EQ(run.get(antenna).get("wifi_range"), 0);
}

TEST(RangeButton, APieceGoneSinceTheProbeIsLeftAlone) {
    WirelessRun run("w-w\n");
    const PieceId minus = run.at(1, 0, "toggle_range"), left = run.at(0, 0, "wifi"), right = run.at(2, 0, "wifi");
    run.frames(1);
    activate_toggle(run.g(), run.get(minus));
    run.frames(5);
    ASSERT_EQ(run.get(minus).timer[0], 1) << "fires in the next frame, on what it found in this one";
    run.g().remove(run.get(left));
    // The newcomer has frequency 2 and stands where the removed antenna was. Had the button looked
    // at the place again when it fired, the tag would have gone down to 1.
    run.g().create(KindName("wifi_frq2"), 0, 0);  // something else stands there now
    run.frames(1);
    EXPECT_EQ(run.get(right).get("wifi_range"), 268) << "the piece still there is served";
    EXPECT_EQ(run.get(run.at(0, 0, "wifi_frq")).get("wifi_frq"), 2) << "the newcomer was not probed";
}

TEST(RangeButton, ARelayBesideItActivatesIt) {
    WirelessRun run("a+w\n");
    const PieceId relay = run.at(0, 0, "surf_type1"), antenna = run.at(2, 0, "wifi");
    run.get(relay)["signal"] = 1;
    // Two delays add up here: the relay fires in its sixth frame, and the button makes its change
    // six frames after it is activated. The antenna then has 300 + 32 = 332.
    run.frames(12);
    EXPECT_EQ(run.get(antenna).get("wifi_range"), 332);
}

TEST(Disruptor, JamsATurretInItsRangeUntilAMinusShrinksTheRange) {
    // The turret's centre is 90 px from the disruptor's: (16 + 90, 16).
    WirelessRun run("D.......\n-.......\n", "piece turret 106 16\n");
    const PieceId turret = run.g().first(KindName("turret"))->id;
    const PieceId minus = run.at(0, 1, "toggle_range");
    run.frames(3);
    EXPECT_EQ(run.get(turret).get("online"), 0);
    EXPECT_EQ(run.get(turret).get("state"), 4);
    // The 60 frames are longer than the turret needs to recover, as the last part of the test
    // shows, so it stays in state 4 because the disruptor keeps jamming it and not because of one
    // early jam.
    run.frames(60);
    EXPECT_EQ(run.get(turret).get("state"), 4) << "kept off while covered";
    // One use takes the range from 100 to 68, which is less than the 90 px to the turret.
    use(run, minus);
    EXPECT_EQ(run.get(run.at(0, 0, "disruptor")).get("range"), 68);
    run.frames(31);
    EXPECT_EQ(run.get(turret).get("online"), 1);
    EXPECT_EQ(run.get(turret).get("state"), 0) << "searching again";
}

TEST(Disruptor, JamsAntennasWhoseCentreLiesInItsRange) {
    // Antennas 96 px (in) and about 135 px (out) from the disruptor's centre.
    WirelessRun run("D..w\n....w\n");
    // The default range is 100. The first antenna's centre is 3 * 32 = 96 px away, while the
    // second is four columns and one row off, about 132 px.
    const PieceId in = run.at(3, 0, "wifi"), out = run.at(4, 1, "wifi");
    run.frames(2);
    EXPECT_EQ(run.get(in).get("online"), 0);
    EXPECT_EQ(run.get(in).frame, 1);
    EXPECT_EQ(run.get(out).get("online"), 1);
}

TEST(Disruptor, ACoveredAntennaNeverSendsEvenWhenItRunsBeforeTheDisruptor) {
    // The antenna comes first in the level, so it runs before the disruptor every frame: its
    // return online after 50 frames must not give it one working frame between two jams.
    WirelessRun run("wD.......wu.\n");
    const PieceId tx = run.at(0, 0, "wifi"), jammer = run.at(1, 0, "disruptor");
    run.frames(2);
    run.get(tx)["signal"] = 1;
    // 200 frames cover four of the 50-frame waits, so a gap between two jams would have several
    // chances to let the signal out. The receiver is 256 px from the disruptor, outside its range
    // of 100, and could take the signal.
    run.frames(200);
    EXPECT_FALSE(run.g().exists("enemy_dot"));
    EXPECT_EQ(run.get(tx).get("signal"), 1) << "held";
    run.get(jammer)["online"] = 0;
    EXPECT_LE(frames_until(run, "enemy_dot", 60), 51);
}

TEST(Disruptor, TheActionButtonFlipsItAndASignalSwapsItsKind) {
    WirelessRun run("D.w\n");
    const PieceId jammer = run.at(0, 0, "disruptor"), antenna = run.at(2, 0, "wifi");
    // 120 differs from the default of 100, so the check after the swap can tell a range carried
    // over from one set afresh.
    run.get(jammer)["range"] = 120;
    run.frames(2);
    EXPECT_EQ(run.get(antenna).get("online"), 0);
    activate_toggle(run.g(), run.get(jammer));
    EXPECT_EQ(run.started("toggle"), 1);
    run.frames(1);
    EXPECT_EQ(run.get(jammer).picture, run.g().picture("disruptor_off"));
    run.frames(50);
    EXPECT_EQ(run.get(antenna).get("online"), 1) << "back 50 frames after the last jam";
    // The action button changed the online state and the picture but not the kind. A signal
    // replaces the piece by one of the other kind, so the old id dies and the new piece has to be
    // looked up by its family name.
    run.get(jammer)["signal"] = 3;
    run.frames(1);
    EXPECT_FALSE(run.alive(jammer));
    Piece* now = run.g().first(KindName("disruptor"));
    ASSERT_TRUE(now);
    EXPECT_EQ(run.g().kind_name(*now), "disruptor_off");
    EXPECT_EQ(now->get("online"), 0) << "a disruptor_off starts off";
    EXPECT_EQ(now->get("range"), 120) << "and keeps the range";
    EXPECT_EQ(now->x(), 0);
}

TEST(Disruptor, ShowsItsRangeForItsFirst150FramesThen30OutOf120) {
    WirelessRun run("D\n");
    const PieceId jammer = run.at(0, 0, "disruptor");
    std::vector<int> shown;
    for (int f = 1; f <= 400; ++f) {
        run.frames(1);
        if (run.get(jammer).get("draw_range") > 0.5) shown.push_back(f);
    }
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 1);
    // run_end walks to the last entry of the first unbroken stretch of frames. A single dark frame
    // in the opening stretch would stop it before 150.
    size_t run_end = 0;
    while (run_end + 1 < shown.size() && shown[run_end + 1] == shown[run_end] + 1) ++run_end;
    EXPECT_EQ(shown[run_end], 150) << "its first 150 frames";
    // After frame 150 there are 250 frames left, room for two cycles of 120 and 10 frames more.
    // Two lit stretches fall into them, so 150 + 30 + 30 = 210 frames are expected.
    EXPECT_EQ(shown.size(), 150u + 30 + 30) << "then 30 frames out of every 120";
}

}  // namespace
}  // namespace tess
