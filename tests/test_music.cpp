// test_music.cpp: the music cycle, its overlapping handovers and the group gains, on the frame clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support.hpp"

namespace tess {
namespace {

// Drives a headless game frame by frame and reads the simulated audio to check when music tracks
// start, fade and stop. The fixture builds the catalogue, platform and game; each test then moves
// the clock on through frames and compares playback with times worked out from the track lengths.
// Track gain and group gain are checked separately: handovers change the first, the settings
// switches the second. Times count from the first frames, so tests must change start-up settings
// before running any.
constexpr double kS = 60, kI = 45, kM = 50;  // track lengths, seconds
constexpr double kFrame = 1.0 / 60;
const char* const S = "background_music_secondary";
const char* const I = "background_music_interlude";
const char* const M = "background_music_master";

// A game with the real kinds and short music tracks; the audio is the frame-clock
// stand-in, so a minute of music is 3600 frames and no waiting.
struct Music : ::testing::Test {
    Catalogue cat;
    KindRegistry kinds = make_game_kinds();
    // Declared after the catalogue and kinds and before the game, so destruction runs in reverse
    // and the game goes first, while what it was built from still exists.
    std::unique_ptr<HeadlessPlatform> hp;
    std::unique_ptr<Game> game;
    void SetUp() override {
        cat.add_sound({S, 2, kS, "s.ogg"});
        cat.add_sound({I, 2, kI, "i.ogg"});
        cat.add_sound({M, 2, kM, "m.ogg"});
        cat.add_sound({"morph", 1, 1, "morph.ogg"});
        hp = std::make_unique<HeadlessPlatform>(cat, 1280, 720);
        GameOptions o;
        o.start_screen = "";
        game = std::make_unique<Game>(kinds, cat, hp->platform(), o);
    }
    SimAudio& audio() { return hp->audio(); }
    double now() { return audio().now(); }
    // Runs no frame if the time has already passed. The small slack keeps rounding in the summed
    // frame times from costing an extra frame.
    void run_until(double seconds) {
        while (now() < seconds - 1e-9) game->frame({});
    }
};

TEST_F(Music, CycleRunsSecondaryInterludeMasterInterludeWithTwentySecondOverlaps) {
    EXPECT_TRUE(audio().started.empty()) << "nothing plays before the music group has loaded";
    struct Start {
        std::string track;
        double at;
    };
    std::vector<Start> starts;
    size_t seen = 0;
    double s_stopped = -1;
    while (now() < 400) {
        game->frame({});
        // One frame may add several starts, so the index catches up with the list and stamps each
        // with the time after that frame.
        for (; seen < audio().started.size(); ++seen) starts.push_back({audio().started[seen], now()});
        // Waits for a first start, since S is also silent before it, and keeps only the first stop
        // because S comes round again at about 120 seconds.
        if (s_stopped < 0 && !starts.empty() && !audio().playing(S)) s_stopped = now();
    }
    ASSERT_GE(starts.size(), 7u);
    // Each start comes when the previous track has less than 20 seconds left.
    const std::vector<std::pair<std::string, double>> want = {
        {S, 0}, {I, kS - 20}, {M, kI - 20}, {I, kM - 20}, {S, kI - 20}, {I, kS - 20}, {M, kI - 20},
    };
    double expected = starts[0].at;
    EXPECT_LT(expected, 3 * kFrame) << "the music starts as soon as its group is loaded";
    for (size_t i = 0; i < want.size(); ++i) {
        // Gaps run from the previous start: 40, 25, 30 and 25 seconds put the starts near 0, 40,
        // 65, 95 and 120. Measuring from the actual start below keeps frame rounding from piling
        // up.
        if (i > 0) expected += want[i].second;
        EXPECT_EQ(starts[i].track, want[i].first) << "start " << i;
        EXPECT_NEAR(starts[i].at, expected, 2 * kFrame) << "start " << i;
        expected = starts[i].at;
    }
    EXPECT_NEAR(s_stopped, starts[0].at + kS - 1, 2 * kFrame) << "S is cut one second before its end";
}

TEST_F(Music, IncomingTrackFadesInOverTwoSecondsWhileTheOutgoingOneFades) {
    run_until(kS - 20 - 0.5);
    EXPECT_FALSE(audio().playing(I));
    EXPECT_NEAR(audio().gain(S), 1, 1e-9);
    run_until(kS - 20 + 0.1);
    ASSERT_TRUE(audio().playing(I));
    EXPECT_LT(audio().position(I), 0.2) << "from its beginning";
    EXPECT_LT(audio().gain(I), 0.1);
    run_until(kS - 20 + 1.05);
    EXPECT_NEAR(audio().gain(I), 0.5, 0.05);
    run_until(kS - 20 + 2.2);
    EXPECT_NEAR(audio().gain(I), 1, 1e-9);
    EXPECT_LT(audio().gain(S), 0.2) << "the outgoing track is on its way out";
    // Fading and stopping are separate steps: S is nearly silent at 42.2 seconds but plays on
    // until its cut at 59.
    EXPECT_TRUE(audio().playing(S));
    run_until(kS - 0.5);
    EXPECT_FALSE(audio().playing(S));
}

TEST_F(Music, FrozenControllerHandsOverOnlyAfterTheDialogEvenIfTheTrackRanOut) {
    // Freezes ahead of the handover due at 40 seconds, so that it falls within the freeze.
    run_until(30);
    Piece* keep = game->create(KindName("finish"), 0, 0);  // any piece can stand for the dialog
    ASSERT_TRUE(keep);
    game->freeze_all_except(*keep);
    run_until(kS + 10);
    EXPECT_FALSE(audio().playing(S)) << "the track played on and ended";
    EXPECT_FALSE(audio().playing(I)) << "no handover while frozen";
    game->unfreeze_all();
    game->frame({});
    EXPECT_TRUE(audio().playing(I)) << "the cycle goes on once the dialog is closed";
    run_until(kS + 10 + kI);
    EXPECT_TRUE(audio().playing(M));
}

TEST_F(Music, GroupGainsFollowTheSwitchesWithTwoSecondFades) {
    game->globals.music = 0;  // as read from a settings file at start-up
    game->frame({});
    EXPECT_DOUBLE_EQ(audio().group_gain(2), 0) << "the first value is there at once";
    EXPECT_DOUBLE_EQ(audio().group_gain(1), 1);

    // The cycle goes on silently, and switching on brings in whatever runs now.
    run_until(kS - 10);
    EXPECT_TRUE(audio().playing(I));
    game->globals.music = 1;
    run_until(kS - 9);
    EXPECT_NEAR(audio().group_gain(2), 0.5, 0.02);
    run_until(kS - 7.9);
    EXPECT_DOUBLE_EQ(audio().group_gain(2), 1);
    EXPECT_TRUE(audio().playing(I));
    // The track's own fade ended near 42 seconds, while the group was still silent, so only the
    // group gain had to rise.
    EXPECT_NEAR(audio().gain(I), 1, 1e-9);

    struct Case {
        int group;
        int Globals::*sw;
    } cases[] = {{1, &Globals::soundfx}, {2, &Globals::music}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        const double t = now();
        game->globals.*c.sw = 0;
        run_until(t + 1);
        EXPECT_NEAR(audio().group_gain(c.group), 0.5, 0.02);
        // A tenth of a second beyond the fade lets the end value be compared exactly.
        run_until(t + 2.1);
        EXPECT_DOUBLE_EQ(audio().group_gain(c.group), 0);
        // Subtracting from 3 gives the other group: 1 becomes 2 and 2 becomes 1.
        EXPECT_DOUBLE_EQ(audio().group_gain(3 - c.group), 1) << "the other group is left alone";
        game->globals.*c.sw = 1;
        run_until(t + 4.2);
        EXPECT_DOUBLE_EQ(audio().group_gain(c.group), 1);
    }
}

TEST_F(Music, BothGroupsLoadAndTheControllerSurvivesScreenChanges) {
    game->frame({});
    EXPECT_TRUE(audio().group_loaded(1));
    EXPECT_TRUE(audio().group_loaded(2));
    game->set_layout_source([](const std::string&) { return std::optional<std::string>("tessarine-level 1\n"); });
    game->start_screen("level1");
    game->start_screen("level2");
    EXPECT_EQ(game->count("sound_control"), 1);
    run_until(kS - 19);
    EXPECT_TRUE(audio().playing(I)) << "the music runs on across screens";
    EXPECT_EQ(audio().started.size(), 2u);
}

// The window losing the focus fades the music out; coming back brings it in only if its switch
// is on: a player who turned the music off does not get it back by switching windows.
TEST_F(Music, RegainingTheFocusBringsTheMusicBackOnlyIfItsSwitchIsOn) {
    for (int music : {1, 0}) {
        SCOPED_TRACE(music ? "music on" : "music off");
        SetUp();
        game->globals.music = music;
        run_until(3);
        InputFrame away;
        away.focused = false;
        for (int i = 0; i < 180; ++i) game->frame(away);
        EXPECT_TRUE(game->suspended());
        const double t = now();
        run_until(t + 3);
        EXPECT_FALSE(game->suspended());
        EXPECT_DOUBLE_EQ(audio().group_gain(2), music ? 1 : 0);
    }
}

}  // namespace
}  // namespace tess
