// read_ahead.hpp: the time a frame leaves over, spent on the screen likely to open next.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tess {

class Game;
class SdlCanvas;

// The pictures the current screen shows: its background and every piece's picture, in
// catalogue order.
std::vector<int> screen_picture_indices(Game& game);
// What to read before the start screen's first frame: its own pictures, then those every
// level's overlay draws by name (marked in the catalogue).
std::vector<int> start_picture_indices(Game& game);

// Reads ahead the pictures of the screen likely to open next, and the current screen's not
// read yet, so a change of screen needs no long frame for reading pictures. When a screen has
// just opened its spare time lists them (parsing the next one's layout); every frame reads
// one picture at a time while there is time left.
class ReadAhead {
public:
    // Called once a frame, after it was presented; `until` is the performance counter reading
    // at which the frame's spare time runs out. Nothing is done once it has.
    void idle(Game& game, SdlCanvas& canvas, uint64_t until);
    // Pictures listed for the current screen that are not read yet.
    int pending() const { return pending_; }

private:
    std::string listed_for_;  // the screen whose successor's pictures are listed
    int pending_ = 0;
};

}  // namespace tess
