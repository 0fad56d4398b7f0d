// state_json.cpp: writing the game snapshot.
#include "game/state_json.hpp"

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "game/game.hpp"

namespace tess {

namespace {
// Builds one JSON object by hand from a game, sending numbers through num and text that may hold
// special characters through quoted. The player is null when there is none, while the other
// optional parts leave their key out. Whole numbers below 1e15 print without decimals and others
// with four, so 3 gives 3 and 2.5 gives 2.5000; NaN and infinities become 0, as JSON has no form
// for them.
std::string num(double v) {
    if (!std::isfinite(v)) return "0";
    char buf[64];
    if (v == std::floor(v) && std::abs(v) < 1e15) std::snprintf(buf, sizeof buf, "%.0f", v);
    else std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\', out += c;
        else if (c == '\n') out += "\\n";
        else if (uint8_t(c) < 0x20) out += ' ';
        else out += c;
    }
    return out + "\"";
}
}  // namespace

std::string state_json(Game& game) {
    std::ostringstream o;
    o << "{\"screen\":" << quoted(game.screen()) << ",\"frame\":" << game.frame_count();
    Piece* p = game.first(KindName("player"));
    const char* player_kind = "player";
    if (!p) {
        p = game.first(KindName("player1"));
        player_kind = "player1";
    }
    if (p) {
        o << ",\"player\":{\"kind\":\"" << player_kind << "\",\"x\":" << num(p->x()) << ",\"y\":" << num(p->y())
          << ",\"player_points\":" << num(p->get("player_points")) << ",\"playerState\":" << num(p->get("playerState"))
          << ",\"counter\":" << num(p->get("counter")) << "}";
    } else {
        o << ",\"player\":null";
    }
    if (Piece* r = game.first(KindName("change_reality"))) o << ",\"currentReality\":" << num(r->get("currentReality"));
    if (Piece* v = game.first(KindName("variable_exchange"))) {
        o << ",\"level\":{";
        const char* names[] = {"can_teleport", "can_see", "can_combine", "can_push", "has_key", "_did_i_invert"};
        for (size_t i = 0; i < std::size(names); ++i)
            o << (i ? "," : "") << "\"" << names[i] << "\":" << num(v->get(names[i]));
        o << "}";
    }
    const Globals& g = game.globals;
    o << ",\"view\":{\"x\":" << num(game.view.x) << ",\"y\":" << num(game.view.y) << ",\"w\":" << num(game.view.w)
      << ",\"h\":" << num(game.view.h) << ",\"angle\":" << num(game.view.angle) << "}";
    o << ",\"current_level\":" << g.current_level << ",\"how_many_finished_levels\":" << g.how_many_finished_levels;
    o << ",\"finished_levels\":[";
    // Entry 0 of the source array is not written, so the first JSON element is level 1.
    for (int i = 1; i <= kMaxLevel; ++i) o << (i > 1 ? "," : "") << g.finished_levels[i];
    o << "]";
    // The map keeps kind names sorted, so the same pieces print the same whatever order they come
    // in.
    std::map<std::string, int> counts;
    for (Piece* q : game.all_pieces()) ++counts[game.kind_name(*q)];
    o << ",\"pieces\":{";
    bool first = true;
    for (auto& [k, n] : counts) {
        o << (first ? "" : ",") << quoted(k) << ":" << n;
        first = false;
    }
    o << "}";
    if (!game.load_error().empty()) o << ",\"load_error\":" << quoted(game.load_error());
    o << "}";
    return o.str();
}

}  // namespace tess
