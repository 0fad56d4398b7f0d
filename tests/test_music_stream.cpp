// test_music_stream.cpp: music decoded a little at a time — the whole track comes out, in order,
// with no more than a couple of seconds ever decoded ahead, and two streams mix together.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/music_stream.hpp"

namespace tess {
namespace {

constexpr int kFreq = 44100, kChannels = 2;
constexpr int kFrameBytes = kChannels * 2;
const std::string kTrack = std::string(TESSARINE_SOURCE_DATA) + "/music/background_music_interlude.ogg";

std::unique_ptr<MusicStream> open_track(const std::string& path = kTrack) {
    return MusicStream::open(path, kFreq, AUDIO_S16SYS, kChannels);
}

// What the audio thread would hear in one callback of `bytes`.
std::vector<Sint16> pull(MusicStream& m, int bytes) {
    std::vector<Sint16> out(size_t(bytes / 2), 0);
    m.mix(reinterpret_cast<Uint8*>(out.data()), bytes);
    return out;
}

double loudness(const std::vector<Sint16>& v) {
    double sum = 0;
    for (Sint16 s : v) sum += double(s) * s;
    return v.empty() ? 0 : std::sqrt(sum / double(v.size()));
}

TEST(MusicStream, PlaysTheWholeTrackAtFrameRateWithOnlyASecondOrTwoDecodedAhead) {
    auto m = open_track();
    ASSERT_TRUE(m);
    EXPECT_NEAR(m->length_seconds(), 107.5, 1.0);
    EXPECT_FALSE(m->active());
    m->start(false);
    EXPECT_TRUE(m->active());
    EXPECT_GT(m->buffered_bytes(), 0u);  // sound for the first callback at once
    // A game frame feeds, the device takes a frame's worth; run it through to the end.
    const int per_frame = kFreq / 60 * kFrameBytes;
    size_t most = 0;
    double heard = 0, loud = 0;
    int frames = 0;
    while (m->active() && frames < 60 * 200) {
        m->feed(0.05);
        most = std::max(most, m->buffered_bytes());
        auto out = pull(*m, per_frame);
        loud = std::max(loud, loudness(out));
        heard += double(per_frame) / (kFreq * kFrameBytes);
        ++frames;
    }
    EXPECT_FALSE(m->active());
    EXPECT_NEAR(heard, m->length_seconds(), 0.5);  // all of it, once
    EXPECT_GT(loud, 100);  // and it is music, not silence
    EXPECT_LE(most, size_t(2 * kFreq * kFrameBytes));
}

TEST(MusicStream, StopsSilencesAndStartsAgainFromTheBeginning) {
    auto m = open_track();
    ASSERT_TRUE(m);
    m->start(false);
    for (int i = 0; i < 30; ++i) m->feed(0.05);
    const auto first = pull(*m, 4096);
    m->stop();
    EXPECT_FALSE(m->active());
    EXPECT_EQ(loudness(pull(*m, 4096)), 0);  // a stopped stream adds nothing
    m->start(false);
    EXPECT_EQ(pull(*m, 4096), first);  // the same opening again
}

TEST(MusicStream, VolumeScalesAndTwoStreamsAddUp) {
    // Four streams of one track, in step: alone, at half volume, and two mixed into one buffer.
    std::vector<std::unique_ptr<MusicStream>> m;
    for (int i = 0; i < 4; ++i) {
        m.push_back(open_track());
        ASSERT_TRUE(m.back());
        m.back()->start(false);
    }
    for (int f = 0; f < 40; ++f)
        for (auto& s : m) s->feed(0.05);
    for (int f = 0; f < 20; ++f)  // past the quiet opening
        for (auto& s : m) pull(*s, 8192);
    m[1]->set_volume(SDL_MIX_MAXVOLUME / 2);
    const double alone = loudness(pull(*m[0], 8192)), half = loudness(pull(*m[1], 8192));
    std::vector<Sint16> both(4096, 0);
    m[2]->mix(reinterpret_cast<Uint8*>(both.data()), 8192);
    m[3]->mix(reinterpret_cast<Uint8*>(both.data()), 8192);
    ASSERT_GT(alone, 100);
    EXPECT_NEAR(half, alone / 2, alone * 0.03);
    EXPECT_NEAR(loudness(both), alone * 2, alone * 0.1);
}

TEST(MusicStream, LoopingGoesOnPastTheEnd) {
    const std::string clip = std::string(TESSARINE_SOURCE_DATA) + "/sounds/claps.ogg";
    auto m = open_track(clip);
    ASSERT_TRUE(m);
    m->start(true);
    const double seconds = m->length_seconds() * 3;
    for (double t = 0; t < seconds; t += 1.0 / 60) {
        m->feed(0.05);
        pull(*m, kFreq / 60 * kFrameBytes);
    }
    EXPECT_TRUE(m->active());
}

TEST(MusicStream, AMissingOrDamagedFileGivesNoStream) {
    EXPECT_FALSE(open_track("/nonexistent/track.ogg"));
    EXPECT_FALSE(open_track(std::string(TESSARINE_SOURCE_DATA) + "/catalogue/sounds.txt"));
}

}  // namespace
}  // namespace tess
