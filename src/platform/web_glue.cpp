// web_glue.cpp: functions the browser page calls on the running game (emscripten builds only).
#ifdef __EMSCRIPTEN__
#include "platform/web_glue.hpp"

#include <emscripten.h>

#include <string>

#include "game/state_json.hpp"

namespace tess {
namespace {
// The page can only reach C functions without arguments, so the one game lives here.
Game* attached_game = nullptr;
std::string last_state;
}  // namespace

void web_attach_game(Game* game) { attached_game = game; }

}  // namespace tess

// The same JSON the headless runner's --state prints, for the current frame; "" before the game exists.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tessarine_state_json() {
    if (!tess::attached_game) return "";
    tess::last_state = tess::state_json(*tess::attached_game);
    return tess::last_state.c_str();
}
#endif
