// music_stream.hpp: a music track decoded a little at a time into a ring the audio thread plays from.
#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

namespace tess {

struct OggDecoder;

// Decoding a whole track costs a tenth of a second and ten megabytes; a stream keeps only
// a second or two decoded ahead, topped up every frame, so two tracks can overlap cheaply.
class MusicStream {
public:
    // Opens an Ogg Vorbis file for a device playing `freq` Hz, `format`, `channels`;
    // nullptr when the file is missing or not Ogg Vorbis.
    static std::unique_ptr<MusicStream> open(const std::string& path, int freq, SDL_AudioFormat format, int channels);
    ~MusicStream();

    double length_seconds() const { return length_; }
    // From the beginning, a little decoded at once so the first callback has sound.
    void start(bool loop);
    void stop();
    bool active() const;
    // Decodes up to `max_seconds` more of the track, keeping at most `ahead_seconds` buffered.
    void feed(double max_seconds, double ahead_seconds = 1.5);
    void set_volume(int volume);  // 0 .. SDL_MIX_MAXVOLUME
    // On the audio thread: adds the next `len` bytes, at the stream's volume, into `out`.
    void mix(Uint8* out, int len);
    size_t buffered_bytes() const;

private:
    MusicStream() = default;
    void clear_locked();

    std::unique_ptr<OggDecoder> decoder_;
    SDL_AudioStream* convert_ = nullptr;
    SDL_mutex* lock_ = nullptr;
    SDL_AudioFormat format_ = AUDIO_S16SYS;
    int bytes_per_second_ = 0, frame_bytes_ = 4;
    double length_ = 0;
    std::vector<Uint8> ring_;
    size_t head_ = 0, tail_ = 0;  // bytes written and read since start
    bool playing_ = false, loop_ = false, decoded_all_ = false;
    int volume_ = SDL_MIX_MAXVOLUME;
    std::vector<short> pcm_;
    std::vector<Uint8> out_;
};

}  // namespace tess
