// test_player_highlight.cpp: the player stands out — a halo under its picture on every frame, and a ring
// that pulses out from it when it arrives, again after a restart — while its own picture is unchanged.
#include <gtest/gtest.h>

#include <vector>

#include "drawing_log.hpp"
#include "player/highlight.hpp"
#include "support.hpp"

namespace tess {
namespace {

// Remembers the world's circles too, in drawing order with the pictures.
class CircleLog : public testing::DrawingLog {
public:
    struct Circle {
        double x, y, r, alpha;
        bool outline;
        size_t pictures_before;  // pictures drawn before it
    };
    std::vector<Circle> circles;
    void circle(double x, double y, double r, Colour, double alpha, bool outline) override {
        circles.push_back({x, y, r, alpha, outline, pictures.size()});
    }
};

struct HighlightRun : testing::LevelRun {
    CircleLog rec;
    HighlightRun()
        : LevelRun({{"level1",
                     "tessarine-level 1\npiece variable_exchange 0 0\nmap\n#########\n#...P...#\n#########\nend\n"}},
                   "") {
        hp.platform().canvas = &rec;
        game->start_screen("level1");
    }
    void frame() {
        rec.clear();
        rec.circles.clear();
        frames(1);
    }
    // Circles centred on the player: the halo's disc and rim, and the pulse's ring beyond them.
    std::vector<CircleLog::Circle> around_player() {
        std::vector<CircleLog::Circle> out;
        Piece* p = player();
        if (!p) return out;
        for (const auto& c : rec.circles)
            if (c.x == p->x() && c.y == p->y()) out.push_back(c);
        return out;
    }
};

TEST(PlayerHighlight, AHaloUnderThePictureEveryFrameAndARingThatPulsesOnlyAsItArrives) {
    HighlightRun run;
    ASSERT_TRUE(run.player());
    const double half = run.player()->picture->width / 2;
    std::vector<double> ring;  // the pulse ring's radius, frame by frame
    for (int f = 0; f < kHighlightPulseFrames + 30; ++f) {
        run.frame();
        const auto cs = run.around_player();
        ASSERT_GE(cs.size(), 3u) << "frame " << f;
        // The disc lies beyond the picture and under it: drawn before the player's own picture.
        EXPECT_GT(cs[0].r, half) << "frame " << f;
        EXPECT_FALSE(cs[0].outline);
        size_t own = run.rec.pictures.size();
        for (size_t i = 0; i < run.rec.pictures.size(); ++i)
            if (run.rec.pictures[i].name == run.player()->picture->name) own = i;
        ASSERT_LT(own, run.rec.pictures.size()) << "frame " << f;
        EXPECT_LE(cs[0].pictures_before, own) << "the halo lies under the shape, frame " << f;
        EXPECT_EQ(run.rec.pictures[own].alpha, run.player()->alpha) << "the shape is drawn as it is";
        ring.push_back(cs.size() > 3 ? cs[3].r : 0);
    }
    // The ring grows outward, starts again once (two pulses), and is gone after the arrival.
    int restarts = 0;
    for (int f = 1; f < kHighlightPulseFrames; ++f) {
        ASSERT_GT(ring[size_t(f)], 0) << f;
        if (ring[size_t(f)] < ring[size_t(f - 1)]) ++restarts;
    }
    EXPECT_EQ(restarts, 1);
    for (size_t f = kHighlightPulseFrames; f < ring.size(); ++f) EXPECT_EQ(ring[f], 0) << f;
    // A restart brings a new player, and it pulses again.
    run.game->restart_screen();
    run.frames(1);
    run.frame();
    EXPECT_EQ(run.around_player().size(), 4u);
}

}  // namespace
}  // namespace tess
