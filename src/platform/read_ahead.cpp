// read_ahead.cpp: pictures of the screen likely to open next, read in a frame's spare time.
#include "platform/read_ahead.hpp"

#include <SDL.h>

#include <algorithm>

#include "game/game.hpp"
#include "platform/sdl_canvas.hpp"

namespace tess {

std::vector<int> screen_picture_indices(Game& game) {
    std::vector<int> wanted;
    if (game.background.picture) wanted.push_back(game.background.picture->index);
    for (const Piece* p : game.all_pieces())
        if (p->picture) wanted.push_back(p->picture->index);
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    return wanted;
}

std::vector<int> start_picture_indices(Game& game) {
    std::vector<int> wanted = screen_picture_indices(game);
    // The screen's own first, so they share atlas pages and its drawing stays in few batches.
    const auto own = static_cast<std::ptrdiff_t>(wanted.size());
    for (const Picture& pic : game.catalogue().pictures())
        if (pic.read_ahead && !std::binary_search(wanted.begin(), wanted.begin() + own, pic.index))
            wanted.push_back(pic.index);
    return wanted;
}

void ReadAhead::idle(Game& game, SdlCanvas& canvas, uint64_t until) {
    if (game.suspended() || game.ended() || SDL_GetPerformanceCounter() >= until) return;
    if (listed_for_ != game.screen()) {
        // A screen just opened: first what its own pieces show (some made pieces of their own,
        // which no layout names), then what the next one's layout names.
        listed_for_ = game.screen();
        std::vector<int> wanted = screen_picture_indices(game);
        for (const Picture* p : game.screen_pictures(game.likely_next_screen())) wanted.push_back(p->index);
        canvas.queue_pictures(std::move(wanted));
        pending_ = canvas.prepare_pictures(0);
    } else if (pending_ == 0) {
        pending_ = canvas.prepare_pictures(0);  // those read while still on their way, once they come
    }
    while (pending_ > 0 && SDL_GetPerformanceCounter() < until) pending_ = canvas.prepare_pictures(1);
}

}  // namespace tess
