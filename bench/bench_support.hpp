// bench_support.hpp: headless games built for measuring — walls, roamers and a fixed seed.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "game/assets.hpp"
#include "game/game.hpp"
#include "game/kind.hpp"
#include "platform/headless.hpp"

namespace tess::bench {

// A roamer walks its heading and turns back off walls, testing each axis on its
// own the way the roaming shapes do, and looks for neighbours within 20 pixels.
inline void roamer_create(Game& game, Piece& p) {
    p["dx"] = game.rng.range(-2, 2);
    p["dy"] = game.rng.range(-2, 2);
}

inline void roamer_step(Game& game, Piece& p) {
    const double dx = p.get("dx"), dy = p.get("dy");
    if (game.collide_at(p, p.x() + dx, p.y(), "wall")) p["dx"] = -dx;
    else p.set_x(p.x() + dx);
    if (game.collide_at(p, p.x(), p.y() + dy, "wall")) p["dy"] = -dy;
    else p.set_y(p.y() + dy);
    p["_near"] = double(game.collide_circle(p.x(), p.y(), 20, "roamer", &p).size());
}

inline KindRegistry bench_kinds() {
    KindRegistry reg;
    reg.add({.name = "wall", .picture = "wall", .depth = 10});
    reg.add({.name = "roamer",
             .picture = "trace_dot",
             .fields = {{"dx"}, {"dy"}, {"_near"}},
             .create = roamer_create,
             .step = roamer_step});
    reg.finalize();
    return reg;
}

struct BenchGame {
    Catalogue cat = Catalogue::load(TESSARINE_SOURCE_DATA);
    KindRegistry kinds = bench_kinds();
    HeadlessPlatform hp;
    std::unique_ptr<Game> game;
    explicit BenchGame(bool render = false, uint64_t seed = 7) : hp(cat, 1280, 720, render) {
        GameOptions o;
        o.seed = seed;
        o.start_screen = "";
        game = std::make_unique<Game>(kinds, cat, hp.platform(), o);
    }
};

// The real game's kinds and catalogue on a layout given as text, opened as level1.
struct RealLevel {
    Catalogue cat = Catalogue::load(TESSARINE_SOURCE_DATA);
    KindRegistry kinds = make_game_kinds();
    HeadlessPlatform hp{cat, 1280, 720};
    std::string text;
    std::unique_ptr<Game> game;
    explicit RealLevel(std::string layout) : text(std::move(layout)) {
        GameOptions o;
        o.start_screen = "";
        game = std::make_unique<Game>(kinds, cat, hp.platform(), o);
        game->set_layout_source([this](const std::string&) { return std::optional<std::string>(text); });
        game->start_screen("level1");
    }
};

}  // namespace tess::bench
