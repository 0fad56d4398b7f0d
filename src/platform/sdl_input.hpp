// sdl_input.hpp: the one place SDL events become the game's touches, key codes and steering.
#pragma once
#include <SDL.h>

#include <map>
#include <vector>

#include "game/platform.hpp"

namespace tess {

// Game key codes of a keyboard key with its modifiers; empty when the game has no use for it.
// Steering keys (arrows, WASD, the numpad's digits) give only the arrow codes 37 to 40, so
// steering never presses one of the game's letter codes; those letters live on other keys.
std::vector<int> game_key_codes(const SDL_Keysym& key);
// The direction a key steers in (x, y in -1..1), or (0, 0) for keys that do not steer.
void steer_direction(SDL_Scancode key, int& dx, int& dy);
// Game key code of a gamepad button, or 0.
int gamepad_key_code(SDL_GameControllerButton button);

class SdlInput {
public:
    explicit SdlInput(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;
    // Feeds one event.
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
        bool lifted = false;  // released before any frame saw it
    };
    // Where steering comes from; the last one moved steers.
    enum Source { kKeyboard, kDpad, kAnalog, kSources };
    struct Vec {
        double x = 0, y = 0;
        bool zero() const { return x == 0 && y == 0; }
    };
    void lift(Slot& s);
    void to_logical(double wx, double wy, double& lx, double& ly) const;
    int slot_for(int64_t id);
    void mouse_down(int64_t id, int x, int y);
    // Holds or lets go of everything one physical key or button presses.
    void hold(int64_t source, std::vector<int> codes);
    void refresh_codes();
    void key_event(const SDL_KeyboardEvent& k);
    void button_event(const SDL_ControllerButtonEvent& b);
    void axis_event(const SDL_ControllerAxisEvent& a);
    void set_steer(Source s, Vec v);
    Vec held_direction(const std::map<int64_t, std::pair<int, int>>& held) const;
    void release_everything();

    SDL_Renderer* renderer_;
    std::vector<Slot> slots_;  // fingers keep their slot until lifted; the mouse's buttons are fingers
    std::map<int64_t, std::vector<int>> sources_;  // a held key or button -> the codes it presses
    std::vector<int> keys_;  // codes held now
    std::vector<int> unreported_keys_;  // went down since the last frame
    std::vector<int> late_releases_;  // went up before a frame saw them
    std::map<int64_t, std::pair<int, int>> steer_keys_, dpad_;  // held steering keys and D-pad buttons
    Vec steer_[kSources];
    Source last_steer_ = kKeyboard;
    Vec analog_mark_;  // the stick where it last took the steering over
    std::map<SDL_JoystickID, Vec> sticks_;  // left stick of each gamepad, after the dead zone
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    int wheel_ = 0;
    bool focused_ = true;
    bool quit_ = false;
    bool from_pad_ = false;  // the newest press came from a gamepad
};

}  // namespace tess
