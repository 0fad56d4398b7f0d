// sim_audio.cpp: the frame-clock audio stand-in.
#include "platform/sim_audio.hpp"

#include <algorithm>
#include <cmath>

namespace tess {

// Simulates playback by arithmetic on now_, a clock in seconds that tick alone moves: a voice is a
// start time plus a catalogue length, and playing and position are worked out from it when asked.
// A voice's gain lives inside it, so set_gain does nothing before play. A group goes from 1 in
// load_group to 2 in the next tick, then waits for take_loaded_groups.
void SimAudio::play(std::string_view name, int, bool loop) {
    const SoundInfo* s = catalogue_.sound(name);
    if (!s) return;
    Voice v;
    v.start = now_;
    v.length = s->seconds;
    v.loop = loop;
    // Starting a held name again replaces its voice but carries over the gain.
    if (auto it = voices_.find(name); it != voices_.end()) v.gain = it->second.gain;
    voices_[std::string(name)] = v;
    started.emplace_back(name);
}

void SimAudio::stop(std::string_view name) {
    if (auto it = voices_.find(name); it != voices_.end()) voices_.erase(it);
}

bool SimAudio::playing(std::string_view name) const {
    auto it = voices_.find(name);
    if (it == voices_.end()) return false;
    return it->second.loop || now_ - it->second.start < it->second.length;
}

void SimAudio::set_gain(std::string_view name, double gain, double fade_ms) {
    auto it = voices_.find(name);
    if (it == voices_.end()) return;
    GainFade& f = it->second.gain;
    f.retarget(now_, gain, fade_ms);
}

double SimAudio::gain(std::string_view name) const {
    auto it = voices_.find(name);
    return it == voices_.end() ? 0 : it->second.gain.value(now_);
}

double SimAudio::position(std::string_view name) const {
    auto it = voices_.find(name);
    if (it == voices_.end()) return 0;
    const double t = now_ - it->second.start;
    // A looped 2 s sound asked 5 s after its start answers 1; the length test keeps a zero length
    // out of fmod.
    if (it->second.loop && it->second.length > 0) return std::fmod(t, it->second.length);
    return std::min(t, it->second.length);
}

double SimAudio::length(std::string_view name) const {
    const SoundInfo* s = catalogue_.sound(name);
    return s ? s->seconds : 0;
}

void SimAudio::load_group(int group) {
    // The map creates an unknown group as 0, so a repeated request changes nothing.
    if (group_state_[group] == 0) group_state_[group] = 1;
}

bool SimAudio::group_loaded(int group) const {
    auto it = group_state_.find(group);
    return it != group_state_.end() && it->second == 2;
}

void SimAudio::set_group_gain(int group, double gain, double fade_ms) {
    GainFade& f = group_gain_[group];
    f.retarget(now_, gain, fade_ms);
}

double SimAudio::group_gain(int group) const {
    auto it = group_gain_.find(group);
    return it == group_gain_.end() ? 1 : it->second.value(now_);
}

void SimAudio::tick(double seconds) {
    now_ += seconds;
    // Loading finishes one frame after it was asked for, like a quick background load.
    for (auto& [g, state] : group_state_)
        if (state == 1) {
            state = 2;
            just_loaded_.push_back(g);
        }
    // At exactly its length a voice is over, as in playing().
    for (auto it = voices_.begin(); it != voices_.end();)
        it = (!it->second.loop && now_ - it->second.start >= it->second.length) ? voices_.erase(it) : std::next(it);
}

std::vector<int> SimAudio::take_loaded_groups() {
    std::vector<int> out;
    // The swap empties the queue, so each finished load is reported once.
    out.swap(just_loaded_);
    return out;
}

}  // namespace tess
