// sdl_input.hpp: the one place SDL events become the game's touches and key codes.
#pragma once
#include <SDL.h>

#include <map>
#include <vector>

#include "game/platform.hpp"

namespace tess {

// Game key code of an SDL key, or 0 when the game has no use for it.
int game_key_code(SDL_Keycode key);

class SdlInput {
public:
    explicit SdlInput(SDL_Renderer* renderer) : renderer_(renderer) {}
    // Feeds one event; returns true if it was an input event.
    void handle(const SDL_Event& e);
    // The input for the next game frame. A press and release that both came between
    // two frames still count as held for one frame, so quick taps and clicks are not lost.
    InputFrame frame();

private:
    struct Slot {
        bool used = false;
        int64_t id = 0;
        double x = 0, y = 0;
        bool reported = false;  // a game frame has seen it held
        bool lifted = false;    // released before any frame saw it
    };
    void lift(Slot& s);
    void to_logical(double wx, double wy, double& lx, double& ly) const;
    int slot_for(int64_t id);
    SDL_Renderer* renderer_;
    std::vector<Slot> slots_;  // fingers keep their slot until lifted; the mouse is a finger
    std::vector<int> keys_;
    std::vector<int> unreported_keys_;  // went down since the last frame
    std::vector<int> late_releases_;    // went up before a frame saw them
    bool quit_ = false;
    std::map<int64_t, int64_t> finger_ids_;
};

}  // namespace tess
