// sim_audio.hpp: audio without a device — keeps track of what would play, by the frame clock.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "game/assets.hpp"
#include "game/platform.hpp"
#include "platform/gain_fade.hpp"

namespace tess {

// Used headless and whenever no audio device opens: sounds "play" for their
// catalogue length, so "play unless already playing" behaves as with sound.
class SimAudio : public Audio {
public:
    explicit SimAudio(const Catalogue& catalogue) : catalogue_(catalogue) {}
    void play(std::string_view name, int priority, bool loop) override;
    void stop(std::string_view name) override;
    void stop_all() override { voices_.clear(); }
    bool playing(std::string_view name) const override;
    void set_gain(std::string_view name, double gain, double fade_ms) override;
    double position(std::string_view name) const override;
    double length(std::string_view name) const override;
    void load_group(int group) override;
    bool group_loaded(int group) const override;
    void set_group_gain(int group, double gain, double fade_ms) override;
    void tick(double seconds) override;
    std::vector<int> take_loaded_groups() override;

    double gain(std::string_view name) const;
    double group_gain(int group) const;
    double now() const { return now_; }
    std::vector<std::string> started;  // every sound started, in order (tests read it)

private:
    struct Voice {
        double start = 0;
        double length = 0;
        bool loop = false;
        GainFade gain;
    };
    const Catalogue& catalogue_;
    std::map<std::string, Voice, std::less<>> voices_;
    std::map<int, GainFade> group_gain_;
    std::map<int, int> group_state_;  // 1 loading, 2 loaded
    std::vector<int> just_loaded_;
    double now_ = 0;
};

}  // namespace tess
