// support.hpp: small helpers for running headless games inside tests.
#pragma once
#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/assets.hpp"
#include "game/game.hpp"
#include "game/kind.hpp"
#include "game/level_file.hpp"
#include "game/replay.hpp"
#include "game/screens.hpp"
#include "platform/headless.hpp"

namespace tess::testing {

// The game's real catalogue, read once per test from the source tree.
inline Catalogue real_catalogue() { return Catalogue::load(TESSARINE_SOURCE_DATA); }

// The numbers of the levels shipped in `data_dir`/levels, in order.
inline std::vector<int> shipped_levels(const std::string& data_dir) {
    std::vector<int> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(data_dir + "/levels", ec))
        if (e.path().extension() == ".txt" && level_number(e.path().stem().string()) > 0)
            out.push_back(level_number(e.path().stem().string()));
    std::sort(out.begin(), out.end());
    return out;
}

// A piece held by its id: every use looks it up again, so a piece removed between frames
// reads as missing instead of as freed memory.
struct Held {
    Game* game = nullptr;
    PieceId id = 0;
    Piece* get() const { return game && id ? game->find(id) : nullptr; }
    Piece* operator->() const { return get(); }
    Piece& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
};

inline Held hold(Game& g, Piece* p) { return {&g, p ? p->id : 0}; }
inline std::vector<Held> hold(Game& g, const std::vector<Piece*>& pieces) {
    std::vector<Held> held;
    for (Piece* p : pieces) held.push_back(hold(g, p));
    return held;
}

// A field of a piece whose kind may not have it (a plain wall beside a relay): such a field
// holds nothing, and reading it as the piece's own would stop a checking build.
inline double field_if_declared(const Piece& p, FieldKey f) { return p.declares(f) ? p.get(f) : 0; }

// A level of one map: its own legend lines (read after the shared legend), the map rows, then any
// lines that follow the map (pieces, views).
inline std::string map_level(const std::string& legend, const std::string& map, const std::string& extra = "") {
    return "tessarine-level 1\n" + legend + "map\n" + map + "end\n" + extra;
}

// A map of cols x rows bare floor tiles; `walled` makes its outer ring wall.
inline std::string floor_map(int cols, int rows, bool walled = false) {
    std::string map;
    for (int r = 0; r < rows; ++r) {
        if (walled && (r == 0 || r == rows - 1)) map += std::string(cols, '#');
        else if (walled) map += "#" + std::string(cols - 2, '.') + "#";
        else map += std::string(cols, '.');
        map += "\n";
    }
    return map;
}

// An open level of cols x rows floor tiles, with a level controller unless told otherwise;
// `extra` adds piece lines after the map.
inline std::string floor_level(int cols, int rows, const std::string& extra = "", bool with_controller = true) {
    return map_level(with_controller ? "piece variable_exchange 0 0\n" : "", floor_map(cols, rows), extra);
}

// A headless game with the real kinds (or a test's own) and catalogue, opened on a layout given
// as text. Layouts named in `screens` are served from memory instead of data/levels. With an
// empty `start` no screen opens yet, so a harness can set the game up first.
struct LevelRun {
    Catalogue cat = real_catalogue();
    KindRegistry kinds;
    HeadlessPlatform hp;
    std::map<std::string, std::string> screens;
    std::unique_ptr<Game> game;

    explicit LevelRun(std::map<std::string, std::string> layouts, std::string start = "level1", int w = 1280,
                      int h = 720, uint64_t seed = 1)
        : LevelRun(make_game_kinds(), std::move(layouts), std::move(start), w, h, seed) {}
    LevelRun(KindRegistry k, std::map<std::string, std::string> layouts, std::string start = "level1", int w = 1280,
             int h = 720, uint64_t seed = 1)
        : kinds(std::move(k)), hp(cat, w, h), screens(std::move(layouts)) {
        GameOptions o;
        o.seed = seed;
        o.start_screen = "";
        game = std::make_unique<Game>(kinds, cat, hp.platform(), o);
        game->set_layout_source([this](const std::string& s) -> std::optional<std::string> {
            if (auto it = screens.find(s); it != screens.end()) return it->second;
            return read_text_file(cat.data_dir() + "/levels/" + s + ".txt");
        });
        if (!start.empty()) game->start_screen(start);
    }
    void frames(int n, const InputFrame& in = {}) {
        for (int i = 0; i < n; ++i) game->frame(in);
    }
    Piece* player() { return game->first(KindName("player")); }
    // How many times `sound` has started so far.
    int started(std::string_view sound) {
        int n = 0;
        for (const std::string& s : hp.audio().started) n += s == sound;
        return n;
    }
};

// A layout played by its replay script, both read from files, opened on level1 with the
// script's seed (or `seed` when given). `error` tells what could not be read, parsed or loaded.
struct ReplayRun {
    Replay replay;
    std::unique_ptr<LevelRun> run;
    std::string error;

    ReplayRun(const std::string& layout_file, const std::string& script_file,
              std::optional<uint64_t> seed = std::nullopt) {
        const auto layout = read_text_file(layout_file);
        const auto script = read_text_file(script_file);
        if (!layout || !script) {
            error = "cannot read " + (layout ? script_file : layout_file);
            return;
        }
        if (auto err = replay.parse(*script, script_file)) {
            error = *err;
            return;
        }
        run = std::make_unique<LevelRun>(std::map<std::string, std::string>{{"level1", *layout}}, "level1", 1280, 720,
                                         seed.value_or(replay.seed.value_or(1)));
        error = run->game->load_error();
    }
    Game& game() { return *run->game; }
    // One frame with the script's input for it.
    void step() { game().frame(replay.next(game())); }
};

}  // namespace tess::testing
