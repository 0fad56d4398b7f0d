// focus.cpp: moving the keyboard focus between offered buttons and pressing the focused one.
#include "game/focus.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/keys.hpp"
#include "game/platform.hpp"

namespace tess {

namespace {

// The arrow codes, in the order of FocusMove.
constexpr int kArrows[4] = {kKeyArrowLeft, kKeyArrowUp, kKeyArrowRight, kKeyArrowDown};
// A held arrow moves again after a third of a second, then ten times a second.
constexpr int kRepeatAfter = 20, kRepeatEvery = 6;

bool has(const std::vector<int>& keys, int k) { return std::find(keys.begin(), keys.end(), k) != keys.end(); }

}  // namespace

int focus_neighbour(const std::vector<FocusSpot>& spots, int from, FocusMove move) {
    if (from < 0 || from >= int(spots.size())) return from;
    static constexpr double kDir[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    const double dx = kDir[int(move)][0], dy = kDir[int(move)][1];
    const FocusSpot& a = spots[size_t(from)];
    const double cx = a.x + a.w / 2, cy = a.y + a.h / 2;
    int best = from;
    double best_score = std::numeric_limits<double>::infinity();
    for (int i = 0; i < int(spots.size()); ++i) {
        const FocusSpot& s = spots[size_t(i)];
        const double ex = s.x + s.w / 2 - cx, ey = s.y + s.h / 2 - cy;
        const double ahead = ex * dx + ey * dy, aside = std::abs(ex * dy - ey * dx);
        if (i == from || ahead < 1) continue;
        if (const double score = ahead + 2 * aside; score < best_score) {
            best_score = score;
            best = i;
        }
    }
    return best;
}

int KeyFocus::index_of(const std::vector<FocusSpot>& spots) const {
    for (size_t i = 0; i < spots.size(); ++i)
        if (spots[i].owner == owner_ && spots[i].tag == tag_) return int(i);
    return -1;
}

int KeyFocus::update(const std::vector<int>& keys, const std::vector<int>& prev_keys, bool touched, bool key_down) {
    standing_ = std::move(offered_);
    offered_.clear();
    pressed_ = false;
    // A key shows the focus; only one pressed while it showed moves or presses, so the first key
    // a player uses (Escape opening a dialog, say) just shows where it stands.
    const bool was_shown = shown_ && !touched;
    if (touched) {
        // A touch player: the focus keeps its place but hides until keys are used again.
        shown_ = false;
        holding_ = false;
    } else if (key_down) {
        shown_ = true;
    }
    // An arrow still held from before these buttons came (steering as a level ends) is not a
    // choice made on them: it moves nothing until it is let go and pressed again.
    std::erase_if(stale_, [&](int k) { return !has(keys, k); });
    if (standing_.empty()) {
        holding_ = false;
        repeat_ = 0;
        for (int k : kArrows)
            if (has(keys, k) && !has(stale_, k)) stale_.push_back(k);
        return 0;
    }
    auto live = [&](int k) { return has(keys, k) && !has(stale_, k); };
    int at = index_of(standing_);
    if (at < 0) {
        // New buttons (or the focused one went): start on the preferred one.
        at = 0;
        for (size_t i = 0; i < standing_.size(); ++i)
            if (standing_[i].preferred) {
                at = int(i);
                break;
            }
    }
    auto went_down = [&](int k) { return live(k) && !has(prev_keys, k); };
    int move = -1, held = -1;
    for (int d = 0; d < 4; ++d) {
        if (went_down(kArrows[d])) move = d;
        if (live(kArrows[d])) held = d;
    }
    if (move >= 0 || held < 0) repeat_ = 0;
    else if (++repeat_ >= kRepeatAfter && (repeat_ - kRepeatAfter) % kRepeatEvery == 0) move = held;
    if (move >= 0 && was_shown) at = focus_neighbour(standing_, at, FocusMove(move));
    if (!has(keys, kKeyAction)) holding_ = false;
    else if (went_down(kKeyAction) && was_shown) holding_ = pressed_ = true;
    owner_ = standing_[size_t(at)].owner;
    tag_ = standing_[size_t(at)].tag;
    return holding_ ? standing_[size_t(at)].key : 0;
}

void KeyFocus::screen_changed() {
    offered_.clear();
    standing_.clear();
    holding_ = pressed_ = false;
    owner_ = 0;
    tag_ = -1;
}

void KeyFocus::draw(Canvas& canvas) const {
    if (!shown_) return;
    const int at = index_of(offered_);
    if (at < 0) return;
    const FocusSpot& s = offered_[size_t(at)];
    canvas.rect(s.x, s.y, s.x + s.w, s.y + s.h, kFocusRing, holding_ ? 0.35 : 0.15, false);
    for (double grow : {3.0, 5.0, 7.0})
        canvas.rect(s.x - grow, s.y - grow, s.x + s.w + grow, s.y + s.h + grow, kFocusRing, 1, true);
}

}  // namespace tess
