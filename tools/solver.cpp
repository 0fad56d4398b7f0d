// solver.cpp: builds the abstract model of a layout and searches it breadth first.
#include "solver.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <unordered_map>

#include "game/assets.hpp"
#include "game/kind.hpp"
#include "game/screens.hpp"
#include "game/shapes.hpp"
#include "level_check.hpp"
#include "ui/tutorials.hpp"

namespace tess {

namespace {

constexpr double kTile = 32;
constexpr double kReach = 50;  // the player's reach for roaming shapes, through walls too
constexpr double kBounceSlack = 12;
constexpr int kShapes = kShapeCount;

// Half the player's collision box per shape (dot, line, triangle, square): how near a wall its
// centre can come.
struct Half {
    double x, y;
};

int shape_of_word(const std::string& w) { return shape_code(w); }

bool starts_with(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

std::vector<std::string> split_words(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char ch : s + sep) {
        if (ch == sep) {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    return out;
}

struct Door {
    int x, y;
    int shape;  // 1..4 at the start; 5 the key door
    int reality;  // 0..3, or 4 for every reality
    bool grey;
    int recent = -1;  // grey: its bit of State::recent
};
struct Button {
    int x, y;
    int type;  // 1 negative, 2 wall, 4 door
    int shape;  // 0 any
};
struct Pad {
    int x, y, to;
};
struct Pickup {
    int x, y, bit;  // 1 teleport, 2 see, 4 combine, 8 push
};
struct PlacedShape {
    int x, y, code;
};
// A circuit piece on a tile. Converters and one-use floors change the map: each has a bit of
// State::circuit. Grey doors and filter-to-gate inputs each have a bit of State::recent.
struct Elec {
    enum Type { relay_floor, relay_wall, filter, wall_conv, floor_conv, and_gate, or_gate, out_piece } type;
    int x, y;
    int shape = 0;  // filter: accepted; converter: unlock_on; out piece: shape_out
    bool once = false;  // one-use floor
    bool temporary = false;  // a converter that changes back on its next signal
    int bit = -1;
    std::vector<std::pair<int, int>> inputs{};  // gates: (filter tile, bit of State::recent)
};
// Who writes a signal decides who takes it: an out piece's own shape goes to floors and walls,
// the shape it passes on from an OR gate only to floors.
enum Writer { by_relay, by_filter, by_out, by_out_pass, by_wall_conv, by_floor_conv };

// The tiles that change under the negative and wall buttons, and those that never do.
enum : uint8_t { kSolid = 1, kObstacle = 2, kEmpty = 4, kWallOn = 8, kWallOff = 16, kFinish = 32 };

// Regions of free tiles for one arrangement of the swappable walls; each pad tile is a node of
// its own, so crossing one changes the reality.
struct Config {
    std::vector<int> node;  // per tile, -1 when solid
    std::vector<std::vector<int>> tiles;  // per node
    std::vector<int> pad;  // per node: index into pads or -1
    std::vector<int> floor;  // per node: the relay floor (index into elec) it is, or -1
    std::vector<char> finish;  // per node
    std::vector<std::vector<int>> pickups;  // per node: pickup indices
    std::vector<std::vector<int>> pad_links;  // per node: pads and relay floors it touches
    std::vector<std::vector<int>> pad_exits;  // per pad or floor node: regions it touches
    // per shape: nodes in reach of each tile, and whether a tile of its node is out of reach
    std::vector<std::vector<std::vector<int>>> near_tile;
    std::vector<std::vector<char>> far_inside;
    std::vector<std::vector<std::vector<char>>> near_node;  // [shape][a][b]: in reach at some moment
    std::vector<std::vector<std::vector<char>>> near_sure;  // in reach for long enough to absorb without luck
};

struct State {
    uint16_t node = 0;
    uint8_t shape = 1, turns = 0, config = 0, reality = 0, abilities = 0, key = 0;
    uint64_t circuit = 0;  // circuit pieces in their changed form (opened, closed, used up)
    uint32_t recent = 0;  // grey doors open and gate inputs on, until an action other than walking or firing
    uint16_t key_at = 0;  // node + 1 where the key lies, 0 for none
    std::vector<uint32_t> shapes;  // code << 16 | node, sorted
    std::vector<uint32_t> zombies;  // zorzopines: rank << 16 | node, sorted
    std::string key_string() const {
        std::string k;
        k.reserve(24 + shapes.size() * 4 + zombies.size() * 4);
        k.push_back(char(key_at & 0xff));
        k.push_back(char(key_at >> 8));
        for (uint32_t z : zombies)
            for (int i = 0; i < 4; ++i) k.push_back(char((z >> (8 * i)) & 0xff));
        k.push_back('|');
        k.push_back(char(node & 0xff));
        k.push_back(char(node >> 8));
        for (uint8_t b : {shape, turns, config, reality, abilities, key}) k.push_back(char(b));
        for (int i = 0; i < 8; ++i) k.push_back(char((circuit >> (8 * i)) & 0xff));
        for (int i = 0; i < 4; ++i) k.push_back(char((recent >> (8 * i)) & 0xff));
        for (uint32_t s : shapes)
            for (int i = 0; i < 4; ++i) k.push_back(char((s >> (8 * i)) & 0xff));
        return k;
    }
};

class Model {
public:
    int x0 = 0, y0 = 0, w = 0, h = 0;
    std::vector<uint8_t> cell;
    std::vector<Door> doors;
    std::vector<Button> buttons;
    std::vector<Pad> pads;
    std::vector<Pickup> pickups;
    std::vector<PlacedShape> shapes;
    std::vector<PlacedShape> zombies;  // code: the rank
    int key_tile = -1;  // a key placed in the layout
    std::vector<int> door_at, button_at, pad_at;  // per tile: index or -1
    int start = -1;
    int start_shape = 1;
    Half half[kShapes] = {{10, 10}, {13, 13}, {13, 13}, {13, 13}};
    std::vector<Elec> elec;
    std::vector<int> elec_at;  // per tile: index or -1
    int grey_bits = 0, input_bits = 16;
    uint32_t always_on = 0;  // gate inputs a shape penned on a relay floor keeps feeding
    mutable std::map<uint64_t, std::unique_ptr<Config>> configs;
    std::set<std::string> unmodelled;
    std::vector<std::string> problems, notes;

    int index(int tx, int ty) const {
        if (tx < x0 || ty < y0 || tx >= x0 + w || ty >= y0 + h) return -1;
        return (ty - y0) * w + (tx - x0);
    }
    int tx(int i) const { return x0 + i % w; }
    int ty(int i) const { return y0 + i / w; }

    bool changed(int e, uint64_t circuit) const {
        return elec[size_t(e)].bit >= 0 && ((circuit >> elec[size_t(e)].bit) & 1);
    }
    // A relay floor still there: a tile of its own, where stepping on fires it.
    int floor_at(int i, uint64_t circuit) const {
        const int e = i < 0 ? -1 : elec_at[size_t(i)];
        return e >= 0 && elec[size_t(e)].type == Elec::relay_floor && !changed(e, circuit) ? e : -1;
    }
    bool solid(int i, int config, uint64_t circuit) const {
        if (i < 0) return true;
        if (const int e = elec_at[size_t(i)]; e >= 0) {
            const Elec& p = elec[size_t(e)];
            if (p.type == Elec::wall_conv || p.type == Elec::floor_conv)
                return (p.type == Elec::wall_conv) != changed(e, circuit);
        }
        const uint8_t c = cell[size_t(i)];
        const bool neg = config & 1, wall = config & 2;
        return (c & kSolid) || ((c & kObstacle) && !neg) || ((c & kEmpty) && neg) || ((c & kWallOn) && !wall) ||
               ((c & kWallOff) && wall);
    }

    // Distance from the player's centre anywhere in tile a (its box kept inside) to tile b.
    double reach_gap(int a, int b, int shape) const {
        const Half hs = half[shape - 1];
        const double ax0 = tx(a) * kTile + hs.x, ax1 = (tx(a) + 1) * kTile - hs.x;
        const double ay0 = ty(a) * kTile + hs.y, ay1 = (ty(a) + 1) * kTile - hs.y;
        const double bx0 = tx(b) * kTile, bx1 = (tx(b) + 1) * kTile, by0 = ty(b) * kTile, by1 = (ty(b) + 1) * kTile;
        const double dx = std::max({0.0, bx0 - ax1, ax0 - bx1}), dy = std::max({0.0, by0 - ay1, ay0 - by1});
        return std::hypot(dx, dy);
    }

    const Config& cfg(int config, uint64_t circuit) const {
        auto& slot = configs[uint64_t(config) | circuit << 2];
        if (!slot) {
            slot = std::make_unique<Config>();
            build_config(*slot, config, circuit);
        }
        return *slot;
    }
    const Config& cfg(const State& s) const { return cfg(s.config, s.circuit); }
    bool solo(int t, uint64_t circuit) const { return pad_at[size_t(t)] >= 0 || floor_at(t, circuit) >= 0; }
    int door_shape(const Door& d, int turns) const { return d.shape == 5 ? 5 : (d.shape - 1 + turns) % 4 + 1; }
    void fire(int tile, int signal, int turns, uint64_t& circuit, uint32_t& recent) const;
    void build_config(Config& g, int c, uint64_t circuit) const;
};

void Model::build_config(Config& g, int c, uint64_t circuit) const {
    g.node.assign(cell.size(), -1);
    for (size_t i = 0; i < cell.size(); ++i) {
        if (g.node[i] >= 0 || solid(int(i), c, circuit)) continue;
        const int id = int(g.tiles.size());
        g.tiles.emplace_back();
        g.pad.push_back(pad_at[i]);
        g.floor.push_back(floor_at(int(i), circuit));
        g.node[i] = id;
        std::vector<int> todo{int(i)};
        while (!todo.empty()) {
            const int t = todo.back();
            todo.pop_back();
            g.tiles[size_t(id)].push_back(t);
            if (solo(t, circuit)) continue;  // a pad or relay floor is a node by itself
            const int n[] = {index(tx(t) + 1, ty(t)), index(tx(t) - 1, ty(t)), index(tx(t), ty(t) + 1),
                             index(tx(t), ty(t) - 1)};
            for (int k : n)
                if (k >= 0 && g.node[size_t(k)] < 0 && !solid(k, c, circuit) && !solo(k, circuit)) {
                    g.node[size_t(k)] = id;
                    todo.push_back(k);
                }
        }
    }
    const size_t nodes = g.tiles.size();
    g.finish.assign(nodes, 0);
    g.pickups.assign(nodes, {});
    g.pad_links.assign(nodes, {});
    g.pad_exits.assign(nodes, {});
    for (size_t n = 0; n < nodes; ++n)
        for (int t : g.tiles[n]) {
            if (cell[size_t(t)] & kFinish) g.finish[n] = 1;
            for (size_t p = 0; p < pickups.size(); ++p)
                if (index(pickups[p].x, pickups[p].y) == t) g.pickups[n].push_back(int(p));
        }
    for (size_t n = 0; n < nodes; ++n) {
        if (g.pad[n] < 0 && g.floor[n] < 0) continue;
        const int t = g.tiles[n][0];
        const int nb[] = {index(tx(t) + 1, ty(t)), index(tx(t) - 1, ty(t)), index(tx(t), ty(t) + 1),
                          index(tx(t), ty(t) - 1)};
        for (int k : nb) {
            if (k < 0 || g.node[size_t(k)] < 0) continue;
            const int m = g.node[size_t(k)];
            auto add = [](std::vector<int>& v, int x) {
                if (std::find(v.begin(), v.end(), x) == v.end()) v.push_back(x);
            };
            add(g.pad_links[size_t(m)], int(n));
            if (g.pad[size_t(m)] < 0 && g.floor[size_t(m)] < 0) add(g.pad_exits[n], m);
        }
    }
    // Reach through walls: which nodes a player of each shape reaches from each tile.
    g.near_tile.assign(kShapes, std::vector<std::vector<int>>(cell.size()));
    g.far_inside.assign(kShapes, std::vector<char>(cell.size(), 0));
    g.near_node.assign(kShapes, std::vector<std::vector<char>>(nodes, std::vector<char>(nodes, 0)));
    g.near_sure = g.near_node;
    for (int s = 1; s <= kShapes; ++s)
        for (size_t a = 0; a < cell.size(); ++a) {
            const int na = g.node[a];
            if (na < 0) continue;
            auto& list = g.near_tile[size_t(s - 1)][a];
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx) {
                    const int b = index(tx(int(a)) + dx, ty(int(a)) + dy);
                    if (b < 0 || g.node[size_t(b)] < 0) continue;
                    const int nb = g.node[size_t(b)];
                    if (reach_gap(int(a), b, s) <= kReach) {
                        if (std::find(list.begin(), list.end(), nb) == list.end()) list.push_back(nb);
                        g.near_node[size_t(s - 1)][size_t(na)][size_t(nb)] = 1;
                        // A roaming shape keeps its centre a bounce away from walls, so its box is
                        // seldom at the wall: only a gap that allows for that is reliable.
                        if (reach_gap(int(a), b, s) <= kReach - kBounceSlack)
                            g.near_sure[size_t(s - 1)][size_t(na)][size_t(nb)] = 1;
                    }
                }
            // A shape in the player's own node can drift out of reach when some tile of it is far.
            for (int b : g.tiles[size_t(na)])
                if (reach_gap(int(a), b, s) > kReach + 4) {
                    g.far_inside[size_t(s - 1)][a] = 1;
                    break;
                }
        }
}

// One signal's wave from `tile`: each relay passes it on once, a filter only its own shape, a
// converter changes on its own shape and hands it to the converters beside it; grey doors of the
// shape open and filters feed their gates, whose out pieces start waves of their own. Timing is
// left out: every piece the wave reaches takes it, and what it opens stays open until the next
// action other than walking or firing (the game gives 120 frames).
void Model::fire(int tile, int signal, int turns, uint64_t& circuit, uint32_t& recent) const {
    std::vector<char> done(cell.size(), 0);
    struct Write {
        int tile, signal;
        Writer by;
    };
    std::deque<Write> todo{{tile, signal, by_relay}};
    auto sides = [&](int i) {
        return std::array<int, 4>{index(tx(i) + 1, ty(i)), index(tx(i), ty(i) - 1), index(tx(i) - 1, ty(i)),
                                  index(tx(i), ty(i) + 1)};
    };
    std::vector<char> out_fired(elec.size(), 0);
    while (true) {
        while (!todo.empty()) {
            const Write w = todo.front();
            todo.pop_front();
            if (w.tile < 0 || w.signal == 0) continue;
            const size_t i = size_t(w.tile);
            if (const int d = door_at[i]; d >= 0) {
                const Door& door = doors[size_t(d)];
                if (door.grey && door.recent >= 0 && w.by == by_relay && door_shape(door, turns) == w.signal)
                    recent |= 1u << door.recent;
                continue;
            }
            const int e = elec_at[i];
            if (e < 0 || done[i]) continue;
            const Elec& p = elec[size_t(e)];
            switch (p.type) {
                case Elec::relay_floor:
                case Elec::relay_wall:
                    if (p.once && changed(e, circuit)) break;  // used up: a plain floor now
                    if (w.by != by_relay && w.by != by_filter && w.by != by_out &&
                        !(w.by == by_out_pass && p.type == Elec::relay_floor))
                        break;
                    done[i] = 1;
                    if (p.once) circuit |= uint64_t(1) << p.bit;
                    for (int n : sides(int(i))) todo.push_back({n, w.signal, by_relay});
                    break;
                case Elec::filter:
                    if (w.by != by_relay && w.by != by_filter && w.by != by_out && w.by != by_out_pass) break;
                    if (w.signal != p.shape) break;  // swallowed
                    done[i] = 1;
                    for (int n : sides(int(i))) {
                        const int g = n < 0 ? -1 : elec_at[size_t(n)];
                        if (g >= 0 &&
                            (elec[size_t(g)].type == Elec::and_gate || elec[size_t(g)].type == Elec::or_gate)) {
                            for (const auto& [ft, bit] : elec[size_t(g)].inputs)
                                if (ft == int(i)) recent |= 1u << bit;
                        } else {
                            todo.push_back({n, w.signal, by_filter});
                        }
                    }
                    break;
                case Elec::wall_conv:
                case Elec::floor_conv: {
                    // Which form it stands in now: a temporary one swaps between a wall and a floor.
                    const bool wall_form = solid(int(i), 0, circuit);
                    if (!p.temporary && changed(e, circuit)) break;  // opened or closed for good
                    if (w.by == by_out_pass && wall_form) break;
                    if (w.by == by_wall_conv && !wall_form) break;
                    if (w.by == by_floor_conv && wall_form) break;
                    if (w.signal != p.shape) break;
                    done[i] = 1;
                    circuit ^= uint64_t(1) << p.bit;
                    for (int n : sides(int(i))) todo.push_back({n, w.signal, wall_form ? by_wall_conv : by_floor_conv});
                    break;
                }
                default:
                    break;
            }
        }
        // Gates whose inputs are on start their out pieces.
        bool more = false;
        for (size_t gi = 0; gi < elec.size(); ++gi) {
            const Elec& g = elec[gi];
            if (g.type != Elec::and_gate && g.type != Elec::or_gate) continue;
            int on = 0, shape = 0;
            for (const auto& [ft, bit] : g.inputs)
                if ((recent | always_on) >> bit & 1) ++on, shape = elec[size_t(elec_at[size_t(ft)])].shape;
            const bool fires = g.type == Elec::and_gate ? (on > 0 && on == int(g.inputs.size()) && on <= 3) : on > 0;
            if (!fires) continue;
            for (int n : sides(index(g.x, g.y))) {
                const int o = n < 0 ? -1 : elec_at[size_t(n)];
                if (o < 0 || elec[size_t(o)].type != Elec::out_piece || out_fired[size_t(o)]) continue;
                out_fired[size_t(o)] = 1;
                // An OR gate hands its shape on first; the out piece's own shape follows.
                const int own = elec[size_t(o)].shape;
                const int emit = own ? own : g.type == Elec::or_gate ? shape : 0;
                for (int m2 : sides(n)) todo.push_back({m2, emit, own ? by_out : by_out_pass});
                more = true;
            }
        }
        if (!more) break;
    }
}

// Kinds the model knows, by what they do; anything else that acts is reported as unmodelled.
bool harmless_kind(const std::string& k) {
    static const std::set<std::string> names = {
        "variable_exchange", "camera_dummy", "dialog_position", "player", "finish",        "wall",      "obstacle",
        "obstacle_forever",  "walltog_on",   "walltog_off",     "empty",  "empty_forever", "attention", "ability_see",
        "ability_teleport",  "anim_wall",    "wall_p",          "stars",  "moon",          "caption",   "goals"};
    return names.count(k) || starts_with(k, "tut") || starts_with(k, "set_player_");
}

Model build_model(const Layout& layout, const KindRegistry& kinds, const Catalogue& cat, const SolveOptions& opt) {
    Model m;
    const KindId wall = kinds.id("wall");
    struct Item {
        const Placement* p;
        TileRect t;
        KindId k;
    };
    std::vector<Item> items;
    TileRect area{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const auto& p : layout.pieces) {
        const KindId k = kinds.id(p.kind);
        const TileRect t = tiles_of(p, kinds, cat);
        area = {std::min(area.x0, t.x0), std::min(area.y0, t.y0), std::max(area.x1, t.x1), std::max(area.y1, t.y1)};
        items.push_back({&p, t, k});
    }
    if (items.empty()) return m;
    m.x0 = area.x0 - 1, m.y0 = area.y0 - 1, m.w = area.x1 - area.x0 + 3, m.h = area.y1 - area.y0 + 3;
    m.cell.assign(size_t(m.w) * size_t(m.h), 0);
    m.door_at.assign(m.cell.size(), -1);
    m.button_at.assign(m.cell.size(), -1);
    m.pad_at.assign(m.cell.size(), -1);
    m.elec_at.assign(m.cell.size(), -1);
    int switch_count = 0;
    for (int s = 1; s <= kShapes; ++s)
        if (const Picture* pic = cat.picture(std::string("player_") + kShapeWords[s - 1]))
            m.half[s - 1] = {pic->width / 2 + 2, pic->height / 2 + 2};  // nearer, the contact probe touches the wall

    const KindId films = kinds.id("tutorials");
    int film_start = -1, film_shape = 1;
    for (const Item& it : items) {
        const std::string& name = it.p->kind;
        // A film brings the player in where the game puts it, when the map places none.
        if (films >= 0 && kinds.is_a(it.k, films) && film_start < 0) {
            double x = 0, y = 0;
            if (tutorial_player_start(name, it.p->x, it.p->y, field_number(*it.p, "player_dx", NAN),
                                      field_number(*it.p, "player_dy", NAN), field_number(*it.p, "player_shape", 0), x,
                                      y, film_shape))
                film_start = m.index(int(std::floor(x / kTile)), int(std::floor(y / kTile)));
        }
        const bool is_wall = wall >= 0 && kinds.is_a(it.k, wall);
        const bool banned = opt.banned.count(name) > 0;
        const int ci = m.index(it.t.x0, it.t.y0);
        auto mark = [&](uint8_t bit) {
            for (int y = it.t.y0; y <= it.t.y1; ++y)
                for (int x = it.t.x0; x <= it.t.x1; ++x) m.cell[size_t(m.index(x, y))] |= bit;
        };
        if (banned && starts_with(name, "only_")) {
            // A gate counts the filters beside it: a banned one stays counted but never passes,
            // so the gate needs what that filter would have given.
            mark(kSolid);
            m.elec_at[size_t(ci)] = int(m.elec.size());
            m.elec.push_back({Elec::filter, it.t.x0, it.t.y0, 0});
            continue;
        }
        if (banned) {
            if (is_wall) mark(kSolid);  // an absent door or button leaves a wall
            continue;
        }
        const auto words = split_words(name, '_');
        if (name == "player") {
            if (m.start < 0) {
                m.start = ci;
                for (int sh = 1; sh <= kShapes; ++sh)
                    for (const auto& f : it.p->fields)
                        if (f.name == "picture" && f.text && *f.text == std::string("player_") + kShapeWords[sh - 1])
                            m.start_shape = sh;
            }
        } else if (name == "obstacle") {
            mark(kObstacle);
        } else if (name == "empty") {
            mark(kEmpty);
        } else if (name == "walltog_on") {
            mark(kWallOn);
        } else if (name == "walltog_off") {
            mark(kWallOff);
        } else if (name == "finish") {
            mark(kFinish);
        } else if (starts_with(name, "door_") && is_wall) {
            mark(kSolid);
            Door d{it.t.x0, it.t.y0, 0, 4, false};
            if (name == "door_key") {
                d.shape = 5;
            } else if (words.size() >= 2 && (d.shape = shape_of_word(words[1])) > 0) {
                if (words.size() == 3 && words[2] == "GREY") {
                    d.grey = true;
                    if (m.grey_bits < 16) d.recent = m.grey_bits++;
                    else m.unmodelled.insert("more than 16 grey doors (the rest taken as shut)");
                } else if (words.size() == 3) {
                    for (int r = 0; r < 4; ++r)
                        if (words[2] == kDoorColourWords[r]) d.reality = r;
                }
            } else {
                m.unmodelled.insert("kind " + name);
                continue;
            }
            m.door_at[size_t(ci)] = int(m.doors.size());
            m.doors.push_back(d);
        } else if (starts_with(name, "toggle_") && is_wall) {
            mark(kSolid);
            const int shape = words.size() == 3 ? shape_of_word(words[2]) : 0;
            int type = 0;
            if (words.size() == 3 && words[1] == "negative") type = 1;
            if (words.size() == 3 && words[1] == "wall") type = 2;
            if (words.size() == 3 && words[1] == "door") type = 4;
            if (type == 0 || shape == 0) {
                m.unmodelled.insert("kind " + name);
                continue;
            }
            m.button_at[size_t(ci)] = int(m.buttons.size());
            m.buttons.push_back({it.t.x0, it.t.y0, type, shape});
        } else if (starts_with(name, "enemy_") && words.size() == 2 && shape_of_word(words[1]) > 0) {
            m.shapes.push_back(
                {int(std::floor(it.p->x / kTile)), int(std::floor(it.p->y / kTile)), shape_of_word(words[1])});
        } else if (starts_with(name, "zombie_") && words.size() == 2 && shape_of_word(words[1]) > 0) {
            m.zombies.push_back(
                {int(std::floor(it.p->x / kTile)), int(std::floor(it.p->y / kTile)), shape_of_word(words[1])});
        } else if (name == "key") {
            m.key_tile = m.index(int(std::floor(it.p->x / kTile)), int(std::floor(it.p->y / kTile)));
        } else if (starts_with(name, "surf_reality_")) {
            int to = -1;
            for (int r = 0; r < 4; ++r)
                if (words.size() == 3 && words[2] == kRealityWords[r]) to = r;
            if (to < 0) {
                m.unmodelled.insert("kind " + name);
                continue;
            }
            m.pad_at[size_t(ci)] = int(m.pads.size());
            m.pads.push_back({it.t.x0, it.t.y0, to});
        } else if (starts_with(name, "surf_type1") || starts_with(name, "wallsurf_type1") ||
                   starts_with(name, "only_") || starts_with(name, "surf_type2_") || starts_with(name, "surf_type3_") ||
                   starts_with(name, "wallsurf_type2") || starts_with(name, "wallsurf_type3") || name == "and" ||
                   name == "or" || starts_with(name, "out_")) {
            Elec e{Elec::relay_floor, it.t.x0, it.t.y0};
            const int unlock = converter_unlock_on(*it.p, kinds);
            if (starts_with(name, "surf_type1")) {
                e.once = name == "surf_type1b";
            } else if (starts_with(name, "wallsurf_type1")) {
                e.type = Elec::relay_wall;
            } else if (starts_with(name, "only_")) {
                e.type = Elec::filter, e.shape = shape_of_word(words.back());
            } else if (name == "and" || name == "or") {
                e.type = name == "and" ? Elec::and_gate : Elec::or_gate;
            } else if (starts_with(name, "out_")) {
                e.type = Elec::out_piece, e.shape = shape_of_word(words.back());
            } else {
                e.type = starts_with(name, "wallsurf") ? Elec::wall_conv : Elec::floor_conv;
                e.temporary = name.find("type3") != std::string::npos;
                e.shape = unlock;
            }
            const bool changes = e.once || e.type == Elec::wall_conv || e.type == Elec::floor_conv;
            if (changes) {
                if (switch_count >= 62) {
                    m.unmodelled.insert("more than 62 changing circuit pieces (the rest taken as they start)");
                    mark(is_wall ? kSolid : 0);
                    continue;
                }
                e.bit = switch_count++;
            }
            if (is_wall && e.type != Elec::wall_conv) mark(kSolid);
            m.elec_at[size_t(ci)] = int(m.elec.size());
            m.elec.push_back(e);
        } else if (starts_with(name, "ability_")) {
            int bit = 0;
            if (name == "ability_teleport") bit = 1;
            if (name == "ability_see") bit = 2;
            if (name == "ability_combine") bit = 4;
            if (name == "ability_push") bit = 8, m.unmodelled.insert("pushing");
            if (bit) m.pickups.push_back({it.t.x0, it.t.y0, bit});
        } else {
            if (is_wall) mark(kSolid);
            if (!harmless_kind(name)) m.unmodelled.insert("kind " + name);
        }
    }
    if (m.start < 0 && film_start >= 0) m.start = film_start, m.start_shape = std::clamp(film_shape, 1, kShapes);
    // A gate counts the filters beside it when the level starts; four make it never fire.
    for (Elec& g : m.elec) {
        if (g.type != Elec::and_gate && g.type != Elec::or_gate) continue;
        for (const auto& d : {std::pair{1, 0}, {0, -1}, {-1, 0}, {0, 1}}) {
            const int n = m.index(g.x + d.first, g.y + d.second);
            const int f = n < 0 ? -1 : m.elec_at[size_t(n)];
            if (f < 0 || m.elec[size_t(f)].type != Elec::filter) continue;
            if (m.input_bits >= 32) {
                m.unmodelled.insert("more than 16 gate inputs (the rest taken as off)");
                continue;
            }
            g.inputs.push_back({n, m.input_bits++});
        }
    }
    if (std::any_of(m.elec.begin(), m.elec.end(), [](const Elec& e) { return e.type == Elec::and_gate; }))
        m.unmodelled.insert("an AND gate's inputs fed within its 120 frames by firings that are not in a row");
    if (std::any_of(m.elec.begin(), m.elec.end(), [](const Elec& e) { return e.type == Elec::or_gate; }))
        m.unmodelled.insert("an OR gate's random choice among different shapes (its first input taken)");
    return m;
}

struct Edge {
    int from;
    PlanStep step;
};

std::string describe_state(const Model& m, const State& s) {
    const Config& g = m.cfg(s);
    std::ostringstream o;
    const int t = g.tiles[s.node][0];
    o << "a " << kShapeWords[s.shape - 1] << " near tile (" << m.tx(t) << ", " << m.ty(t) << ")";
    if (s.turns) o << ", doors turned " << int(s.turns) << " times";
    if (s.config & 1) o << ", walls and floor swapped";
    if (s.config & 2) o << ", green walls switched";
    if (s.circuit) o << ", circuit pieces changed (mask " << s.circuit << ")";
    o << ", reality " << kRealityWords[s.reality];
    o << ", " << s.shapes.size() << " roaming shape" << (s.shapes.size() == 1 ? "" : "s");
    if (!s.zombies.empty()) o << ", " << s.zombies.size() << " zorzopine" << (s.zombies.size() == 1 ? "" : "s");
    if (s.key) o << ", the key held";
    if (s.key_at) o << ", the key lying";
    if (s.abilities) o << ", abilities " << int(s.abilities);
    for (uint32_t sh : s.shapes)
        o << (sh == s.shapes[0] ? " (" : ", ") << kShapeWords[(sh >> 16) - 1] << " near tile ("
          << m.tx(g.tiles[sh & 0xffff][0]) << ", " << m.ty(g.tiles[sh & 0xffff][0]) << ")";
    if (!s.shapes.empty()) o << ")";
    for (uint32_t z : s.zombies)
        o << "; zorzopine of rank " << (z >> 16) << " near tile (" << m.tx(g.tiles[z & 0xffff][0]) << ", "
          << m.ty(g.tiles[z & 0xffff][0]) << ")";
    return o.str();
}

}  // namespace

std::optional<std::vector<std::string>> needed_kinds(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const size_t at = line.find("# needs:");
        if (at == std::string::npos || line.find_first_not_of(" \t") != at) continue;
        std::vector<std::string> out;
        std::string rest = line.substr(at + 8);
        for (char& c : rest)
            if (c == ',' || c == '\t' || c == '\r') c = ' ';
        for (auto w : split_words(rest, ' ')) {
            // KIND(floor): the engine search bans it to floor; the model bans it as ever.
            if (const size_t paren = w.find("(floor)"); paren != std::string::npos) w.erase(paren);
            if (w != "none" && !w.empty()) out.push_back(w);
        }
        return out;
    }
    return std::nullopt;
}

SolveResult solve_level(const std::string& text, const std::string& file, const KindRegistry& kinds,
                        const Catalogue& cat, const Legend& legend, const SolveOptions& options) {
    SolveResult r;
    LoadResult lr = parse_layout(text, file, kinds, &cat, legend);
    if (!lr.layout) {
        r.problems.push_back("does not load: " + lr.error);
        return r;
    }
    r.loaded = true;
    Model m = build_model(*lr.layout, kinds, cat, options);
    r.unmodelled.assign(m.unmodelled.begin(), m.unmodelled.end());
    if (m.start < 0) {
        r.problems.push_back("has no player, nor a film to bring one, to start the search from");
        return r;
    }
    if (m.cfg(0, 0).node[size_t(m.start)] < 0) {
        r.problems.push_back("the player starts inside a wall");
        return r;
    }

    State start;
    start.node = uint16_t(m.cfg(0, 0).node[size_t(m.start)]);
    if (m.cfg(0, 0).pad[start.node] >= 0) start.reality = uint8_t(m.pads[size_t(m.cfg(0, 0).pad[start.node])].to);
    start.shape = uint8_t(m.start_shape);
    for (const PlacedShape& s : m.shapes) {
        const int i = m.index(s.x, s.y);
        const int n = i >= 0 ? m.cfg(0, 0).node[size_t(i)] : -1;
        if (n < 0) {
            m.notes.push_back("a roaming shape at tile (" + std::to_string(s.x) + ", " + std::to_string(s.y) +
                              ") starts inside a wall");
            continue;
        }
        start.shapes.push_back(uint32_t(s.code) << 16 | uint32_t(n));
        const auto& links = m.cfg(0, 0).pad_links[size_t(n)];
        if (std::any_of(links.begin(), links.end(), [&](int p) { return m.cfg(0, 0).pad[size_t(p)] >= 0; }))
            r.problems.push_back("the roaming shape at tile (" + std::to_string(s.x) + ", " + std::to_string(s.y) +
                                 ") can drift onto a reality pad and switch the reality at random");
    }
    std::sort(start.shapes.begin(), start.shapes.end());
    for (const PlacedShape& z : m.zombies) {
        const int i = m.index(z.x, z.y);
        const int n = i >= 0 ? m.cfg(0, 0).node[size_t(i)] : -1;
        if (n >= 0) start.zombies.push_back(uint32_t(z.code) << 16 | uint32_t(n));
    }
    std::sort(start.zombies.begin(), start.zombies.end());
    if (m.key_tile >= 0 && m.cfg(0, 0).node[size_t(m.key_tile)] >= 0)
        start.key_at = uint16_t(m.cfg(0, 0).node[size_t(m.key_tile)] + 1);
    // A roaming shape penned on a relay floor fires it every 120 frames for the whole level: the
    // gate inputs its wave reaches stay on, and what it changes is changed from the start.
    for (const PlacedShape& sh : m.shapes) {
        const int i = m.index(sh.x, sh.y);
        if (i < 0 || m.floor_at(i, 0) < 0) continue;
        const Config& g0 = m.cfg(0, 0);
        const int n = g0.node[size_t(i)];
        if (n < 0 || !g0.pad_exits[size_t(n)].empty()) continue;  // not penned: it drifts off and on
        uint32_t inputs = 0;
        m.fire(i, sh.code, 0, start.circuit, inputs);
        m.always_on |= inputs & ~((1u << m.grey_bits) - 1);
        m.notes.push_back("the " + std::string(kShapeWords[sh.code - 1]) + " penned on the relay floor at tile (" +
                          std::to_string(sh.x) + ", " + std::to_string(sh.y) + ") keeps firing it");
    }
    if (m.floor_at(m.start, 0) >= 0) {
        m.fire(m.start, start.shape, 0, start.circuit, start.recent);
        start.node = uint16_t(m.cfg(start).node[size_t(m.start)]);
    }
    for (uint32_t sh : start.shapes)
        for (int p : m.cfg(0, 0).pad_links[sh & 0xffff])
            if (m.cfg(0, 0).floor[size_t(p)] >= 0) {
                const int t = m.cfg(0, 0).tiles[size_t(p)][0];
                m.notes.push_back("a roaming shape can drift onto the relay floor at tile (" + std::to_string(m.tx(t)) +
                                  ", " + std::to_string(m.ty(t)) + ") and fire it");
            }

    std::set<std::string> split_drift_pads, split_drift_floors;
    // Breadth first from the start; `sure` keeps to absorbs that do not wait on luck.
    auto search = [&](bool sure, SolveResult& r) {
        std::vector<State> states{start};
        std::vector<Edge> parent{{-1, {}}};
        std::vector<std::vector<int>> succ(1);
        std::unordered_map<std::string, int> seen{{start.key_string(), 0}};
        std::vector<int> goals;
        std::vector<char> is_goal{0};

        auto remap = [&](const State& from, State& to) {
            // Walls moved: each roaming shape goes to the new region that holds most of its old one.
            const Config& a = m.cfg(from);
            const Config& b = m.cfg(to);
            auto moved = [&](int node) {
                std::map<int, int> votes;
                for (int t : a.tiles[size_t(node)])
                    if (b.node[size_t(t)] >= 0) ++votes[b.node[size_t(t)]];
                if (votes.empty()) return -1;  // walled in where it stood: it bounces out somewhere, or is lost
                return std::max_element(votes.begin(), votes.end(),
                                        [](auto& x, auto& y) { return x.second < y.second; })
                    ->first;
            };
            auto all = [&](const std::vector<uint32_t>& in) {
                std::vector<uint32_t> out;
                for (uint32_t s : in)
                    if (const int n = moved(int(s & 0xffff)); n >= 0) out.push_back((s & 0xffff0000u) | uint32_t(n));
                std::sort(out.begin(), out.end());
                return out;
            };
            to.shapes = all(from.shapes);
            to.zombies = all(from.zombies);
            if (from.key_at) to.key_at = uint16_t(moved(from.key_at - 1) + 1);
        };
        // The player arrives on `tile`: a relay floor there fires with its shape.
        auto settle = [&](const State& from, State& s, int tile) {
            if (m.floor_at(tile, s.circuit) < 0) return;
            const uint64_t before = s.circuit;
            m.fire(tile, s.shape, s.turns, s.circuit, s.recent);
            if (s.circuit == before) return;
            remap(from, s);
            s.node = uint16_t(m.cfg(s).node[size_t(tile)]);
        };

        for (size_t head = 0; head < states.size(); ++head) {
            if (is_goal[head]) continue;
            if (states.size() > options.max_states) {
                r.complete = false;
                break;
            }
            const State cur = states[head];
            const Config& g = m.cfg(cur);
            const auto& here = g.tiles[cur.node];
            std::vector<std::pair<State, PlanStep>> next;
            auto at = [&](int t) { return std::make_pair(m.tx(t), m.ty(t)); };

            // Moves, one group per mechanic. A new mechanic adds its pieces to Model (built in
            // build_model), any state it keeps to State and its key_string, and a group of moves
            // here: zorzopines would track their rank and region like the roaming shapes and leave
            // the key (State::key) when they burst; grey doors would open where a modelled signal
            // reaches them. Until then build_model names them in `unmodelled`.

            // Doors and buttons touched from a tile of this node.
            for (int t : here) {
                const int nb[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
                for (const auto& d : nb) {
                    const int pt = m.index(m.tx(t) + d[0], m.ty(t) + d[1]);
                    if (pt < 0) continue;
                    if (const int di = m.door_at[size_t(pt)]; di >= 0) {
                        const Door& door = m.doors[size_t(di)];
                        const int land = m.index(m.tx(pt) + d[0], m.ty(pt) + d[1]);
                        if (land < 0 || m.solid(land, cur.config, cur.circuit) || g.node[size_t(land)] < 0) continue;
                        const int shape = m.door_shape(door, cur.turns);
                        const bool opened = !door.grey || (door.recent >= 0 && (cur.recent >> door.recent & 1));
                        const bool fits = shape == 5 ? cur.key == 1 : shape == cur.shape && opened;
                        const bool real = door.reality == 4 || door.reality == cur.reality;
                        if (!fits || !real) continue;
                        State s = cur;
                        s.node = uint16_t(g.node[size_t(land)]);
                        if (g.pad[s.node] >= 0) s.reality = uint8_t(m.pads[size_t(g.pad[s.node])].to);
                        settle(cur, s, land);
                        PlanStep st;
                        st.kind = PlanStep::Kind::pass_door;
                        std::tie(st.stand_x, st.stand_y) = at(t);
                        std::tie(st.piece_x, st.piece_y) = at(pt);
                        std::tie(st.land_x, st.land_y) = at(land);
                        st.text = std::string("pass the ") + (shape == 5 ? "key" : kShapeWords[shape - 1]) +
                                  (door.grey ? " grey" : "") + " door";
                        next.push_back({s, st});
                    }
                    if (const int bi = m.button_at[size_t(pt)]; bi >= 0) {
                        const Button& b = m.buttons[size_t(bi)];
                        if (b.shape != 0 && b.shape != cur.shape) continue;
                        PlanStep st;
                        st.kind = PlanStep::Kind::press_button;
                        std::tie(st.stand_x, st.stand_y) = at(t);
                        std::tie(st.piece_x, st.piece_y) = at(pt);
                        State s = cur;
                        if (b.type == 4) {
                            s.turns = uint8_t((cur.turns + 1) % 4);
                            st.text = std::string("press the ") + kShapeWords[b.shape - 1] + " door button";
                            st.land_x = st.stand_x, st.land_y = st.stand_y;
                            next.push_back({s, st});
                        } else if (b.type == 2) {
                            s.config = uint8_t(cur.config ^ 2);
                            if (m.solid(t, s.config, s.circuit)) continue;  // it would raise a wall under the player
                            s.node = uint16_t(m.cfg(s).node[size_t(t)]);
                            remap(cur, s);
                            st.text = std::string("press the ") + kShapeWords[b.shape - 1] + " wall button";
                            st.land_x = st.stand_x, st.land_y = st.stand_y;
                            next.push_back({s, st});
                        } else if (b.type == 1) {
                            // The player stands on the button and walks off it where no wall stands.
                            s.config = uint8_t(cur.config ^ 1);
                            remap(cur, s);
                            const Config& ng = m.cfg(s);
                            for (const auto& e : nb) {
                                const int off = m.index(m.tx(pt) + e[0], m.ty(pt) + e[1]);
                                if (off < 0 || m.solid(off, s.config, s.circuit) || ng.node[size_t(off)] < 0) continue;
                                State s2 = s;
                                s2.node = uint16_t(ng.node[size_t(off)]);
                                if (ng.pad[s2.node] >= 0) s2.reality = uint8_t(m.pads[size_t(ng.pad[s2.node])].to);
                                settle(s, s2, off);
                                PlanStep st2 = st;
                                std::tie(st2.land_x, st2.land_y) = at(off);
                                st2.text = std::string("press the ") + kShapeWords[b.shape - 1] + " negative button";
                                next.push_back({s2, st2});
                            }
                        }
                    }
                }
            }

            // Absorbing: a visible shape of this reality in reach, small enough to join.
            for (size_t i = 0; i < cur.shapes.size(); ++i) {
                const int code = int(cur.shapes[i] >> 16), node = int(cur.shapes[i] & 0xffff);
                if (code != cur.reality + 1 || code + cur.shape > kShapes) continue;
                if (!(sure ? g.near_sure : g.near_node)[size_t(cur.shape - 1)][cur.node][size_t(node)]) continue;
                if (i > 0 && cur.shapes[i] == cur.shapes[i - 1]) continue;  // the same move twice
                State s = cur;
                s.shape = uint8_t(cur.shape + code);
                s.shapes.erase(s.shapes.begin() + long(i));
                PlanStep st;
                st.kind = PlanStep::Kind::absorb;
                st.code = code;
                for (int t : g.tiles[size_t(node)]) st.region.push_back(at(t));
                // Stand where the shape's region comes nearest.
                double best = 1e9;
                for (int a : here)
                    for (int b : g.tiles[size_t(node)])
                        if (double d = m.reach_gap(a, b, cur.shape); d < best)
                            best = d, std::tie(st.stand_x, st.stand_y) = at(a);
                st.text =
                    std::string("absorb a ") + kShapeWords[code - 1] + (node == cur.node ? "" : " through the wall");
                next.push_back({s, st});
            }

            // Splitting: somewhere in this node no visible shape is in reach.
            if (cur.shape > 1 && g.pad[cur.node] < 0 && g.floor[cur.node] < 0) {
                std::vector<char> visible(g.tiles.size(), 0);
                for (uint32_t sh : cur.shapes)
                    if (int(sh >> 16) == cur.reality + 1) visible[sh & 0xffff] = 1;
                int spot = -1, spot_open = -1;
                for (int a : here) {
                    bool ok = !visible[cur.node] || g.far_inside[size_t(cur.shape - 1)][size_t(a)];
                    for (int n : g.near_tile[size_t(cur.shape - 1)][size_t(a)])
                        if (n != cur.node && visible[size_t(n)]) ok = false;
                    if (!ok) continue;
                    // Prefer a tile with free tiles all round: no wall to touch while splitting.
                    int open = 0;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            open += !m.solid(m.index(m.tx(a) + dx, m.ty(a) + dy), cur.config, cur.circuit);
                    if (open > spot_open) spot = a, spot_open = open;
                }
                if (spot >= 0) {
                    State s = cur;
                    s.shape = uint8_t(cur.shape - 1);
                    s.shapes.push_back(1u << 16 | cur.node);
                    std::sort(s.shapes.begin(), s.shapes.end());
                    for (int p : g.pad_links[cur.node])
                        (g.pad[size_t(p)] >= 0 ? split_drift_pads : split_drift_floors)
                            .insert("tile (" + std::to_string(m.tx(spot)) + ", " + std::to_string(m.ty(spot)) + ")");
                    PlanStep st;
                    st.kind = PlanStep::Kind::split;
                    std::tie(st.stand_x, st.stand_y) = at(spot);
                    st.text = "split off a dot";
                    next.push_back({s, st});
                }
            }

            // Reality pads: step over one into any region it touches.
            auto cross = [&](int pad_node, bool from_pad) {
                const Pad& pad = m.pads[size_t(g.pad[size_t(pad_node)])];
                for (int exit : g.pad_exits[size_t(pad_node)]) {
                    State s = cur;
                    s.reality = uint8_t(pad.to);
                    s.node = uint16_t(exit);
                    if (s.key_string() == cur.key_string()) continue;
                    PlanStep st;
                    st.kind = PlanStep::Kind::cross_pad;
                    st.stand_x = pad.x, st.stand_y = pad.y;
                    // Land on the exit's tile beside the pad.
                    for (int t : g.tiles[size_t(exit)])
                        if (std::abs(m.tx(t) - pad.x) + std::abs(m.ty(t) - pad.y) == 1)
                            std::tie(st.land_x, st.land_y) = at(t);
                    st.text =
                        std::string(from_pad ? "step off the " : "step over the ") + kRealityWords[pad.to] + " pad";
                    next.push_back({s, st});
                }
            };
            if (g.pad[cur.node] >= 0) cross(cur.node, true);
            for (int p : g.pad_links[cur.node])
                if (g.pad[size_t(p)] >= 0) cross(p, false);

            // The combine ability works by touch on any roaming shape the view can be moved to, seen
            // or not: take a dot out of one, or join two of one region (no wall between) into one.
            if (cur.abilities & 4)
                for (size_t i = 0; i < cur.shapes.size(); ++i) {
                    if (i > 0 && cur.shapes[i] == cur.shapes[i - 1]) continue;
                    const int code = int(cur.shapes[i] >> 16), node = int(cur.shapes[i] & 0xffff);
                    PlanStep st;
                    st.code = code;
                    for (int t : g.tiles[size_t(node)]) st.region.push_back(at(t));
                    std::tie(st.stand_x, st.stand_y) = at(here[0]);
                    if (code >= 2) {
                        State s = cur;
                        s.shapes[i] = uint32_t(code - 1) << 16 | uint32_t(node);
                        s.shapes.push_back(1u << 16 | uint32_t(node));
                        std::sort(s.shapes.begin(), s.shapes.end());
                        st.kind = PlanStep::Kind::combine_take;
                        st.text = std::string("take a dot out of the ") + kShapeWords[code - 1];
                        next.push_back({s, st});
                    }
                    for (size_t j = i + 1; j < cur.shapes.size(); ++j) {
                        const int c2 = int(cur.shapes[j] >> 16);
                        if (int(cur.shapes[j] & 0xffff) != node || code + c2 > kShapes) continue;
                        if (j > i + 1 && cur.shapes[j] == cur.shapes[j - 1]) continue;
                        State s = cur;
                        s.shapes.erase(s.shapes.begin() + long(j));
                        s.shapes[i] = uint32_t(code + c2) << 16 | uint32_t(node);
                        std::sort(s.shapes.begin(), s.shapes.end());
                        PlanStep jt = st;
                        jt.kind = PlanStep::Kind::combine_join;
                        jt.text = std::string("join the ") + kShapeWords[code - 1] + " and the " + kShapeWords[c2 - 1] +
                                  " into a " + kShapeWords[code + c2 - 1];
                        next.push_back({s, jt});
                    }
                }

            // Zorzopines: one eats a roaming shape of its rank in its region (seen or not); past a
            // square it bursts and leaves the key there. The player takes a key in its region.
            for (size_t zi = 0; zi < cur.zombies.size(); ++zi) {
                const int rank = int(cur.zombies[zi] >> 16), zn = int(cur.zombies[zi] & 0xffff);
                if (zi > 0 && cur.zombies[zi] == cur.zombies[zi - 1]) continue;
                for (size_t i = 0; i < cur.shapes.size(); ++i) {
                    const int code = int(cur.shapes[i] >> 16), node = int(cur.shapes[i] & 0xffff);
                    if (code != rank || node != zn || (i > 0 && cur.shapes[i] == cur.shapes[i - 1])) continue;
                    State s = cur;
                    s.shapes.erase(s.shapes.begin() + long(i));
                    s.zombies.erase(s.zombies.begin() + long(zi));
                    PlanStep st;
                    st.kind = PlanStep::Kind::zombie_eats;
                    st.code = code;
                    for (int t : g.tiles[size_t(zn)]) st.region.push_back(at(t));
                    std::tie(st.stand_x, st.stand_y) = at(here[0]);
                    if (rank * 2 > kShapes) {
                        if (s.key_at || s.key) continue;  // a second key changes nothing
                        s.key_at = uint16_t(zn + 1);
                        st.text = std::string("wait for the zorzopine to eat the ") + kShapeWords[code - 1] +
                                  " and burst into the key";
                    } else {
                        s.zombies.push_back(uint32_t(rank * 2) << 16 | uint32_t(zn));
                        std::sort(s.zombies.begin(), s.zombies.end());
                        st.text = std::string("wait for the zorzopine to eat the ") + kShapeWords[code - 1];
                    }
                    next.push_back({s, st});
                }
            }
            if (cur.key_at == cur.node + 1) {
                State s = cur;
                s.key_at = 0, s.key = 1;
                PlanStep st;
                st.kind = PlanStep::Kind::take_key;
                std::tie(st.stand_x, st.stand_y) = at(here[0]);
                for (int t : here) st.region.push_back(at(t));
                st.text = "take the key";
                next.push_back({s, st});
            }

            // Relay floors: stepping on one fires it with the player's shape; standing on, it fires
            // again every 120 frames; stepping off is walking.
            auto onto = [&](int floor_node, PlanStep::Kind kind, const char* verb) {
                const int t = g.tiles[size_t(floor_node)][0];
                State s = cur;
                s.node = uint16_t(floor_node);
                settle(cur, s, t);
                if (s.key_string() == cur.key_string()) return;
                PlanStep st;
                st.kind = kind;
                std::tie(st.stand_x, st.stand_y) = at(t);
                st.land_x = st.stand_x, st.land_y = st.stand_y;
                st.text = std::string(verb) + " the relay floor as a " + kShapeWords[cur.shape - 1];
                next.push_back({s, st});
            };
            for (int p : g.pad_links[cur.node])
                if (g.floor[size_t(p)] >= 0) onto(p, PlanStep::Kind::step_on_floor, "step onto");
            if (g.floor[cur.node] >= 0) {
                onto(int(cur.node), PlanStep::Kind::wait_on_floor, "wait on");
                for (int exit : g.pad_exits[cur.node]) {
                    State s = cur;
                    s.node = uint16_t(exit);
                    PlanStep st;
                    st.kind = PlanStep::Kind::step_off_floor;
                    std::tie(st.stand_x, st.stand_y) = at(here[0]);
                    for (int t : g.tiles[size_t(exit)])
                        if (std::abs(m.tx(t) - st.stand_x) + std::abs(m.ty(t) - st.stand_y) == 1)
                            std::tie(st.land_x, st.land_y) = at(t);
                    st.text = "step off the relay floor";
                    next.push_back({s, st});
                }
            }

            // Pickups in this node.
            for (int pi : g.pickups[cur.node]) {
                const Pickup& p = m.pickups[size_t(pi)];
                if (cur.abilities & p.bit) continue;
                State s = cur;
                s.abilities = uint8_t(cur.abilities | p.bit);
                PlanStep st;
                st.kind = PlanStep::Kind::take_pickup;
                st.stand_x = p.x, st.stand_y = p.y;
                st.text = "take the ability";
                next.push_back({s, st});
            }
            // The teleport ability switches the reality anywhere.
            if (cur.abilities & 1)
                for (int dir : {-1, 1}) {
                    State s = cur;
                    s.reality = uint8_t((cur.reality + 4 + dir) % 4);
                    PlanStep st;
                    st.kind = dir < 0 ? PlanStep::Kind::reality_prev : PlanStep::Kind::reality_next;
                    st.text = std::string("switch to the ") + kRealityWords[s.reality] + " reality";
                    next.push_back({s, st});
                }

            // A zorzopine of the player's shape in its region hunts it, slowly: the player may arrive
            // so or become so there, but its next action must take it out of the region or out of
            // that shape, or the zorzopine eats it and the attempt ends.
            auto hunted = [](const State& x) {
                return std::any_of(x.zombies.begin(), x.zombies.end(),
                                   [&](uint32_t z) { return int(z >> 16) == x.shape && int(z & 0xffff) == x.node; });
            };
            const bool cur_hunted = hunted(cur);
            for (auto& [s, st] : next) {
                if (hunted(s) && (cur_hunted || st.kind == PlanStep::Kind::zombie_eats)) continue;
                if (cur_hunted &&
                    (st.kind == PlanStep::Kind::zombie_eats || (s.node == cur.node && s.shape == cur.shape)))
                    continue;
                if (hunted(s)) st.text += " (then quick: a zorzopine here hunts that shape)";
                // What a signal opened lasts while the player walks on or fires again.
                if (st.kind != PlanStep::Kind::pass_door && st.kind != PlanStep::Kind::step_on_floor &&
                    st.kind != PlanStep::Kind::wait_on_floor && st.kind != PlanStep::Kind::step_off_floor)
                    s.recent = 0;
                st.shape = cur.shape;
                st.reality = s.reality;
                const std::string k = s.key_string();
                auto [it, fresh] = seen.emplace(k, int(states.size()));
                if (fresh) {
                    states.push_back(s);
                    parent.push_back({int(head), st});
                    succ.emplace_back();
                    const bool goal = m.cfg(s).finish[s.node] != 0;
                    is_goal.push_back(goal);
                    if (goal) goals.push_back(int(states.size()) - 1);
                }
                succ[head].push_back(it->second);
            }
        }
        // The start itself may stand in the finish's region.
        if (m.cfg(0, 0).finish[start.node]) {
            is_goal[0] = 1;
            goals.insert(goals.begin(), 0);
        }

        r.states = states.size();
        if (!goals.empty()) {
            r.solvable = true;
            // Breadth first: the first goal found is the nearest.
            const int goal = *std::min_element(goals.begin(), goals.end());
            std::vector<PlanStep> plan;
            for (int s = goal; parent[size_t(s)].from >= 0; s = parent[size_t(s)].from)
                plan.push_back(parent[size_t(s)].step);
            std::reverse(plan.begin(), plan.end());
            r.plan_length = int(plan.size());
            const State& gs = states[size_t(goal)];
            PlanStep fin;
            fin.kind = PlanStep::Kind::finish;
            fin.shape = gs.shape;
            fin.reality = gs.reality;
            const Config& g = m.cfg(gs);
            for (int t : g.tiles[gs.node])
                if (m.cell[size_t(t)] & kFinish) {
                    fin.stand_x = m.tx(t), fin.stand_y = m.ty(t);
                    break;
                }
            fin.text = "walk onto the green area";
            plan.push_back(fin);
            r.plan = plan;
        }
        // Dead ends: reachable states that reach no goal.
        if (r.complete) {
            std::vector<std::vector<int>> pred(states.size());
            for (size_t i = 0; i < succ.size(); ++i)
                for (int j : succ[i]) pred[size_t(j)].push_back(int(i));
            std::vector<char> live(states.size(), 0);
            std::deque<int> todo(goals.begin(), goals.end());
            for (int gi : goals) live[size_t(gi)] = 1;
            while (!todo.empty()) {
                const int s = todo.front();
                todo.pop_front();
                for (int p : pred[size_t(s)])
                    if (!live[size_t(p)]) live[size_t(p)] = 1, todo.push_back(p);
            }
            for (size_t i = 0; i < states.size(); ++i)
                if (!live[i]) {
                    // A zorzopine that eats the player opens the restart dialog itself.
                    if (std::any_of(states[i].zombies.begin(), states[i].zombies.end(), [&](uint32_t z) {
                            return int(z >> 16) == states[i].shape && int(z & 0xffff) == states[i].node;
                        })) {
                        ++r.eaten_states;
                        continue;
                    }
                    if (r.stuck_states++ == 0) r.stuck_example = describe_state(m, states[i]);
                }
        }
    };
    search(false, r);
    if (r.solvable) {
        // The plan to replay: the shortest one that needs no lucky reach through a wall.
        SolveResult sure = r;
        search(true, sure);
        if (sure.solvable) {
            if (sure.plan_length > r.plan_length)
                m.notes.push_back("a plan of " + std::to_string(r.plan_length) +
                                  " actions reaches a shape through a wall only when it drifts close");
            r.plan = sure.plan;
            r.plan_length = sure.plan_length;
        } else {
            m.notes.push_back("every plan needs a shape to drift close to a wall");
        }
    }
    for (const auto& p : split_drift_floors)
        m.notes.push_back("a dot split off near " + p + " can drift onto a relay floor and fire it");
    for (const auto& p : split_drift_pads)
        m.notes.push_back("a dot split off near " + p + " can drift onto a reality pad");
    r.problems.insert(r.problems.end(), m.problems.begin(), m.problems.end());
    r.notes = m.notes;
    return r;
}

LevelProof prove_level(const std::string& name, const std::string& text, const std::string& file,
                       const KindRegistry& kinds, const Catalogue& cat, const Legend& legend) {
    LevelProof p;
    p.name = name;
    p.full = solve_level(text, file, kinds, cat, legend);
    p.problems = p.full.problems;
    if (!p.full.loaded) return p;
    if (!p.full.complete) p.problems.push_back("the search stopped at " + std::to_string(p.full.states) + " states");
    // A level whose way out runs through a mechanic the model lacks (a circuit, a gun, a link)
    // cannot be finished in the model; there its replay is the proof, and banning a needed piece
    // or looking for dead ends would prove nothing.
    const bool beyond_model = !p.full.solvable && !p.full.unmodelled.empty();
    if (beyond_model)
        p.full.notes.push_back("not finished in the model: its way out runs through what the model lacks");
    if (!p.full.solvable && !beyond_model) p.problems.push_back("cannot be finished");
    if (p.full.stuck_states && !beyond_model)
        p.problems.push_back(std::to_string(p.full.stuck_states) + " stuck states, for example " +
                             p.full.stuck_example);
    const auto needs = needed_kinds(text);
    if (!needs) {
        p.problems.push_back("has no \"# needs:\" line naming the pieces its idea needs");
        return p;
    }
    p.needs = *needs;
    LoadResult lr = parse_layout(text, file, kinds, &cat, legend);
    for (const auto& kind : p.needs) {
        if (kinds.id(kind) < 0) {
            p.problems.push_back("needs an unknown kind " + kind);
            continue;
        }
        const bool present = lr.layout && std::any_of(lr.layout->pieces.begin(), lr.layout->pieces.end(),
                                                      [&](const Placement& q) { return q.kind == kind; });
        if (!present) {
            p.problems.push_back("needs " + kind + " but holds none");
            continue;
        }
        if (beyond_model) continue;
        SolveOptions o;
        o.banned = {kind};
        const SolveResult without = solve_level(text, file, kinds, cat, legend, o);
        p.banned_solvable.push_back({kind, without.solvable});
        // A piece the model does not know (a zorzopine) is not proved needed by banning it.
        const bool known =
            std::find(p.full.unmodelled.begin(), p.full.unmodelled.end(), "kind " + kind) == p.full.unmodelled.end();
        // A floor that only ever turns into a wall, or a zorzopine in the way, is the puzzle's
        // hurdle, not its tool: it is needed when the way is longer with it.
        const bool hurdle =
            starts_with(kind, "surf_type2") || starts_with(kind, "surf_type3") || starts_with(kind, "zombie_");
        // A zorzopine the plan never feeds is a danger to pass: banning it makes the way easier,
        // not impossible, and the model does not weigh how near the danger comes.
        const bool fed = std::any_of(p.full.plan.begin(), p.full.plan.end(),
                                     [](const PlanStep& st) { return st.kind == PlanStep::Kind::zombie_eats; });
        const bool danger = starts_with(kind, "zombie_") && !fed;
        if (without.solvable && !known)
            p.full.notes.push_back(kind + " is not proved needed: the model does not know what it does");
        else if (without.solvable && danger)
            p.full.notes.push_back(kind + " is a danger the plan passes, not a piece it uses: not proved needed");
        else if (without.solvable && hurdle && without.plan_length < p.full.plan_length)
            p.full.notes.push_back(kind + " is a hurdle: without it the plan takes " +
                                   std::to_string(without.plan_length) + " actions, not " +
                                   std::to_string(p.full.plan_length));
        else if (without.solvable) p.problems.push_back(kind + " is not needed: the level is finished without it");
    }
    return p;
}

std::vector<LevelProof> prove_all_levels(const std::string& data_dir, const KindRegistry& kinds, const Catalogue& cat) {
    Legend legend;
    const std::string legend_error = load_shared_legend(data_dir, kinds, legend);
    std::vector<LevelProof> out;
    for (const auto& path : shipped_level_files(data_dir)) {
        const std::string name = std::filesystem::path(path).stem().string();
        if (auto text = read_text_file(path)) {
            out.push_back(prove_level(name, *text, path, kinds, cat, legend));
        } else {
            LevelProof p;
            p.name = name;
            p.problems.push_back("cannot be read");
            out.push_back(p);
        }
        if (!legend_error.empty()) out.back().problems.push_back("shared legend: " + legend_error);
    }
    return out;
}

std::string describe(const PlanStep& s) {
    std::ostringstream o;
    o << s.text;
    if (s.stand_x >= 0) o << " at (" << s.stand_x << ", " << s.stand_y << ")";
    return o.str();
}

std::string describe(const LevelProof& p) {
    std::ostringstream o;
    o << p.name << ": " << (p.ok() ? "ok" : "FAILED");
    if (p.full.loaded) {
        o << " (plan " << p.full.plan_length << ", " << p.full.states << " states, " << p.full.stuck_states
          << " stuck, needs ";
        if (p.needs.empty()) o << "none";
        for (size_t i = 0; i < p.needs.size(); ++i) o << (i ? " " : "") << p.needs[i];
        o << ")";
    }
    for (const auto& x : p.problems) o << "\n  " << x;
    for (const auto& x : p.full.unmodelled) o << "\n  not modelled: " << x << " (its replay is its proof)";
    for (const auto& x : p.full.notes) o << "\n  note: " << x;
    return o.str();
}

}  // namespace tess
