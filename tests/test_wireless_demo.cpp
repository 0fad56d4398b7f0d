// test_wireless_demo.cpp: the wireless demo level played by its replay, in-process and by the program.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "game/game.hpp"
#include "game/level_file.hpp"
#include "game/replay.hpp"
#include "program.hpp"
#include "support.hpp"
#include "wireless_support.hpp"

namespace tess {
namespace {

using testing::number_after;
using testing::run_program;

const std::string kLayout = std::string(TESSARINE_TEST_DIR) + "/levels/wireless_demo.txt";
const std::string kScript = std::string(TESSARINE_TEST_DIR) + "/replays/wireless_demo.txt";

PieceId at(Game& g, int col, int row, const char* family) {
    Piece* p = g.piece_at_point(col * 32 + 16, row * 32 + 16, KindName(family));
    return p ? p->id : 0;
}

// Roaming shapes inside a rectangle of tiles.
int shapes_in(Game& g, int c0, int r0, int c1, int r1) {
    int n = 0;
    for (Piece* e : g.all(KindName("enemy")))
        n += e->x() >= c0 * 32 && e->x() < (c1 + 1) * 32 && e->y() >= r0 * 32 && e->y() < (r1 + 1) * 32;
    return n;
}

TEST(WirelessDemo, TheReplayShowsEveryLinkGunPrinterAndTurretAndEndsInOneRestartDialog) {
    testing::ReplayRun demo(kLayout, kScript);
    ASSERT_TRUE(demo.error.empty()) << demo.error;
    Game& g = demo.game();
    auto get = [&](PieceId id) -> Piece& {
        Piece* p = g.find(id);
        if (!p) throw std::runtime_error("gone");
        return *p;
    };

    // The pieces, by tile: three gun buttons, six antennas, the plus button, the printer and its
    // button, the disruptor and the turret.
    const PieceId button1 = at(g, 3, 3, "toggle_gun"), button2 = at(g, 15, 3, "toggle_gun"),
                  button3 = at(g, 28, 3, "toggle_gun");
    const PieceId tx1 = at(g, 4, 3, "wifi"), rx1 = at(g, 8, 6, "wifi"), tx2 = at(g, 14, 3, "wifi"),
                  rx2 = at(g, 24, 3, "wifi"), tx3 = at(g, 29, 3, "wifi"), rx3 = at(g, 37, 6, "wifi");
    const PieceId printer = at(g, 19, 5, "kinetic"), jammer = at(g, 31, 3, "disruptor");
    const PieceId base = at(g, 31, 5, "turret_base");
    ASSERT_TRUE(button1 && button2 && button3 && tx1 && rx1 && tx2 && rx2 && tx3 && rx3 && printer && jammer && base);
    const PieceId turret = PieceId(get(base).get_int("turret"));
    const PieceId zorzopine = g.first(KindName("zombie_dot"))->id;
    // The far antenna lies just beyond the second transmitter's range, within one plus step.
    const Box far = get(rx2).box();
    const double gap = far.left - get(tx2).get("cx");
    EXPECT_GT(gap, 300);
    EXPECT_LT(gap, 332);

    int frame_used[4] = {0, 0, 0, 0};  // when each gun button's use was spent
    int eaten = 0, upper = 0, lower = 0, widened = 0, printed = 0, pushed = 0, off = 0, woke = 0, dialog = 0;
    testing::DialogWatch dialogs;
    bool held_while_jammed = false, turret_jammed_throughout = true, tx3_jammed_throughout = true;
    double rank = 1;
    for (uint64_t f = 0; f <= demo.replay.last_frame() + 60; ++f) {
        demo.step();
        const int now = int(g.frame_count());
        const PieceId buttons[] = {button1, button2, button3};
        for (int i = 0; i < 3; ++i)
            if (!frame_used[i + 1] && get(buttons[i]).get("how_many_uses") == 0) frame_used[i + 1] = now;
        if (Piece* z = g.find(zorzopine); z && z->get("zombie_ranq") != rank) rank = z->get("zombie_ranq"), eaten = now;
        if (!upper && shapes_in(g, 22, 1, 27, 1)) upper = now;
        if (!lower && shapes_in(g, 35, 8, 39, 10)) lower = now;
        if (!widened && get(tx2).get("wifi_range") == 332) widened = now;
        if (!pushed && get(printer).y() == 6 * 32) pushed = now;
        if (!printed && at(g, 19, 6, "surf_type1")) printed = now;
        if (!off && get(jammer).get("online") == 0) off = now;
        if (!off) {
            turret_jammed_throughout = turret_jammed_throughout && get(turret).get("state") == 4;
            tx3_jammed_throughout = tx3_jammed_throughout && get(tx3).get("online") == 0;
            held_while_jammed = held_while_jammed || get(tx3).get("signal") != 0;
        }
        if (off && !woke && get(turret).get("state") != 4) woke = now;
        dialogs.look(g);
        if (dialogs.open && !dialog) dialog = now;
    }

    // A dot over the link tagged 2: the gun below the receiver shoots it into the pen and the
    // zorzopine eats it.
    EXPECT_EQ(get(tx1).get("wifi_frq"), 2);
    EXPECT_EQ(get(rx1).get("wifi_frq"), 2);
    ASSERT_GT(frame_used[1], 0);
    EXPECT_GT(eaten, frame_used[1]);
    EXPECT_EQ(rank, 2) << "the dot zorzopine ate one dot";
    // The plus widened the second link; only then the far antenna's gun fired into the upper pen.
    ASSERT_GT(widened, 0);
    ASSERT_GT(frame_used[2], widened);
    EXPECT_GE(upper, frame_used[2]);
    EXPECT_LE(upper, frame_used[2] + 2);
    // The printer, pushed into its alcove, printed a relay floor there once switched.
    ASSERT_GT(pushed, 0);
    EXPECT_GT(printed, pushed);
    EXPECT_EQ(get(printer).get("inst_to_create"), 1);
    EXPECT_FALSE(at(g, 19, 6, "empty_forever"));
    // The disruptor jammed the third link and the turret until it was switched off; the held dot
    // went through then, and the turret woke and shot the dot player: one restart dialog.
    ASSERT_GT(frame_used[3], 0);
    ASSERT_GT(off, frame_used[3]);
    EXPECT_TRUE(turret_jammed_throughout);
    EXPECT_TRUE(tx3_jammed_throughout);
    EXPECT_TRUE(held_while_jammed);
    EXPECT_EQ(get(tx3).get("wifi_frq"), 3);
    EXPECT_GT(lower, off);
    EXPECT_LE(lower, off + 51);
    EXPECT_GT(woke, off);
    EXPECT_LE(woke, off + 31);
    ASSERT_GT(dialog, woke);
    EXPECT_EQ(dialogs.opened, 1);
    EXPECT_EQ(dialogs.most, 1);
    EXPECT_FALSE(g.exists("player"));
    EXPECT_FALSE(g.exists("next_level_dialog"));
}

// Every piece's kind, position and signal at the end of a run of the replay.
std::string end_state() {
    testing::ReplayRun demo(kLayout, kScript);
    EXPECT_TRUE(demo.error.empty()) << demo.error;
    if (!demo.run) return "";
    for (uint64_t f = 0; f <= demo.replay.last_frame(); ++f) demo.step();
    Game& g = demo.game();
    std::string out;
    for (Piece* p : g.all_pieces())
        out += g.kind_name(*p) + " " + std::to_string(p->x()) + " " + std::to_string(p->y()) + " " +
               std::to_string(testing::field_if_declared(*p, "signal")) + "\n";
    return out;
}

TEST(WirelessDemo, TwoRunsOfTheReplayEndAlike) {
    const std::string a = end_state(), b = end_state();
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

TEST(WirelessDemo, TheProgramPlaysTheReplayToTheRestartDialog) {
    const std::string state =
        run_program("--headless --screen level1 --layout " + kLayout + " --input " + kScript + " --state");
    ASSERT_EQ(state.rfind("{\"screen\":\"level1\"", 0), 0u) << state;
    EXPECT_EQ(state.find("load_error"), std::string::npos) << state;
    EXPECT_NE(state.find("\"player\":null"), std::string::npos) << state;
    EXPECT_EQ(number_after(state, "restart_dialog"), 1) << state;
    EXPECT_EQ(number_after(state, "surf_type1"), 1) << state;
}

}  // namespace
}  // namespace tess
