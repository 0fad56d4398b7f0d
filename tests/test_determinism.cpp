// test_determinism.cpp: a level, a seed and an input give one game, run twice or beside another game.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "game/random.hpp"
#include "game/replay.hpp"
#include "game/state_json.hpp"
#include "support.hpp"

namespace tess {
namespace {

const std::string kLayout = std::string(TESSARINE_TEST_DIR) + "/levels/mechanics_demo.txt";
const std::string kScript = std::string(TESSARINE_TEST_DIR) + "/replays/mechanics_demo.txt";

// Everything a piece is, with numbers written exactly (hex floats), so that a difference in the
// last bit shows.
std::string fingerprint(Game& game) {
    std::string out = game.screen() + " frame " + std::to_string(game.frame_count()) + "\n" + state_json(game) + "\n";
    Random rng = game.rng;  // a copy: reading it must not move the game's own generator
    out += "rng " + std::to_string(rng.next()) + "\n";
    char buf[64];
    auto num = [&](double v) {
        std::snprintf(buf, sizeof buf, " %a", v);
        out += buf;
    };
    for (Piece* p : game.all_pieces()) {
        out += std::to_string(p->id) + " " + game.kind_name(*p);
        for (double v : {p->x(), p->y(), p->xstart, p->ystart, p->frame, p->frame_speed, p->xscale, p->yscale,
                         p->angle, p->alpha, p->depth})
            num(v);
        out += p->visible ? " shown" : " hidden";
        for (int t : p->timer) out += " t" + std::to_string(t);
        for (const auto& [key, value] : p->fields_) {
            out += " f" + std::to_string(key);
            num(value);
        }
        for (const auto& [key, text] : p->texts_) out += " s" + std::to_string(key) + "=" + text;
        out += "\n";
    }
    return out;
}

// One game of the demo level played by its replay from `seed`; the fingerprint is taken every
// 50 frames and at the end, so a run that strays and comes back still differs.
struct DemoRun {
    std::unique_ptr<testing::LevelRun> run;
    Replay replay;
    std::string trace;

    DemoRun(const std::string& layout, const std::string& script, uint64_t seed) {
        EXPECT_FALSE(replay.parse(script, kScript));
        run = std::make_unique<testing::LevelRun>(std::map<std::string, std::string>{{"level1", layout}}, "level1",
                                                  1280, 720, seed);
        EXPECT_TRUE(run->game->load_error().empty()) << run->game->load_error();
    }
    uint64_t end_frame() const { return replay.last_frame() + 60; }
    bool done() { return run->game->frame_count() > end_frame() || run->game->ended(); }
    void step() {
        Game& game = *run->game;
        game.frame(replay.next(game));
        if (game.frame_count() % 50 == 0) trace += fingerprint(game);
    }
    std::string finish() {
        while (!done()) step();
        return trace + fingerprint(*run->game);
    }
};

TEST(Determinism, ALevelSeedAndInputGiveTheSameGameTwiceAndBesideAnotherGame) {
    const auto layout = read_text_file(kLayout);
    const auto script = read_text_file(kScript);
    ASSERT_TRUE(layout && script);

    const std::string alone1 = DemoRun(*layout, *script, 1).finish();
    const std::string again1 = DemoRun(*layout, *script, 1).finish();
    const std::string alone5 = DemoRun(*layout, *script, 5).finish();
    EXPECT_EQ(alone1, again1);
    // The fingerprint sees the random parts: the roaming dot's start heading differs by seed.
    EXPECT_NE(alone1, alone5);

    // Two games in one process, one frame each in turn: neither may see the other's state.
    DemoRun a(*layout, *script, 1), b(*layout, *script, 5);
    while (!a.done() || !b.done()) {
        if (!a.done()) a.step();
        if (!b.done()) b.step();
    }
    EXPECT_EQ(a.finish(), alone1);
    EXPECT_EQ(b.finish(), alone5);
}

}  // namespace
}  // namespace tess
