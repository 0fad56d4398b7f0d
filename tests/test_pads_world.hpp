// test_pads_world.hpp: open fixture levels for the pad and teleporter tests, on the game's own kinds.
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "support.hpp"

namespace tess::pad_testing {

// A walled room of 24 x 14 tiles with a level controller (and so a reality controller);
// `extra` adds piece lines after the map.
inline std::string room(const std::string& extra, bool with_controller = true) {
    return testing::map_level(with_controller ? "piece variable_exchange 0 0\n" : "", testing::floor_map(24, 14, true),
                              extra);
}

inline std::string piece(const std::string& kind, double x, double y, const std::string& fields = "") {
    return "piece " + kind + " " + std::to_string(x) + " " + std::to_string(y) + (fields.empty() ? "" : " " + fields) +
           "\n";
}

struct PadRun : testing::LevelRun {
    explicit PadRun(const std::string& layout) : LevelRun({{"level1", layout}}) {
        EXPECT_TRUE(game->load_error().empty()) << game->load_error();
    }
    Piece* first(const char* kind) { return game->first(KindName(kind)); }
    Piece* find(PieceId id) { return game->find(id); }
    // Joystick finger held at the stick's centre plus (dx, dy) overlay units.
    InputFrame joy(double dx, double dy) {
        InputFrame in;
        Piece* p = player();
        if (!p) return in;
        const double to_display = game->globals.screen_width / game->overlay_w;
        in.touches.push_back(
            {7, true, (p->get("joystickStableX") + dx) * to_display, (p->get("joystickStableY") + dy) * to_display});
        return in;
    }
    // A finger down for one frame on the world point, then lifted.
    void tap(double wx, double wy) {
        const ViewRect& v = game->view;
        InputFrame down;
        down.touches.push_back(
            {7, true, (wx - v.x) * game->globals.screen_width / v.w, (wy - v.y) * game->globals.screen_height / v.h});
        game->frame(down);
        game->frame({});
    }
    static InputFrame keys(std::vector<int> held) {
        InputFrame in;
        in.keys_held = std::move(held);
        return in;
    }
};

}  // namespace tess::pad_testing
