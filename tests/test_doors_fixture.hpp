// test_doors_fixture.hpp: a headless level for the door, wall and button tests.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/game.hpp"
#include "support.hpp"
#include "tiles/tiles.hpp"

namespace tess::testing {

// The game's kinds, plus plain stand-ins for kinds other subsystems own while those
// are not registered yet; a real kind always wins.
inline KindRegistry tile_test_kinds() {
    KindRegistry reg;
    register_all_kinds(reg);
    auto stand_in = [&](KindDef def) {
        if (!reg.find(def.name)) reg.add(def);
    };
    stand_in({.name = "player", .picture = "player_dot", .depth = -50, .fields = {{"player_points", 1}}});
    stand_in({.name = "player1", .picture = "player_dot", .depth = -50, .fields = {{"player_points", 1}}});
    stand_in({.name = "enemy", .picture = "player_dot"});
    stand_in({.name = "zombie", .picture = "zombie_dot"});
    stand_in({.name = "kinetic", .parent = "wall", .picture = "kinetic", .fields = {{"pushable", 1}}});
    stand_in({.name = "found_one"});
    stand_in({.name = "found_two"});
    if (auto problems = reg.finalize(); !problems.empty()) ADD_FAILURE() << problems.front();
    return reg;
}

// One level built from a layout given as text, started at once.
struct TileRun : LevelRun {
    explicit TileRun(std::string layout, uint64_t seed = 1)
        : LevelRun(tile_test_kinds(), {{"level1", std::move(layout)}}, "level1", 1280, 720, seed) {
        EXPECT_TRUE(game->load_error().empty()) << game->load_error();
    }
    // The piece of `family` on map tile (col, row).
    Piece* tile(int col, int row, KindName family = "wall") {
        return game->piece_at_point(col * 32 + 16, row * 32 + 16, family);
    }
    void set_shape(Piece& p, int shape) {
        p["player_points"] = shape;
        game->set_picture(p, player_picture(shape));
    }
    void set_reality(int r) {
        if (Piece* c = game->first(KindName("change_reality"))) (*c)["currentReality"] = r;
    }
    const std::vector<std::string>& sounds() { return hp.audio().started; }
};

}  // namespace tess::testing
