// test_player_button_form.cpp: the player's reduced form on a negative button, and its way back.
#include <gtest/gtest.h>

#include <cmath>

#include "drawing_log.hpp"
#include "player_support.hpp"

namespace tess {
namespace {

using testing::DrawingLog;
using testing::Held;
using testing::hold;
using testing::kAction;
using testing::player_at;
using testing::PlayerRun;
using testing::room;

TEST(ButtonForm, StandsOnTheButtonWithItsOwnJoystickAndStepsOffAsThePlayerAgain) {
    PlayerRun run(room("#.n...#", player_at(53, 48, "player_line"), "legend n toggle_negative_line\n"));
    DrawingLog rec;
    run.hp.platform().canvas = &rec;
    run.settle();
    ASSERT_EQ(run.state(), 2);
    run.frames(1, PlayerRun::keys({kAction}));
    Piece* form = run.player1();
    ASSERT_TRUE(form);
    EXPECT_EQ(run.player(), nullptr);
    EXPECT_EQ(form->x(), 80);  // the button's centre
    EXPECT_EQ(form->y(), 48);
    EXPECT_EQ(form->get("player_points"), 2);
    EXPECT_EQ(form->picture, run.game->picture("player_line"));
    EXPECT_EQ(form->get("joystickStableX"), 300);
    EXPECT_EQ(form->get("joystickStableY"), 420);
    Held level = hold(*run.game, run.game->first(KindName("variable_exchange")));
    EXPECT_EQ(level->get("_did_i_invert"), 1);

    rec.clear();
    run.frames(1);
    auto base = rec.pictures_named("sJoystickBG");
    ASSERT_EQ(base.size(), 1u);
    EXPECT_EQ(base[0].x, 300);
    EXPECT_TRUE(rec.pictures_named("action_button").empty());  // no action button on the button

    // Steer right until it has left the button: then it jumps 16 pixels on and is the player again.
    const double step = 100.0 / 150 * 2;
    double last_x = 80;
    int frames = 0;
    while (run.seen("kind") == 2 && frames < 100) {
        last_x = run.seen("x");
        run.frames(1, run.joy(100, 0));
        ++frames;
    }
    ASSERT_EQ(run.seen("kind"), 1);
    Piece* p = run.player();
    EXPECT_EQ(run.player1(), nullptr);
    EXPECT_NEAR(p->x(), last_x + step + 16, 1e-9);
    EXPECT_EQ(p->get("player_points"), 2);
    EXPECT_EQ(p->picture, run.game->picture("player_line"));
    EXPECT_EQ(level->get("_nr_pt_pl1"), 2);
    EXPECT_EQ(p->timer[0], 30);  // a new creation: the action lock runs again
    EXPECT_EQ(p->get("joystickStableX"), 200);
}

}  // namespace
}  // namespace tess
