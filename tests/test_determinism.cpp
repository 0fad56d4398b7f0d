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
        for (double v : {p->x(), p->y(), p->xstart, p->ystart, p->frame, p->frame_speed, p->xscale, p->yscale, p->angle,
                         p->alpha, p->depth})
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
    testing::ReplayRun demo;
    std::string trace;

    explicit DemoRun(uint64_t seed) : demo(kLayout, kScript, seed) {}
    uint64_t end_frame() const { return demo.replay.last_frame() + 60; }
    bool done() { return demo.game().frame_count() > end_frame() || demo.game().ended(); }
    void step() {
        demo.step();
        if (demo.game().frame_count() % 50 == 0) trace += fingerprint(demo.game());
    }
    std::string finish() {
        while (!done()) step();
        return trace + fingerprint(demo.game());
    }
};

TEST(Determinism, ALevelSeedAndInputGiveTheSameGameTwiceAndBesideAnotherGame) {
    DemoRun first(1);
    ASSERT_TRUE(first.demo.error.empty()) << first.demo.error;

    const std::string alone1 = first.finish();
    const std::string again1 = DemoRun(1).finish();
    const std::string alone5 = DemoRun(5).finish();
    EXPECT_EQ(alone1, again1);
    // The fingerprint sees the random parts: the roaming dot's start heading differs by seed.
    EXPECT_NE(alone1, alone5);

    // Two games in one process, one frame each in turn: neither may see the other's state.
    DemoRun a(1), b(5);
    while (!a.done() || !b.done()) {
        if (!a.done()) a.step();
        if (!b.done()) b.step();
    }
    EXPECT_EQ(a.finish(), alone1);
    EXPECT_EQ(b.finish(), alone5);
}

}  // namespace
}  // namespace tess
