// test_two_families.cpp: a solid circuit piece (in `wall` and `electric_surf`) is met by every routine that looks for either.
#include <gtest/gtest.h>

#include "circuits/push_piece.hpp"
#include "circuits/signals.hpp"
#include "player/probes.hpp"
#include "support.hpp"

namespace tess {
namespace {

// The game's kinds and one fixture kind: a pushable solid piece that is also a circuit piece.
KindRegistry kinds_with_fixture() {
    KindRegistry reg;
    register_all_kinds(reg);
    reg.add({.name = "fixture_solid_circuit",
             .parent = "wall",
             .also = {"electric_surf"},
             .picture = "wall",
             .depth = -10,
             .fields = {{"pushable", 1}, {"push_dir", 0}},
             .step = serve_push_step});
    if (auto problems = reg.finalize(); !problems.empty()) ADD_FAILURE() << problems.front();
    return reg;
}

// One row between two walls.
struct FixtureRun : testing::LevelRun {
    explicit FixtureRun(const std::string& row, const std::string& pieces = "")
        : LevelRun(kinds_with_fixture(),
                   {{"level1", testing::map_level("legend x fixture_solid_circuit\nlegend b toggle_gun_dot\n"
                                                  "piece variable_exchange 0 0\n",
                                                  std::string(row.size(), '#') + "\n" + row + "\n" +
                                                      std::string(row.size(), '#') + "\n",
                                                  pieces)}}) {
        EXPECT_TRUE(game->load_error().empty()) << game->load_error();
    }
    Piece* fixture() { return game->first(KindName("fixture_solid_circuit")); }
    Piece* at_tile(int col, const char* family) { return game->piece_at_point(col * 32 + 16, 48, KindName(family)); }
    void frames(int n, const InputFrame& in = {}) {
        for (int i = 0; i < n; ++i) game->frame(in);
    }
};

TEST(TwoFamilies, ASolidCircuitPieceIsProbedByBothFamilies) {
    FixtureRun run("#ax.#");
    Piece* relay = run.at_tile(1, "surf_type1");
    Piece* piece = run.fixture();
    ASSERT_TRUE(relay && piece);
    EXPECT_EQ(probe(*run.game, *relay, 1, "electric_surf"), piece);
    EXPECT_EQ(probe(*run.game, *relay, 1, "wall"), piece);
    // The player's own probe, from a centre just left of the piece.
    Piece* player = run.game->create(KindName("player"), 80, 48);
    ASSERT_TRUE(player);
    EXPECT_EQ(check_collision_plus(*run.game, *player, 2 * 32 - 11, 48, 20, 20), piece);
}

TEST(TwoFamilies, ASolidCircuitPieceReceivesASignalFromARelay) {
    FixtureRun run("#ax.#");
    (*run.at_tile(1, "surf_type1"))["signal"] = 3;
    run.frames(8);  // the relay arms, then passes its signal on 5 frames later
    EXPECT_EQ(run.fixture()->get("signal"), 3);
}

TEST(TwoFamilies, ASolidCircuitPieceBlocksThePlayer) {
    FixtureRun run("#.....x...#", "piece player 80 48 picture=player_dot\n");
    const PieceId player_id = run.game->first(KindName("player"))->id;
    auto walk_right = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            Piece* p = run.game->find(player_id);
            ASSERT_TRUE(p);
            InputFrame in;
            const double scale = run.game->globals.screen_width / run.game->overlay_w;
            in.touches.push_back(
                {7, true, (p->get("joystickStableX") + 60) * scale, p->get("joystickStableY") * scale});
            run.game->frame(in);
        }
    };
    run.frames(31);
    walk_right(120);
    Piece* player = run.game->find(player_id);
    ASSERT_TRUE(player);
    EXPECT_EQ(run.fixture()->x(), 6 * 32) << "no push without the ability";
    EXPECT_LE(player->x() + 10, 6 * 32 + 1) << "the player stops at the piece's side";
    EXPECT_GT(player->x(), 5 * 32) << "the player reached it";
}

TEST(TwoFamilies, ASolidCircuitPieceIsPushedAloneAndAsPartOfARow) {
    // A gun button pushed right shoves the piece beyond it; the piece then serves a push of its own.
    FixtureRun run("#.bx...#");
    (*run.game->first(KindName("variable_exchange")))["can_push"] = 1;
    (*run.game->create(KindName("push"), 0, 0))["push_state"] = 1;
    Piece* button = run.at_tile(2, "toggle_gun_dot");
    ASSERT_TRUE(button);
    EXPECT_EQ(push_piece(*run.game, *button, 1), 1);
    EXPECT_EQ(button->x(), 3 * 32);
    EXPECT_EQ(run.fixture()->x(), 4 * 32);
    (*run.fixture())["push_dir"] = 1;
    run.frames(1);
    EXPECT_EQ(run.fixture()->x(), 5 * 32);
    EXPECT_EQ(run.fixture()->get("push_dir"), 0);
}

}  // namespace
}  // namespace tess
