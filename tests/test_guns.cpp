// test_guns.cpp: guns and zorzopine guns, gun buttons and their uses, the printer and its button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing_log.hpp"
#include "tiles/toggles.hpp"
#include "wireless_support.hpp"

namespace tess {
namespace {

using testing::WirelessRun;

// The centre of the tile above the gun at (1, 1) is (48, 16) with 32-pixel tiles. The signal
// number picks the shape: 3 gives a triangle here and 1 gives a dot. A signal that arrives during
// the reload is kept rather than dropped, and goes back to 0 once its shot is out.
TEST(Gun, ShootsTheSignalsShapeIntoTheNextTileAndReloadsFor120Frames) {
    WirelessRun run("....\n.U..\n....\n");
    const PieceId gun = run.at(1, 1, "shooter");
    ASSERT_TRUE(gun);
    EXPECT_TRUE(run.g().is_a(run.get(gun), "wall") && run.g().is_a(run.get(gun), "electric_surf"));
    run.get(gun)["signal"] = 3;
    run.frames(1);
    ASSERT_EQ(run.g().count("enemy_triangle"), 1);
    Piece* shot = run.g().first(KindName("enemy_triangle"));
    EXPECT_EQ(shot->x(), 48);
    EXPECT_NEAR(shot->y(), 16, 1e-9) << "the centre of the tile above (it moves from the next frame)";
    EXPECT_EQ(shot->get("direction"), 90);
    EXPECT_EQ(shot->get("speed"), 0.3);
    EXPECT_EQ(shot->depth, -5);
    EXPECT_EQ(run.started("gun_shot"), 1);
    EXPECT_EQ(run.get(gun).picture, run.g().picture("shooter_unavailable"));
    run.frames(49);
    run.get(gun)["signal"] = 1;  // 50 frames after the first: it waits for the reload
    // The first shot comes in frame 1 and 49 frames follow, so the next one is due in frame 121,
    // which is 71 frames from here. The limit of 200 makes a gun that never fires fail the test
    // instead of hanging it.
    int waited = 0;
    while (!run.g().exists("enemy_dot") && waited < 200) run.frames(1), ++waited;
    EXPECT_EQ(waited, 71) << "the frame that brings it, then 70 more";
    EXPECT_EQ(run.get(gun).get("signal"), 0);
}

TEST(Gun, ZorzopineGunsShootZorzopinesThatKeepTheirOwnHeadingAndSpeed) {
    WirelessRun run("z...\n");
    const PieceId gun = run.at(0, 0, "shooter");
    run.get(gun)["signal"] = 2;
    run.frames(1);
    ASSERT_EQ(run.g().count("zombie_line"), 1);
    Piece* z = run.g().first(KindName("zombie_line"));
    // The tolerance of 0.6 leaves room for one step at speed 0.5, in case the zorzopine has
    // already moved in the frame that made it.
    EXPECT_NEAR(z->x(), 48, 0.6);
    EXPECT_EQ(z->get("speed"), 0.5);
    EXPECT_FALSE(run.g().exists("enemy_line"));
    EXPECT_EQ(run.get(gun).picture, run.g().picture("zombie_unavailable"));
    run.frames(120);
    EXPECT_EQ(run.get(gun).picture, run.g().picture("zombie_shooter_right"));
}

// Here the gun gets its signal from the relay's own hand-over instead of a direct write. Seven
// frames must cover both the hand-over and the shot.
TEST(Gun, ARelayBesideItHandsItTheSignal) {
    WirelessRun run("au..\n");
    run.get(run.at(0, 0, "surf_type1"))["signal"] = 4;
    run.frames(7);
    EXPECT_EQ(run.g().count("enemy_square"), 1);
}

TEST(GunButton, SendsADotIntoTheRelayOnceThenShowsItIsUsedUp) {
    WirelessRun run("ba.\n");
    const PieceId button = run.at(0, 0, "toggle_gun"), relay = run.at(1, 0, "surf_type1");
    run.frames(1);
    activate_toggle(run.g(), run.get(button));
    EXPECT_EQ(run.started("toggle"), 0) << "silent";
    run.frames(5);
    // The use happens between frames, so the delivery falls in the sixth frame after it. Checking
    // for 0 after five frames and 1 after six pins the delay from both sides.
    EXPECT_EQ(run.get(relay).get("signal"), 0);
    run.frames(1);
    EXPECT_EQ(run.get(relay).get("signal"), 1) << "5 frames after the use";
    EXPECT_EQ(run.get(button).get("how_many_uses"), 0);
    EXPECT_EQ(run.get(button).frame, 4);
    // The wait is long enough for the relay to lose the first dot. Otherwise a leftover signal
    // could be mistaken for a second delivery.
    run.frames(130);
    activate_toggle(run.g(), run.get(button));
    run.frames(7);
    EXPECT_EQ(run.get(relay).get("signal"), 0) << "a second use does nothing";
    EXPECT_EQ(run.started("pass_through_door_NOT"), 1) << "but is refused aloud";
}

TEST(GunButton, SendsTheSignalItHoldsAndWritesItsUsesInBlackOverASquare) {
    WirelessRun run("Ab.\n");
    const PieceId wall = run.at(0, 0, "wallsurf_type1"), button = run.at(1, 0, "toggle_gun");
    testing::DrawingLog log;
    run.hp.platform().canvas = &log;
    run.get(wall)["signal"] = 4;
    run.frames(6);  // the wall passes the square to the button
    EXPECT_EQ(run.get(button).get("signal"), 4);
    // The picture index is the held signal less one, so a square (4) shows frame 3. Frame 4 is the
    // used-up look checked in the test before.
    EXPECT_EQ(run.get(button).frame, 3);
    // Emptying the log here leaves just the texts of the next frame, so the single "1x" is one
    // drawing and not several frames added up.
    log.clear();
    run.frames(1);
    std::vector<testing::DrawingLog::Drawn> uses;
    for (const auto& t : log.texts)
        if (t.font == "4") uses.push_back(t);
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].name, "1x");
    EXPECT_EQ(uses[0].colour, kBlack);
    EXPECT_EQ(uses[0].x, 48);
    EXPECT_EQ(uses[0].y, 26);
    run.get(wall)["signal"] = 0;
    run.frames(130);  // the wall forgets and is ready again; the button forgot the square
    activate_toggle(run.g(), run.get(button));
    // The square is set after the button is used, yet it is what arrives: the button reads its
    // signal when it delivers, not when it is pressed.
    run.get(button)["signal"] = 4;
    run.frames(7);
    EXPECT_EQ(run.get(wall).get("signal"), 4);
}

TEST(GunButton, ASingleUseIsSpentOnceWithBothAnAntennaAndARelayBesideIt) {
    WirelessRun run(".a.\n.bw\n");
    const PieceId button = run.at(1, 1, "toggle_gun"), relay = run.at(1, 0, "surf_type1");
    const PieceId antenna = run.at(2, 1, "wifi");
    run.frames(1);
    run.get(antenna)["online"] = 0;  // offline, it keeps what it is handed
    activate_toggle(run.g(), run.get(button));
    run.frames(6);
    // Each comparison counts as 0 or 1, so the sum is the number of neighbours served. The test
    // does not fix which of the two wins the single use.
    const int delivered = (run.get(relay).get("signal") != 0) + (run.get(antenna).get("signal") != 0);
    EXPECT_EQ(run.get(button).get("how_many_uses"), 0) << "never -1";
    EXPECT_EQ(delivered, 1);
}

// The neighbour must still be there when the delivery falls due. The push comes after two frames
// and leaves a one-tile gap, and the last four frames run past the delivery in the sixth. The use
// is therefore spent by the delivery, not by the press.
TEST(GunButton, AnAntennaPushedAwayBeforeTheDeliveryGetsNothing) {
    WirelessRun run("bw..\n");
    const PieceId button = run.at(0, 0, "toggle_gun"), antenna = run.at(1, 0, "wifi");
    run.frames(1);
    activate_toggle(run.g(), run.get(button));
    run.frames(2);
    run.get(antenna).set_pos(64, 0);  // pushed off its side
    run.frames(4);
    EXPECT_EQ(run.get(antenna).get("signal"), 0);
    EXPECT_EQ(run.get(button).get("how_many_uses"), 1) << "a delivery that did not happen spends nothing";
}

// One press serves both neighbours and costs one use for each, so the count drops from 2 to 0. The
// antenna stays online here and need not keep the signal, so its share is read from the count.
TEST(GunButton, WithTwoUsesAndBothNeighboursBothGetTheSignal) {
    WirelessRun run(".a.\n.bw\n");
    const PieceId button = run.at(1, 1, "toggle_gun"), relay = run.at(1, 0, "surf_type1");
    run.get(button)["how_many_uses"] = 2;
    run.frames(1);
    activate_toggle(run.g(), run.get(button));
    run.frames(6);
    EXPECT_EQ(run.get(relay).get("signal"), 1);
    EXPECT_EQ(run.get(button).get("how_many_uses"), 0);
}

// The touch passes from the button to the antenna within one frame, and the button's own mark
// wears off within the next eleven.
TEST(GunButton, ATouchShowsTheAntennasRange) {
    WirelessRun run("bw\n");
    const PieceId button = run.at(0, 0, "toggle_gun"), antenna = run.at(1, 0, "wifi");
    run.frames(1);
    run.get(button)["touched"] = 1;
    run.frames(1);
    EXPECT_EQ(run.get(antenna).get("touched"), 1);
    run.frames(11);
    EXPECT_EQ(run.get(button).get("touched"), 0);
}

TEST(Printer, ErasesTheRelayUnderItAndPrintsOneOnceSwitched) {
    WirelessRun run(".ka.K\n");
    run.give_push();
    const PieceId printer = run.at(1, 0, "kinetic"), button = run.at(4, 0, "toggle_kinetic");
    run.frames(1);
    run.get(printer)["push_dir"] = 1;
    run.frames(1);
    // A push to the right moves the printer one tile, from x 32 to 64, onto the relay. It starts
    // in erasing mode, so it removes the relay, leaves bare floor and marks that it has dealt with
    // this tile.
    EXPECT_EQ(run.get(printer).x(), 64);
    EXPECT_FALSE(run.at(2, 0, "surf_type1")) << "erased";
    EXPECT_TRUE(run.at(2, 0, "empty_forever"));
    EXPECT_EQ(run.get(printer).get("marked"), 1);
    EXPECT_EQ(run.started("printer"), 1);
    activate_toggle(run.g(), run.get(button));
    EXPECT_EQ(run.started("toggle"), 1);
    run.frames(1);
    EXPECT_EQ(run.get(printer).frame, 1);
    // Switching the mode lets the printer act again on the tile it already marked. The relay it
    // prints is a new piece with no signal, and it replaces the floor left by the erasing.
    const PieceId printed = run.at(2, 0, "surf_type1");
    ASSERT_TRUE(printed) << "printed where it stands, at once";
    EXPECT_FALSE(run.at(2, 0, "empty_forever"));
    EXPECT_EQ(run.get(printed).get("signal"), 0);
    EXPECT_EQ(run.started("printer"), 1) << "the first is still playing";
    run.frames(5);
    // Comparing ids, not just kinds, shows that the same relay is still there and has not been
    // printed again each frame.
    EXPECT_EQ(run.at(2, 0, "surf_type1"), printed) << "once per tile";
}

TEST(Printer, TheButtonGivesEveryPrinterTheOppositeOfTheFirstOnesMode) {
    WirelessRun run("k.k.K\n");
    const PieceId a = run.at(0, 0, "kinetic"), b = run.at(2, 0, "kinetic");
    // The two printers start in different modes, 0 and 1. Flipping each by itself would give 1 and
    // 0; copying the opposite of the first gives 1 to both.
    run.get(b)["inst_to_create"] = 1;
    activate_toggle(run.g(), run.get(run.at(4, 0, "toggle_kinetic")));
    EXPECT_EQ(run.get(a).get("inst_to_create"), 1);
    EXPECT_EQ(run.get(b).get("inst_to_create"), 1);
}

TEST(Printer, KeepsAFloorConverterUnderItFromConverting) {
    WirelessRun run("i\n");
    const PieceId converter = run.at(0, 0, "surf_type2_dot");
    // The printer is created on top of the converter, since a layout character fills a tile with
    // one kind. The converter then holds a signal for 25 frames and must remain the same piece of
    // the same kind.
    run.g().create(KindName("kinetic"), 0, 0);
    run.get(converter)["signal"] = 1;
    run.frames(25);
    EXPECT_TRUE(run.alive(converter));
    EXPECT_EQ(run.g().kind_name(run.get(converter)), "surf_type2_dot");
}

TEST(Printer, GunsAndPrintersArePushedAsARow) {
    WirelessRun run("kwub.\n");
    run.give_push();
    run.frames(1);
    run.get(run.at(0, 0, "kinetic"))["push_dir"] = 1;
    run.frames(1);
    // The four pieces start in columns 0 to 3 and move together, so columns 1 to 4 must each hold
    // a wall and column 0 none. This works because printer, antenna, gun and button all count as
    // walls.
    for (int col = 1; col <= 4; ++col) EXPECT_TRUE(run.at(col, 0, "wall")) << col;
    EXPECT_FALSE(run.at(0, 0, "wall"));
}

}  // namespace
}  // namespace tess
