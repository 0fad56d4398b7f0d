// test_player_button_form.cpp: the player's reduced form on a negative button, and its way back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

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

// Stepping off a negative button toward a solid piece: the form walks through it, the player
// cannot, so the player must come back clear of it and free to move (it used to come back inside
// the wall and never move again). Every side, and a member of each solid family.
TEST(ButtonForm, NeverComesBackInsideASolidPiece) {
    struct Solid {
        const char* what;
        char tile;
    } solids[] = {{"wall", '#'}, {"obstacle", 'o'}, {"closed door", '1'}, {"button", 'T'}, {"electric wall", 'z'}};
    struct Side {
        const char* what;
        int dx, dy;
    } sides[] = {{"right", 1, 0}, {"up", 0, -1}, {"left", -1, 0}, {"down", 0, 1}};
    for (const Solid& solid : solids)
        for (const Side& side : sides) {
            SCOPED_TRACE(std::string(solid.what) + " on the " + side.what);
            // A walled 7 x 7 room, the button in the middle, the solid piece beside it and the
            // player (a line) on the far side, leaning onto the button.
            std::vector<std::string> rows(7, "#.....#");
            rows[0] = rows[6] = "#######";
            rows[3][3] = 'n';
            rows[size_t(3 + side.dy)][size_t(3 + side.dx)] = solid.tile;
            const double px = 32 * (3 - side.dx) + 16 + side.dx * 5, py = 32 * (3 - side.dy) + 16 + side.dy * 5;
            PlayerRun run(testing::map_layout("legend n toggle_negative_line\nlegend z wallsurf_type1\n", rows,
                                              player_at(px, py, "player_line")));
            run.settle();
            ASSERT_EQ(run.state(), 2);
            run.frames(1, PlayerRun::keys({kAction}));
            ASSERT_TRUE(run.player1());
            // Steer into the solid piece; then, if the form still stands on the button, off along it.
            for (int i = 0; i < 120 && run.player1(); ++i) run.frames(1, run.joy(side.dx * 140, side.dy * 140));
            for (int i = 0; i < 120 && run.player1(); ++i) run.frames(1, run.joy(side.dy * 140, side.dx * 140));
            Piece* p = run.player();
            ASSERT_TRUE(p) << "still on the button";
            EXPECT_EQ(run.game->collide_at(*p, p->x(), p->y(), KindName("wall")), nullptr)
                << "came back inside a solid piece at (" << p->x() << ", " << p->y() << ")";
            // Free to move: back toward the room's middle row or column.
            Held player = hold(*run.game, p);
            const double x0 = p->x(), y0 = p->y();
            run.frames(40, run.joy(-(side.dx + side.dy) * 100, -(side.dx + side.dy) * 100));
            ASSERT_TRUE(player);
            EXPECT_GT(std::hypot(player->x() - x0, player->y() - y0), 8) << "wedged at (" << x0 << ", " << y0 << ")";
        }
}

}  // namespace
}  // namespace tess
