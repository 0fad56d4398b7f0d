// replay.cpp: reading and playing input scripts.
#include "game/replay.hpp"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <tuple>

#include "game/game.hpp"
#include "game/level_file.hpp"

namespace tess {

// Turns a text script into per-frame input in two stages. Replay::parse checks each line against
// its command's argument kinds, collects events and sorts them by frame. Replay::next then applies
// the events that have come due to lasting state (fingers, drags, keys, stick, focus) and builds
// an InputFrame from that state. It also moves the read position and counts down pressed keys, so
// it must be called once per game frame, in order. The joystick is the one input that reads the
// live game, through joystick_point.
bool parse_whole(const std::string& word, uint64_t lo, uint64_t hi, uint64_t& out) {
    if (word.empty() || word.size() > 20 || word.find_first_not_of("0123456789") != std::string::npos) return false;
    uint64_t v = 0;
    for (char c : word) {
        const uint64_t d = uint64_t(c - '0');
        // Tests before multiplying, so v never wraps. With v at 1844674407370955161 a last digit
        // of 5 gives exactly UINT64_MAX and passes, while 6 is refused.
        if (v > (UINT64_MAX - d) / 10) return false;
        v = v * 10 + d;
    }
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

// Uses the player's own centre, or 200 and the global y when there is no player, then scales
// overlay units to display pixels. On a 1280-pixel screen over a 640-unit overlay, a centre x of
// 200 pushed by 50 lands at 500.
std::pair<double, double> joystick_point(Game& game, double dx, double dy) {
    Piece* p = game.first(KindName("player"));
    if (!p) p = game.first(KindName("player1"));
    double jx = 200, jy = game.globals.joystickStableY;
    if (p) {
        jx = p->get("joystickStableX", jx);
        jy = p->get("joystickStableY", jy);
    }
    const double to_display_x = game.globals.screen_width / game.overlay_w;
    const double to_display_y = game.globals.screen_height / game.overlay_h;
    return {(jx + dx) * to_display_x, (jy + dy) * to_display_y};
}

std::optional<std::string> Replay::parse(const std::string& text, const std::string& file) {
    std::istringstream in(text);
    std::string line;
    int n = 0;
    struct Word {
        std::string text;
        int column;
    };
    while (std::getline(in, line)) {
        ++n;
        // Cut before splitting, so a comment may follow a command and a comment-only line counts
        // as blank. Blank lines still advance n, which keeps error positions true to the file.
        if (auto h = line.find('#'); h != std::string::npos) line.resize(h);
        std::vector<Word> w;
        for (size_t i = 0; i < line.size();) {
            if (std::isspace(static_cast<unsigned char>(line[i]))) {
                ++i;
                continue;
            }
            const size_t from = i;
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
            w.push_back({line.substr(from, i - from), int(from) + 1});
        }
        if (w.empty()) continue;
        auto err = [&](int column, const std::string& msg) {
            return file + ":" + std::to_string(n) + ":" + std::to_string(column) + ": " + msg;
        };
        if (w[0].text == "seed") {
            uint64_t s = 0;
            if (w.size() != 2 || !parse_whole(w[1].text, 0, UINT64_MAX, s))
                return err(w.size() > 1 ? w[1].column : w[0].column, "seed takes one whole number");
            // Seed lines make no event, and with several of them the last one wins.
            seed = s;
            continue;
        }
        uint64_t frame = 0;
        if (!parse_whole(w[0].text, 0, kMaxReplayFrame, frame))
            return err(w[0].column, "a line starts with a frame number from 0 to 10000000");
        if (w.size() < 2) return err(w[0].column, "missing command");
        Event e;
        e.frame = frame;
        e.what = w[1].text;
        // What each argument is, so each is checked against its own bounds.
        enum Arg { finger, coordinate, key, count };
        // One entry per argument after the command word; the count check and the bounds checks
        // below both work from this list.
        std::vector<Arg> want;
        if (e.what == "touch") want = {finger, coordinate, coordinate};
        else if (e.what == "lift") want = {finger};
        else if (e.what == "tap") want = {coordinate, coordinate};
        else if (e.what == "drag") want = {finger, coordinate, coordinate, coordinate, coordinate, count};
        else if (e.what == "joy")
            want = (w.size() == 3 && w[2].text == "off") ? std::vector<Arg>{} : std::vector{coordinate, coordinate};
        else if (e.what == "key") want = {key, key};
        else if (e.what == "press") want = w.size() == 4 ? std::vector{key, count} : std::vector{key};
        else if (e.what == "stick")
            want = (w.size() == 3 && w[2].text == "off") ? std::vector<Arg>{} : std::vector{coordinate, coordinate};
        else if (e.what == "wheel") want = {coordinate};
        else if (e.what == "focus") want = {key};
        else return err(w[1].column, "unknown command '" + e.what + "'");
        // Only "off" leaves the list empty here. The renamed event carries no arguments and skips
        // the count check, which its third word would fail.
        if ((e.what == "joy" || e.what == "stick") && want.empty()) {
            e.what += "_off";
        } else if (w.size() != want.size() + 2) {
            return err(w[1].column, e.what + " takes " + std::to_string(want.size()) + " arguments");
        }
        for (size_t i = 0; i < want.size(); ++i) {
            const Word& a = w[i + 2];
            if (e.what == "focus") {
                if (a.text != "off" && a.text != "on") return err(a.column, "focus takes off or on");
                e.args.push_back(a.text == "on" ? 1 : 0);
                continue;
            }
            if (e.what == "key" && i == 1) {
                if (a.text != "down" && a.text != "up") return err(a.column, "key takes a code and down or up");
                e.args.push_back(a.text == "down" ? 1 : 0);
                continue;
            }
            uint64_t whole = 0;
            double v = 0;
            switch (want[i]) {
                case finger:
                    if (!parse_whole(a.text, 0, kMaxReplayFingers - 1, whole))
                        return err(a.column, "a finger is a whole number from 0 to 9");
                    v = double(whole);
                    break;
                case key:
                    if (!parse_whole(a.text, 0, kMaxReplayKey, whole))
                        return err(a.column, "a key code is a whole number from 0 to 65535");
                    v = double(whole);
                    break;
                case count:
                    if (!parse_whole(a.text, 1, kMaxReplayFrame, whole))
                        return err(a.column, "a frame count is a whole number from 1 to 10000000");
                    v = double(whole);
                    break;
                case coordinate:
                    if (!parse_number(a.text, v)) return err(a.column, "'" + a.text + "' is not a number");
                    if (std::abs(v) > kMaxReplayCoordinate)
                        return err(a.column, "'" + a.text + "' is outside -1000000 to 1000000");
                    break;
            }
            e.args.push_back(v);
        }
        last_frame_ = std::max(last_frame_, e.frame);
        events_.push_back(std::move(e));
    }
    // Lines may be written in any frame order. The sort must be stable so that commands on the
    // same frame run as written, such as a lift followed by a new touch.
    std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return std::nullopt;
}

InputFrame Replay::next(Game& game) {
    // Before the origin the input is empty but focused. The test also keeps the unsigned
    // subtraction below from wrapping.
    if (game.frame_count() < origin) return {};
    const uint64_t f = game.frame_count() - origin;
    std::vector<int> one_frame_taps;
    int wheel = 0;
    while (next_event_ < events_.size() && events_[next_event_].frame <= f) {
        const Event& e = events_[next_event_++];
        const auto& a = e.args;
        if (e.what == "touch") {
            Finger& fg = fingers_[int(a[0])];
            // The id marks one continuous press. A touch on a finger already held is a move and
            // keeps its id; after a lift it gets a new one.
            if (!fg.held) fg.id = next_id_++;
            fg = {true, a[1], a[2], fg.id};
        } else if (e.what == "lift") {
            fingers_[int(a[0])].held = false;
            // Without this the joystick step below would hold finger 0 down again in this same
            // frame.
            if (int(a[0]) == 0) joy_ = false;
        } else if (e.what == "tap") {
            fingers_[0] = {true, a[0], a[1], next_id_++};
            one_frame_taps.push_back(0);
        } else if (e.what == "drag") {
            drags_.push_back({int(a[0]), a[1], a[2], a[3], a[4], f, uint64_t(a[5])});
            fingers_[int(a[0])] = {true, a[1], a[2], next_id_++};
        } else if (e.what == "joy") {
            if (!joy_) fingers_[0].id = next_id_++;
            joy_ = true;
            joy_dx_ = a[0];
            joy_dy_ = a[1];
        } else if (e.what == "joy_off") {
            joy_ = false;
            fingers_[0].held = false;
        } else if (e.what == "key") {
            // -1 never enters the countdown below, so the key stays held until its "up" event
            // erases it.
            if (a[1] > 0.5) keys_[int(a[0])] = -1;
            else keys_.erase(int(a[0]));
        } else if (e.what == "press") {
            keys_[int(a[0])] = a.size() > 1 ? int(a[1]) : 1;
        } else if (e.what == "stick") {
            stick_ = {true, a[0], a[1]};
        } else if (e.what == "stick_off") {
            stick_ = {};
        } else if (e.what == "wheel") {
            wheel += int(a[0]);
        } else if (e.what == "focus") {
            focused_ = a[0] > 0.5;
        }
    }
    for (auto it = drags_.begin(); it != drags_.end();) {
        // A drag at frame 100 from x 0 to 80 over 4 frames gives 0, 20, 40, 60, 80 on frames 100
        // to 104 and lifts on 105. The parser's minimum of 1 frame rules out division by zero.
        const double t = std::min(1.0, double(f - it->start) / double(it->frames));
        Finger& fg = fingers_[it->finger];
        fg.held = true;
        fg.x = it->x1 + (it->x2 - it->x1) * t;
        fg.y = it->y1 + (it->y2 - it->y1) * t;
        if (f >= it->start + it->frames + 1) {
            fg.held = false;
            it = drags_.erase(it);
        } else {
            ++it;
        }
    }
    // Worked out anew each frame, so the finger follows a moving centre. Coming after the drags,
    // it overrides one on finger 0.
    if (joy_) {
        Finger& fg = fingers_[0];
        fg.held = true;
        std::tie(fg.x, fg.y) = joystick_point(game, joy_dx_, joy_dy_);
    }
    InputFrame in;
    in.stick = stick_;
    in.wheel = wheel;
    in.focused = focused_;
    // The list reaches the highest finger used so far, because lifted fingers stay in the map as
    // not held. With fingers 0 and 2 it has three entries, and entry 1 is a default Touch.
    int top = -1;
    for (auto& [i, fg] : fingers_) top = std::max(top, i);
    in.touches.resize(size_t(top + 1));
    for (auto& [i, fg] : fingers_) in.touches[size_t(i)] = {fg.id, fg.held, fg.x, fg.y};
    for (auto it = keys_.begin(); it != keys_.end();) {
        in.keys_held.push_back(it->first);
        // The key is reported before it is counted down, so "press K 3" shows it on exactly three
        // frames.
        if (it->second > 0 && --it->second == 0) it = keys_.erase(it);
        else ++it;
    }
    // Lifted only after the frame was filled in, so a tap is seen held once and released on the
    // next frame.
    for (int i : one_frame_taps) fingers_[i].held = false;
    return in;
}

}  // namespace tess
