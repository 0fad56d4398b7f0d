// randomize_background.cpp: which of the background pictures a screen shows.
#include "game/game.hpp"
#include "view/camera.hpp"

namespace tess {

namespace {
constexpr int kFinishedFrame = 12;  // kept for the game-finished screen
constexpr int kLastLevelFrame = 11;  // frames 0..11 are interchangeable
}  // namespace

void randomize_background(Game& game) {
    game.background.frame = game.screen_is(Hub::gamefinished) ? kFinishedFrame : game.rng.irange(0, kLastLevelFrame);
    game.background.frame_speed = 0;
}

}  // namespace tess
