// test_engine_search_snapshot.cpp: a snapshot of a running game plays on exactly as the game.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/snapshot.hpp"
#include "support.hpp"

namespace tess {
namespace {

const std::string kRoom = std::string(TESSARINE_TEST_DIR) + "/levels/search/snapshot_room.txt";

// Input that keeps the level busy: the stick turns round in a slow circle at changing
// deflection, the action key is held now and then (absorbing, splitting, passing).
InputFrame busy_input(uint64_t frame) {
    InputFrame in;
    const double a = double(frame) * 0.05, r = 0.4 + 0.6 * std::abs(std::sin(double(frame) * 0.013));
    in.stick = {frame % 170 < 150, r * std::cos(a), r * std::sin(a)};
    if (frame % 97 < 35) in.keys_held.push_back(32);
    if (frame % 400 == 399) in.keys_held.push_back(76);  // next reality
    return in;
}

struct Room : testing::LevelRun {
    Room(uint64_t seed = 1) : LevelRun({{"level1", *read_text_file(kRoom)}}, "level1", 1280, 720, seed) {}
    void play(uint64_t n) {
        for (uint64_t i = 0; i < n; ++i) game->frame(busy_input(game->frame_count()));
    }
};

TEST(GameSnapshot, RestoredIntoAnotherGameItPlaysOnFrameForFrameAsTheOriginal) {
    Room a(3);
    ASSERT_TRUE(a.game->load_error().empty()) << a.game->load_error();
    a.play(250);
    const GameSnapshot snap(*a.game);
    // The copy starts on no screen at all, with another seed: everything must come from the snapshot.
    Room b(99);
    b.game->start_screen("");
    snap.restore(*b.game);
    ASSERT_EQ(describe_state(*a.game), describe_state(*b.game));
    const std::string at_copy = describe_state(*a.game);
    for (int round = 0; round < 12; ++round) {
        a.play(50);
        b.play(50);
        ASSERT_EQ(describe_state(*a.game), describe_state(*b.game)) << "after " << (round + 1) * 50 << " frames";
    }
    // The level moved meanwhile, so equal states say something.
    EXPECT_NE(describe_state(*a.game), at_copy);
}

TEST(GameSnapshot, RestoredIntoTheSameGameAnAttemptEndsAsTheFirstDid) {
    Room r(5);
    r.play(180);
    const GameSnapshot mid(*r.game);
    r.play(500);
    const std::string first_end = describe_state(*r.game);
    // Something else happens in between: the level restarts and runs other input.
    r.game->restart_screen();
    r.frames(1);
    r.frames(90, InputFrame{.stick = {true, -1, 0}});
    ASSERT_NE(describe_state(*r.game), first_end);
    mid.restore(*r.game);
    EXPECT_EQ(r.game->frame_count(), mid.frame_count());
    r.play(500);
    EXPECT_EQ(describe_state(*r.game), first_end);
    // Pieces found again after a restore are the game's own, indexed for collisions.
    Piece* p = r.player();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(r.game->find(p->id), p);
    Piece* wall = nullptr;
    for (Piece* w : r.game->all(KindName("wall")))
        if (!wall && r.game->kind_name(*w) == "wall" && !w->box().empty()) wall = w;
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(r.game->collide_at(*p, wall->x() + 16, wall->y() + 16, KindName("wall")), wall);
}

TEST(GameSnapshot, TheRandomGeneratorAndThePiecesAreTheSnapshotsNotTheGamesOwn) {
    // A restore that kept the game's own generator or pieces would play on differently.
    Room a(7);
    a.play(120);
    const GameSnapshot snap(*a.game);
    a.play(300);
    const std::string later = describe_state(*a.game);
    Room b(7);
    b.play(40);  // same seed, other point in the attempt: generator and pieces differ
    snap.restore(*b.game);
    b.play(300);
    EXPECT_EQ(describe_state(*b.game), later);
}

}  // namespace
}  // namespace tess
