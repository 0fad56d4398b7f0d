// music_stream.cpp: Ogg Vorbis through the decoder SDL_mixer itself uses — libvorbisfile on
// the desktop, the stb_vorbis built into the browser's SDL_mixer — converted by SDL_AudioStream.
#include "platform/music_stream.hpp"

#include <algorithm>
#include <cstring>

#ifdef __EMSCRIPTEN__
extern "C" {
// The browser's SDL_mixer is built with its own stb_vorbis and exports it.
struct stb_vorbis;
// Returned by value from stb_vorbis_get_info, so the order and types of these fields must match
// the library's own definition, even those not read here.
struct stb_vorbis_info {
    unsigned int sample_rate;
    int channels;
    unsigned int setup_memory_required, setup_temp_memory_required, temp_memory_required;
    int max_frame_size;
};
stb_vorbis* stb_vorbis_open_rwops(SDL_RWops* rwops, int close_on_free, int* error, const void* alloc);
stb_vorbis_info stb_vorbis_get_info(stb_vorbis* f);
unsigned int stb_vorbis_stream_length_in_samples(stb_vorbis* f);
int stb_vorbis_get_samples_short_interleaved(stb_vorbis* f, int channels, short* buffer, int num_shorts);
int stb_vorbis_seek_start(stb_vorbis* f);
void stb_vorbis_close(stb_vorbis* f);
}
#else
#include <vorbis/vorbisfile.h>
#endif

namespace tess {

// Two builds of one interface: open must succeed before read or rewind, and read hands back native
// 16-bit interleaved samples. frames is the track's length in sample frames.
struct OggDecoder {
    int rate = 0, channels = 0;
    double frames = 0;
#ifdef __EMSCRIPTEN__
    stb_vorbis* v = nullptr;
    bool open(const std::string& path) {
        SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
        if (!rw) return false;
        int err = 0;
        // The 1 gives rw to the decoder, so stb_vorbis_close closes the file too.
        v = stb_vorbis_open_rwops(rw, 1, &err, nullptr);
        if (!v) return false;
        const stb_vorbis_info info = stb_vorbis_get_info(v);
        rate = int(info.sample_rate);
        channels = info.channels;
        frames = stb_vorbis_stream_length_in_samples(v);
        return rate > 0 && channels > 0;
    }
    // Whole frames of interleaved 16-bit samples; 0 at the end.
    int read(short* out, int max_frames) {
        return stb_vorbis_get_samples_short_interleaved(v, channels, out, max_frames * channels);
    }
    void rewind() { stb_vorbis_seek_start(v); }
    ~OggDecoder() {
        if (v) stb_vorbis_close(v);
    }
#else
    OggVorbis_File vf{};
    bool opened = false;
    bool open(const std::string& path) {
        if (ov_fopen(path.c_str(), &vf) != 0) return false;
        // Set only once ov_fopen has succeeded, because ov_clear must not run on a file that never
        // opened.
        opened = true;
        const vorbis_info* info = ov_info(&vf, -1);
        if (!info) return false;
        rate = int(info->rate);
        channels = info->channels;
        const ogg_int64_t total = ov_pcm_total(&vf, -1);
        // ov_pcm_total returns a negative code when the length can't be told; it counts as 0 then.
        frames = total > 0 ? double(total) : 0;
        return rate > 0 && channels > 0;
    }
    int read(short* out, int max_frames) {
        const int want = max_frames * channels * int(sizeof(short));
        int got = 0;
        // ov_read usually returns less than asked for, so it is called until the buffer is full.
        // For 2048 stereo frames, want is 2048 * 2 * 2 = 8192 bytes.
        while (got < want) {
            int section = 0;
            const long n = ov_read(&vf, reinterpret_cast<char*>(out) + got, want - got, SDL_BYTEORDER == SDL_BIG_ENDIAN,
                                   2, 1, &section);
            if (n <= 0) break;  // the end, or a damaged page: what was read so far is kept
            got += int(n);
        }
        return got / (channels * int(sizeof(short)));
    }
    void rewind() { ov_pcm_seek(&vf, 0); }
    ~OggDecoder() {
        if (opened) ov_clear(&vf);
    }
#endif
};

namespace {
struct Locked {
    SDL_mutex* m;
    explicit Locked(SDL_mutex* mutex) : m(mutex) {
        if (m) SDL_LockMutex(m);
    }
    ~Locked() {
        if (m) SDL_UnlockMutex(m);
    }
};
}  // namespace

// Returns null if the file can't be decoded or converted; the half-built stream then frees
// whatever it already holds.
std::unique_ptr<MusicStream> MusicStream::open(const std::string& path, int freq, SDL_AudioFormat format,
                                               int channels) {
    std::unique_ptr<MusicStream> s(new MusicStream());
    s->decoder_ = std::make_unique<OggDecoder>();
    if (!s->decoder_->open(path)) return nullptr;
    const OggDecoder& d = *s->decoder_;
    s->convert_ = SDL_NewAudioStream(AUDIO_S16SYS, Uint8(d.channels), d.rate, format, Uint8(channels), freq);
    if (!s->convert_) return nullptr;
    s->lock_ = SDL_CreateMutex();
    s->format_ = format;
    // For 16-bit stereo at 44100 Hz a frame is 2 * 16 / 8 = 4 bytes, a second 176400 bytes and the
    // ring 352800.
    s->frame_bytes_ = channels * int(SDL_AUDIO_BITSIZE(format) / 8);
    s->bytes_per_second_ = freq * s->frame_bytes_;
    s->length_ = d.frames / d.rate;
    s->ring_.resize(size_t(s->bytes_per_second_) * 2);  // two seconds at most
    s->pcm_.resize(size_t(2048) * size_t(d.channels));
    return s;
}

MusicStream::~MusicStream() {
    if (convert_) SDL_FreeAudioStream(convert_);
    if (lock_) SDL_DestroyMutex(lock_);
}

// The caller holds lock_. head_ and tail_ are running byte totals, reduced modulo the ring size
// only on access, so equal values mean empty.
void MusicStream::clear_locked() {
    head_ = tail_ = 0;
    decoded_all_ = false;
    SDL_AudioStreamClear(convert_);
}

// Playing is switched off first so that mix stays silent while the ring is emptied and refilled.
// It goes back on only after up to 0.12 seconds are buffered.
void MusicStream::start(bool loop) {
    {
        Locked l(lock_);
        playing_ = false;
        clear_locked();
    }
    decoder_->rewind();
    loop_ = loop;
    feed(0.12);
    Locked l(lock_);
    playing_ = true;
}

void MusicStream::stop() {
    Locked l(lock_);
    playing_ = false;
}

// A track that has been decoded to its end still counts as active until mix has drained the ring.
bool MusicStream::active() const {
    Locked l(lock_);
    return playing_ && !(decoded_all_ && head_ == tail_);
}

size_t MusicStream::buffered_bytes() const {
    Locked l(lock_);
    return head_ - tail_;
}

void MusicStream::set_volume(int volume) {
    Locked l(lock_);
    volume_ = std::clamp(volume, 0, SDL_MIX_MAXVOLUME);
}

// Tops the ring up towards ahead_seconds, adding at most max_seconds of sound per call. Both
// limits are rounded down to whole frames, so with 4-byte frames 10 bytes become 8.
void MusicStream::feed(double max_seconds, double ahead_seconds) {
    const size_t fb = size_t(frame_bytes_);
    const size_t ahead = std::min(ring_.size(), size_t(ahead_seconds * bytes_per_second_)) / fb * fb;
    size_t budget = size_t(max_seconds * bytes_per_second_) / fb * fb;
    bool at_end = false, rewound = false;
    while (budget > 0) {
        size_t room;
        {
            Locked l(lock_);
            if (decoded_all_ || head_ - tail_ >= ahead) return;
            // Once the lock is released, mix can only move tail_ forward, so the room can only
            // grow and the later copy can't overwrite unplayed sound.
            room = ahead - (head_ - tail_);
        }
        const size_t want = std::min(room, budget);
        // Decoding happens outside the lock, so the audio thread never waits for it.
        if (!at_end && size_t(SDL_AudioStreamAvailable(convert_)) < want) {
            const int frames = decoder_->read(pcm_.data(), int(pcm_.size()) / decoder_->channels);
            if (frames > 0) {
                SDL_AudioStreamPut(convert_, pcm_.data(), frames * decoder_->channels * int(sizeof(short)));
                continue;
            }
            // One rewind per call at most, or a file that yields no frames would keep this loop
            // spinning.
            if (loop_ && !rewound) {
                decoder_->rewind();
                rewound = true;
                continue;
            }
            // The converter may hold back samples while it waits for more input; flushing releases
            // the tail of the track.
            SDL_AudioStreamFlush(convert_);
            at_end = true;
        }
        const size_t take = std::min(want, size_t(SDL_AudioStreamAvailable(convert_))) / fb * fb;
        if (take == 0) {
            if (!at_end) continue;
            Locked l(lock_);
            decoded_all_ = true;
            return;
        }
        out_.resize(take);
        const int got = SDL_AudioStreamGet(convert_, out_.data(), int(take));
        if (got <= 0) return;
        Locked l(lock_);
        // Takes at most two pieces: with a ring of 352800 bytes, 12 bytes written at 352796 go 4
        // to the end and 8 to the start.
        for (size_t done = 0; done < size_t(got);) {
            const size_t at = head_ % ring_.size();
            const size_t n = std::min(size_t(got) - done, ring_.size() - at);
            std::memcpy(ring_.data() + at, out_.data() + done, n);
            head_ += n;
            done += n;
        }
        budget -= std::min(budget, size_t(got));
    }
}

// Adds to what out already holds, so when too little is buffered the rest of out is left as it
// was. Moving tail_ on is what makes room for feed.
void MusicStream::mix(Uint8* out, int len) {
    Locked l(lock_);
    if (!playing_) return;
    size_t n = std::min(size_t(len), head_ - tail_);
    while (n > 0) {
        const size_t at = tail_ % ring_.size();
        const size_t part = std::min(n, ring_.size() - at);
        SDL_MixAudioFormat(out, ring_.data() + at, format_, Uint32(part), volume_);
        out += part;
        tail_ += part;
        n -= part;
    }
}

}  // namespace tess
