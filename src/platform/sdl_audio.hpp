// sdl_audio.hpp: sound effects and music through SDL_mixer.
#pragma once
#include <SDL_mixer.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/assets.hpp"
#include "platform/gain_fade.hpp"
#include "platform/music_stream.hpp"
#include "platform/sim_audio.hpp"

namespace tess {

// Sound effects are chunks, each on a channel of its own; music tracks are streams, decoded a
// little every frame and mixed together, so two can overlap during a handover. Without a
// device it falls back to SimAudio: the game runs silent.
class SdlAudio : public Audio {
public:
    explicit SdlAudio(const Catalogue& catalogue);
    ~SdlAudio() override;
    bool has_device() const { return device_; }

    void play(std::string_view name, int priority, bool loop) override;
    void stop(std::string_view name) override;
    void stop_all() override;
    bool playing(std::string_view name) const override;
    void set_gain(std::string_view name, double gain, double fade_ms) override;
    double position(std::string_view name) const override;
    double length(std::string_view name) const override;
    void load_group(int group) override;
    bool group_loaded(int group) const override;
    void set_group_gain(int group, double gain, double fade_ms) override;
    void tick(double seconds) override;
    std::vector<int> take_loaded_groups() override;
    // Reads ahead up to `files` sound files of every group, so that no frame of play has to
    // stop to decode one; returns how many files are still to read.
    int prepare_sounds(int files);
    // Whether a file (its path) is still on its way, as the browser's sounds and music are for a
    // while after the first frame. Such a file is left for later: its group goes on loading until
    // it is there, and prepare_sounds does not count it. Unset, every file is there to read.
    std::function<bool(const std::string& path)> arriving;

private:
    struct Sound {
        const SoundInfo* info = nullptr;
        Mix_Chunk* chunk = nullptr;
        std::unique_ptr<MusicStream> music;
        int channel = -1;
        double started = 0;
        GainFade gain;
    };
    void apply_volume(Sound& s);
    void load_file(const SoundInfo& info);
    void load_pending(int per_group);
    const SoundInfo* take_ready(std::vector<const SoundInfo*>& list);
    static void mix_music(void* self, Uint8* stream, int len);
    Sound* sound(std::string_view name);
    const Sound* sound(std::string_view name) const;

    const Catalogue& catalogue_;
    SimAudio sim_;
    bool device_ = false;
    double now_ = 0;
    std::map<std::string, Sound, std::less<>> sounds_;
    std::map<int, GainFade> group_gain_;
    std::map<int, std::vector<const SoundInfo*>> pending_;  // groups still loading
    std::map<int, bool> loaded_;
    std::vector<int> just_loaded_;
    SDL_mutex* streams_lock_ = nullptr;  // the audio thread walks `streams_`
    std::vector<MusicStream*> streams_;
    int freq_ = 44100, channels_ = 2;
    Uint16 format_ = AUDIO_S16SYS;
};

}  // namespace tess
