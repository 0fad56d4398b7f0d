// replay.hpp: scripted input — touches, joystick drags and keys by frame number.
//
// One command per line, '#' starts a comment, frames count from 0:
//   seed 7                         seed for the run (when the runner is not given one)
//   FRAME touch F X Y              finger F held at display pixel (X, Y) from FRAME on
//   FRAME lift F                   finger F released
//   FRAME joy DX DY                finger 0 held at the player's joystick centre plus (DX, DY)
//                                  overlay units, following the centre while held
//   FRAME joy off                  finger 0 released
//   FRAME key K down | up          game key code K held from FRAME on, or released
//   FRAME press K [N]              key K held for N frames (default 1)
//   FRAME tap X Y                  finger 0 down at (X, Y) for one frame
//   FRAME drag F X1 Y1 X2 Y2 N     finger F moves from (X1, Y1) to (X2, Y2) over N frames, then lifts
//   FRAME stick DX DY              keyboard or gamepad steering held at (DX, DY), length up to 1
//   FRAME stick off                steering released
//   FRAME wheel N                  N mouse-wheel notches in this frame (up, positive, zooms in)
//   FRAME focus off | on           the window loses or regains the focus
//
// Numbers are bounded; a script with one outside its bounds is rejected at its line and column:
//   FRAME, N                 whole, 0 to 10,000,000 (N from 1): about 46 hours at 60 frames a second
//   F (finger)               whole, 0 to 9
//   K (key code)             whole, 0 to 65,535
//   X, Y, DX, DY             -1,000,000 to 1,000,000
//   seed                     whole, 0 to 18,446,744,073,709,551,615
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/platform.hpp"

namespace tess {

class Game;

inline constexpr uint64_t kMaxReplayFrame = 10'000'000;
inline constexpr int kMaxReplayFingers = 10;
inline constexpr int kMaxReplayKey = 65535;
inline constexpr double kMaxReplayCoordinate = 1e6;

// A whole decimal number from `lo` to `hi` written as the entire word ("12", not "12.5",
// "1e3" or "0x10"); false for anything else, and `out` is then left alone.
bool parse_whole(const std::string& word, uint64_t lo, uint64_t hi, uint64_t& out);

// Where a finger holds the joystick pushed (dx, dy) overlay units from its centre, in display
// pixels. The centre lives on the player (or its on-button form), in overlay units.
std::pair<double, double> joystick_point(Game& game, double dx, double dy);

class Replay {
public:
    // Returns an error "file:line:column: message" or nothing.
    std::optional<std::string> parse(const std::string& text, const std::string& file);
    // The input for the game's next frame (frame number game.frame_count()).
    InputFrame next(Game& game);
    std::optional<uint64_t> seed;
    uint64_t last_frame() const { return last_frame_; }
    // The game frame the script's frame 0 falls on: a script recorded on one level can be
    // played on it inside a longer run that reached the level later.
    uint64_t origin = 0;

private:
    struct Event {
        uint64_t frame = 0;
        std::string what;
        std::vector<double> args;
    };
    struct Finger {
        bool held = false;
        double x = 0, y = 0;
        int64_t id = 0;
    };
    std::vector<Event> events_;
    size_t next_event_ = 0;
    std::map<int, Finger> fingers_;
    std::map<int, int> keys_;  // key -> frames left (-1 held until released)
    Stick stick_;
    bool focused_ = true;
    bool joy_ = false;
    double joy_dx_ = 0, joy_dy_ = 0;
    struct Drag {
        int finger;
        double x1, y1, x2, y2;
        uint64_t start, frames;
    };
    std::vector<Drag> drags_;
    uint64_t last_frame_ = 0;
    int64_t next_id_ = 1;
};

}  // namespace tess
