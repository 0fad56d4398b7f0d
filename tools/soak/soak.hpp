// soak.hpp: long runs of random but valid play on the shipped screens, checking the game stays sound.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace tess {

class Catalogue;
class KindRegistry;

struct SoakStats {
    uint64_t frames = 0;
    uint64_t episodes = 0;  // fresh games started on the screen
    uint64_t joystick = 0, action = 0, taps = 0, pinches = 0, backs = 0, restarts = 0;  // gestures begun
    uint64_t most_pieces = 0;
    std::set<std::string> screens_seen;
    std::set<std::string> kinds_seen;  // every kind that had a piece on some frame
    std::vector<int> levels_finished;
    std::vector<std::string> problems;  // "screen frame N: what went wrong", at most a few
};

// Plays `screen` for `frames` game frames in episodes: each a fresh game on the screen
// that first follows the screen's solution script from `replay_dir` (SCREEN.txt, when
// there is one), wholly in the first game and for a random number of frames after, so
// the level's later mechanics are reached, then goes on with random input: joystick drags, the action key, taps,
// pinches, Back and R. After each frame the game must hold together (finite positions,
// a bounded number of pieces, no load error).
SoakStats soak_screen(const Catalogue& cat, const KindRegistry& kinds, const std::string& screen, uint64_t frames,
                      uint64_t seed, const std::string& replay_dir = {});

// Every screen the data folder has a layout for, in screen order.
std::vector<std::string> shipped_screens(const std::string& data_dir);

}  // namespace tess
