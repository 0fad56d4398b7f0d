// disruptor.hpp: what the disruptors' jamming means for the pieces they cover.
#pragma once

namespace tess {
class Game;

// True when a lit disruptor's range holds the point (a jammed piece's centre). A jammed piece
// checks it before it comes back online, so it never works for one frame between two jams
// when it happens to run before the disruptor.
bool covered_by_disruptor(Game& game, double x, double y);

}  // namespace tess
