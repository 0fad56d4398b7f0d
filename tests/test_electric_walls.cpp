// test_electric_walls.cpp: relay walls, the camera wall, wall converters opening on the shape they
// show, temporary walls opening and closing, and the camera pans that now arrive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "circuit_support.hpp"
#include "drawing_log.hpp"
#include "level_check.hpp"
#include "support.hpp"

namespace tess {
namespace {

using testing::at_tile;
using testing::Held;
using testing::LevelRun;
using testing::LightningLog;
using testing::map_level;

// Local legend letters for the circuit kinds, as a level brings them.
const std::string kLegend =
    "legend A wallsurf_type1\n"
    "legend B wallsurf_type1b\n"
    "legend C wallsurf_type2 unlock_on=4\n"
    "legend D wallsurf_type3 unlock_on=3\n"
    "legend E wallsurf_type3_triangle\n"
    "legend H wallsurf_type2 unlock_on=1\n";

// Times a signal along floor, wall, floor. Set before frame 1, it is first seen on the wall after
// frame 6 and on the far floor after frame 11, five frames per hop.
TEST(ElectricWalls, RelayWallPassesBetweenFloorsOneHopPerFiveFramesAndSparks) {
    LevelRun run({{"level1", map_level(kLegend, "aAa\n")}});
    Game& g = *run.game;
    Held from = at_tile(g, 0, 0, "surf_type1");
    Held wall = at_tile(g, 1, 0, "wallsurf_type1");
    Held to = at_tile(g, 2, 0, "surf_type1");
    ASSERT_TRUE(from && wall && to);
    EXPECT_TRUE(g.is_a(*wall, "wall")) << "solid";
    EXPECT_TRUE(g.is_a(*wall, "electric_wall"));
    EXPECT_EQ(wall->get("pushable"), 0);
    const double lx = wall->get("lx"), ly = wall->get("ly");
    EXPECT_TRUE(lx >= wall->x() && lx <= wall->x() + 32 && ly >= wall->y() && ly <= wall->y() + 32);
    (*from)["signal"] = 3;
    LightningLog log;
    // -1 means not reached yet, so the loop records the first frame with a signal and ignores
    // later ones.
    int wall_got = -1, far_got = -1;
    for (int f = 1; f <= 20; ++f) {
        // The log has to look after every frame, since it gathers the bolts over the whole run and
        // not just those present at the end.
        run.frames(1), log.look(g);
        if (wall_got < 0 && wall->get("signal") > 0.5) wall_got = f;
        if (far_got < 0 && to->get("signal") > 0.5) far_got = f;
    }
    EXPECT_EQ(wall_got, 6);
    EXPECT_EQ(far_got, 11);
    EXPECT_EQ(to->get("signal"), 3);
    EXPECT_EQ(wall->frame, 3) << "the frame shows the signal";
    EXPECT_EQ(run.started("electric"), 1) << "the wall sparks when it fires; a plain floor is silent";
    // One bolt from the first floor, two from the wall and one from the far floor make four.
    EXPECT_EQ(log.seen.size(), 4u) << "floor to wall, wall to both floors, the far floor back to the wall";
    EXPECT_EQ(wall->get("lx"), lx) << "a wall's anchor is drawn once";
    // Signals run out by themselves: after 120 more frames the wall is back at 0, and its frame
    // with it.
    run.frames(120);
    EXPECT_EQ(wall->get("signal"), 0);
    EXPECT_EQ(wall->frame, 0);
}

// Picture and frame carry separate facts: the reality picks the picture and the signal picks the
// frame, so changing one must not disturb the other.
TEST(ElectricWalls, RelayWallTakesTheCurrentRealitysPictureAndKeepsItsSignalFrame) {
    LevelRun run({{"level1", map_level(kLegend, "aA\n", "piece variable_exchange 0 0\n")}});
    Game& g = *run.game;
    Held wall = at_tile(g, 1, 0, "wallsurf_type1");
    Held reality = testing::hold(g, g.first(KindName("change_reality")));
    ASSERT_TRUE(wall && reality);
    (*wall)["signal"] = 2;
    const char* pictures[] = {"wallsurf_black", "wallsurf_red", "wallsurf_green", "wallsurf_blue"};
    // The order is mixed so that every step changes the picture and reality 0 is tested after
    // another one, not just as a starting state.
    for (int r : {2, 0, 3, 1}) {
        SCOPED_TRACE(r);
        (*reality)["currentReality"] = r;
        run.frames(1);
        EXPECT_EQ(wall->picture, g.picture(pictures[r]));
        EXPECT_EQ(wall->frame, 2);
    }
    // Without a reality controller the kind's own picture stays.
    LevelRun bare({{"level1", map_level(kLegend, "A\n")}});
    Held w = at_tile(*bare.game, 0, 0, "wallsurf_type1");
    bare.frames(3);
    EXPECT_EQ(w->picture, bare.game->picture("wallsurf_type1"));
}

// Follows a square along the row: the first wall opens and passes it to the second, which opens
// and passes it to the dot wall, where it stops. A triangle stops at the first wall.
TEST(ElectricWalls, PermanentWallOpensOnItsShapeOnlyAndHandsItOn) {
    struct Case {
        const char* what;
        int fed;
        bool opens;
    } cases[] = {{"a triangle leaves a square wall shut", 3, false}, {"a square opens it", 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Relay floor, square wall, a second square wall and a dot wall beyond.
        LevelRun run({{"level1", map_level(kLegend, "aCCH\n", "piece variable_exchange 0 0\n")}});
        Game& g = *run.game;
        Held floor = at_tile(g, 0, 0, "surf_type1");
        Held wall = at_tile(g, 1, 0, "wallsurf_type2");
        Held next = at_tile(g, 2, 0, "wallsurf_type2");
        Held dot_wall = at_tile(g, 3, 0, "wallsurf_type2");
        ASSERT_TRUE(floor && wall && next && dot_wall);
        EXPECT_EQ(wall->picture, g.picture("wallsurf_type2_square")) << "it shows what opens it";
        EXPECT_EQ(dot_wall->picture, g.picture("wallsurf_type2_dot"));
        (*g.first(KindName("change_reality")))["currentReality"] = 3;
        // Ids are kept because an opened wall is removed; looking it up again then gives null
        // instead of a stale pointer.
        const PieceId wall_id = wall->id, next_id = next->id;
        (*floor)["signal"] = c.fed;
        run.frames(6);  // the floor fires
        EXPECT_EQ(g.find(wall_id)->get("signal"), c.fed);
        // Unlike the relay wall, whose frame is its signal, this wall shows the reality in its
        // frame. With signal 4 and reality 3 the two can be told apart.
        EXPECT_EQ(g.find(wall_id)->frame, 3) << "frame = reality";
        // The wall received its signal at frame 6 and acts about 10 frames later, so 16 frames
        // decide the case either way.
        run.frames(10);
        EXPECT_EQ(g.find(wall_id) != nullptr, !c.opens);
        // An opened wall leaves an empty_forever piece on its tile, while a shut one must leave
        // none.
        Held bare = at_tile(g, 1, 0, "empty_forever");
        EXPECT_EQ(bare != nullptr, c.opens);
        if (!c.opens) {
            EXPECT_EQ(g.count(KindName("wall_p")), 0);
            EXPECT_EQ(g.find(wall_id)->get("signal"), c.fed) << "it keeps what it got";
            continue;
        }
        EXPECT_EQ(bare->depth, 200);
        const auto debris = g.all(KindName("wall_p"));
        ASSERT_EQ(debris.size(), 4u);
        for (Piece* d : debris) EXPECT_EQ(d->frame, 3) << "debris in the reality's colour";
        EXPECT_GE(run.started("explosion"), 1);
        EXPECT_GE(run.started("electric"), 1);
        EXPECT_EQ(g.find(next_id)->get("signal"), 4) << "handed on, without a link";
        run.frames(10);
        EXPECT_EQ(g.find(next_id), nullptr) << "the next square wall opens 10 frames later";
        // Its unlock_on is 1, so the 4 it was handed does not match.
        EXPECT_EQ(dot_wall->get("signal"), 4) << "the dot wall keeps the square";
        // Twice the 10-frame delay, so a late opening would show.
        run.frames(20);
        EXPECT_TRUE(g.find(dot_wall->id)) << "and stays shut";
    }
}

// Walks the full cycle: wall, floor, wall, floor. The first wall gets its shape from unlock_on=3,
// the closed one from its kind wallsurf_type3_triangle, so the last step shows that both open into
// the same floor.
TEST(ElectricWalls, TemporaryWallOpensIntoItsFloorAndTheFloorClosesItAgain) {
    LevelRun run({{"level1", map_level(kLegend, "D\n")}});
    Game& g = *run.game;
    Held wall = at_tile(g, 0, 0, "wallsurf_type3");
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->picture, g.picture("wallsurf_type3_triangle"));
    EXPECT_EQ(wall->depth, -50);
    (*wall)["signal"] = 3;
    // The converter acts 10 frames after its signal arrives, and the eleventh frame leaves room
    // for the frame that notices it.
    run.frames(11);
    Held floor = at_tile(g, 0, 0, "surf_type3_triangle");
    ASSERT_NE(floor, nullptr) << "open: the triangle's floor converter";
    EXPECT_EQ(at_tile(g, 0, 0, "electric_wall"), nullptr);
    // If the new floor inherited the 3, it would close again by itself and the wall would flicker
    // open and shut.
    EXPECT_EQ(floor->get("signal"), 0) << "a new piece needs a new signal";
    // A permanent wall bursts into four wall_p pieces; a temporary one is swapped for its floor
    // without any.
    EXPECT_EQ(g.count(KindName("wall_p")), 0) << "no burst";
    (*floor)["signal"] = 3;
    run.frames(11);
    Held closed = at_tile(g, 0, 0, "wallsurf_type3_triangle");
    ASSERT_NE(closed, nullptr) << "closed again, into the triangle's wall";
    EXPECT_EQ(at_tile(g, 0, 0, "surf_type3"), nullptr);
    (*closed)["signal"] = 3;
    run.frames(11);
    EXPECT_NE(at_tile(g, 0, 0, "surf_type3_triangle"), nullptr) << "and it opens once more";
}

// The shape is judged when the delay ends, not just when it begins, so a signal that changes in
// between cancels the opening.
TEST(ElectricWalls, TemporaryWallActsOnlyOnTheShapeItShowsWhenItFires) {
    // Armed by a triangle, then its signal changes before the 10 frames are over.
    struct Case {
        const char* what;
        int later;
        bool opens;
    } cases[] = {{"still a triangle", 3, true}, {"wiped to 0", 0, false}, {"turned into a dot", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelRun run({{"level1", map_level(kLegend, "E\n")}});
        Game& g = *run.game;
        Held wall = at_tile(g, 0, 0, "wallsurf_type3_triangle");
        ASSERT_NE(wall, nullptr);
        const PieceId id = wall->id;
        (*wall)["signal"] = 3;
        // 4 + 8 = 12 frames pass the 10-frame delay, with the change falling well inside it.
        run.frames(4);
        (*wall)["signal"] = c.later;
        run.frames(8);
        // The old id disappears exactly when the wall opens. In the other cases the same piece is
        // still there, not a new wall put in its place.
        EXPECT_EQ(g.find(id) == nullptr, c.opens);
        EXPECT_EQ(at_tile(g, 0, 0, "surf_type3_triangle") != nullptr, c.opens);
        EXPECT_EQ(at_tile(g, 0, 0, "surf_type3_dot"), nullptr) << "never the floor of another shape";
        if (c.opens) continue;
        EXPECT_NE(at_tile(g, 0, 0, "wallsurf_type3_triangle"), nullptr) << "no hole in the level";
        (*g.find(id))["signal"] = 3;
        // A full delay from a new signal shows that the cancelled attempt did not leave the wall
        // stuck.
        run.frames(11);
        EXPECT_NE(at_tile(g, 0, 0, "surf_type3_triangle"), nullptr) << "a later triangle opens it";
    }
}

// The player starts at (80, 48), the centre of the converter's tile (2, 1), and closing there
// would wall it in.
TEST(ElectricWalls, FloorConverterStaysOpenWhileAShapeStandsOnIt) {
    LevelRun run({{"level1", map_level(kLegend, "#####\n#.x.#\n#####\n",
                                       "piece variable_exchange 0 0\npiece player 80 48 picture=player_dot\n")}});
    Game& g = *run.game;
    Held floor = at_tile(g, 2, 1, "surf_type3_triangle");
    ASSERT_TRUE(floor && run.player());
    (*floor)["signal"] = 3;
    // About three times the usual delay, so the floor is held open and not merely slow.
    run.frames(31);
    EXPECT_NE(at_tile(g, 2, 1, "surf_type3_triangle"), nullptr) << "the player stands on it";
    run.player()->set_pos(48, 48);
    // No new signal is given after the player leaves: the floor still has the one from the start
    // and closes on that.
    run.frames(11);
    EXPECT_NE(at_tile(g, 2, 1, "wallsurf_type3_triangle"), nullptr) << "closed once free";
}

// The wall stands in column 79 of a wide map so that the pan has a long way to go.
// player_is_notified turns 1 when the pan arrives and keeps later signals from starting another.
TEST(ElectricWalls, CameraWallPansOnlyForItsFirstSignalAndLightsAfter) {
    LevelRun run({{"level1", map_level(kLegend, std::string(80, '.') + "\n" + std::string(79, '.') + "B\n")}});
    Game& g = *run.game;
    Held wall = at_tile(g, 79, 1, "wallsurf_type1b");
    ASSERT_NE(wall, nullptr);
    testing::DrawingLog log;
    run.hp.platform().canvas = &log;
    // Each call also advances the game by one frame, which matters for the pan: the call after the
    // signal is the first frame of panning.
    auto lit = [&] {
        log.clear();
        run.frames(1);
        return log.pictures_named("wallsurf_light").size() == 1;
    };
    EXPECT_FALSE(lit());
    // Starting from 0 makes the view's position a plain share of the distance to want_x.
    g.view.x = g.view.y = 0;
    const double want_x = wall->x() - g.globals.screen_width / 2 / g.globals.multiplyer;
    (*wall)["signal"] = 1;
    EXPECT_TRUE(lit());
    // The first step covers 0.1 of the way and the second 0.1 of the remaining 0.9, so 0.1 + 0.09
    // = 0.19.
    EXPECT_NEAR(g.view.x, want_x * 0.19, 1e-6) << "two tenth-steps in the first frame";
    for (int f = 0; f < 60 && wall->get("player_is_notified") < 0.5; ++f) run.frames(1);
    EXPECT_EQ(wall->get("player_is_notified"), 1);
    EXPECT_NEAR(g.view.x, want_x, 5.5);
    run.frames(130);
    EXPECT_FALSE(lit()) << "dark once the signal is gone";
    g.view.x = g.view.y = 0;
    (*wall)["signal"] = 2;
    EXPECT_TRUE(lit());
    run.frames(5);
    // The wall lights for the second signal, yet the view stays exactly at 0.
    EXPECT_EQ(g.view.x, 0) << "no second pan";
    EXPECT_GE(run.started("electric"), 1);
}

// A converter needs unlock_on from its legend line or a shape in its kind's name. Leaving it out
// or giving 5 is refused, while 2 and 4 are accepted.
TEST(ElectricWalls, APlacedConverterNeedsAShapeToOpenOn) {
    const Catalogue cat = testing::real_catalogue();
    const KindRegistry kinds = make_game_kinds();
    Legend legend;
    ASSERT_EQ(load_shared_legend(cat.data_dir(), kinds, legend), "");
    struct Case {
        const char* legend_line;
        bool refused;
    } cases[] = {
        {"legend C wallsurf_type2\n", true},
        {"legend C wallsurf_type3\n", true},
        {"legend C wallsurf_type2 unlock_on=5\n", true},
        {"legend C wallsurf_type2 unlock_on=2\n", false},
        {"legend C wallsurf_type3 unlock_on=4\n", false},
        {"legend C wallsurf_type3_dot\n", false},
        {"legend C surf_type3_line\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend_line);
        const std::string text = std::string("tessarine-level 1\n# a wall to open\n") + c.legend_line +
                                 "piece variable_exchange 0 0\nmap\n#####\n#PCF#\n#####\nend\n";
        const LevelCheck r = check_level("level3", text, "level3.txt", kinds, cat, legend);
        bool named = false;
        // Other problems found in this small level are ignored; a case counts as refused when a
        // message mentions unlock_on.
        for (const auto& p : r.problems) named = named || p.find("unlock_on") != std::string::npos;
        EXPECT_EQ(named, c.refused) << describe(r);
    }
    // What it shows: the picture of the shape that opens it.
    LevelRun run({{"level1", map_level(kLegend, "C\n")}});
    EXPECT_EQ(at_tile(*run.game, 0, 0, "wallsurf_type2")->picture, run.game->picture("wallsurf_type2_square"));
}

// A pan onto a far circuit piece while the player's own follow would pull the view back.
TEST(ElectricWalls, CameraPansArriveAndEndWhileThePlayerFollowsOrSteers) {
    // The pan and the player's follow both move the view, so the pan must win until it arrives and
    // then let go. The cases cover a view still settling and a player being steered.
    struct Case {
        const char* what;
        const char* piece;  // legend letter of the camera piece
        const char* kind;
        bool steer;  // drag the joystick during the pan
    } cases[] = {
        {"camera floor fed in the level's first frames", "h", "surf_type1c", false},
        {"camera wall fed in the level's first frames", "B", "wallsurf_type1b", false},
        {"camera wall fed while the player steers", "B", "wallsurf_type1b", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string map = "#" + std::string(78, '.') + "#\n";
        // One wall and 76 free tiles put the camera piece in column 77, far from the player in
        // column 1.
        map += "#" + std::string(76, '.') + c.piece + ".#\n";
        map += std::string(80, '#') + "\n";
        LevelRun run({{"level1", map_level(kLegend, map,
                                           "piece variable_exchange 0 0\npiece player 48 48 picture=player_dot\n")}});
        Game& g = *run.game;
        Held pan = at_tile(g, 77, 1, c.kind);
        ASSERT_TRUE(pan && run.player());
        const PieceId pan_id = pan->id;
        InputFrame in;
        if (c.steer) {
            // A finger held on the joystick, pulled left.
            const double jx = run.player()->get("joystickStableX"), jy = run.player()->get("joystickStableY");
            // The joystick position is in overlay units while touches are in display units, so
            // both coordinates are scaled. The finger rests 40 overlay units left of the stick's
            // centre.
            const double to_display = g.globals.screen_width / g.overlay_w;
            in.touches.push_back({1, true, (jx - 40) * to_display, jy * to_display});
            run.frames(10, in);
        } else {
            run.frames(2);  // the view is still easing toward the player
        }
        (*pan)["signal"] = 1;
        const double want_x = pan->x() - g.globals.screen_width / 2 / g.globals.multiplyer;
        int arrived = -1;
        for (int f = 1; f <= 100 && arrived < 0; ++f) {
            // The same input is passed on during the pan, so in the steering case the finger stays
            // down all the way.
            run.frames(1, in);
            if (g.find(pan_id)->get("player_is_notified") > 0.5) arrived = f;
        }
        if (arrived < 0) {
            // Reports the failure and moves on, so the remaining cases still run.
            ADD_FAILURE() << "the pan never arrives";
            continue;
        }
        EXPECT_LT(arrived, 40);
        EXPECT_NEAR(g.view.x, want_x, 6);
        EXPECT_LT(g.count(KindName("exclamation_mark")), 45) << "one mark a frame only while panning";
        // After a short look the view goes back to the player.
        run.frames(200, in);
        Piece* pl = run.player();
        const double centre_x = g.view.x + g.globals.screen_width / 2 / g.globals.multiplyer;
        EXPECT_LT(std::abs(centre_x - pl->x()), 40);
    }
}

}  // namespace
}  // namespace tess
