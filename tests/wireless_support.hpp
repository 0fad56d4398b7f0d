// wireless_support.hpp: small levels of wifi antennas, guns, buttons, printers and turrets, with
// pieces looked up by tile and held by id across frames.
#pragma once
#include <algorithm>
#include <string>
#include <string_view>

#include "support.hpp"

namespace tess::testing {

// Level-local legend lines, as the shipped levels declare circuit kinds.
inline const std::string kWirelessLegend =
    "legend w wifi\n"
    "legend u toggle_shooter_right\n"
    "legend U toggle_shooter_up\n"
    "legend z zombie_shooter_right\n"
    "legend b toggle_gun_dot\n"
    "legend n toggle_gun_line\n"
    "legend + toggle_plus\n"
    "legend - toggle_minus\n"
    "legend D disruptor_on\n"
    "legend O disruptor_off\n"
    "legend k kinetic\n"
    "legend K toggle_kinetic\n"
    "legend B turret_base\n"
    "legend Q wifi_frq1\n"
    "legend R wifi_frq2\n"
    "legend Y wifi_frq3\n"
    "legend A wallsurf_type1\n";

inline std::string wireless_level(const std::string& map, const std::string& extra = "") {
    return map_level(kWirelessLegend + "piece variable_exchange 0 0\n", map, extra);
}

// Restart dialogs seen frame by frame: the most that stood at once, and how many times one
// opened where none stood the frame before.
struct DialogWatch {
    int most = 0, opened = 0;
    bool open = false;
    void look(Game& g) {
        const int n = g.count("restart_dialog");
        most = std::max(most, n);
        if (n > 0 && !open) ++opened;
        open = n > 0;
    }
};

struct WirelessRun : LevelRun {
    explicit WirelessRun(const std::string& map, const std::string& extra = "")
        : LevelRun({{"level1", wireless_level(map, extra)}}) {
        EXPECT_TRUE(game->load_error().empty()) << game->load_error();
    }
    Game& g() { return *game; }
    // The id of the piece of `family` on tile (col, row), 0 when none.
    PieceId at(int col, int row, const char* family) {
        Piece* p = game->piece_at_point(col * 32 + 16, row * 32 + 16, KindName(family));
        return p ? p->id : 0;
    }
    Piece& get(PieceId id) {
        Piece* p = game->find(id);
        if (!p) throw std::runtime_error("piece " + std::to_string(id) + " is gone");
        return *p;
    }
    bool alive(PieceId id) { return game->find(id) != nullptr; }
    // Pushing as the push pickup leaves it: the ability taken and the switch ON.
    void give_push() {
        (*game->first(KindName("variable_exchange")))["can_push"] = 1;
        Piece* sw = game->create(KindName("push"), 0, 0);
        (*sw)["push_state"] = 1;
    }
};

}  // namespace tess::testing
