// bench_music.cpp: what streamed music costs a frame — a handover's start, and the steady top-up.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/music_stream.hpp"

namespace tess::bench {
namespace {

const std::string kTrack = std::string(TESSARINE_SOURCE_DATA) + "/music/background_music_master.ogg";

// The frame in which a handover starts a track: open it and decode its first moment.
void BM_MusicHandoverStart(benchmark::State& state) {
    for (auto _ : state) {
        auto m = MusicStream::open(kTrack, 44100, AUDIO_S16SYS, 2);
        if (!m) {
            state.SkipWithError("no track");
            return;
        }
        m->start(false);
        benchmark::DoNotOptimize(m->buffered_bytes());
    }
}

// Every other frame: a little more decoded, a frame's worth taken by the device.
void BM_MusicFrame(benchmark::State& state) {
    auto m = MusicStream::open(kTrack, 44100, AUDIO_S16SYS, 2);
    if (!m) {
        state.SkipWithError("no track");
        return;
    }
    m->start(true);
    std::vector<Uint8> out(44100 / 60 * 4);
    for (auto _ : state) {
        m->feed(0.05);
        m->mix(out.data(), int(out.size()));
    }
}

BENCHMARK(BM_MusicHandoverStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MusicFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tess::bench
