// focus.hpp: keyboard and gamepad focus over the buttons of menus and dialogs.
//
// Pieces offer their buttons every frame (overlay rectangles, in the step phase); the arrow codes
// move the focus to the nearest offered button that way, and the action key presses the focused
// one: it holds the button's key as a touch would, or tells the owner it was pressed. The focus
// shows only once keys are used and hides at the next touch, so touch players never see it.
#pragma once
#include <cstdint>
#include <vector>

#include "game/piece.hpp"

namespace tess {

class Canvas;

struct FocusSpot {
    PieceId owner = 0;
    int tag = 0;  // which of the owner's buttons
    double x = 0, y = 0, w = 0, h = 0;
    int key = 0;  // held while pressed; 0: the owner asks focus_pressed instead
    bool preferred = false;  // where the focus starts on a new screen
};

enum class FocusMove { left, up, right, down };

// The ring around the focused button.
inline constexpr Colour kFocusRing = hex_colour(0xFFD23F);

// The spot the focus moves to from `from` (an index into `spots`) going `move`, or `from` when
// nothing lies that way: the nearest ahead, a sideways offset counting twice.
int focus_neighbour(const std::vector<FocusSpot>& spots, int from, FocusMove move);

class KeyFocus {
public:
    void offer(const FocusSpot& s) { offered_.push_back(s); }
    // Start of a frame: the spots offered during the last one stand; returns the key the focused
    // button holds in this frame (0 for none). `touched`: a touch began; `key_down`: a key of the
    // keyboard or a gamepad went down (either shows the focus from now on).
    int update(const std::vector<int>& keys, const std::vector<int>& prev_keys, bool touched, bool key_down);
    // A new screen: last screen's buttons are gone, a held press ends.
    void screen_changed();
    bool shown() const { return shown_; }
    bool focused(PieceId owner, int tag) const { return shown_ && owner_ == owner && tag_ == tag; }
    // The action key went down on this button in this frame.
    bool pressed(PieceId owner, int tag) const { return pressed_ && focused(owner, tag); }
    // The buttons offered in the frame before this one.
    const std::vector<FocusSpot>& spots() const { return standing_; }
    // Draws the ring around the focused button among this frame's offers.
    void draw(Canvas& canvas) const;

private:
    int index_of(const std::vector<FocusSpot>& spots) const;
    std::vector<FocusSpot> offered_, standing_;
    PieceId owner_ = 0;
    int tag_ = -1;
    bool shown_ = false;
    bool holding_ = false;  // the action key went down on the focused button and is still held
    bool pressed_ = false;
    int repeat_ = 0;  // frames an arrow has been held, for the repeat
    std::vector<int> stale_;  // arrows held since before the buttons standing now were offered
};

}  // namespace tess
