// sdl_input.cpp: keyboard, mouse, multi-touch and gamepads from SDL.
#include "platform/sdl_input.hpp"

#include <algorithm>
#include <cmath>

#include "game/keys.hpp"

namespace tess {

namespace {

constexpr int64_t kMouse = -1, kRightMouse = -2;
// Source ids of held buttons: keyboard scancodes are small; gamepad buttons and stick
// directions get ranges of their own per pad.
constexpr int64_t kPadButtons = 1'000'000, kPadStick = 2'000'000;
constexpr double kDeadZone = 0.2;  // of the stick's travel, where pads rest and drift
constexpr double kStickArrow = 0.5;  // deflection at which the stick also presses an arrow (menus)
constexpr double kStickTakeOver = 0.1;  // the stick moving this far makes it the one that steers

constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40;
constexpr int kFullScreenKey = 104, kWindowedKey = 98;

std::vector<int> arrow_codes(int dx, int dy) {
    std::vector<int> c;
    if (dx < 0) c.push_back(kLeft);
    if (dx > 0) c.push_back(kRight);
    if (dy < 0) c.push_back(kUp);
    if (dy > 0) c.push_back(kDown);
    return c;
}

int64_t pad_button_source(SDL_JoystickID pad, int button) { return kPadButtons + int64_t(pad) * 64 + button; }
int64_t pad_stick_source(SDL_JoystickID pad, int axis) { return kPadStick + int64_t(pad) * 8 + axis; }
bool from_pad(int64_t source, SDL_JoystickID pad) {
    return (source >= pad_button_source(pad, 0) && source < pad_button_source(pad, 64)) ||
           (source >= pad_stick_source(pad, 0) && source < pad_stick_source(pad, 8));
}

void dpad_direction(int button, int& dx, int& dy) {
    dx = dy = 0;
    if (button == SDL_CONTROLLER_BUTTON_DPAD_LEFT) dx = -1;
    if (button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT) dx = 1;
    if (button == SDL_CONTROLLER_BUTTON_DPAD_UP) dy = -1;
    if (button == SDL_CONTROLLER_BUTTON_DPAD_DOWN) dy = 1;
}

}  // namespace

void steer_direction(SDL_Scancode k, int& dx, int& dy) {
    dx = dy = 0;
    switch (k) {
        case SDL_SCANCODE_LEFT:
        case SDL_SCANCODE_A:
        case SDL_SCANCODE_KP_4:
            dx = -1;
            break;
        case SDL_SCANCODE_RIGHT:
        case SDL_SCANCODE_D:
        case SDL_SCANCODE_KP_6:
            dx = 1;
            break;
        case SDL_SCANCODE_UP:
        case SDL_SCANCODE_W:
        case SDL_SCANCODE_KP_8:
            dy = -1;
            break;
        case SDL_SCANCODE_DOWN:
        case SDL_SCANCODE_S:
        case SDL_SCANCODE_KP_2:
            dy = 1;
            break;
        case SDL_SCANCODE_KP_7:
            dx = -1, dy = -1;
            break;
        case SDL_SCANCODE_KP_9:
            dx = 1, dy = -1;
            break;
        case SDL_SCANCODE_KP_1:
            dx = -1, dy = 1;
            break;
        case SDL_SCANCODE_KP_3:
            dx = 1, dy = 1;
            break;
        default:
            break;
    }
}

std::vector<int> game_key_codes(const SDL_Keysym& key) {
    const bool ctrl = key.mod & KMOD_CTRL, alt = key.mod & KMOD_ALT, gui = key.mod & KMOD_GUI;
    // Ctrl+R restarts a level; on the main menu code 82 is Quit, so it wants Ctrl there too.
    if (ctrl && !alt && !gui && key.sym == SDLK_r) return {82};
    if (ctrl || alt || gui) {
        // Modified keys press nothing, so a shortcut of the desktop never reaches the game;
        // Shift still presses its own code. Ctrl alone presses none: the game has no camera cursor.
        if (key.sym == SDLK_LSHIFT || key.sym == SDLK_RSHIFT) return {16};
        return {};
    }
    switch (key.sym) {
        case SDLK_SPACE:
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return {32};
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            return {8};
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return {16};
        case SDLK_PAUSE:
            return {19};
        case SDLK_PAGEUP:
            return {33};
        case SDLK_PAGEDOWN:
            return {34};
        case SDLK_h:
        case SDLK_F1:
            return {65};
        case SDLK_F2:
            return {68};
        case SDLK_e:
            return {69};
        case SDLK_f:
            return {70};
        case SDLK_g:
            return {71};
        case SDLK_k:
            return {75};
        case SDLK_l:
            return {76, 87};  // next reality in a level, Levels on the main menu
        case SDLK_m:
            return {77};
        case SDLK_o:
        case SDLK_y:
            return {79};
        case SDLK_p:
        case SDLK_n:
            return {80};
        case SDLK_q:
            return {81};
        case SDLK_t:
            return {84};
        case SDLK_KP_0:
        case SDLK_END:
            return {96};
        case SDLK_HOME:
            return {97};
        case SDLK_F7:
            return {100};
        case SDLK_F8:
            return {102};
        case SDLK_KP_MULTIPLY:
            return {106};
        case SDLK_KP_PLUS:
            return {107};
        case SDLK_KP_MINUS:
            return {109};
        case SDLK_KP_PERIOD:
            return {110};
        case SDLK_KP_DIVIDE:
            return {111};
        default:
            return {};
    }
}

int gamepad_key_code(SDL_GameControllerButton b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return 32;
        case SDL_CONTROLLER_BUTTON_B:
            return 8;
        case SDL_CONTROLLER_BUTTON_X:
            return 16;
        case SDL_CONTROLLER_BUTTON_Y:
            return 65;
        case SDL_CONTROLLER_BUTTON_BACK:
            return 68;
        case SDL_CONTROLLER_BUTTON_START:
            return 8;  // in a level Back asks "Go to menu?"
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return 75;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return 76;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return kKeyPadRestart;
        default:
            return 0;
    }
}

SdlInput::~SdlInput() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

void SdlInput::to_logical(double wx, double wy, double& lx, double& ly) const {
    int lw = 0, lh = 0;
    if (renderer_) SDL_RenderGetLogicalSize(renderer_, &lw, &lh);
    // No window: already display pixels. With a logical size, SDL's renderer has already moved
    // mouse events into logical pixels, letterbox and pixel density included, so mapping them
    // again would put every click off once the window is letterboxed or high-density.
    if (!renderer_ || !SDL_RenderGetWindow(renderer_) || (lw > 0 && lh > 0)) {
        lx = wx;
        ly = wy;
        return;
    }
    float fx = 0, fy = 0;
    SDL_RenderWindowToLogical(renderer_, int(wx), int(wy), &fx, &fy);
    lx = fx;
    ly = fy;
}

int SdlInput::slot_for(int64_t id) {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].used && slots_[i].id == id) return int(i);
    for (size_t i = 0; i < slots_.size(); ++i)
        if (!slots_[i].used) {
            slots_[i] = {true, id, 0, 0, false, false};
            return int(i);
        }
    slots_.push_back({true, id, 0, 0, false, false});
    return int(slots_.size() - 1);
}

void SdlInput::lift(Slot& s) {
    if (s.reported) s.used = false;
    else s.lifted = true;
}

void SdlInput::mouse_down(int64_t id, int x, int y) {
    Slot& s = slots_[size_t(slot_for(id))];
    s.lifted = false;
    to_logical(x, y, s.x, s.y);
}

void SdlInput::hold(int64_t source, std::vector<int> codes) {
    if (codes.empty()) sources_.erase(source);
    else sources_[source] = std::move(codes);
    refresh_codes();
}

void SdlInput::refresh_codes() {
    std::vector<int> now;
    for (const auto& [src, codes] : sources_) now.insert(now.end(), codes.begin(), codes.end());
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    for (int c : now)
        if (!std::binary_search(keys_.begin(), keys_.end(), c)) unreported_keys_.push_back(c);
    for (int c : keys_)
        if (!std::binary_search(now.begin(), now.end(), c) &&
            std::find(unreported_keys_.begin(), unreported_keys_.end(), c) != unreported_keys_.end())
            late_releases_.push_back(c);
    keys_ = std::move(now);
}

SdlInput::Vec SdlInput::held_direction(const std::map<int64_t, std::pair<int, int>>& held) const {
    int dx = 0, dy = 0;
    for (const auto& [src, d] : held) dx += d.first, dy += d.second;
    dx = std::clamp(dx, -1, 1), dy = std::clamp(dy, -1, 1);
    // Diagonals at full length, as a finger on the joystick's rim.
    const double len = std::hypot(double(dx), double(dy));
    return len > 0 ? Vec{dx / len, dy / len} : Vec{};
}

void SdlInput::set_steer(Source s, Vec v) {
    const Vec was = steer_[s];
    steer_[s] = v;
    if (v.zero()) {
        if (s == kAnalog) analog_mark_ = {};
        return;
    }
    if (s == kAnalog) {
        // A resting stick drifts a little; only a real move takes the steering over.
        if (std::hypot(v.x - analog_mark_.x, v.y - analog_mark_.y) < kStickTakeOver) return;
        analog_mark_ = v;
    } else if (v.x == was.x && v.y == was.y) {
        return;
    }
    last_steer_ = s;
}

void SdlInput::key_event(const SDL_KeyboardEvent& k) {
    if (k.repeat) return;
    const int64_t src = int64_t(k.keysym.scancode);
    if (k.type == SDL_KEYUP) {
        if (steer_keys_.erase(src)) set_steer(kKeyboard, held_direction(steer_keys_));
        hold(src, {});
        return;
    }
    const bool ctrl = k.keysym.mod & KMOD_CTRL, alt = k.keysym.mod & KMOD_ALT, gui = k.keysym.mod & KMOD_GUI;
    if (ctrl && k.keysym.sym == SDLK_q) {
        quit_ = true;  // the same as closing the window
        return;
    }
    if (k.type == SDL_KEYDOWN) from_pad_ = false;
    int dx = 0, dy = 0;
    steer_direction(k.keysym.scancode, dx, dy);
    if ((dx || dy) && !ctrl && !alt && !gui) {
        steer_keys_[src] = {dx, dy};
        set_steer(kKeyboard, held_direction(steer_keys_));
        hold(src, arrow_codes(dx, dy));
        return;
    }
    // F11 and Alt+Enter switch between window and full screen with the game's two view keys.
    if (k.keysym.sym == SDLK_F11 || (alt && !ctrl && (k.keysym.sym == SDLK_RETURN || k.keysym.sym == SDLK_KP_ENTER))) {
        SDL_Window* win = renderer_ ? SDL_RenderGetWindow(renderer_) : nullptr;
        const bool full = win && (SDL_GetWindowFlags(win) & SDL_WINDOW_FULLSCREEN);
        hold(src, {full ? kWindowedKey : kFullScreenKey});
        return;
    }
    hold(src, game_key_codes(k.keysym));
}

void SdlInput::button_event(const SDL_ControllerButtonEvent& b) {
    const int64_t src = pad_button_source(b.which, b.button);
    const bool down = b.type == SDL_CONTROLLERBUTTONDOWN;
    if (down) from_pad_ = true;
    int dx = 0, dy = 0;
    dpad_direction(b.button, dx, dy);
    if (dx || dy) {
        if (down) dpad_[src] = {dx, dy};
        else dpad_.erase(src);
        set_steer(kDpad, held_direction(dpad_));
        hold(src, down ? arrow_codes(dx, dy) : std::vector<int>{});
        return;
    }
    const int code = gamepad_key_code(SDL_GameControllerButton(b.button));
    hold(src, down && code ? std::vector<int>{code} : std::vector<int>{});
}

void SdlInput::axis_event(const SDL_ControllerAxisEvent& a) {
    if (a.axis != SDL_CONTROLLER_AXIS_LEFTX && a.axis != SDL_CONTROLLER_AXIS_LEFTY) return;
    Vec& raw = sticks_[a.which];
    const double v = std::clamp(a.value / 32767.0, -1.0, 1.0);
    (a.axis == SDL_CONTROLLER_AXIS_LEFTX ? raw.x : raw.y) = v;
    // Radial dead zone; beyond it the deflection grows from 0 to 1 over the rest of the travel.
    const double len = std::hypot(raw.x, raw.y);
    Vec d;
    if (len > kDeadZone) {
        const double k = std::min(1.0, (len - kDeadZone) / (1 - kDeadZone)) / len;
        d = {raw.x * k, raw.y * k};
    }
    if (!d.zero()) from_pad_ = true;
    set_steer(kAnalog, d);
    // Pushed well over, the stick also presses an arrow, so it moves through menus.
    const int ax = d.x < -kStickArrow ? -1 : d.x > kStickArrow ? 1 : 0;
    const int ay = d.y < -kStickArrow ? -1 : d.y > kStickArrow ? 1 : 0;
    hold(pad_stick_source(a.which, 0), arrow_codes(ax, 0));
    hold(pad_stick_source(a.which, 1), arrow_codes(0, ay));
}

void SdlInput::release_everything() {
    sources_.clear();
    refresh_codes();
    steer_keys_.clear();
    dpad_.clear();
    for (Vec& v : steer_) v = {};
    for (auto& [id, raw] : sticks_) raw = {};
    for (auto& s : slots_)
        if (s.used) lift(s);
}

void SdlInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                focused_ = false;
                // Nothing stays held while the player is away: keys and buttons let go elsewhere.
                release_everything();
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                focused_ = true;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            key_event(e.key);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // The right button is a second mouse finger: dragging it pans as a finger does.
            if (e.button.button == SDL_BUTTON_LEFT) mouse_down(kMouse, e.button.x, e.button.y);
            else if (e.button.button == SDL_BUTTON_RIGHT) mouse_down(kRightMouse, e.button.x, e.button.y);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            for (auto& s : slots_)
                if (s.used && (s.id == kMouse || s.id == kRightMouse)) to_logical(e.motion.x, e.motion.y, s.x, s.y);
            break;
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const int64_t id = e.button.button == SDL_BUTTON_LEFT    ? kMouse
                               : e.button.button == SDL_BUTTON_RIGHT ? kRightMouse
                                                                     : 0;
            for (auto& s : slots_)
                if (id && s.used && s.id == id) lift(s);
            break;
        }
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            wheel_ += e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Fingers arrive in 0..1 of the window, or of the logical area when a logical size is set
            // (SDL's renderer has mapped them so); scale them to that area.
            int w = 0, h = 0;
            SDL_Window* win = renderer_ ? SDL_RenderGetWindow(renderer_) : nullptr;
            int lw = 0, lh = 0;
            if (renderer_) SDL_RenderGetLogicalSize(renderer_, &lw, &lh);
            if (win && lw > 0 && lh > 0) w = lw, h = lh;
            else if (win) SDL_GetWindowSize(win, &w, &h);
            const int64_t id = int64_t(e.tfinger.fingerId) * 31 + int64_t(e.tfinger.touchId);
            if (e.type == SDL_FINGERUP) {
                for (auto& s : slots_)
                    if (s.used && s.id == id) lift(s);
                break;
            }
            Slot& s = slots_[size_t(slot_for(id))];
            s.lifted = false;
            to_logical(e.tfinger.x * w, e.tfinger.y * h, s.x, s.y);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // Plugged in while the game runs, or present at start: SDL announces both the same way.
            if (SDL_IsGameController(e.cdevice.which))
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                    if (pads_.count(id)) SDL_GameControllerClose(pad);
                    else pads_[id] = pad;
                }
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            const SDL_JoystickID id = e.cdevice.which;
            if (auto it = pads_.find(id); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
            }
            // What the pad held lets go with it.
            for (auto it = sources_.begin(); it != sources_.end();)
                it = from_pad(it->first, id) ? sources_.erase(it) : std::next(it);
            refresh_codes();
            for (auto it = dpad_.begin(); it != dpad_.end();)
                it = from_pad(it->first, id) ? dpad_.erase(it) : std::next(it);
            set_steer(kDpad, held_direction(dpad_));
            sticks_.erase(id);
            set_steer(kAnalog, {});
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            button_event(e.cbutton);
            break;
        case SDL_CONTROLLERAXISMOTION:
            axis_event(e.caxis);
            break;
        default:
            break;
    }
}

InputFrame SdlInput::frame() {
    InputFrame f;
    f.quit = quit_;
    f.focused = focused_;
    f.from_pad = from_pad_;
    f.wheel = wheel_;
    wheel_ = 0;
    f.keys_held = keys_;
    for (int c : late_releases_)
        if (std::find(f.keys_held.begin(), f.keys_held.end(), c) == f.keys_held.end()) f.keys_held.push_back(c);
    late_releases_.clear();
    unreported_keys_.clear();
    // The source moved last steers; when it rests, another one still held takes over.
    Vec v = steer_[last_steer_];
    for (int s = 0; s < kSources && v.zero(); ++s) v = steer_[s];
    f.stick = {!v.zero(), v.x, v.y};
    size_t top = 0;
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].used) top = i + 1;
    f.touches.resize(top);
    for (size_t i = 0; i < top; ++i) f.touches[i] = {slots_[i].id, slots_[i].used, slots_[i].x, slots_[i].y};
    for (auto& s : slots_) {
        if (!s.used) continue;
        s.reported = true;
        if (s.lifted) s.used = false;  // seen once; gone from the next frame on
    }
    return f;
}

}  // namespace tess
