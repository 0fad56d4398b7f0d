// test_sound_loading.cpp: sounds read ahead while the loading bar shows, so no frame of play
// stops to decode one; without that, the groups the game asks for still load a file a frame.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <set>
#include <string>

#include "game/assets.hpp"
#include "platform/sdl_audio.hpp"

namespace tess {
namespace {

class SoundLoading : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);  // a machine without speakers still has a device
        audio_ = std::make_unique<SdlAudio>(catalogue_);
        if (!audio_->has_device()) GTEST_SKIP() << "no audio device";
    }
    void TearDown() override {
        audio_.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    std::set<int> groups() const {
        std::set<int> g;
        for (const SoundInfo& s : catalogue_.sounds()) g.insert(s.group);
        return g;
    }
    Catalogue catalogue_ = Catalogue::load(TESSARINE_SOURCE_DATA);
    std::unique_ptr<SdlAudio> audio_;
};

TEST_F(SoundLoading, ReadAheadLoadsEveryFileOnceAndTheGroupsAreReadyBeforePlay) {
    const int files = int(catalogue_.sounds().size());
    ASSERT_GT(files, 20);
    EXPECT_EQ(audio_->prepare_sounds(0), files);  // counted, nothing read yet
    for (int left = files; left > 0;) {
        const int now = audio_->prepare_sounds(1);
        ASSERT_EQ(now, left - 1);  // one file a call: the bar can show each step
        left = now;
    }
    EXPECT_EQ(audio_->prepare_sounds(1), 0);
    for (int g : groups()) EXPECT_TRUE(audio_->group_loaded(g)) << "group " << g;

    // The game asks for its groups at its first frame: they are there, each reported once.
    for (int g : groups()) audio_->load_group(g);
    audio_->tick(1.0 / 60);
    std::vector<int> reported = audio_->take_loaded_groups();
    std::sort(reported.begin(), reported.end());
    const std::set<int> all = groups();
    EXPECT_EQ(reported, std::vector<int>(all.begin(), all.end()));
    audio_->tick(1.0 / 60);
    EXPECT_TRUE(audio_->take_loaded_groups().empty());

    // An effect and a music track both play at once.
    audio_->play("toggle", 1, false);
    audio_->play("background_music_secondary", 1, true);
    EXPECT_TRUE(audio_->playing("toggle"));
    EXPECT_TRUE(audio_->playing("background_music_secondary"));
    EXPECT_GT(audio_->length("background_music_secondary"), 100);
}

TEST_F(SoundLoading, WithoutReadAheadAGroupLoadsAFileAFrame) {
    int effects = 0;
    for (const SoundInfo& s : catalogue_.sounds()) effects += s.group == 1;
    ASSERT_GT(effects, 1);
    audio_->load_group(1);
    for (int frame = 1; frame < effects; ++frame) {
        audio_->tick(1.0 / 60);
        ASSERT_FALSE(audio_->group_loaded(1)) << "after " << frame << " frames";
    }
    audio_->tick(1.0 / 60);
    EXPECT_TRUE(audio_->group_loaded(1));
    EXPECT_FALSE(audio_->group_loaded(2));  // not asked for
    EXPECT_EQ(audio_->take_loaded_groups(), std::vector<int>{1});
    audio_->play("toggle", 1, false);
    EXPECT_TRUE(audio_->playing("toggle"));
}

// The browser fetches the music after the first frame: until it is there its group stays loading
// (so the game starts no track), the read-ahead neither waits for it nor counts it, and once it
// arrives the group loads and is reported, and the track plays.
TEST_F(SoundLoading, MusicStillOnItsWayKeepsItsGroupLoadingUntilItArrives) {
    bool music_here = false;
    std::set<std::string> asked;
    audio_->arriving = [&](const std::string& path) {
        asked.insert(path);
        return !music_here && path.find("/music/") != std::string::npos;
    };
    int effects = 0, music = 0;
    for (const SoundInfo& s : catalogue_.sounds()) (s.group == 2 ? music : effects)++;
    ASSERT_GT(music, 1);
    EXPECT_EQ(audio_->prepare_sounds(0), effects);
    while (audio_->prepare_sounds(1) > 0) {}
    EXPECT_TRUE(audio_->group_loaded(1));
    EXPECT_FALSE(audio_->group_loaded(2));
    EXPECT_TRUE(asked.count(catalogue_.data_dir() + "/music/background_music_master.ogg")) << "asked by full path";

    for (int frame = 0; frame < 10; ++frame) audio_->tick(1.0 / 60);
    EXPECT_FALSE(audio_->group_loaded(2));
    EXPECT_EQ(audio_->take_loaded_groups(), std::vector<int>{1});
    audio_->play("background_music_master", 1, true);
    EXPECT_FALSE(audio_->playing("background_music_master")) << "silent while on its way";

    music_here = true;
    for (int frame = 1; frame < music; ++frame) {
        audio_->tick(1.0 / 60);
        ASSERT_FALSE(audio_->group_loaded(2)) << "a file a frame, after " << frame;
    }
    audio_->tick(1.0 / 60);
    EXPECT_TRUE(audio_->group_loaded(2));
    EXPECT_EQ(audio_->take_loaded_groups(), std::vector<int>{2});
    EXPECT_EQ(audio_->prepare_sounds(0), 0);
    audio_->play("background_music_master", 1, true);
    EXPECT_TRUE(audio_->playing("background_music_master"));
    EXPECT_GT(audio_->length("background_music_master"), 100);
}

}  // namespace
}  // namespace tess
