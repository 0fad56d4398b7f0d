// web_glue.hpp: the browser page's window into the running game (emscripten builds only).
#pragma once

namespace tess {
class Game;
// The game the page's functions answer about; nullptr detaches it.
void web_attach_game(Game* game);
}  // namespace tess
