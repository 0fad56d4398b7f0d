// sound_control.cpp: the permanent sound controller — loads the audio groups, cycles the music, follows the switches.
#include <string_view>

#include "flow/register_flow.hpp"
#include "game/game.hpp"

namespace tess {

namespace {
constexpr int kEffectsGroup = 1, kMusicGroup = 2;
constexpr int kMusicPriority = 10;
constexpr double kSwitchFadeMs = 2000;
constexpr double kFadeInMs = 2000;
constexpr double kStopBefore = 1;  // seconds left when a fading track is cut

constexpr std::string_view kSecondary = "background_music_secondary";
constexpr std::string_view kInterlude = "background_music_interlude";
constexpr std::string_view kMaster = "background_music_master";

// Which main track played before the current interlude.
constexpr double kLastWasMaster = 1, kLastWasSecondary = 2;

struct Track {
    std::string_view sound;
    const char* running;  // controller field
    int code;  // kept in the music global: 1 S, 2 I, 3 M
};
constexpr Track kS{kSecondary, "s_running", 1};
constexpr Track kI{kInterlude, "i_running", 2};
constexpr Track kM{kMaster, "m_running", 3};

bool running(const Piece& self, const Track& t) { return self.flag(t.running); }

// A track that stopped sounding on its own (it ran out while the game was frozen,
// or its file never loaded) counts as finished, so the cycle moves on.
double remaining(Game& game, const Track& t) {
    Audio& a = game.audio();
    if (!a.playing(t.sound)) return 0;
    return a.length(t.sound) - a.position(t.sound);
}

void start(Game& game, Piece& self, const Track& t, double fade_in_ms) {
    Audio& a = game.audio();
    a.play(t.sound, kMusicPriority, false);
    // Each track comes in from silence.
    a.set_gain(t.sound, 0, 0);
    a.set_gain(t.sound, 1, fade_in_ms);
    self[t.running] = 1;
    game.globals.music_track = t.code;
}

void stop(Game& game, Piece& self, const Track& t) {
    game.audio().stop(t.sound);
    self[t.running] = 0;
}

// A switch change fades its group; the first value seen is applied at once.
void follow_switch(Game& game, Piece& self, const char* applied, int group, int on) {
    const double want = on ? 1 : 0;
    const double had = self.get(applied);
    if (had == want) return;
    game.audio().set_group_gain(group, want, had < 0 ? 0 : kSwitchFadeMs);
    self[applied] = want;
}

void on_music_loaded(Game& game, Piece& self) {
    Audio& a = game.audio();
    self["_music_loaded"] = 1;
    a.play(kSecondary, kMusicPriority, false);
    a.set_gain(kSecondary, 1, 0);
    self[kS.running] = 1;
    game.globals.music_track = kS.code;
    stop(game, self, kI);
    a.set_gain(kInterlude, 0, 0);
    stop(game, self, kM);
    a.set_gain(kMaster, 0, 0);
}

void cycle(Game& game, Piece& self) {
    Audio& a = game.audio();
    const double fade = self.get("seconds_to_fade");
    if (running(self, kS)) {
        const double left = remaining(game, kS);
        if (left < fade) {
            a.set_gain(kSecondary, 0, 1000);
            self["last_played"] = kLastWasSecondary;
            if (!running(self, kI)) start(game, self, kI, kFadeInMs);
        }
        if (left < kStopBefore) stop(game, self, kS);
    }
    if (running(self, kI)) {
        const double left = remaining(game, kI);
        if (left < fade) {
            a.set_gain(kInterlude, 0, 2000);
            const bool main_running = running(self, kS) || running(self, kM);
            const double last = self.get("last_played");
            if (last == kLastWasMaster && !main_running) start(game, self, kS, kFadeInMs);
            if (last == kLastWasSecondary && !main_running) start(game, self, kM, kFadeInMs);
        }
        if (left < kStopBefore) stop(game, self, kI);
    }
    if (running(self, kM)) {
        const double left = remaining(game, kM);
        if (left < fade) {
            a.set_gain(kMaster, 0, 2000);
            self["last_played"] = kLastWasMaster;
            if (!running(self, kI)) start(game, self, kI, kFadeInMs);
        }
        if (left < kStopBefore) stop(game, self, kM);
    }
}

void sound_control_create(Game& game, Piece& self) {
    game.audio().load_group(kEffectsGroup);
    game.audio().load_group(kMusicGroup);
    self[kS.running] = 1;
    self[kI.running] = 0;
    self[kM.running] = 0;
    self["last_played"] = kLastWasSecondary;
    self["seconds_to_fade"] = 20;
    self["_music_loaded"] = 0;
    self["_fx_gain"] = -1;
    self["_music_gain"] = -1;
}

void sound_control_step(Game& game, Piece& self) {
    for (int group : game.audio().take_loaded_groups())
        if (group == kMusicGroup) on_music_loaded(game, self);
    const Globals& g = game.globals;
    follow_switch(game, self, "_fx_gain", kEffectsGroup, g.soundfx);
    follow_switch(game, self, "_music_gain", kMusicGroup, g.music);
    // Before the music is there, nothing is running yet whatever the flags say.
    if (self.flag("_music_loaded")) cycle(game, self);
}

}  // namespace

// clang-format off
void register_sound_control_kinds(KindRegistry& reg) {
    reg.add({.name = "sound_control", .persistent = true,
             .fields = {{"_fx_gain"}, {"_music_gain"}, {"_music_loaded"}, {"i_running"}, {"last_played"}, {"m_running"},
                        {"s_running"}, {"seconds_to_fade"}},
             .create = sound_control_create,
             .step = sound_control_step});
}
// clang-format on

}  // namespace tess
