// web_glue.cpp: functions the browser page calls on the running game (emscripten builds only).
#ifdef __EMSCRIPTEN__
#include "platform/web_glue.hpp"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>

#include "game/game.hpp"
#include "game/state_json.hpp"

namespace tess {
namespace {
// The page can only reach plain C functions, so the one game of the page is kept here.
Game* attached_game = nullptr;
std::string last_answer;

// The last shown frames' costs, oldest overwritten: over a minute at 60 Hz.
struct FrameCost {
    double at_ms = 0, work_ms = 0;
    int steps = 0, draw_calls = 0;
};
std::array<FrameCost, 4096> frame_costs;
size_t frame_count = 0;

std::string num(double v) {
    if (!std::isfinite(v)) return "0";
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.8g", v);
    if (std::abs(v) >= 1e4) std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// Where things are on the screen, so a page or a test can touch them: the display and overlay
// sizes, the settings that place the controls, the key regions and the pieces of one kind
// (with the named fields, comma-separated).
std::string layout_json(Game& game, std::string_view kind, std::string_view fields) {
    const Globals& g = game.globals;
    std::ostringstream o;
    o << "{\"screen\":\"" << game.screen() << "\",\"screen_width\":" << num(g.screen_width)
      << ",\"screen_height\":" << num(g.screen_height) << ",\"overlay_w\":" << num(game.overlay_w)
      << ",\"overlay_h\":" << num(game.overlay_h) << ",\"multiplyer\":" << num(g.multiplyer)
      << ",\"gui_multiplyer\":" << num(g.gui_multiplyer) << ",\"joystickStableX\":" << num(g.joystickStableX)
      << ",\"joystickStableY\":" << num(g.joystickStableY) << ",\"actionButtonX\":" << num(g.actionButtonX)
      << ",\"actionButtonY\":" << num(g.actionButtonY) << ",\"soundfx\":" << g.soundfx << ",\"music\":" << g.music;
    o << ",\"view\":{\"x\":" << num(game.view.x) << ",\"y\":" << num(game.view.y) << ",\"w\":" << num(game.view.w)
      << ",\"h\":" << num(game.view.h) << "}";
    o << ",\"keys_held\":[";
    bool first_key = true;
    for (int key = 1; key < 256; ++key)
        if (game.key_held(key)) {
            o << (first_key ? "" : ",") << key;
            first_key = false;
        }
    o << "],\"touches\":[";
    for (int i = 0; i < game.touch_count(); ++i)
        o << (i ? "," : "") << "{\"held\":" << (game.touch_held(i) ? "true" : "false")
          << ",\"x\":" << num(game.touch_screen_x(i)) << ",\"y\":" << num(game.touch_screen_y(i)) << "}";
    o << "]";
    o << ",\"regions\":[";
    bool first = true;
    for (const KeyRegion& r : game.key_regions()) {
        o << (first ? "" : ",") << "{\"key\":" << r.key << ",\"x\":" << num(r.x) << ",\"y\":" << num(r.y)
          << ",\"w\":" << num(r.w) << ",\"h\":" << num(r.h) << "}";
        first = false;
    }
    o << "],\"pieces\":[";
    first = true;
    if (!kind.empty()) {
        for (Piece* p : game.all_pieces()) {
            if (game.kind_name(*p) != kind) continue;
            o << (first ? "" : ",") << "{\"x\":" << num(p->x()) << ",\"y\":" << num(p->y())
              << ",\"w\":" << num(p->width()) << ",\"h\":" << num(p->height()) << ",\"frame\":" << num(p->frame);
            size_t at = 0;
            while (at < fields.size()) {
                size_t end = fields.find(',', at);
                if (end == std::string_view::npos) end = fields.size();
                const std::string_view name = fields.substr(at, end - at);
                if (!name.empty()) o << ",\"" << name << "\":" << num(p->get(FieldKey(name)));
                at = end + 1;
            }
            o << "}";
            first = false;
        }
    }
    o << "]}";
    return o.str();
}

// The screen's tiles as rows of text: '#' where a solid piece stands, 'F' on a finish area,
// '.' elsewhere, over the area that holds all pieces. Tests plan walks with it.
std::string tiles_json(Game& game) {
    constexpr double tile = 32;
    double left = 1e18, top = 1e18, right = -1e18, bottom = -1e18;
    for (Piece* p : game.all_pieces()) {
        const Box b = p->box_at(p->x(), p->y());
        if (b.right <= b.left || b.bottom <= b.top) continue;
        left = std::min(left, b.left), top = std::min(top, b.top);
        right = std::max(right, b.right), bottom = std::max(bottom, b.bottom);
    }
    if (right < left) return "{\"tile\":32,\"x0\":0,\"y0\":0,\"rows\":[]}";
    const double x0 = std::floor(left / tile) * tile, y0 = std::floor(top / tile) * tile;
    const int cols = std::min(1024, int(std::ceil((right - x0) / tile)));
    const int rows = std::min(1024, int(std::ceil((bottom - y0) / tile)));
    std::ostringstream o;
    o << "{\"tile\":32,\"x0\":" << num(x0) << ",\"y0\":" << num(y0) << ",\"rows\":[";
    for (int r = 0; r < rows; ++r) {
        std::string line(size_t(cols), '.');
        for (int c = 0; c < cols; ++c) {
            // A little inside the tile, so neighbours' edges do not count.
            const Box b{x0 + c * tile + 4, y0 + r * tile + 4, x0 + (c + 1) * tile - 4, y0 + (r + 1) * tile - 4};
            if (game.first_in_rect(b, "wall")) line[size_t(c)] = '#';
            else if (game.first_in_rect(b, "finish")) line[size_t(c)] = 'F';
        }
        o << (r ? "," : "") << "\"" << line << "\"";
    }
    o << "]}";
    return o.str();
}

bool plain_name(std::string_view s) {
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ',')) return false;
    return true;
}
}  // namespace

void web_attach_game(Game* game) { attached_game = game; }

void web_frame_done(double work_ms, int steps, int draw_calls) {
    frame_costs[frame_count++ % frame_costs.size()] = {emscripten_get_now(), work_ms, steps, draw_calls};
}

// Inline JavaScript: the formatter would split its operators.
// clang-format off
void web_preparing(int done, int total) {
    EM_ASM({if (Module.onPreparing) Module.onPreparing($0, $1);}, done, total);
}

void web_first_frame() {
    EM_ASM(if (Module.onFirstFrame) Module.onFirstFrame(););
}

double web_pixel_ratio() {
    return EM_ASM_DOUBLE({ return window.devicePixelRatio || 1; });
}

bool web_file_arriving(const std::string& path) {
    return EM_ASM_INT({ return Module.tessarineArriving ? Module.tessarineArriving(UTF8ToString($0)) : 0; },
                      path.c_str()) != 0;
}

void web_game_ended() {
    EM_ASM(if (Module.onGameEnded) Module.onGameEnded(););
}

// clang-format on
}  // namespace tess

// The same JSON the headless runner's --state prints, for the current frame; "" before the game exists.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tessarine_state_json() {
    if (!tess::attached_game) return "";
    tess::last_answer = tess::state_json(*tess::attached_game);
    return tess::last_answer.c_str();
}

// Sizes, control settings, key regions and the pieces of `kind` with the `fields` asked for.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tessarine_layout_json(const char* kind, const char* fields) {
    if (!tess::attached_game) return "";
    const std::string_view k = kind ? kind : "", f = fields ? fields : "";
    if (!tess::plain_name(k) || !tess::plain_name(f)) return "";
    tess::last_answer = tess::layout_json(*tess::attached_game, k, f);
    return tess::last_answer.c_str();
}

// Shown frames that ended at or after `since_ms` (the page's clock): [at, work ms, steps, draw calls] each.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tessarine_frames_json(double since_ms) {
    std::ostringstream o;
    o << "[";
    const size_t n = std::min(tess::frame_count, tess::frame_costs.size());
    bool first = true;
    for (size_t i = tess::frame_count - n; i < tess::frame_count; ++i) {
        const auto& f = tess::frame_costs[i % tess::frame_costs.size()];
        if (f.at_ms < since_ms) continue;
        o << (first ? "" : ",") << "[" << tess::num(f.at_ms) << "," << tess::num(f.work_ms) << "," << f.steps << ","
          << f.draw_calls << "]";
        first = false;
    }
    o << "]";
    tess::last_answer = o.str();
    return tess::last_answer.c_str();
}

// The current screen's tiles: solid, finish or free.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tessarine_tiles_json() {
    if (!tess::attached_game) return "";
    tess::last_answer = tess::tiles_json(*tess::attached_game);
    return tess::last_answer.c_str();
}
#endif
