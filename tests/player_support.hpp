// player_support.hpp: headless levels for the player tests, with quiet stand-ins for other subsystems' kinds.
#pragma once
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.hpp"
#include "player/player.hpp"
#include "support.hpp"

namespace tess::testing {

// Copies the step phase's view of the player into its own fields: pieces created after the
// player step after it, so this sees the state even when a dialog removes the player while drawing.
inline void player_spy_step(Game& game, Piece& self) {
    Piece* p = game.first(KindName("player"));
    self["kind"] = p ? 1 : 0;
    if (!p && (p = game.first(KindName("player1")))) self["kind"] = 2;
    if (!p) return;
    self["state"] = p->get("playerState");
    self["x"] = p->x();
    self["y"] = p->y();
    self["counter"] = p->get("counter");
    self["pressing"] = game.globals.pressing_button;
    if (Piece* inst = game.find(p->get("_inst"))) {
        self["inst_push_dir"] = inst->get("push_dir");
        self["inst_touched"] = inst->get("touched");
    }
}

// The game's kinds, except that roaming shapes and the reality controller are quiet stand-ins
// (the player only reads their fields), and kinds not on this branch yet get plain stand-ins.
inline KindRegistry player_test_kinds() {
    KindRegistry all;
    register_all_kinds(all);
    all.finalize();
    const KindId enemy = all.id("enemy");
    KindRegistry reg;
    for (const Kind& k : all.kinds()) {
        if ((enemy >= 0 && all.is_a(k.id, enemy)) || k.name == "change_reality") continue;
        reg.add(k.def);
    }
    reg.add({.name = "enemy", .depth = -50, .fields = {{"enemy_points", 1}, {"availability", 1}}});
    reg.add({.name = "enemy_dot", .parent = "enemy", .picture = "player_dot", .fields = {{"enemy_points", 1}}});
    reg.add({.name = "enemy_line", .parent = "enemy", .picture = "player_line", .fields = {{"enemy_points", 2}}});
    reg.add(
        {.name = "enemy_triangle", .parent = "enemy", .picture = "player_triangle", .fields = {{"enemy_points", 3}}});
    reg.add({.name = "enemy_square", .parent = "enemy", .picture = "player_square", .fields = {{"enemy_points", 4}}});
    reg.add({.name = "change_reality", .visible = false, .fields = {{"currentReality", 0}}});
    auto stand_in = [&](KindDef def) {
        if (!reg.find(def.name)) reg.add(def);
    };
    stand_in({.name = "enemy_eater", .picture = "enemy_eater"});
    for (const char* pickup : {"ability_teleport", "ability_see", "ability_combine", "ability_push"})
        stand_in({.name = pickup, .picture = pickup});
    reg.add(
        {.name = "player_spy",
         .visible = false,
         .fields = {{"kind"}, {"state"}, {"x"}, {"y"}, {"counter"}, {"pressing"}, {"inst_push_dir"}, {"inst_touched"}},
         .step = player_spy_step});
    if (auto problems = reg.finalize(); !problems.empty()) ADD_FAILURE() << problems.front();
    return reg;
}

// Layout text: a map with the given legend lines and rows, then extra piece lines.
inline std::string map_layout(std::string_view legend, std::vector<std::string> rows, std::string_view pieces) {
    std::string s = "tessarine-level 1\nlegend T toggle_wall_dot\nlegend t toggle_wall_line\n";
    s += std::string(legend);
    s += "piece variable_exchange 0 0\nmap\n";
    for (auto& r : rows) s += r + "\n";
    s += "end\n";
    s += std::string(pieces);
    return s;
}

// Row 1 of a room three rows high; the player usually stands in tile 1 leaning right, so that its
// right probe reaches one pixel into tile 2 while its box stays clear of it. Tile 3 is "beyond".
inline std::string room(const std::string& row, const std::string& pieces, const std::string& legend = "") {
    return map_layout(legend + "legend R door_dot_RED\nlegend k toggle_kinetic\n",
                      {std::string(row.size(), '#'), row, std::string(row.size(), '#')}, pieces);
}
inline std::string player_at(double x, double y, const char* picture) {
    return "piece player " + std::to_string(x) + " " + std::to_string(y) + " picture=" + picture + "\n";
}

constexpr int kAction = 32;
constexpr int64_t kFinger = 7;

struct PlayerRun {
    Catalogue cat = real_catalogue();
    KindRegistry kinds = player_test_kinds();
    HeadlessPlatform hp;
    std::unique_ptr<Game> game;
    PieceId spy = 0;

    explicit PlayerRun(std::string text, double gui = 1) : hp(cat, 1280, 720) {
        GameOptions o;
        o.start_screen = "";
        game = std::make_unique<Game>(kinds, cat, hp.platform(), o);
        game->globals.gui_multiplyer = gui;
        game->set_overlay_size(1280 * gui, 720 * gui);
        game->set_layout_source([t = std::move(text)](const std::string&) { return std::optional(t); });
        start();
    }
    void start() {
        game->start_screen("level1");
        EXPECT_TRUE(game->load_error().empty()) << game->load_error();
        add_spy();
    }
    void add_spy() {
        Piece* s = game->create(KindName("player_spy"), 0, 0);
        spy = s ? s->id : 0;
    }
    Piece* player() { return game->first(KindName("player")); }
    Piece* player1() { return game->first(KindName("player1")); }
    double seen(FieldKey f) {
        Piece* s = game->find(spy);
        return s ? s->get(f) : -1;
    }
    int state() { return int(std::lround(seen("state"))); }
    void frames(int n, const InputFrame& in = {}) {
        for (int i = 0; i < n; ++i) game->frame(in);
    }
    // Finger held at the joystick centre plus (dx, dy) overlay units.
    InputFrame joy(double dx, double dy, std::vector<int> keys = {}) {
        double jx = 0, jy = 0;
        if (Piece* p = player()) jx = p->get("joystickStableX"), jy = p->get("joystickStableY");
        else if (Piece* q = player1()) jx = q->get("joystickStableX"), jy = q->get("joystickStableY");
        const double to_display = game->globals.screen_width / game->overlay_w;
        InputFrame in;
        in.touches.push_back({kFinger, true, (jx + dx) * to_display, (jy + dy) * to_display});
        in.keys_held = std::move(keys);
        return in;
    }
    static InputFrame keys(std::vector<int> held) {
        InputFrame in;
        in.keys_held = std::move(held);
        return in;
    }
    // Past the entry fade and the player's 30-frame action lock.
    void settle() { frames(31); }
    const std::vector<std::string>& sounds() { return hp.audio().started; }
    int started(std::string_view name) {
        int n = 0;
        for (auto& s : sounds()) n += s == name;
        return n;
    }
};

}  // namespace tess::testing
