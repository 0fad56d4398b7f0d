// sdl_audio.cpp: SDL_mixer playback with per-sound and per-group gains.
#include "platform/sdl_audio.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace tess {

// Plays effects on SDL_mixer channels and music from streams that a hook adds up on the audio
// thread. device_ turns true only once the mixer is open; until then the Audio overrides hand
// their work to sim_. load_group only queues files, and load_file later turns each into a stream
// or a chunk. tick must run every frame: it alone moves now_, the clock behind fades and
// positions, and it also loads queued files, renews volumes and keeps playing streams decoded
// ahead.
SdlAudio::SdlAudio(const Catalogue& catalogue) : catalogue_(catalogue), sim_(catalogue) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return;
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(48);
    // The device may have opened with other settings than asked for; streams are converted to
    // these, and length divides by them.
    Mix_QuerySpec(&freq_, &format_, &channels_);
    streams_lock_ = SDL_CreateMutex();
    // Hooked last, since the callback can run at once and needs the lock.
    Mix_HookMusic(&SdlAudio::mix_music, this);
    device_ = true;
}

SdlAudio::~SdlAudio() {
    if (!device_) return;
    // Unhooking comes first, so the audio thread no longer walks the streams or takes the lock
    // while both are torn down. Channels are halted before their chunks are freed.
    Mix_HookMusic(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto& [n, s] : sounds_)
        if (s.chunk) Mix_FreeChunk(s.chunk);
    Mix_CloseAudio();
    if (streams_lock_) SDL_DestroyMutex(streams_lock_);
}

SdlAudio::Sound* SdlAudio::sound(std::string_view name) {
    auto it = sounds_.find(name);
    return it == sounds_.end() ? nullptr : &it->second;
}
const SdlAudio::Sound* SdlAudio::sound(std::string_view name) const {
    auto it = sounds_.find(name);
    return it == sounds_.end() ? nullptr : &it->second;
}

// Runs on the audio thread. The lock keeps load_file from growing streams_, which may move its
// storage, during the walk.
void SdlAudio::mix_music(void* self, Uint8* stream, int len) {
    auto* audio = static_cast<SdlAudio*>(self);
    if (audio->streams_lock_) SDL_LockMutex(audio->streams_lock_);
    for (MusicStream* m : audio->streams_) m->mix(stream, len);
    if (audio->streams_lock_) SDL_UnlockMutex(audio->streams_lock_);
}

void SdlAudio::apply_volume(Sound& s) {
    if (!s.info || (s.channel < 0 && !s.music)) return;
    auto g = group_gain_.find(s.info->group);
    const double group = g == group_gain_.end() ? 1 : g->second.value(now_);
    // The product is clamped, not each gain, then rounded: group 1 and sound 0.7 give 89.6 + 0.5,
    // cut to 90 of 128.
    const int volume = int(std::clamp(group * s.gain.value(now_), 0.0, 1.0) * MIX_MAX_VOLUME + 0.5);
    if (s.music) s.music->set_volume(volume);
    else Mix_Volume(s.channel, volume);
}

void SdlAudio::play(std::string_view name, int priority, bool loop) {
    if (!device_) return sim_.play(name, priority, loop);
    Sound* s = sound(name);
    if (s && s->music) {
        s->music->start(loop);
        s->started = now_;
        apply_volume(*s);
        return;
    }
    if (!s || !s->chunk) return;  // not loaded (yet): silent
    // A sound started again cuts off its earlier run instead of overlapping it. The chunk is
    // compared because the mixer may have given that channel to another sound since.
    if (s->channel >= 0 && Mix_GetChunk(s->channel) == s->chunk) Mix_HaltChannel(s->channel);
    // With no free channel this gives -1, and apply_volume then leaves the sound alone.
    s->channel = Mix_PlayChannel(-1, s->chunk, loop ? -1 : 0);
    s->started = now_;
    apply_volume(*s);
}

void SdlAudio::stop(std::string_view name) {
    if (!device_) return sim_.stop(name);
    if (Sound* s = sound(name); s && s->music) {
        s->music->stop();
    } else if (s && playing(name)) {
        Mix_HaltChannel(s->channel);
        s->channel = -1;
    }
}

void SdlAudio::stop_all() {
    if (!device_) return sim_.stop_all();
    Mix_HaltChannel(-1);
    for (auto& [n, s] : sounds_) {
        s.channel = -1;
        if (s.music) s.music->stop();
    }
}

bool SdlAudio::playing(std::string_view name) const {
    if (!device_) return sim_.playing(name);
    const Sound* s = sound(name);
    if (s && s->music) return s->music->active();
    // A busy channel is not proof enough: channels are reused, so it must also hold this sound's
    // chunk.
    return s && s->channel >= 0 && Mix_Playing(s->channel) && Mix_GetChunk(s->channel) == s->chunk;
}

void SdlAudio::set_gain(std::string_view name, double gain, double fade_ms) {
    if (!device_) return sim_.set_gain(name, gain, fade_ms);
    if (Sound* s = sound(name)) {
        // The fade starts from the gain reached by now_, so interrupting a fade makes no jump.
        s->gain.retarget(now_, gain, fade_ms);
        apply_volume(*s);
    }
}

double SdlAudio::position(std::string_view name) const {
    if (!device_) return sim_.position(name);
    const Sound* s = sound(name);
    if (!s || !playing(name)) return 0;
    const double len = length(name);
    const double t = now_ - s->started;
    // Wraps for loops: a 10 second track started at 5 is at 2 when now_ is 27.
    return len > 0 ? std::fmod(t, len) : t;
}

double SdlAudio::length(std::string_view name) const {
    if (!device_) return sim_.length(name);
    const Sound* s = sound(name);
    if (s && s->music && s->music->length_seconds() > 0) return s->music->length_seconds();
    // Mix_LoadWAV converts to the device's format, so bytes give time: at 44100 Hz, stereo, 16
    // bits, a second is 176400 bytes and a chunk of 88200 lasts 0.5 seconds.
    if (s && s->chunk) return double(s->chunk->alen) / (double(freq_) * channels_ * (SDL_AUDIO_BITSIZE(format_) / 8));
    const SoundInfo* info = catalogue_.sound(name);
    return info ? info->seconds : 0;
}

void SdlAudio::load_group(int group) {
    if (!device_) return sim_.load_group(group);
    // Asking again for a loaded or queued group changes nothing. A group without sounds gets an
    // empty list, which load_pending marks as loaded.
    if (loaded_[group] || pending_.count(group)) return;
    auto& list = pending_[group];
    for (const SoundInfo& s : catalogue_.sounds())
        if (s.group == group) list.push_back(&s);
}

bool SdlAudio::group_loaded(int group) const {
    if (!device_) return sim_.group_loaded(group);
    auto it = loaded_.find(group);
    return it != loaded_.end() && it->second;
}

void SdlAudio::set_group_gain(int group, double gain, double fade_ms) {
    if (!device_) return sim_.set_group_gain(group, gain, fade_ms);
    GainFade& f = group_gain_[group];
    // Heard from the next tick on, when every sound's volume is worked out again. A group not set
    // before fades from 1.
    f.retarget(now_, gain, fade_ms);
}

void SdlAudio::load_file(const SoundInfo& info) {
    Sound& s = sounds_[info.name];
    s.info = &info;
    const std::string path = catalogue_.data_dir() + "/" + info.file;
    // Music is opened for streaming; a file that will not stream is still tried whole.
    if (info.group == 2 && !s.music) {
        s.music = MusicStream::open(path, freq_, format_, channels_);
        if (s.music) {
            if (streams_lock_) SDL_LockMutex(streams_lock_);
            // streams_ only borrows the pointer; the Sound entry owns the stream.
            streams_.push_back(s.music.get());
            if (streams_lock_) SDL_UnlockMutex(streams_lock_);
        }
    }
    // A file that fails to load leaves the chunk null: play stays silent, yet the group still
    // counts as loaded.
    if (!s.music && !s.chunk) s.chunk = Mix_LoadWAV(path.c_str());
}

// Takes the last file of `list` that is there to read; nullptr when every one is still on its way.
const SoundInfo* SdlAudio::take_ready(std::vector<const SoundInfo*>& list) {
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (arriving && arriving(catalogue_.data_dir() + "/" + (*it)->file)) continue;
        const SoundInfo* s = *it;
        // A reverse iterator's base is one past its element, hence the next. With a, b, c listed
        // and c still arriving, b is taken and a, c remain.
        list.erase(std::next(it).base());
        return s;
    }
    return nullptr;
}

// Loads up to `per_group` files of each group asked for; a group whose files are all in is loaded.
void SdlAudio::load_pending(int per_group) {
    for (auto it = pending_.begin(); it != pending_.end();) {
        auto& list = it->second;
        for (int i = 0; i < per_group && !list.empty(); ++i) {
            const SoundInfo* s = take_ready(list);
            // What is left of this group is still on its way, so it stays pending for a later
            // call.
            if (!s) break;
            load_file(*s);
        }
        if (list.empty()) {
            loaded_[it->first] = true;
            just_loaded_.push_back(it->first);
            // erase returns the following group, so this branch must not advance again.
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
}

int SdlAudio::prepare_sounds(int files) {
    if (!device_) return 0;
    // Queues every group; load_group skips those already queued or loaded.
    for (const SoundInfo& s : catalogue_.sounds()) load_group(s.group);
    for (int i = 0; i < files; ++i) {
        // One file a call, from the first group that has one there to read.
        const SoundInfo* next = nullptr;
        for (auto& [g, list] : pending_)
            if ((next = take_ready(list))) break;
        if (!next) break;
        load_file(*next);
        load_pending(0);  // marks a group whose files are all in as loaded
    }
    int n = 0;
    for (const auto& [g, list] : pending_)
        for (const SoundInfo* s : list) n += !(arriving && arriving(catalogue_.data_dir() + "/" + s->file));
    // Files still arriving are left out, so 0 means nothing can be read now, not that every group
    // is loaded.
    return n;
}

void SdlAudio::tick(double seconds) {
    if (!device_) return sim_.tick(seconds);
    // The clock moves first, so the volumes below follow the fades up to this frame.
    now_ += seconds;
    // Groups load a file per frame, so the game never stalls on a long load.
    load_pending(1);
    for (auto& [n, s] : sounds_) {
        apply_volume(s);
        // A little more than a frame's worth each frame keeps a second or so decoded ahead.
        if (s.music && s.music->active()) s.music->feed(std::max(0.05, 3 * seconds));
    }
}

std::vector<int> SdlAudio::take_loaded_groups() {
    if (!device_) return sim_.take_loaded_groups();
    std::vector<int> out;
    // The swap empties the list, so each finished group is reported once.
    out.swap(just_loaded_);
    return out;
}

}  // namespace tess
