// sdl_input.cpp: keyboard, mouse and multi-touch from SDL.
#include "platform/sdl_input.hpp"

#include <algorithm>

namespace tess {

int game_key_code(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return int('A' + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return int('0' + (k - SDLK_0));
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return 97 + int(k - SDLK_KP_1);
    switch (k) {
        case SDLK_KP_0: return 96;
        case SDLK_SPACE: return 32;
        case SDLK_ESCAPE: return 27;
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK: return 8;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return 13;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return 16;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return 17;
        case SDLK_LEFT: return 37;
        case SDLK_UP: return 38;
        case SDLK_RIGHT: return 39;
        case SDLK_DOWN: return 40;
        default: return 0;
    }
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

void SdlInput::handle(const SDL_Event& e) {
    constexpr int64_t kMouse = -1;
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const int code = game_key_code(e.key.keysym.sym);
            if (!code) break;
            const bool was_held = std::find(keys_.begin(), keys_.end(), code) != keys_.end();
            keys_.erase(std::remove(keys_.begin(), keys_.end(), code), keys_.end());
            if (e.type == SDL_KEYDOWN) {
                keys_.push_back(code);
                if (!was_held) unreported_keys_.push_back(code);
            } else if (std::find(unreported_keys_.begin(), unreported_keys_.end(), code) != unreported_keys_.end()) {
                late_releases_.push_back(code);
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            {
                Slot& s = slots_[size_t(slot_for(kMouse))];
                s.lifted = false;
                to_logical(e.button.x, e.button.y, s.x, s.y);
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            for (auto& s : slots_)
                if (s.used && s.id == kMouse) to_logical(e.motion.x, e.motion.y, s.x, s.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            for (auto& s : slots_)
                if (s.used && s.id == kMouse) lift(s);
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
        default: break;
    }
}

InputFrame SdlInput::frame() {
    InputFrame f;
    f.quit = quit_;
    f.keys_held = keys_;
    f.keys_held.insert(f.keys_held.end(), late_releases_.begin(), late_releases_.end());
    late_releases_.clear();
    unreported_keys_.clear();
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
