// test_zombie.cpp: zorzopines hunting and eating by rank, bursting into a key, the eater tile, keys and key doors.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "support.hpp"
#include "tiles/doors.hpp"
#include "tiles/toggles.hpp"
#include "ui/info.hpp"

namespace tess {
namespace {

using testing::floor_level;
using testing::Held;
using testing::hold;
using testing::LevelRun;

// A level of 20 by 12 floor tiles with the given piece lines added to it, shared by the tests
// below. The seed defaults to 1, so every test that passes none starts from the same one.
struct ZombieRun : LevelRun {
    explicit ZombieRun(const std::string& extra, uint64_t seed = 1)
        : LevelRun({{"level1", floor_level(20, 12, extra)}}, "level1", 1280, 720, seed) {
        // A fatal ASSERT returns from its function with a value, which a constructor cannot do, so
        // a layout that fails to load is reported here and the test carries on.
        EXPECT_TRUE(game->load_error().empty()) << game->load_error();
    }
    Piece* first(KindName family) { return game->first(family); }
    // The four kinds all belong to the family "zombie", so this finds whichever one a row placed.
    // Like first(), it looks the piece up anew on each call, so the result may be null once the
    // piece has burst.
    Piece* zombie() { return game->first(KindName("zombie")); }
    // Without a change_reality piece this does nothing and reports nothing. The tests run a frame
    // after it before they read opacity or availability.
    void set_reality(int r) {
        if (Piece* c = first("change_reality")) (*c)["currentReality"] = r;
    }
    // Runs frames until `gone` no longer exists; returns how many it took, or -1 after `limit`.
    int frames_until_gone(PieceId gone, int limit) {
        // A frame is run before the first check, so the smallest result is 1, even for a piece
        // that was gone already. The search goes by id because a pointer would not outlive the
        // piece.
        for (int i = 1; i <= limit; ++i) {
            game->frame({});
            if (!game->find(gone)) return i;
        }
        return -1;
    }
};

// Builds one layout line ending in a newline, so that calls can be joined with +.
// piece("enemy_dot", 260, 200) gives "piece enemy_dot 260.000000 200.000000", since to_string
// writes a double with six decimals. The fields go in unchanged after a space.
std::string piece(const std::string& kind, double x, double y, const std::string& fields = "") {
    return "piece " + kind + " " + std::to_string(x) + " " + std::to_string(y) + (fields.empty() ? "" : " " + fields) +
           "\n";
}

// The rank is kept as a double; rounding lets it be compared with whole numbers.
int rank_of(const Piece& z) { return int(std::lround(z.get("zombie_ranq"))); }

TEST(Zombie, MembersStartWithTheirRankOpacityAndSpeedAndAreNoRoamingShapes) {
    struct Row {
        const char* kind;
        int rank;
        double alpha;
        const char* picture;
    } rows[] = {{"zombie_dot", 1, 1, "zombie_dot"},
                {"zombie_line", 2, 0.5, "zombie_line"},
                {"zombie_triangle", 3, 0.5, "zombie_triangle"},
                {"zombie_square", 4, 0.5, "zombie_square"}};
    ZombieRun run("");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        // All four are made at the same spot in one run with no frame between, so the values
        // checked are those of creation, and the circle search after the loop has all four in its
        // reach.
        Piece* z = run.game->create(KindName(r.kind), 300, 200);
        ASSERT_TRUE(z);
        EXPECT_TRUE(run.game->is_a(*z, "zombie"));
        EXPECT_FALSE(run.game->is_a(*z, "enemy"));
        EXPECT_EQ(rank_of(*z), r.rank);
        EXPECT_EQ(z->alpha, r.alpha);
        EXPECT_EQ(z->get("availability"), 1);
        EXPECT_EQ(z->get("speed"), 0.5);
        EXPECT_EQ(z->get("z_state"), 0);
        EXPECT_EQ(z->depth, -50);
        // No heading is given at creation, so only the range is checked: 0 is allowed, 360 is not.
        EXPECT_GE(z->get("direction"), 0);
        EXPECT_LT(z->get("direction"), 360);
        EXPECT_EQ(z->picture, run.game->picture(r.picture));
    }
    // A search for roaming shapes passes over all four.
    EXPECT_TRUE(run.game->collide_circle(300, 200, 50, KindName("enemy")).empty());
    // It moves half a pixel a frame along the heading it has after steering.
    Held z = hold(*run.game, run.zombie());
    (*z)["direction"] = 90;
    const double x = z->x(), y = z->y();
    run.frames(1);
    EXPECT_NEAR(std::hypot(z->x() - x, z->y() - y), 0.5, 1e-9);
    // Screen y grows downward while headings turn counterclockwise, so the y difference is taken
    // as old minus new. A move straight up then comes out as 90, not -90.
    const double heading = std::atan2(y - z->y(), z->x() - x) * 180 / 3.141592653589793;
    EXPECT_NEAR(heading, z->get("direction"), 1e-6);
    EXPECT_NEAR(heading, 91, 1e-6);  // the starting drift of one degree
}

// Dot, line, triangle and square count 1, 2, 3 and 4. Eating its own shape therefore doubles the
// starting rank, as with the triangle's 3 + 3 = 6, while the four mismatched rows leave the rank
// as it was.
TEST(Zombie, HuntsAndEatsOnlyItsOwnShapeAndEachMealAddsTheShapeToItsRank) {
    struct Row {
        const char* zombie;
        const char* prey;
        bool eaten;
        int rank_after;
    } rows[] = {
        {"zombie_dot", "enemy_dot", true, 2},           {"zombie_line", "enemy_line", true, 4},
        {"zombie_triangle", "enemy_triangle", true, 6}, {"zombie_square", "enemy_square", true, 8},
        {"zombie_dot", "enemy_line", false, 1},         {"zombie_line", "enemy_dot", false, 2},
        {"zombie_square", "enemy_triangle", false, 4},  {"zombie_triangle", "enemy_square", false, 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.zombie) + " and " + r.prey);
        // Headed at each other: a shape of another rank drifts right through the zorzopine.
        ZombieRun run(piece(r.zombie, 200, 200, "direction=0") + piece(r.prey, 260, 200));
        Piece* prey = run.first("enemy");
        Held z = hold(*run.game, run.zombie());
        ASSERT_TRUE(prey && z);
        (*prey)["direction"] = 180;
        const PieceId prey_id = prey->id, z_id = z->id;
        // At half a pixel a frame the zorzopine can cover 100 pixels in 200 frames, more than the
        // 60 between the two, so the limit is long enough even without the prey's own movement.
        const int took = run.frames_until_gone(prey_id, 200);
        if (!r.eaten) {
            EXPECT_EQ(took, -1);
            EXPECT_EQ(rank_of(*z), r.rank_after);
            EXPECT_EQ(z->get("z_state"), 0);
            EXPECT_EQ(run.game->count("teleport"), 0);
            continue;
        }
        ASSERT_GT(took, 0);
        // Even a meal that takes the rank past 4 leaves the zorzopine in place for the rest of
        // that frame, which is why its rank can still be read here.
        ASSERT_TRUE(run.game->find(z_id));
        EXPECT_EQ(rank_of(*z), r.rank_after);
        // Saved now because the next frame may remove the zorzopine, and the key's place is
        // compared with this spot.
        const double zx = z->x(), zy = z->y();
        // Only the dot (1 to 2) and the line (2 to 4) end on a rank that has a picture. The
        // triangle reaches 6 and the square 8, which takes them to the burst checks below.
        if (r.rank_after <= 4) {
            EXPECT_EQ(run.started("teleport"), 1);
            Piece* effect = run.first("teleport");
            ASSERT_TRUE(effect);
            EXPECT_EQ(effect->depth, -50);
            EXPECT_NEAR(effect->angle, z->get("direction"), 1e-9);
            // "zombie_" has seven characters, so index 7 is the first letter of the shape. A 'd'
            // is the dot, now shown as a line; the other kind that gets here is the line, now
            // shown as a square.
            EXPECT_EQ(z->picture, run.game->picture(r.zombie[7] == 'd' ? "zombie_line" : "zombie_square"));
            run.frames(1);
            EXPECT_TRUE(run.game->find(z_id));
            EXPECT_EQ(run.game->count("key"), 0);
            continue;
        }
        // Past a square: no eating effect, the old picture, and a burst in the next frame.
        EXPECT_EQ(run.started("teleport"), 0);
        EXPECT_EQ(run.game->count("teleport"), 0);
        EXPECT_EQ(z->picture, run.game->picture(r.zombie));
        run.frames(1);
        EXPECT_FALSE(run.game->find(z_id));
        EXPECT_EQ(run.started("explode"), 1);
        EXPECT_EQ(run.game->count("fragment"), 30);
        Piece* key = run.first("key");
        ASSERT_TRUE(key);
        EXPECT_EQ(run.game->count("key"), 1);
        // The zorzopine may make one more half-pixel move before it bursts, so each axis is
        // allowed 0.5 and a little for rounding.
        EXPECT_NEAR(key->x(), zx, 0.51);  // where it stood when it burst
        EXPECT_NEAR(key->y(), zy, 0.51);
        EXPECT_EQ(key->depth, -50);
    }
}

// The rank goes 1, 2, 4, 8 as each food matches the shape reached by the meal before it, so the
// order of the foods matters. Doubling from 1 never gives 3, which is why no triangle is fed.
TEST(Zombie, ADotZorzopineGrowsThroughLineAndSquareThenLeavesTheKeyThatOpensKeyDoors) {
    ZombieRun run(piece("zombie_dot", 200, 200, "direction=0") + piece("player", 500, 300, "picture=player_dot") +
                  "piece door_key 576 64\n");
    // Ids across frames: the zorzopine and the key are removed along the way.
    ASSERT_TRUE(run.zombie() && run.player() && run.first("door_key"));
    const PieceId z_id = run.zombie()->id, player_id = run.player()->id, door_id = run.first("door_key")->id;
    const PieceId level_id = run.first("variable_exchange")->id;
    // Finds the piece again on each use instead of keeping a pointer across frames. The id has to
    // exist: the test asserts that before calling this after any frame that could have removed the
    // piece.
    auto get = [&](PieceId id) -> Piece& {
        Piece* p = run.game->find(id);
        EXPECT_TRUE(p);
        return *p;
    };
    for (const char* food : {"enemy_dot", "enemy_line", "enemy_square"}) {
        SCOPED_TRACE(food);
        ASSERT_TRUE(run.game->find(z_id));
        const int before = rank_of(get(z_id));
        // The food appears 40 pixels to the right of where the zorzopine stands now, and is then
        // turned to 180 so that the two close in on each other.
        Held prey = hold(*run.game, run.game->create(KindName(food), get(z_id).x() + 40, get(z_id).y()));
        ASSERT_TRUE(prey);
        (*prey)["direction"] = 180;
        ASSERT_GT(run.frames_until_gone(prey->id, 200), 0);
        ASSERT_TRUE(run.game->find(z_id));
        EXPECT_EQ(rank_of(get(z_id)), 2 * before);
    }
    EXPECT_EQ(rank_of(get(z_id)), 8);
    // Rank 8 is past the square's 4, so one more frame makes it burst and leave the key.
    run.frames(1);
    EXPECT_FALSE(run.game->find(z_id));
    Held key = hold(*run.game, run.first("key"));
    ASSERT_TRUE(key);
    const PieceId key_id = key->id;

    // Not held yet: the key door stays shut.
    ASSERT_TRUE(run.game->find(player_id) && run.game->find(door_id) && run.game->find(level_id));
    EXPECT_EQ(get(level_id).get("has_key"), 0);
    EXPECT_FALSE(door_admits(*run.game, get(player_id), get(door_id)));
    get(player_id).set_pos(key->x(), key->y());
    // The player now stands exactly on the key, so a single frame is enough to take it.
    run.frames(1);
    EXPECT_FALSE(run.game->find(key_id));
    EXPECT_EQ(run.game->count("key"), 0);
    ASSERT_TRUE(run.game->find(player_id) && run.game->find(door_id) && run.game->find(level_id));
    EXPECT_EQ(get(level_id).get("has_key"), 1);
    EXPECT_EQ(run.started("key_pickup"), 1);
    // The door's picture is read one frame after the pickup, which gives the door a frame to react
    // to has_key.
    run.frames(1);
    ASSERT_TRUE(run.game->find(player_id) && run.game->find(door_id));
    EXPECT_EQ(int(get(door_id).frame), 1);
    EXPECT_TRUE(door_admits(*run.game, get(player_id), get(door_id)));
}

// z_state becomes 1 only if the piece considered has the zorzopine's own shape and nothing blocks
// the line to it. Points are the rank of that piece, 1 for a dot and 2 for a line, and are set
// even when a wall or door prevents the hunt. With several shapes in reach the last one considered
// decides, and a player in reach comes before them. The player's reach is shorter: a dot 60 pixels
// away is noticed, a player at 62 is not.
TEST(Zombie, ChoosesItsPreyByShapeReachAndAClearLine) {
    struct Row {
        const char* what;
        std::string pieces;
        int state;
        const char* prey;  // kind of the piece it considers, empty for none
        double points;
    } rows[] = {
        {"own shape in reach", piece("enemy_dot", 260, 200), 1, "enemy_dot", 1},
        {"own shape behind a wall", piece("enemy_dot", 260, 200) + piece("wall", 224, 184), 0, "enemy_dot", 1},
        {"own shape behind a door", piece("enemy_dot", 260, 200) + piece("door_dot", 224, 184), 0, "enemy_dot", 1},
        {"own shape beyond 100 px", piece("enemy_dot", 320, 200), 0, "", 0},
        {"another shape in reach", piece("enemy_line", 260, 200), 0, "enemy_line", 2},
        {"own shape past another one", piece("enemy_line", 240, 200) + piece("enemy_dot", 200, 260), 1, "enemy_dot", 1},
        {"another shape considered last",
         piece("enemy_dot", 260, 200) + piece("wall", 224, 184) + piece("enemy_line", 200, 260), 0, "enemy_line", 2},
        {"player of its shape", piece("player", 235, 200, "picture=player_dot"), 1, "player", 1},
        {"player of another shape beside its own shape",
         piece("enemy_dot", 260, 200) + piece("player", 235, 200, "picture=player_line"), 0, "player", 2},
        {"player just out of reach", piece("player", 262, 200, "picture=player_dot"), 0, "", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ZombieRun run(piece("zombie_dot", 200, 200, "direction=90") + r.pieces);
        Held z = hold(*run.game, run.zombie());
        ASSERT_TRUE(z);
        // One frame is one decision. Running more would let the pieces move and change what is in
        // reach.
        run.frames(1);
        EXPECT_EQ(z->get("z_state"), r.state);
        EXPECT_EQ(z->get("enemy_points"), r.points);
        // _in_circle holds an id, so the lookup gives null when nothing was considered; the rows
        // with an empty prey expect that.
        Piece* prey = run.game->find(z->get("_in_circle"));
        if (*r.prey) {
            ASSERT_TRUE(prey);
            EXPECT_EQ(run.game->kind_name(*prey), r.prey);
        } else {
            EXPECT_FALSE(prey);
        }
        const bool player_near = std::string(r.prey) == "player";
        EXPECT_EQ(z->get("_player_in_circle") > 0, player_near);
    }
}

TEST(Zombie, AHuntGoesOnPastTheReachUntilAnotherShapeComesNearOrThePreyIsGone) {
    ZombieRun run(piece("zombie_dot", 200, 200, "direction=90") + piece("enemy_dot", 280, 200));
    Held z = hold(*run.game, run.zombie());
    Held dot = hold(*run.game, run.first("enemy_dot"));
    ASSERT_TRUE(z && dot);
    run.frames(1);
    ASSERT_EQ(z->get("z_state"), 1);
    // 150 pixels right and 150 down is about 212 away, well past the 100 at which a shape is
    // found. With y growing downward, that direction is heading 315.
    dot->set_pos(z->x() + 150, z->y() + 150);
    run.frames(1);
    EXPECT_EQ(z->get("z_state"), 1);
    EXPECT_NEAR(z->get("direction"), 315, 1);  // turned straight at it
    EXPECT_EQ(z->get("_in_circle"), dot->id);

    // A wall across the line ends it, even with nothing else near.
    Held wall = hold(*run.game, run.game->create(KindName("wall"), z->x() + 60, z->y() + 60));
    run.frames(1);
    EXPECT_EQ(z->get("z_state"), 0);
    run.game->remove(*wall);
    run.frames(1);
    EXPECT_EQ(z->get("z_state"), 0);  // out of reach it is not found again

    // 40 pixels brings the dot back within reach, so the next frame starts a new hunt.
    dot->set_pos(z->x() + 40, z->y());
    run.frames(1);
    ASSERT_EQ(z->get("z_state"), 1);
    // Another shape coming near is considered, and being the last one, ends the far hunt.
    dot->set_pos(z->x() + 150, z->y() + 150);
    run.frames(1);
    ASSERT_EQ(z->get("z_state"), 1);
    // The line is 60 pixels away and within reach, while the dot is still about 212 away. The line
    // becomes the piece considered, and as its 2 points do not match rank 1 the hunt ends.
    Held line = hold(*run.game, run.game->create(KindName("enemy_line"), z->x(), z->y() + 60));
    ASSERT_TRUE(line);
    run.frames(1);
    EXPECT_EQ(z->get("z_state"), 0);
    EXPECT_EQ(z->get("_in_circle"), line->id);
    EXPECT_EQ(z->get("enemy_points"), 2);
    run.game->remove(*line);

    dot->set_pos(z->x() + 40, z->y());
    run.frames(1);
    ASSERT_EQ(z->get("z_state"), 1);
    // This time the prey itself goes, with no wall and no other shape about, so its absence alone
    // has to end the hunt.
    run.game->remove(*dot);
    run.frames(1);
    EXPECT_EQ(z->get("z_state"), 0);
}

// Heading 0 points right, so walls above (smaller y) are on the left and walls below on the right.
// A blocked side turns the heading by 1 to 3 degrees the other way and leaves timer 1 at 5; the
// random drift leaves it at 30. All three blocked gives 0 + 180, plus the drift's 1 degree, hence
// 181. A block straight ahead alone causes no turn.
TEST(Zombie, WanderingSteersAwayFromWallsByItsThreeProbes) {
    struct Row {
        const char* what;
        std::string walls;
        bool f, r, l;
        double min_heading, max_heading;
        int timer1;
    } rows[] = {
        {"nothing near: the drift", "", false, false, false, 1, 1, 30},
        {"left blocked: turns right", piece("wall", 210, 150), false, false, true, 357, 359, 5},
        {"right blocked: turns left", piece("wall", 210, 218), false, true, false, 1, 3, 5},
        {"boxed in: turns about", piece("wall", 210, 150) + piece("wall", 210, 182) + piece("wall", 210, 214), true,
         true, true, 181, 181, 30},  // and the drift, its timer being idle
        {"only ahead blocked: the drift", piece("wall", 217, 184), true, false, false, 1, 1, 30},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ZombieRun run(piece("zombie_dot", 200, 200, "direction=0") + r.walls);
        Held z = hold(*run.game, run.zombie());
        ASSERT_TRUE(z);
        // After a single frame the heading has changed by one decision only, so each row's range
        // shows which rule was applied.
        run.frames(1);
        EXPECT_EQ(z->get("collided_f"), r.f);
        EXPECT_EQ(z->get("collided_r"), r.r);
        EXPECT_EQ(z->get("collided_l"), r.l);
        EXPECT_GE(z->get("direction"), r.min_heading);
        EXPECT_LE(z->get("direction"), r.max_heading);
        EXPECT_EQ(z->timer[1], r.timer1);
        EXPECT_NEAR(z->angle, z->get("direction"), 1e-9);
    }
}

TEST(Zombie, SideProbesOpenToWholeStepsOf15DegreesAndTheDriftChangesAtRandom) {
    ZombieRun run(piece("zombie_dot", 320, 200, "direction=0"));
    Held z = hold(*run.game, run.zombie());
    ASSERT_TRUE(z);
    std::set<int> angles, drifts;
    // In 1500 frames at half a pixel it could travel 750 pixels, more than the 640 of the 20-tile
    // floor, so it is put back before each frame. The angle and drift are collected after the
    // frame that may have changed them.
    for (int i = 0; i < 1500 && run.game->find(z->id); ++i) {
        z->set_pos(320, 200);  // keep it in the open
        run.frames(1);
        angles.insert(int(z->get("angle_to_scan")));
        drifts.insert(int(z->get("rand_dir")));
    }
    // Comparing whole sets checks two things: each listed value turned up at least once, and no
    // other value did.
    EXPECT_EQ(angles, (std::set<int>{15, 30, 45, 60, 75, 90}));
    EXPECT_EQ(drifts, (std::set<int>{-1, 0, 1}));
}

// The player's picture decides its shape, and eating it adds to the rank just as a roaming shape
// does. Reality and can_see change only the opacity here: the line in reality 0 has alpha 0 and
// still goes from 2 to 4.
TEST(Zombie, EatsThePlayerOfItsShapeEvenUnseenAndTheRestartDialogOpens) {
    struct Row {
        const char* zombie;
        const char* player;
        int reality;
        bool can_see;
        double alpha;
        bool eaten;
        int rank_after;
    } rows[] = {
        {"zombie_dot", "player_dot", 0, false, 1, true, 2},
        {"zombie_line", "player_line", 1, false, 1, true, 4},
        {"zombie_line", "player_line", 0, false, 0, true, 4},  // invisible, still hungry
        {"zombie_square", "player_square", 2, true, 0.5, true, 8},
        {"zombie_dot", "player_line", 0, false, 1, false, 1},
        {"zombie_triangle", "player_square", 2, false, 1, false, 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.zombie) + " and " + r.player + " in reality " + std::to_string(r.reality));
        ZombieRun run(piece(r.zombie, 200, 200, "direction=90") +
                      piece("player", 235, 200, std::string("picture=") + r.player));
        Held z = hold(*run.game, run.zombie());
        Held player = hold(*run.game, run.player());
        ASSERT_TRUE(z && player);
        run.set_reality(r.reality);
        run.first("variable_exchange")->set("can_see", r.can_see);
        // The id is taken before the frames in which the player may be removed.
        const PieceId player_id = player->id;
        run.frames(1);
        EXPECT_EQ(z->alpha, r.alpha);  // as it hunts
        // The player gets no input and stands 35 pixels away. In 120 frames the zorzopine can
        // cover 60, so the limit leaves room to reach it.
        const int took = run.frames_until_gone(player_id, 120);
        EXPECT_EQ(took > 0, r.eaten);
        EXPECT_EQ(run.game->count("restart_dialog"), r.eaten ? 1 : 0);
        if (!r.eaten) continue;
        // Read before any further frame, because a square at rank 8 bursts in the next one.
        EXPECT_EQ(rank_of(*z), r.rank_after);
        EXPECT_EQ(run.first("restart_dialog")->depth, -100);
        // More frames without a player must not open a second dialog.
        run.frames(5);
        EXPECT_EQ(run.game->count("restart_dialog"), 1);
        EXPECT_EQ(run.game->count("player"), 0);
    }
}

TEST(Zombie, ShowsByRealityAndTheSeeAbility) {
    struct Row {
        const char* kind;
        int reality;
        bool can_see;
        double alpha, availability;
    } rows[] = {
        {"zombie_dot", 0, false, 1, 1},      {"zombie_dot", 1, false, 0, 0},   {"zombie_dot", 3, true, 0.5, 0},
        {"zombie_line", 1, false, 1, 1},     {"zombie_line", 0, true, 0.5, 0}, {"zombie_triangle", 2, false, 1, 1},
        {"zombie_triangle", 3, false, 0, 0}, {"zombie_square", 3, true, 1, 1}, {"zombie_square", 2, true, 0.5, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.kind) + " in reality " + std::to_string(r.reality));
        ZombieRun run(piece(r.kind, 320, 200));
        run.set_reality(r.reality);
        run.first("variable_exchange")->set("can_see", r.can_see);
        run.frames(1);
        Held z = hold(*run.game, run.zombie());
        ASSERT_TRUE(z);
        EXPECT_EQ(z->alpha, r.alpha);
        EXPECT_EQ(z->get("availability"), r.availability);
        // Taken after the first frame has set the opacity, so the next frame's move is made in the
        // state being tested.
        const double x = z->x();
        run.frames(1);
        EXPECT_NE(z->x(), x);  // seen or not, it goes on moving
    }
    // Without a reality controller it keeps its creation opacity.
    LevelRun bare({{"level1", "tessarine-level 1\nmap\n....\nend\n" + piece("zombie_line", 64, 16)}});
    bare.frames(3);
    ASSERT_TRUE(bare.game->first(KindName("zombie")));
    EXPECT_EQ(bare.game->first(KindName("zombie"))->alpha, 0.5);
}

TEST(Zombie, TheEatingEffectEndsWithItsAnimationAndStopsItsSound) {
    ZombieRun run(piece("zombie_dot", 200, 200, "direction=0") + piece("enemy_dot", 230, 200));
    run.first("enemy_dot")->set("direction", 180);
    // A dot eating a dot reaches rank 2, which is within the range that gives an eating effect
    // instead of a burst.
    ASSERT_GT(run.frames_until_gone(run.first("enemy_dot")->id, 100), 0);
    Held effect = hold(*run.game, run.first("teleport"));
    ASSERT_TRUE(effect);
    ASSERT_TRUE(run.hp.audio().playing("teleport"));
    const int took = run.frames_until_gone(effect->id, 40);
    EXPECT_GE(took, 19);
    EXPECT_LE(took, 21);  // its 20 pictures, well before the 40-frame limit
    EXPECT_FALSE(run.hp.audio().playing("teleport"));
    // Fragments of a burst stop, then go.
    Held bit = hold(*run.game, run.game->create(KindName("fragment"), 100, 100));
    ASSERT_TRUE(bit);
    (*bit)["direction"] = 0;
    (*bit)["speed"] = 0.5;
    run.frames(30);
    ASSERT_TRUE(run.game->find(bit->id));
    EXPECT_EQ(bit->get("speed"), 0);
    const double x = bit->x();
    // At half a pixel a frame, 105 means it stopped after 10 frames and 115 after all 30. The tiny
    // margin covers rounding in the repeated additions.
    EXPECT_GE(x, 105 - 1e-9);
    EXPECT_LE(x, 115 + 1e-9);
    EXPECT_EQ(run.frames_until_gone(bit->id, 60) > 0, true);
}

TEST(EnemyEater, RemovesRoamingShapesAndThePlayerButNotZorzopines) {
    struct Row {
        std::string on_it;
        const char* family;
        bool removed, dialog;
    } rows[] = {
        {piece("enemy_square", 336, 176), "enemy", true, false},
        {piece("enemy_dot", 336, 176), "enemy", true, false},
        {piece("zombie_dot", 336, 176, "direction=0"), "zombie", false, false},
        {piece("player", 336, 176, "picture=player_line"), "player", true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.on_it);
        ZombieRun run("piece enemy_eater 320 160\n" + r.on_it);
        ASSERT_EQ(run.game->count(KindName(r.family)), 1);
        // Three frames move the zorzopine at most 1.5 pixels from the middle of the eater's tile,
        // so it survives while still over the eater.
        run.frames(3);
        EXPECT_EQ(run.game->count(KindName(r.family)), r.removed ? 0 : 1);
        EXPECT_EQ(run.game->count("restart_dialog") > 0, r.dialog);
        EXPECT_EQ(run.started("eaten") > 0, r.removed);
    }
}

TEST(Key, TurnsOneDegreeEveryThreeFramesAndIsTakenOnlyByThePlayer) {
    ZombieRun run(piece("key", 200, 200) + piece("enemy_line", 200, 200) + piece("zombie_square", 200, 200) +
                  piece("player", 400, 300, "picture=player_dot"));
    ASSERT_TRUE(run.first("key"));
    const PieceId key_id = run.first("key")->id;  // the key is taken below: only its id outlives it
    // Stopping the zorzopine keeps it on the key for all 30 frames, so the has_key check below
    // shows that lying on a key does not take it.
    run.first("zombie")->set("speed", 0);
    run.frames(30);
    Piece* key = run.game->find(key_id);
    ASSERT_TRUE(key);
    // One degree every three frames makes about 10 in 30 frames; the margin accepts 8 to 10,
    // depending on when the first turn falls.
    EXPECT_NEAR(key->angle, 9, 1);
    EXPECT_EQ(run.first("variable_exchange")->get("has_key"), 0);
    run.player()->set_pos(210, 205);  // boxes just overlapping
    run.frames(1);
    EXPECT_FALSE(run.game->find(key_id));
    EXPECT_EQ(run.first("variable_exchange")->get("has_key"), 1);
    run.frames(60);
    EXPECT_EQ(run.first("variable_exchange")->get("has_key"), 1);  // not used up
}

TEST(KeyBox, GivesOneKeyAtATimeAboveItsRightSide) {
    ZombieRun run(piece("keybox", 320, 160) + piece("player", 100, 300, "picture=player_dot"));
    Held box = hold(*run.game, run.first("keybox"));
    ASSERT_TRUE(box);
    run.frames(2);
    EXPECT_EQ(run.game->count("key"), 0);
    activate_toggle(*run.game, *box);
    run.frames(1);
    EXPECT_EQ(box->get("online"), 0);
    ASSERT_EQ(run.game->count("key"), 1);
    Held key = hold(*run.game, run.first("key"));
    // The box stands at 320, 160, so the key appears 24 pixels to the right of that and one
    // 32-pixel tile above.
    EXPECT_EQ(key->x(), 344);
    EXPECT_EQ(key->y(), 128);
    EXPECT_EQ(key->depth, -50);
    // A second use while it lies there gives nothing.
    activate_toggle(*run.game, *box);
    run.frames(1);
    EXPECT_EQ(box->get("online"), 0);
    EXPECT_EQ(run.game->count("key"), 1);
    // Once it is picked up, the next use gives a new one.
    run.player()->set_pos(key->x(), key->y());
    run.frames(1);
    ASSERT_EQ(run.game->count("key"), 0);
    // The player has to leave first: the new key appears at the same place and would be picked up
    // at once.
    run.player()->set_pos(100, 300);
    activate_toggle(*run.game, *box);
    run.frames(1);
    EXPECT_EQ(run.game->count("key"), 1);
}

// The sides are numbered counterclockwise from the right: 1 right, 2 up, 3 left, 4 down. The
// fields are read before any frame has run, so they are the values a gun is created with.
TEST(ZombieShooter, GunsOfEachSideAreSolidPushableAndShowWhetherTheyAreReady) {
    struct Row {
        const char* kind;
        int side;
    } rows[] = {
        {"zombie_shooter_right", 1}, {"zombie_shooter_up", 2}, {"zombie_shooter_left", 3}, {"zombie_shooter_down", 4}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        ZombieRun run(piece(r.kind, 320, 160));
        Held gun = hold(*run.game, run.first(r.kind));
        ASSERT_TRUE(gun);
        EXPECT_TRUE(run.game->is_a(*gun, "wall"));
        EXPECT_EQ(gun->get("pushable"), 1);
        EXPECT_EQ(gun->get("shoot"), 2);
        EXPECT_EQ(gun->get("shooting_dir"), r.side);
        EXPECT_EQ(gun->get("available"), 1);
        EXPECT_EQ(gun->get("signal"), 0);
        run.frames(1);
        EXPECT_EQ(gun->picture, run.game->picture(r.kind));
        (*gun)["available"] = 0;
        // The picture follows "available" in both directions, each time within one frame.
        run.frames(1);
        EXPECT_EQ(gun->picture, run.game->picture("zombie_unavailable"));
        (*gun)["available"] = 1;
        run.frames(1);
        EXPECT_EQ(gun->picture, run.game->picture(r.kind));
    }
}

TEST(ZombieInfo, ATapExplainsZorzopinesAsTheTouchBeginsAndEatersAndKeysAsItEnds) {
    struct Row {
        const char* kind;
        const char* key;
        bool on_begin;
    } rows[] = {{"zombie_dot", "zombie", true},
                {"zombie_square", "zombie", true},
                {"enemy_eater", "enemy_eater", false},
                {"key", "key", false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        ZombieRun run(piece(r.kind, 320, 160) + piece("player", 100, 300, "picture=player_dot"));
        Held p = hold(*run.game, run.first(r.kind));
        ASSERT_TRUE(p);
        (*p)["speed"] = 0;
        run.set_reality(3);  // the square's own reality: every row is visible in it
        run.first("variable_exchange")->set("can_see", 1);
        run.frames(200);  // the camera has settled: the lift lands where the touch began
        const ViewRect& v = run.game->view;
        const Box b = p->box();
        InputFrame down;
        // Turns the middle of the piece's box from level into screen coordinates: subtract the
        // view's corner, then scale by screen size over view size. A point 100 pixels into a view
        // half as wide as the screen lands at 200.
        down.touches.push_back({7, true, ((b.left + b.right) / 2 - v.x) * run.game->globals.screen_width / v.w,
                                ((b.top + b.bottom) / 2 - v.y) * run.game->globals.screen_height / v.h});
        run.frames(1, down);
        EXPECT_EQ(run.game->exists("info_about_objects"), r.on_begin);
        // No input is passed, so the touch of the frame before ends here. That is when the eater's
        // and the key's text opens; the zorzopine's is already up.
        run.frames(1);
        Piece* box = run.first("info_about_objects");
        ASSERT_TRUE(box);
        const std::string said = box->text("text"), meant = info_text(r.key);
        // Without this check an empty entry would match an empty box and the comparison below
        // would pass.
        ASSERT_FALSE(meant.empty());
        // Only the first 12 characters are compared, enough to tell which entry was shown without
        // depending on how the rest of the text is laid out.
        EXPECT_EQ(said.substr(0, 12), meant.substr(0, 12));
    }
    EXPECT_NE(info_text("zombie").find("zorzopine"), std::string::npos);
}

}  // namespace
}  // namespace tess
