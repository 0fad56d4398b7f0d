// replay.cpp: reading and playing input scripts.
#include "game/replay.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "game/game.hpp"

namespace tess {

std::optional<std::string> Replay::parse(const std::string& text, const std::string& file) {
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (auto h = line.find('#'); h != std::string::npos) line.resize(h);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        auto err = [&](const std::string& msg) {
            return file + ":" + std::to_string(n) + ":1: " + msg;
        };
        if (w[0] == "seed") {
            double s = 0;
            if (w.size() != 2 || !parse_number(w[1], s) || s < 0) return err("seed takes one whole number");
            seed = uint64_t(s);
            continue;
        }
        double frame = 0;
        if (!parse_number(w[0], frame) || frame < 0) return err("a line starts with a frame number");
        if (w.size() < 2) return err("missing command");
        Event e;
        e.frame = uint64_t(frame);
        e.what = w[1];
        size_t want = 0;
        if (e.what == "touch") want = 3;
        else if (e.what == "lift") want = 1;
        else if (e.what == "tap") want = 2;
        else if (e.what == "drag") want = 6;
        else if (e.what == "joy") want = (w.size() == 3 && w[2] == "off") ? 1 : 2;
        else if (e.what == "key") want = 2;
        else if (e.what == "press") want = w.size() == 4 ? 2 : 1;
        else return err("unknown command '" + e.what + "'");
        if (w.size() != want + 2) return err(e.what + " takes " + std::to_string(want) + " arguments");
        for (size_t i = 2; i < w.size(); ++i) {
            double v = 0;
            if (e.what == "joy" && w[i] == "off") {
                e.what = "joy_off";
                continue;
            }
            if (e.what == "key" && i == 3) {
                if (w[i] != "down" && w[i] != "up") return err("key takes a code and down or up");
                e.args.push_back(w[i] == "down" ? 1 : 0);
                continue;
            }
            if (!parse_number(w[i], v)) return err("'" + w[i] + "' is not a number");
            e.args.push_back(v);
        }
        last_frame_ = std::max(last_frame_, e.frame);
        events_.push_back(std::move(e));
    }
    std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return std::nullopt;
}

InputFrame Replay::next(Game& game) {
    const uint64_t f = game.frame_count();
    std::vector<int> one_frame_taps;
    while (next_event_ < events_.size() && events_[next_event_].frame <= f) {
        const Event& e = events_[next_event_++];
        const auto& a = e.args;
        if (e.what == "touch") {
            Finger& fg = fingers_[int(a[0])];
            if (!fg.held) fg.id = next_id_++;
            fg = {true, a[1], a[2], fg.id};
        } else if (e.what == "lift") {
            fingers_[int(a[0])].held = false;
            if (int(a[0]) == 0) joy_ = false;
        } else if (e.what == "tap") {
            fingers_[0] = {true, a[0], a[1], next_id_++};
            one_frame_taps.push_back(0);
        } else if (e.what == "drag") {
            drags_.push_back({int(a[0]), a[1], a[2], a[3], a[4], f, uint64_t(std::max(1.0, a[5]))});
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
            if (a[1] > 0.5) keys_[int(a[0])] = -1;
            else keys_.erase(int(a[0]));
        } else if (e.what == "press") {
            keys_[int(a[0])] = a.size() > 1 ? std::max(1, int(a[1])) : 1;
        }
    }
    for (auto it = drags_.begin(); it != drags_.end();) {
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
    if (joy_) {
        // The joystick centre lives on the player, in overlay units.
        Piece* p = game.first(KindName("player"));
        if (!p) p = game.first(KindName("player1"));
        double jx = 200, jy = game.globals.joystickStableY;
        if (p) {
            jx = p->get("joystickStableX", jx);
            jy = p->get("joystickStableY", jy);
        }
        const double to_display_x = game.globals.screen_width / game.overlay_w;
        const double to_display_y = game.globals.screen_height / game.overlay_h;
        Finger& fg = fingers_[0];
        fg.held = true;
        fg.x = (jx + joy_dx_) * to_display_x;
        fg.y = (jy + joy_dy_) * to_display_y;
    }
    InputFrame in;
    int top = -1;
    for (auto& [i, fg] : fingers_) top = std::max(top, i);
    in.touches.resize(size_t(top + 1));
    for (auto& [i, fg] : fingers_) in.touches[size_t(i)] = {fg.id, fg.held, fg.x, fg.y};
    for (auto it = keys_.begin(); it != keys_.end();) {
        in.keys_held.push_back(it->first);
        if (it->second > 0 && --it->second == 0) it = keys_.erase(it);
        else ++it;
    }
    for (int i : one_frame_taps) fingers_[i].held = false;
    return in;
}

}  // namespace tess
