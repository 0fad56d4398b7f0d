// support.hpp: small helpers for running headless games inside tests.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "game/assets.hpp"
#include "game/game.hpp"
#include "game/kind.hpp"
#include "platform/headless.hpp"

namespace tess::testing {

// The game's real catalogue, read once per test from the source tree.
inline Catalogue real_catalogue() { return Catalogue::load(TESSARINE_SOURCE_DATA); }

// A headless game with the real kinds and catalogue, opened on a layout given as text.
// Layouts named in `screens` are served from memory instead of data/levels.
struct LevelRun {
    Catalogue cat = real_catalogue();
    KindRegistry kinds = make_game_kinds();
    HeadlessPlatform hp;
    std::map<std::string, std::string> screens;
    std::unique_ptr<Game> game;

    explicit LevelRun(std::map<std::string, std::string> layouts, std::string start = "level1", int w = 1280,
                      int h = 720, uint64_t seed = 1)
        : hp(cat, w, h), screens(std::move(layouts)) {
        GameOptions o;
        o.seed = seed;
        o.start_screen = "";
        game = std::make_unique<Game>(kinds, cat, hp.platform(), o);
        game->set_layout_source([this](const std::string& s) -> std::optional<std::string> {
            if (auto it = screens.find(s); it != screens.end()) return it->second;
            return read_text_file(cat.data_dir() + "/levels/" + s + ".txt");
        });
        game->start_screen(start);
    }
    void frames(int n, const InputFrame& in = {}) {
        for (int i = 0; i < n; ++i) game->frame(in);
    }
    Piece* player() { return game->first(KindName("player")); }
};

}  // namespace tess::testing
