// test_levels_visible.cpp: a shape or zorzopine the player meets in a reality that hides it
// must be one the level lets the player see (the see ability, a reality pad or the teleport
// ability into its reality); otherwise a key comes out of an empty pen, or nobody saw what ate you.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "game/replay.hpp"
#include "game/screens.hpp"
#include "support.hpp"

namespace tess {
namespace {

// The reality a roaming shape or zorzopine lives in (shape code c lives in reality c - 1).
int home_reality(Game& game, const Piece& p) {
    const double code = game.is_a(p, KindName("zombie")) ? p.get("zombie_ranq") : p.get("enemy_points");
    return int(code + 0.5) - 1;
}

// Realities and sight the level offers: reality 0 to start with, the reality of every pad,
// all four with the teleport ability, every one with the see ability.
struct WaysToSee {
    std::set<int> realities{0};
    bool see = false;
    bool shows(int reality) const { return see || realities.count(reality) > 0; }
};

WaysToSee ways_to_see(Game& game) {
    WaysToSee w;
    for (Piece* pad : game.all(KindName("surf_reality"))) w.realities.insert(int(pad->get("change_to") + 0.5));
    if (game.exists(KindName("ability_teleport"))) w.realities = {0, 1, 2, 3};
    w.see = game.exists(KindName("ability_see"));
    return w;
}

bool in_view(const Game& game, const Piece& p) {
    const ViewRect& v = game.view;
    return p.x() >= v.x && p.x() <= v.x + v.w && p.y() >= v.y && p.y() <= v.y + v.h;
}

struct Unseen {
    std::string kind;
    double x = 0, y = 0;
    int reality = 0;
    uint64_t frame = 0;
};

// Plays `replay` on the open level and returns every shape or zorzopine that was invisible in
// the frame it first came into view, though the level offers no way to see its reality.
std::vector<Unseen> met_unseen(Game& game, Replay& replay, int level) {
    std::vector<Unseen> out;
    const std::string screen = game.screen();
    game.frame(replay.next(game));
    const WaysToSee ways = ways_to_see(game);
    std::map<PieceId, uint64_t> found;  // frame each shape was first found alive
    std::set<PieceId> judged;
    const uint64_t limit = replay.last_frame() + 120;
    while (game.frame_count() <= limit && !game.ended() && game.screen() == screen &&
           game.globals.finished_levels[level] != 1) {
        game.frame(replay.next(game));
        std::vector<Piece*> shapes = game.all(KindName("enemy"));
        for (Piece* z : game.all(KindName("zombie"))) shapes.push_back(z);
        for (Piece* p : shapes) {
            auto [it, fresh] = found.emplace(p->id, game.frame_count());
            // Alpha follows the reality in the shape's own update: give it a frame to settle.
            if (fresh || judged.count(p->id) || game.frame_count() - it->second < 2 || !in_view(game, *p)) continue;
            judged.insert(p->id);
            const int r = home_reality(game, *p);
            if (p->alpha < 0.05 && !ways.shows(r))
                out.push_back({game.kind_name(*p), p->x(), p->y(), r, game.frame_count()});
        }
    }
    return out;
}

TEST(ShippedLevels, NoShapeIsMetInARealityThatHidesItWithoutAWayToSeeIt) {
    const Catalogue cat = testing::real_catalogue();
    const KindRegistry kinds = make_game_kinds();
    // Found in levels whose mending is someone else's, and reported there; each line must still
    // hold, so a mended level takes its line with it.
    const std::set<std::pair<int, std::string>> known = {{23, "zombie_triangle"}};
    const std::vector<int> levels = testing::shipped_levels(cat.data_dir());
    ASSERT_FALSE(levels.empty());
    for (int n : levels) {
        const std::string file = std::string(TESSARINE_TEST_DIR) + "/replays/" + level_screen(n) + ".txt";
        auto script = read_text_file(file);
        if (!script) continue;  // a missing replay is the replay test's failure
        Replay replay;
        if (auto err = replay.parse(*script, file)) {
            ADD_FAILURE() << *err;
            continue;
        }
        HeadlessPlatform hp(cat, 1280, 720);
        GameOptions o;
        o.seed = replay.seed.value_or(1);
        o.start_screen = level_screen(n);
        Game game(kinds, cat, hp.platform(), o);
        if (!game.load_error().empty()) {
            ADD_FAILURE() << game.load_error();
            continue;
        }
        std::set<std::string> unseen_kinds;
        for (const Unseen& u : met_unseen(game, replay, n)) {
            unseen_kinds.insert(u.kind);
            if (known.count({n, u.kind})) continue;
            ADD_FAILURE() << level_screen(n) << ": " << u.kind << " at (" << u.x << ", " << u.y
                          << ") is invisible when it comes into view (frame " << u.frame << "); the level gives no way"
                          << " to see reality " << u.reality;
        }
        for (const auto& [level, kind] : known)
            if (level == n && !unseen_kinds.count(kind))
                ADD_FAILURE() << level_screen(n) << " no longer hides its " << kind
                              << ": strike it from the known list";
    }
}

// The judge itself, on a small room the player stands in: a penned line zorzopine is hidden in
// the black reality, unless the room holds a see pickup or a red pad; a dot zorzopine is not.
TEST(ShippedLevels, AHiddenPennedZorzopineIsFoundUnlessTheRoomOffersSight) {
    struct Case {
        const char* zorzopine;
        const char* tile;  // one tile of the room's floor
        bool fair;
    } cases[] = {
        {"zombie_line", ".", false}, {"zombie_line", "v", true}, {"zombie_line", "Y", true}, {"zombie_dot", ".", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zorzopine) + " beside '" + c.tile + "'");
        const std::string layout = std::string("tessarine-level 1\nlegend Y surf_reality_red\n") +
                                   "piece variable_exchange 0 0\nmap\n#########\n#P.." + c.tile +
                                   "#..#\n#....#..#\n#########\nend\npiece " + c.zorzopine + " 240 64\n";
        testing::LevelRun run({{"level1", layout}});
        ASSERT_TRUE(run.game->load_error().empty()) << run.game->load_error();
        Replay still;
        ASSERT_FALSE(still.parse("seed 1\n", "still"));
        const std::vector<Unseen> unseen = met_unseen(*run.game, still, 1);
        ASSERT_EQ(run.game->count(KindName("zombie")), 1);
        EXPECT_EQ(unseen.empty(), c.fair);
        if (!c.fair && !unseen.empty()) {
            EXPECT_EQ(unseen.front().kind, c.zorzopine);
        }
    }
}

}  // namespace
}  // namespace tess
