// engine_search.cpp: the moves, the state abstraction and the breadth-first search over the engine.
#include "engine_search.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <unordered_map>

#include "game/assets.hpp"
#include "game/game.hpp"
#include "game/kind.hpp"
#include "game/screens.hpp"
#include "game/shapes.hpp"
#include "game/snapshot.hpp"
#include "platform/headless.hpp"
#include "solver_drive.hpp"

namespace tess {

namespace {

constexpr double kTile = 32;
constexpr int kActionKey = 32;

int tile_of(double v) { return int(std::floor(v / kTile)); }

uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h * 0x100000001B3ull;
}

// One game played by the search, with its own headless platform.
struct Engine {
    HeadlessPlatform hp;
    Game game;
    std::string screen;
    int level = 0;
    PieceId controller = 0;  // the level controller's id: another one means the level restarted
    std::vector<InputFrame>* log = nullptr;

    Engine(const LevelSource& src, const KindRegistry& kinds, const Catalogue& cat, uint64_t seed)
        : hp(cat, 1280, 720), game(kinds, cat, hp.platform(), options(seed)), screen(src.screen) {
        const std::string text = src.text, file = src.file, name = src.screen;
        game.set_layout_source(
            [text, name, dir = cat.data_dir()](const std::string& s) -> std::optional<std::string> {
                if (s == name) return text;
                return read_text_file(dir + "/levels/" + s + ".txt");
            },
            [file, name](const std::string& s) { return s == name ? file : "data/levels/" + s + ".txt"; });
        game.start_screen(screen);
        level = level_number(screen);
        if (Piece* c = game.first(KindName("variable_exchange"))) controller = c->id;
    }
    static GameOptions options(uint64_t seed) {
        GameOptions o;
        o.seed = seed;
        o.start_screen = "";
        return o;
    }
    void frame(const InputFrame& in) {
        if (log) log->push_back(in);
        game.frame(in);
    }
    Piece* player() {
        if (Piece* p = game.first(KindName("player"))) return p;
        return game.first(KindName("player1"));
    }
    bool finished() {
        Piece* p = game.first(KindName("player"));
        return (p && p->get("playerState") > 7.5) || (level > 0 && game.globals.finished_levels[size_t(level)] == 1) ||
               game.exists(KindName("next_level_dialog"));
    }
    // Eaten, shot, or the level started over: this attempt is over.
    bool lost() { return !lost_why().empty(); }
    std::string lost_why() {
        if (game.ended()) return "the game ended";
        if (game.screen() != screen) return "the screen changed to " + game.screen();
        if (game.exists(KindName("restart_dialog"))) return "eaten or shot";
        Piece* c = game.first(KindName("variable_exchange"));
        if (controller && (!c || c->id != controller)) return "the level started over";
        return {};
    }
    int reality() {
        Piece* c = game.first(KindName("change_reality"));
        return c ? c->get_int("currentReality") : 0;
    }
};

// Which tiles are solid, from the pieces standing now.
struct Grid {
    int w = 0, h = 0;
    std::vector<char> solid, special;  // special: pads, floors that fire, pickups: walked only on purpose
    bool in(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    size_t at(int x, int y) const { return size_t(y) * size_t(w) + size_t(x); }
    bool blocked(int x, int y) const { return !in(x, y) || solid[at(x, y)]; }
};

bool special_kind(const std::string& k) {
    return k == "finish" || k.rfind("surf_", 0) == 0 || k.rfind("ability_", 0) == 0 || k.rfind("move_", 0) == 0 ||
           k.rfind("speed_", 0) == 0 || k.rfind("teleport_", 0) == 0 || k == "key";
}

Grid build_grid(Game& g) {
    Grid grid;
    grid.w = std::max(1, int(std::ceil(g.level_w() / kTile)));
    grid.h = std::max(1, int(std::ceil(g.level_h() / kTile)));
    grid.solid.assign(size_t(grid.w) * size_t(grid.h), 0);
    grid.special.assign(grid.solid.size(), 0);
    const KindId wall = g.kind_id(KindName("wall"));
    for (Piece* p : g.all_pieces()) {
        const Box b = p->box();
        if (b.empty()) continue;
        const bool solid = g.is_a(*p, wall);
        const bool special = !solid && special_kind(g.kind_name(*p));
        if (!solid && !special) continue;
        // Every tile whose centre the box covers.
        for (int y = std::max(0, tile_of(b.top)); y <= std::min(grid.h - 1, tile_of(b.bottom - 0.01)); ++y)
            for (int x = std::max(0, tile_of(b.left)); x <= std::min(grid.w - 1, tile_of(b.right - 0.01)); ++x) {
                if (!b.contains(x * kTile + 16, y * kTile + 16)) continue;
                (solid ? grid.solid : grid.special)[grid.at(x, y)] = 1;
            }
    }
    return grid;
}

const int kSides[5][2] = {{0, 0}, {1, 0}, {0, -1}, {-1, 0}, {0, 1}};

// Breadth first over free tiles; `avoid` keeps off special tiles other than the target.
std::vector<int> tile_distances(const Grid& grid, int sx, int sy, bool avoid, int tx = -1, int ty = -1) {
    std::vector<int> dist(grid.solid.size(), -1);
    if (!grid.in(sx, sy)) return dist;
    std::deque<std::pair<int, int>> todo{{sx, sy}};
    dist[grid.at(sx, sy)] = 0;
    while (!todo.empty()) {
        auto [x, y] = todo.front();
        todo.pop_front();
        for (int s = 1; s <= 4; ++s) {
            const int nx = x + kSides[s][0], ny = y + kSides[s][1];
            if (grid.blocked(nx, ny) || dist[grid.at(nx, ny)] >= 0) continue;
            if (avoid && grid.special[grid.at(nx, ny)] && !(nx == tx && ny == ty)) continue;
            dist[grid.at(nx, ny)] = dist[grid.at(x, y)] + 1;
            todo.push_back({nx, ny});
        }
    }
    return dist;
}

// The stick for one frame of walking from the player toward world point (px, py).
Stick steer(const Grid& grid, const Piece& p, double px, double py, double speed) {
    const double x = p.x(), y = p.y();
    const int sx = tile_of(x), sy = tile_of(y);
    int tx = tile_of(px), ty = tile_of(py);
    if (grid.in(sx, sy) && grid.in(tx, ty) && tile_distances(grid, sx, sy, false)[grid.at(tx, ty)] < 0) {
        // Out of reach behind walls (a shape in a pen): the reachable tile nearest to it, then
        // straight on toward it until the wall stops the player.
        const std::vector<int> d = tile_distances(grid, sx, sy, false);
        double best = 1e18;
        for (int y = 0; y < grid.h; ++y)
            for (int x = 0; x < grid.w; ++x)
                if (d[grid.at(x, y)] >= 0) {
                    const double e = std::hypot(x * kTile + 16 - px, y * kTile + 16 - py);
                    if (e < best - 0.5) best = e, tx = x, ty = y;
                }
        if (tx != sx || ty != sy) px = tx * kTile + 16, py = ty * kTile + 16;
    }
    double aim_x = px, aim_y = py;
    if ((sx != tx || sy != ty) && grid.in(sx, sy) && grid.in(tx, ty)) {
        for (int pass = 0; pass < 2; ++pass) {
            // Distances from the target back, so the next tile is the neighbour one nearer.
            const std::vector<int> d = tile_distances(grid, tx, ty, pass == 0, sx, sy);
            if (d[grid.at(sx, sy)] < 0) continue;
            int best = -1, bx = sx, by = sy;
            for (int s = 1; s <= 4; ++s) {
                const int nx = sx + kSides[s][0], ny = sy + kSides[s][1];
                if (!grid.in(nx, ny) || d[grid.at(nx, ny)] < 0) continue;
                if (best < 0 || d[grid.at(nx, ny)] < best) best = d[grid.at(nx, ny)], bx = nx, by = ny;
            }
            if (best < 0) break;
            if (bx != tx || by != ty) aim_x = bx * kTile + 16, aim_y = by * kTile + 16;
            // Turning a corner: line up with the tile first, or the box catches the wall's corner.
            const double mx = sx * kTile + 16, my = sy * kTile + 16;
            if (bx == sx && std::abs(x - mx) > 3 && grid.blocked(x > mx ? sx + 1 : sx - 1, by)) aim_x = mx, aim_y = y;
            if (by == sy && std::abs(y - my) > 3 && grid.blocked(bx, y > my ? sy + 1 : sy - 1)) aim_x = x, aim_y = my;
            break;
        }
    }
    const double dx = aim_x - x, dy = aim_y - y, dist = std::hypot(dx, dy);
    if (dist < 1e-9) return {};
    // Slower on the last pixels so the step does not overshoot.
    const double k = std::min(speed, std::max(0.15, dist / 8.0));
    return {true, dx / dist * k, dy / dist * k};
}

enum class Outcome { done, blocked, finished, lost };

struct Mover {
    Engine& e;
    int cap;

    Outcome status() {
        if (e.finished()) return Outcome::finished;
        if (e.lost()) return Outcome::lost;
        return Outcome::done;
    }
    // What waiting is for: a shape eaten or made, a zorzopine grown, the key, a wall come or gone.
    uint64_t events() {
        uint64_t h = 7;
        for (const char* k : {"enemy", "zombie", "key", "wall"}) h = mix(h, uint64_t(e.game.count(KindName(k))));
        for (Piece* z : e.game.all(KindName("zombie"))) h = mix(h, uint64_t(z->get_int("zombie_ranq")));
        if (Piece* c = e.game.first(KindName("variable_exchange"))) h = mix(h, c->flag("has_key"));
        if (Piece* p = e.player()) h = mix(h, uint64_t(p->get_int("player_points")));
        return h;
    }
    Outcome idle(int frames) {
        for (int i = 0; i < frames; ++i) {
            e.frame({});
            if (Outcome o = status(); o != Outcome::done) return o;
        }
        return Outcome::done;
    }
    Outcome walk_to(double px, double py, double speed, double reach, uint32_t chase, int chase_code) {
        Grid grid = build_grid(e.game);
        double last_x = 1e18, last_y = 1e18;
        const int points = e.player() ? e.player()->get_int("player_points") : 0;
        for (int f = 0; f < cap; ++f) {
            Piece* p = e.player();
            if (!p) {
                e.frame({});
                continue;
            }
            if (f % 15 == 0) grid = build_grid(e.game);
            if (chase) {
                Piece* s = e.game.find(PieceId(chase));
                if (!s || !e.game.is_a(*s, "enemy")) {
                    // Gone (absorbed, or another seed made it another piece): the nearest of its shape.
                    s = nullptr;
                    double best = 1e18;
                    for (Piece* q : e.game.all(KindName("enemy")))
                        if (q->get_int("enemy_points") == chase_code) {
                            const double d = std::hypot(q->x() - p->x(), q->y() - p->y());
                            if (d < best) best = d, s = q;
                        }
                    if (!s) break;
                    chase = s->id;
                }
                px = s->x(), py = s->y();
            }
            if (std::hypot(px - p->x(), py - p->y()) <= reach) break;
            // Shot down a shape on the way: a player stops to see what to do.
            if (!chase && p->get_int("player_points") < points) break;
            // Going after a shape: as soon as it can be absorbed from here (through a wall, too).
            if (chase && p->get_int("playerState") == 6) break;
            if (f % 30 == 0) {
                if (std::hypot(p->x() - last_x, p->y() - last_y) < 1) break;  // blocked
                last_x = p->x(), last_y = p->y();
            }
            InputFrame in;
            in.stick = steer(grid, *p, px, py, speed);
            e.frame(in);
            if (Outcome o = status(); o != Outcome::done) return o;
        }
        // Pressed against a wall or door after a shape: back off until nothing is touched, for
        // a player in contact reads its contact, not the shape in reach.
        for (int f = 0; chase && f < 12; ++f) {
            Piece* p = e.game.first(KindName("player"));
            const int side = p ? p->get_int("_where") : 0;
            if (!p || p->get("_inst") < 0.5 || side < 1 || side > 4) break;
            InputFrame in;
            in.stick = {true, -kSides[side][0] * 0.25, -kSides[side][1] * 0.25};
            e.frame(in);
            if (Outcome o = status(); o != Outcome::done) return o;
        }
        return idle(2);
    }
    Outcome act(int side, bool key, double lean) {
        InputFrame in;
        in.stick = {true, kSides[side][0] * lean, kSides[side][1] * lean};
        // Lean until the player touches the piece on that side and the lock is over.
        bool touching = false;
        for (int f = 0; f < 40 && !touching; ++f) {
            e.frame(in);
            if (Outcome o = status(); o != Outcome::done) return o;
            Piece* p = e.game.first(KindName("player"));
            // Touching something solid ahead, and free to act.
            touching = p && p->get_int("_where") == side && p->get("_inst") > 0.5 && p->timer[0] <= 0;
        }
        if (!touching) return idle(2) == Outcome::done ? Outcome::blocked : status();
        if (key) {
            in.keys_held.push_back(kActionKey);
            for (int f = 0; f < 40; ++f) {
                e.frame(in);
                if (Outcome o = status(); o != Outcome::done) return o;
                Piece* p = e.game.first(KindName("player"));
                if (!p || p->timer[0] > 0) break;  // it acted (or turned into its on-button form)
            }
        } else {
            for (int f = 0; f < 40; ++f) {
                e.frame(in);
                if (Outcome o = status(); o != Outcome::done) return o;
            }
        }
        return idle(6);
    }
    Outcome hold(int frames) {
        // The lock after passing a door or pressing a button, and the cool-down after a split,
        // first run out: the key counts only once the player may act.
        for (int f = 0; f < 40; ++f) {
            Piece* q = e.game.first(KindName("player"));
            if (!q || (q->timer[0] <= 0 && q->timer[1] <= 0)) break;
            e.frame({});
            if (Outcome o = status(); o != Outcome::done) return o;
        }
        Piece* p = e.player();
        const int before = p ? p->get_int("player_points") : 0;
        InputFrame in;
        in.keys_held.push_back(kActionKey);
        for (int f = 0; f < frames; ++f) {
            e.frame(in);
            if (Outcome o = status(); o != Outcome::done) return o;
            p = e.player();
            if (p && p->get_int("player_points") != before) break;
        }
        return idle(6);
    }
    Outcome press(int key) {
        InputFrame in;
        in.keys_held.push_back(key);
        e.frame(in);
        if (Outcome o = status(); o != Outcome::done) return o;
        return idle(12);
    }
    // A roaming shape by id, or (another seed made it another piece) the nearest of its shape.
    Piece* shape(uint32_t id, int code, double x, double y, const Piece* other = nullptr) {
        Piece* s = e.game.find(PieceId(id));
        if (s && e.game.is_a(*s, "enemy") && s != other) return s;
        s = nullptr;
        double best = 1e18;
        for (Piece* q : e.game.all(KindName("enemy")))
            if (q != other && q->get_int("enemy_points") == code) {
                const double d = std::hypot(q->x() - x, q->y() - y);
                if (d < best) best = d, s = q;
            }
        return s;
    }
    // The combine gesture: a finger down on one shape, over a second and onto the plus sign, or
    // straight onto the minus sign, then lifted.
    Outcome gesture(const Move& m) {
        Game& g = e.game;
        Piece* p = e.player();
        if (!p) return idle(2);
        double fx = 0, fy = 0;  // the finger, in world pixels
        auto touch = [&](bool held) {
            InputFrame in;
            const double sx = (fx - g.view.x) * g.globals.screen_width / g.view.w;
            const double sy = (fy - g.view.y) * g.globals.screen_height / g.view.h;
            if (held) in.touches.push_back({1, true, sx, sy});
            e.frame(in);
            return status();
        };
        // Toward a point that may move, a few pixels a frame, then resting on it.
        auto drag = [&](auto where, int rest) {
            for (int f = 0; f < 60; ++f) {
                auto [tx, ty] = where();
                const double d = std::hypot(tx - fx, ty - fy);
                if (d < 1) break;
                const double k = std::min(1.0, 12 / d);
                fx += (tx - fx) * k, fy += (ty - fy) * k;
                if (Outcome o = touch(true); o != Outcome::done) return o;
            }
            for (int f = 0; f < rest; ++f)
                if (Outcome o = touch(true); o != Outcome::done) return o;
            return Outcome::done;
        };
        Piece* a = shape(m.target, m.key, p->x(), p->y());
        if (!a) return idle(2);
        fx = a->x(), fy = a->y();
        const uint32_t first = a->id;
        auto at_first = [&] {
            Piece* s = g.find(first);
            return s ? std::pair{s->x(), s->y()} : std::pair{fx, fy};
        };
        if (Outcome o = drag(at_first, 3); o != Outcome::done) return o;
        if (m.kind == Move::Kind::join) {
            Piece* b = shape(m.target2, m.key2, fx, fy, g.find(first));
            if (!b) return idle(2);
            const uint32_t second = b->id;
            if (Outcome o = drag(
                    [&] {
                        Piece* s = g.find(second);
                        return s ? std::pair{s->x(), s->y()} : std::pair{fx, fy};
                    },
                    3);
                o != Outcome::done)
                return o;
        }
        Piece* sign = g.first(KindName(m.kind == Move::Kind::join ? "button_add" : "button_subtract"));
        if (sign) {
            const Box b = sign->box();
            const double sx = (b.left + b.right) / 2, sy = (b.top + b.bottom) / 2;
            if (Outcome o = drag([&] { return std::pair{sx, sy}; }, 3); o != Outcome::done) return o;
        }
        if (Outcome o = touch(false); o != Outcome::done) return o;
        return idle(6);
    }
    Outcome play(const Move& m) {
        switch (m.kind) {
            case Move::Kind::walk:
                return walk_to(m.tx * kTile + 16, m.ty * kTile + 16, m.speed, 2.5, 0, 0);
            case Move::Kind::chase: {
                // After the shape until it is in reach (through a wall or door, too), then absorb it.
                const Outcome o = walk_to(0, 0, m.speed, 30, m.target, m.key);
                if (o != Outcome::done) return o;
                Piece* p = e.game.first(KindName("player"));
                return p && p->get_int("playerState") == 6 ? hold(240) : o;
            }
            case Move::Kind::act:
                return act(m.side, true, 0.5);
            case Move::Kind::push:
                return act(m.side, false, 1);
            case Move::Kind::hold:
                return hold(m.frames);
            case Move::Kind::key:
                return press(m.key);
            case Move::Kind::wait:
                return idle(m.frames);
            case Move::Kind::flee: {
                Piece* p = e.player();
                if (!p) return idle(2);
                const int reality = e.reality();
                // The free tile within a few steps farthest from every shape of this reality.
                const Grid grid = build_grid(e.game);
                const int sx = tile_of(p->x()), sy = tile_of(p->y());
                const std::vector<int> d = tile_distances(grid, sx, sy, true);
                double best = -1;
                int bx = sx, by = sy;
                for (int y = 0; y < grid.h; ++y)
                    for (int x = 0; x < grid.w; ++x) {
                        const int n = d[grid.at(x, y)];
                        if (n < 0 || n > 5 || grid.special[grid.at(x, y)]) continue;
                        double nearest = 1e18;
                        for (Piece* s : e.game.all(KindName("enemy")))
                            if (s->get_int("enemy_points") == reality + 1)
                                nearest =
                                    std::min(nearest, std::hypot(s->x() - (x * kTile + 16), s->y() - (y * kTile + 16)));
                        // Farther from the shapes first, then nearer to here.
                        const double score = std::min(nearest, 160.0) * 16 - n;
                        if (score > best) best = score, bx = x, by = y;
                    }
                if (bx == sx && by == sy) return idle(2);
                return walk_to(bx * kTile + 16, by * kTile + 16, 1, 2.5, 0, 0);
            }
            case Move::Kind::join:
            case Move::Kind::take:
                return gesture(m);
            case Move::Kind::until: {
                if (m.key == 1) {
                    for (int f = 0; f < m.frames && !e.game.exists(KindName("key")); ++f) {
                        e.frame({});
                        if (Outcome o = status(); o != Outcome::done) return o;
                    }
                    return idle(6);
                }
                const uint64_t before = events();
                for (int f = 0; f < m.frames; ++f) {
                    e.frame({});
                    if (Outcome o = status(); o != Outcome::done) return o;
                    if (events() != before) return idle(6);
                }
                return Outcome::done;
            }
            case Move::Kind::leave: {
                // The on-button form walks through walls: straight off the button until it is the
                // player again, wherever that lands it.
                InputFrame in;
                in.stick = {true, double(kSides[m.side][0]), double(kSides[m.side][1])};
                for (int f = 0; f < 90 && e.game.first(KindName("player1")); ++f) {
                    e.frame(in);
                    if (Outcome o = status(); o != Outcome::done) return o;
                }
                return idle(6);
            }
        }
        return Outcome::done;
    }
};

// What of the game the search tells states apart by.
class Abstraction {
public:
    void learn(Engine& e);  // fields and timers that change while the level stands idle
    // `parts`, when given, gets each thing the key is made of, named (for --explain).
    uint64_t key(Engine& e, std::vector<std::string>* parts = nullptr);

private:
    bool tracked(Game& g, const Piece& p);
    std::vector<KindId> families_;
    std::set<std::pair<KindId, uint32_t>> noisy_fields_;
    std::set<std::pair<KindId, int>> noisy_timers_;
    PieceId start_max_id_ = 0;
};

bool Abstraction::tracked(Game& g, const Piece& p) {
    for (KindId f : families_)
        if (g.is_a(p, f)) return true;
    const std::string& k = g.kind_name(p);
    return g.is_a(p, KindName("abilities")) || g.is_a(p, KindName("surf_reality")) || k == "variable_exchange" ||
           k == "change_reality" || k == "finish";
}

void Abstraction::learn(Engine& e) {
    Game& g = e.game;
    for (const char* f : {"wall", "electric_surf", "electric_wall", "zombie", "key", "keybox", "turret", "turret_base",
                          "change_dir", "teleporters", "speed_up", "speed_down", "disruptor", "wifi"})
        if (KindId id = g.kind_id(KindName(f)); id >= 0) families_.push_back(id);
    for (Piece* p : g.all_pieces()) start_max_id_ = std::max(start_max_id_, p->id);
    const GameSnapshot back(g);
    std::map<std::pair<PieceId, uint32_t>, double> fields;
    std::map<std::pair<PieceId, int>, int> timers;
    for (int f = 0; f < 150; ++f) {
        for (Piece* p : g.all_pieces()) {
            if (!tracked(g, *p)) continue;
            for (const auto& [k, v] : p->fields_) {
                auto [it, fresh] = fields.try_emplace({p->id, k}, v);
                if (!fresh && std::lround(it->second) != std::lround(v)) noisy_fields_.insert({p->kind, k});
            }
            for (int t = 0; t < kTimerCount; ++t) {
                auto [it, fresh] = timers.try_emplace({p->id, t}, p->timer[t]);
                if (!fresh && it->second != p->timer[t]) noisy_timers_.insert({p->kind, t});
            }
        }
        g.frame({});
    }
    back.restore(g);
}

uint64_t Abstraction::key(Engine& e, std::vector<std::string>* parts) {
    Game& g = e.game;
    uint64_t h = 1469598103934665603ull;
    auto note = [&](const Piece& p, const std::string& what, long v) {
        if (parts)
            parts->push_back(g.kind_name(p) + " #" + std::to_string(p.id) + " " + what + " " + std::to_string(v));
    };
    const Grid grid = build_grid(g);
    // Regions of free tiles, each named by its first tile.
    std::vector<int> region(grid.solid.size(), -1);
    for (int y = 0; y < grid.h; ++y)
        for (int x = 0; x < grid.w; ++x) {
            if (grid.solid[grid.at(x, y)] || region[grid.at(x, y)] >= 0) continue;
            const int name = int(grid.at(x, y));
            std::deque<std::pair<int, int>> todo{{x, y}};
            region[grid.at(x, y)] = name;
            while (!todo.empty()) {
                auto [cx, cy] = todo.front();
                todo.pop_front();
                for (int s = 1; s <= 4; ++s) {
                    const int nx = cx + kSides[s][0], ny = cy + kSides[s][1];
                    if (grid.blocked(nx, ny) || region[grid.at(nx, ny)] >= 0) continue;
                    region[grid.at(nx, ny)] = name;
                    todo.push_back({nx, ny});
                }
            }
        }
    auto region_of = [&](double x, double y) {
        const int tx = tile_of(x), ty = tile_of(y);
        return grid.in(tx, ty) ? region[grid.at(tx, ty)] : -2;
    };
    const KindId enemy = g.kind_id(KindName("enemy")), zombie = g.kind_id(KindName("zombie"));
    const KindId reality_id = g.kind_id(KindName("change_reality")), door = g.kind_id(KindName("door"));
    const KindId turret = g.kind_id(KindName("turret"));
    const KindId floor_relay = g.kind_id(KindName("surf_relay")), wall_relay = g.kind_id(KindName("wallsurf_relay"));
    std::array<int, 5> relays_lit{};
    // Which tiles are solid: walls made, erased or opened anywhere change the level.
    for (size_t i = 0; i < grid.solid.size(); ++i)
        if (grid.solid[i]) h = mix(h, i);
    std::vector<uint64_t> shapes;
    for (Piece* p : g.all_pieces()) {
        const std::string& name = g.kind_name(*p);
        if (name == "player" || name == "player1") {
            h = mix(h, uint64_t(p->kind));
            h = mix(h, uint64_t(tile_of(p->x()) + 4096) << 20 | uint64_t(tile_of(p->y()) + 4096));
            h = mix(h, uint64_t(p->get_int("player_points")));
            // A speed pad's speed stays after the pad.
            h = mix(h, uint64_t(std::lround(p->get("movespeed") * 4)));
            // Its state (touching, a shape in reach) follows from the tile and the shapes' regions.
            note(*p, "tile", tile_of(p->x()) * 1000 + tile_of(p->y()));
            note(*p, "points", p->get_int("player_points"));
            continue;
        }
        if (enemy >= 0 && g.is_a(*p, enemy)) {
            shapes.push_back(uint64_t(p->kind) << 32 | uint32_t(region_of(p->x(), p->y())));
            note(*p, "region", region_of(p->x(), p->y()));
            continue;
        }
        if (zombie >= 0 && g.is_a(*p, zombie)) {
            // A zorzopine wanders: its rank and the region it is in, as for a roaming shape.
            const int rank = p->get_int("zombie_ranq");
            shapes.push_back(uint64_t(p->kind) << 40 | uint64_t(rank) << 32 | uint32_t(region_of(p->x(), p->y())));
            note(*p, "rank/region", rank * 100000 + region_of(p->x(), p->y()));
            continue;
        }
        if (turret >= 0 && p->kind == turret) {
            // Its aim turns on and on; what counts is whether it searches, aims or is jammed.
            h = mix(h, uint64_t(p->get_int("state")) + 91);
            note(*p, "state", p->get_int("state"));
            continue;
        }
        if (reality_id >= 0 && p->kind == reality_id) {
            // The rest is the repainting after a switch, on alternate frames.
            h = mix(h, uint64_t(p->get_int("currentReality")) + 77);
            note(*p, "reality", p->get_int("currentReality"));
            continue;
        }
        if ((floor_relay >= 0 && g.is_a(*p, floor_relay)) || (wall_relay >= 0 && g.is_a(*p, wall_relay))) {
            // A relay holds a signal for two seconds and passes it on: a wave on its way is told by
            // the shapes some relay carries, not by which relays and how long yet.
            const int sig = std::clamp(p->get_int("signal"), 0, 4);
            if (sig > 0) ++relays_lit[size_t(sig)];
            // A one-use relay is gone once used.
            h = mix(h, p->id > start_max_id_ ? 0 : p->id);
            h = mix(h, uint64_t(tile_of(p->x()) + 4096) << 20 | uint64_t(tile_of(p->y()) + 4096));
            continue;
        }
        if (!tracked(g, *p)) continue;
        // Pieces made during play (a split dot, a printed block) are told apart by kind and tile, not id.
        h = mix(h, uint64_t(p->kind));
        h = mix(h, p->id > start_max_id_ ? 0 : p->id);
        h = mix(h, uint64_t(tile_of(p->x()) + 4096) << 20 | uint64_t(tile_of(p->y()) + 4096));
        note(*p, "tile", tile_of(p->x()) * 1000 + tile_of(p->y()));
        for (const auto& [k, v] : p->fields_) {
            if (noisy_fields_.count({p->kind, k})) continue;
            h = mix(h, k);
            h = mix(h, uint64_t(std::clamp<long>(std::lround(v), -1000000, 1000000) + 1000000));
            note(*p, "field " + std::to_string(k), std::lround(v));
        }
        // A door's open window in half seconds, for the run back; other timers (a gun reloading,
        // a gate's window) mostly by whether they run.
        const int step = door >= 0 && g.is_a(*p, door) ? 30 : 120;
        for (int t = 0; t < kTimerCount; ++t) {
            if (noisy_timers_.count({p->kind, t})) continue;
            const int v = p->timer[t];
            h = mix(h, uint64_t(v <= 0 ? 0 : 1 + v / step));
            note(*p, "timer " + std::to_string(t), v <= 0 ? 0 : 1 + v / step);
        }
    }
    // Shapes of a kind in a region count up to three: a gun firing on and on, or dots split
    // again and again, do not make new states once there are plenty.
    std::sort(shapes.begin(), shapes.end());
    for (size_t i = 0, run = 0; i < shapes.size(); ++i) {
        run = i > 0 && shapes[i] == shapes[i - 1] ? run + 1 : 0;
        if (run < 3) h = mix(h, shapes[i]);
    }
    for (int sig = 1; sig <= 4; ++sig) {
        const int n = relays_lit[size_t(sig)];
        const int bucket = n == 0 ? 0 : 1;
        h = mix(h, uint64_t(sig * 8 + bucket));
        if (parts && n) parts->push_back("relays lit with " + std::to_string(sig) + ": " + std::to_string(bucket));
    }
    return h;
}

// A solid piece the player does something with by touching it: a door, a button, a circuit
// piece, one that can be pushed. Plain walls and obstacles are only in the way.
bool actable(Game& g, const Piece& q) {
    for (const char* family : {"door", "toggle", "electric_wall", "electric_surf", "keybox", "kinetic", "wifi",
                               "shooter", "only", "out", "toggle_range", "toggle_gun", "disruptor"})
        if (g.is_a(q, KindName(family))) return true;
    return g.is_a(q, KindName("wall")) && q.flag("pushable");
}

std::vector<Move> moves_from(Engine& e, bool slow) {
    std::vector<Move> out;
    Game& g = e.game;
    Piece* p = e.player();
    if (!p) return {Move{.kind = Move::Kind::wait, .frames = 60}};
    const Grid grid = build_grid(g);
    const int sx = tile_of(p->x()), sy = tile_of(p->y());
    const std::vector<int> dist = tile_distances(grid, sx, sy, false);
    auto reachable = [&](int x, int y) { return grid.in(x, y) && dist[grid.at(x, y)] >= 0; };
    const bool on_form = g.kind_name(*p) == "player1";
    const KindId wall = g.kind_id(KindName("wall"));
    // Something counts down (a door's open window, a relay's wave): then the slower walks too.
    bool ticking = false;
    // Where to stand: beside the pieces one acts on, on the floors and pads one steps on.
    std::set<std::pair<int, int>> stand;
    for (Piece* q : g.all_pieces()) {
        const Box b = q->box();
        if (b.empty() || q == p) continue;
        const std::string& k = g.kind_name(*q);
        const int qx = tile_of((b.left + b.right) / 2), qy = tile_of((b.top + b.bottom) / 2);
        // Only a door's window and a relay's wave: a gun reloading is no race.
        if (!ticking && (g.is_a(*q, KindName("door")) || g.is_a(*q, KindName("surf_relay")) ||
                         g.is_a(*q, KindName("wallsurf_relay"))))
            for (int t = 0; t < kTimerCount && !ticking; ++t) ticking = q->timer[t] > 0;
        if (actable(g, *q)) {
            for (int s = 1; s <= 4; ++s) {
                const int nx = qx + kSides[s][0], ny = qy + kSides[s][1];
                if (reachable(nx, ny)) stand.insert({nx, ny});
            }
        } else if (!g.is_a(*q, wall) && special_kind(k) && reachable(qx, qy)) {
            stand.insert({qx, qy});
        }
        // A key may lie across a tile edge, even on the edge of the player's own tile.
        if (k == "key")
            for (double d : {-1.0, 1.0}) {
                const double cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
                const int ax = tile_of(cx + d), ay = tile_of(cy + d);
                if (reachable(qx, ay)) stand.insert({qx, ay});
                if (reachable(ax, qy)) stand.insert({ax, qy});
            }
    }
    slow = slow && ticking;
    // Pressed against a piece (a door of another shape): a step back to a free tile beside, from
    // where the player may split or turn, when no other walk would take it there.
    if (!on_form && p->get_int("playerState") <= 3)
        for (int s = 1; s <= 4; ++s) {
            const int nx = sx + kSides[s][0], ny = sy + kSides[s][1];
            if (reachable(nx, ny) && !grid.special[grid.at(nx, ny)]) stand.insert({nx, ny});
        }
    for (auto [x, y] : stand) {
        if (x == sx && y == sy) continue;
        out.push_back(Move{.kind = Move::Kind::walk, .tx = x, .ty = y, .speed = 1});
        if (slow) out.push_back(Move{.kind = Move::Kind::walk, .tx = x, .ty = y, .speed = 0.4});
    }
    if (on_form)
        for (int s = 1; s <= 4; ++s) out.push_back(Move{.kind = Move::Kind::leave, .side = s});
    if (!on_form) {
        const int reality = e.reality(), points = p->get_int("player_points");
        for (Piece* s : g.all(KindName("enemy"))) {
            const int code = s->get_int("enemy_points");
            if (code != reality + 1 || code + points > 4) continue;
            if (std::hypot(s->x() - p->x(), s->y() - p->y()) < 30) continue;
            out.push_back(Move{.kind = Move::Kind::chase, .target = s->id, .speed = 1, .key = code});
        }
        for (int s = 1; s <= 4; ++s) {
            const int nx = sx + kSides[s][0], ny = sy + kSides[s][1];
            bool act = false, push = false;
            for (Piece* q : g.pieces_at_point(nx * kTile + 16, ny * kTile + 16)) {
                if (!g.is_a(*q, wall)) continue;
                if (actable(g, *q)) act = true;
                if (q->flag("pushable")) push = true;
            }
            if (act) out.push_back(Move{.kind = Move::Kind::act, .side = s});
            if (push) out.push_back(Move{.kind = Move::Kind::push, .side = s});
        }
        const int state = p->get_int("playerState");
        // A shape near enough to drift into reach is waited for with the key held.
        bool near = false;
        for (Piece* s : g.all(KindName("enemy")))
            near = near || (s->get_int("enemy_points") == reality + 1 && s->get_int("enemy_points") + points <= 4 &&
                            std::hypot(s->x() - p->x(), s->y() - p->y()) < 72);
        if (state == 6 || (state == 4 && points > 1) || near)
            out.push_back(Move{.kind = Move::Kind::hold, .frames = near && state != 6 ? 120 : 45});
    }
    if (Piece* level = g.first(KindName("variable_exchange"))) {
        if (level->flag("can_teleport")) {
            out.push_back(Move{.kind = Move::Kind::key, .key = 75});
            out.push_back(Move{.kind = Move::Kind::key, .key = 76});
        }
        if (level->flag("can_push")) out.push_back(Move{.kind = Move::Kind::key, .key = 77});
    }
    if (!on_form) {
        // A shape of this reality near: step away from it, so the next split drops a dot
        // rather than taking it back.
        const int reality = e.reality();
        for (Piece* s : g.all(KindName("enemy")))
            if (s->get_int("enemy_points") == reality + 1 && std::hypot(s->x() - p->x(), s->y() - p->y()) < 96) {
                out.push_back(Move{.kind = Move::Kind::flee});
                break;
            }
    }
    // With the combine ability, any two shapes anywhere (of any reality) joined, a dot taken out of one.
    if (Piece* level = g.first(KindName("variable_exchange")); level && level->flag("can_combine") && !on_form) {
        const std::vector<Piece*> shapes = g.all(KindName("enemy"));
        for (size_t i = 0; i < shapes.size(); ++i) {
            const int a = shapes[i]->get_int("enemy_points");
            if (a >= 2) out.push_back(Move{.kind = Move::Kind::take, .target = shapes[i]->id, .key = a});
            for (size_t j = 0; j < shapes.size(); ++j) {
                const int b = shapes[j]->get_int("enemy_points");
                // One order of each pair: the result lies at the midpoint either way.
                if (j <= i || a + b > 4) continue;
                out.push_back(Move{
                    .kind = Move::Kind::join, .target = shapes[i]->id, .key = a, .target2 = shapes[j]->id, .key2 = b});
            }
        }
    }
    out.push_back(Move{.kind = Move::Kind::wait, .frames = 60});
    // Zorzopines hunt and turrets fire in their own time: wait for what they do, however long it
    // takes, while a zorzopine shares free tiles with a shape it may eat (or with the player).
    bool feeding = false;
    for (Piece* z : g.all(KindName("zombie"))) {
        const int zx = tile_of(z->x()), zy = tile_of(z->y());
        const std::vector<int> zd = tile_distances(grid, zx, zy, false);
        auto near_z = [&](const Piece& q) {
            const int qx = tile_of(q.x()), qy = tile_of(q.y());
            return grid.in(qx, qy) && grid.in(zx, zy) && zd[grid.at(qx, qy)] >= 0;
        };
        feeding = feeding || near_z(*p);
        for (Piece* s : g.all(KindName("enemy"))) feeding = feeding || near_z(*s);
    }
    if (feeding || g.exists(KindName("turret"))) out.push_back(Move{.kind = Move::Kind::until, .frames = 300});
    // A zorzopine fed: however many meals it takes, until it bursts into the key.
    if (Piece* level = g.first(KindName("variable_exchange"));
        feeding && level && !level->flag("has_key") && !g.exists(KindName("key")) && g.exists(KindName("door_key")))
        out.push_back(Move{.kind = Move::Kind::until, .frames = 900, .key = 1});
    return out;
}

// Frames to let a fresh level settle: a film brings the player, the entry fade and the
// player's action lock run out.
bool settle(Engine& e) {
    if (!bring_in_player(e.game)) return false;
    for (int i = 0; i < 31; ++i) e.frame({});
    if (Piece* c = e.game.first(KindName("variable_exchange"))) e.controller = c->id;
    return e.player() != nullptr;
}

std::string where(Engine& e) {
    Piece* p = e.player();
    if (!p) return "no player";
    std::ostringstream o;
    o << "player at tile (" << tile_of(p->x()) << ", " << tile_of(p->y()) << ") shape " << p->get_int("player_points")
      << " reality " << e.reality();
    return o.str();
}

// The trace's longer line: the player's exact place and state, and the nearest roaming shape.
std::string where_exactly(Engine& e) {
    Piece* p = e.player();
    if (!p) return "no player";
    std::ostringstream o;
    o << where(e) << " at (" << p->x() << ", " << p->y() << ") player state " << p->get_int("playerState")
      << " touching " << (p->get("_inst") > 0.5);
    double best = 1e18;
    for (Piece* s : e.game.all(KindName("enemy"))) best = std::min(best, std::hypot(s->x() - p->x(), s->y() - p->y()));
    if (best < 1e17) o << ", nearest shape " << best << " px";
    return o.str();
}

std::string script_of(const std::vector<InputFrame>& frames, uint64_t origin, uint64_t seed) {
    std::ostringstream o;
    o << "seed " << seed << "\n";
    Stick stick;
    bool key = false;
    for (size_t i = 0; i < frames.size(); ++i) {
        const InputFrame& in = frames[i];
        const uint64_t f = origin + i;
        if (in.stick.held != stick.held || in.stick.x != stick.x || in.stick.y != stick.y) {
            char xy[64];
            std::snprintf(xy, sizeof xy, "%.3f %.3f", in.stick.x, in.stick.y);
            if (in.stick.held) o << f << " stick " << xy << "\n";
            else o << f << " stick off\n";
            stick = in.stick;
        }
        bool k = false;
        for (int kk : in.keys_held) {
            if (kk == kActionKey) k = true;
            else o << f << " press " << kk << "\n";
        }
        if (k != key) o << f << " key 32 " << (k ? "down" : "up") << "\n";
        key = k;
        for (const Touch& t : in.touches)
            if (t.held) o << f << " tap " << t.x << " " << t.y << "\n";
    }
    return o.str();
}

}  // namespace

namespace {
const char* shape_name(int code) { return shape_word(code); }
}  // namespace

std::string Move::text() const {
    static const char* sides[] = {"", "right", "up", "left", "down"};
    std::ostringstream o;
    switch (kind) {
        case Kind::walk:
            o << "walk to (" << tx << ", " << ty << ")" << (speed < 0.99 ? " slowly" : "");
            break;
        case Kind::chase:
            o << "go after the " << shape_name(key) << " #" << target;
            break;
        case Kind::act:
            o << "act on the piece " << sides[side];
            break;
        case Kind::push:
            o << "push " << sides[side];
            break;
        case Kind::hold:
            o << "hold the action key";
            break;
        case Kind::key:
            o << "press key " << key;
            break;
        case Kind::wait:
            o << "wait " << frames;
            break;
        case Kind::leave:
            o << "step off the button " << sides[side];
            break;
        case Kind::flee:
            o << "walk away from the nearest shape";
            break;
        case Kind::join:
            o << "drag the " << shape_name(key) << " #" << target << " over the " << shape_name(key2) << " #" << target2
              << " and onto the plus sign";
            break;
        case Kind::take:
            o << "drag the " << shape_name(key) << " #" << target << " onto the minus sign";
            break;
        case Kind::until:
            o << "wait until " << (key == 1 ? "the key appears" : "something happens") << " (at most " << frames << ")";
            break;
    }
    return o.str();
}

void measure_plan(const LevelSource& level, const KindRegistry& kinds, const Catalogue& cat,
                  const SearchOptions& options, SearchResult& r) {
    // Played again to write down its input.
    std::vector<InputFrame> frames;
    Engine again(level, kinds, cat, options.seed);
    settle(again);
    const uint64_t origin = again.game.frame_count();
    again.log = &frames;
    Mover m2{again, options.move_frame_cap};
    for (const Move& m : options.prefix) m2.play(m);
    for (const Move& m : r.plan)
        if (m2.play(m) != Outcome::done) break;
    r.plan_frames = frames.size();
    r.longest_wait = 0;
    int run = 0;
    for (const InputFrame& in : frames) {
        run = !in.stick.held && in.keys_held.empty() && in.touches.empty() ? run + 1 : 0;
        r.longest_wait = std::max(r.longest_wait, run);
    }
    r.script = script_of(frames, origin, options.seed);
}

SearchResult search_level(const LevelSource& level, const KindRegistry& kinds, const Catalogue& cat,
                          const SearchOptions& options) {
    const auto started = std::chrono::steady_clock::now();
    auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); };
    SearchResult r;
    Engine e(level, kinds, cat, options.seed);
    if (!e.game.load_error().empty()) {
        r.error = e.game.load_error();
        return r;
    }
    r.loaded = true;
    if (!settle(e)) {
        r.error = "no player came into the level";
        return r;
    }
    Mover mover{e, options.move_frame_cap};
    for (const Move& m : options.prefix)
        if (mover.play(m) != Outcome::done) {
            r.error = "the moves given to start from do not lead to a state to search from";
            return r;
        }
    Abstraction abs;
    abs.learn(e);

    struct Node {
        int parent = -1;
        Move move;
        int depth = 0;
        std::unique_ptr<GameSnapshot> snap{};
        bool expanded = false, finished = false, lost = false, keyed = false;
        std::vector<int> next{};
    };
    std::vector<Node> nodes;
    std::unordered_map<uint64_t, int> seen;
    nodes.push_back(Node{});
    nodes[0].snap = std::make_unique<GameSnapshot>(e.game);
    seen[abs.key(e)] = 0;
    std::deque<int> frontier{0};
    int goal = -1;
    // Later finishes, kept so a plan that fails some seeds can give way to another.
    constexpr size_t kAlternatives = 24;
    std::vector<int> goals;
    auto has_key = [&] {
        Piece* c = e.game.first(KindName("variable_exchange"));
        return c && c->flag("has_key");
    };
    while (!frontier.empty()) {
        if (nodes.size() >= options.max_states) {
            r.out_of_states = true;
            break;
        }
        if (seconds() > options.max_seconds) {
            r.out_of_time = true;
            break;
        }
        const int at = frontier.front();
        frontier.pop_front();
        nodes[size_t(at)].snap->restore(e.game);
        const std::vector<Move> moves = moves_from(e, options.slow_steering);
        std::vector<std::string> parent_parts;
        if (options.explain) abs.key(e, &parent_parts);
        for (const Move& m : moves) {
            nodes[size_t(at)].snap->restore(e.game);
            const Outcome o = mover.play(m);
            int child = -1;
            if (o == Outcome::finished || o == Outcome::lost) {
                child = int(nodes.size());
                nodes.push_back(Node{at, m, nodes[size_t(at)].depth + 1});
                nodes.back().finished = o == Outcome::finished;
                nodes.back().lost = o == Outcome::lost;
                nodes.back().expanded = true;
                if (nodes.back().finished && goal < 0) goal = child;
                if (nodes.back().finished && goals.size() < kAlternatives) goals.push_back(child);
            } else {
                const uint64_t k = abs.key(e);
                auto [it, fresh] = seen.try_emplace(k, int(nodes.size()));
                child = it->second;
                if (fresh && options.explain) {
                    std::vector<std::string> parts;
                    abs.key(e, &parts);
                    std::string diff;
                    for (const std::string& x : parts)
                        if (std::find(parent_parts.begin(), parent_parts.end(), x) == parent_parts.end())
                            diff += "  +" + x;
                    for (const std::string& x : parent_parts)
                        if (std::find(parts.begin(), parts.end(), x) == parts.end()) diff += "  -" + x;
                    std::fprintf(stderr, "new state %zu from %d by %s:%s\n", nodes.size(), at, m.text().c_str(),
                                 diff.c_str());
                }
                if (fresh) {
                    nodes.push_back(Node{at, m, nodes[size_t(at)].depth + 1});
                    nodes.back().snap = std::make_unique<GameSnapshot>(e.game);
                    if (options.until_key && has_key()) {
                        nodes.back().finished = true, nodes.back().expanded = true, nodes.back().snap.reset();
                        if (goal < 0) goal = child;
                    } else {
                        frontier.push_back(child);
                    }
                }
            }
            nodes[size_t(at)].next.push_back(child);
            if (options.trace)
                std::fprintf(stderr, "state %d: %s -> %s%s, state %d\n", at, m.text().c_str(), where_exactly(e).c_str(),
                             o == Outcome::finished ? " FINISHED"
                             : o == Outcome::lost   ? " LOST"
                                                    : "",
                             child);
        }
        nodes[size_t(at)].expanded = true;
        nodes[size_t(at)].snap.reset();
        ++r.expanded;
        // A ban only asks whether any plan is left.
        if (goal >= 0 && options.stop_at_plan) break;
    }
    r.complete = frontier.empty();
    r.states = nodes.size();
    auto path_to = [&](int n) {
        std::vector<Move> moves;
        for (; n > 0; n = nodes[size_t(n)].parent) moves.push_back(nodes[size_t(n)].move);
        std::reverse(moves.begin(), moves.end());
        return moves;
    };
    // Stuck: expanded, not lost, and neither a finish nor an unexplored state is reachable from it.
    std::vector<std::vector<int>> back(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i)
        for (int j : nodes[i].next) back[size_t(j)].push_back(int(i));
    std::vector<char> hope(nodes.size(), 0);
    std::deque<int> todo;
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].finished || !nodes[i].expanded) hope[i] = 1, todo.push_back(int(i));
    while (!todo.empty()) {
        const int n = todo.front();
        todo.pop_front();
        for (int b : back[size_t(n)])
            if (!hope[size_t(b)]) hope[size_t(b)] = 1, todo.push_back(b);
    }
    // Doomed: every move from it ends in a loss, at once or a few moves on (a turret's aim that can
    // no longer be escaped). That is a death the player sees, not a dead end.
    std::vector<char> doomed(nodes.size(), 0);
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (doomed[i] || hope[i] || nodes[i].lost || !nodes[i].expanded || nodes[i].next.empty()) continue;
            bool all = true;
            for (int j : nodes[i].next) all = all && (nodes[size_t(j)].lost || doomed[size_t(j)]);
            if (all) doomed[i] = 1, grew = true;
        }
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].lost || doomed[i]) {
            ++r.lost;
            continue;
        }
        if (hope[i]) continue;
        ++r.stuck;
        // The shallowest few, each in a distinct place; only those whose parent still had hope,
        // so the example shows the move that wedged it.
        const int parent = nodes[i].parent;
        if (r.stuck_examples.size() < 8 && (parent < 0 || hope[size_t(parent)])) {
            StuckState s;
            s.moves = path_to(int(i));
            r.stuck_examples.push_back(s);
        }
    }
    if (goal >= 0) {
        r.solvable = true;
        r.plan = path_to(goal);
        for (int g : goals)
            if (g != goal) r.alternatives.push_back(path_to(g));
        measure_plan(level, kinds, cat, options, r);
    }
    for (StuckState& s : r.stuck_examples) {
        Engine again(level, kinds, cat, options.seed);
        settle(again);
        Mover m2{again, options.move_frame_cap};
        for (const Move& m : options.prefix) m2.play(m);
        for (const Move& m : s.moves) m2.play(m);
        s.where = where(again);
    }
    r.seconds = seconds();
    return r;
}

bool replay_plan(const LevelSource& level, const KindRegistry& kinds, const Catalogue& cat,
                 const std::vector<Move>& plan, uint64_t seed, std::string* why) {
    Engine e(level, kinds, cat, seed);
    if (!e.game.load_error().empty()) {
        if (why) *why = e.game.load_error();
        return false;
    }
    if (!settle(e)) {
        if (why) *why = "no player came into the level";
        return false;
    }
    Mover mover{e, 900};
    for (size_t i = 0; i < plan.size(); ++i) {
        const Outcome o = mover.play(plan[i]);
        if (o == Outcome::finished) return true;
        if (o == Outcome::lost) {
            if (why) *why = "lost at move " + std::to_string(i + 1) + " (" + plan[i].text() + ")";
            return false;
        }
    }
    if (e.finished()) return true;
    if (why) *why = "not finished after the plan; " + where(e);
    return false;
}

std::optional<std::vector<Need>> read_needs(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const size_t at = line.find("# needs:");
        if (at == std::string::npos || line.find_first_not_of(" \t") != at) continue;
        std::vector<Need> out;
        std::istringstream words(line.substr(at + 8));
        for (std::string w; words >> w;) {
            while (!w.empty() && (w.back() == ',' || w.back() == '\r')) w.pop_back();
            if (w.empty() || w == "none") continue;
            Need n;
            if (const size_t paren = w.find("(floor)"); paren != std::string::npos) {
                n.floor = true;
                w.erase(paren);
            }
            n.kind = w;
            out.push_back(n);
        }
        return out;
    }
    return std::nullopt;
}

std::string ban_kind(const std::string& text, const std::string& kind, bool floor,
                     const std::string& shared_legend_text) {
    // Legend characters: the shared ones, then the level's own, which win.
    std::map<char, std::string> legend;
    auto read_legend = [&](const std::string& t) {
        std::istringstream in(t);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream w(line);
            std::string word, ch, k;
            if (!(w >> word) || word != "legend" || !(w >> ch >> k) || ch.size() != 1) continue;
            legend[ch[0]] = k;
        }
    };
    read_legend(shared_legend_text);
    read_legend(text);
    std::set<char> banned;
    for (const auto& [c, k] : legend)
        if (k == kind) banned.insert(c);
    std::istringstream in(text);
    std::ostringstream out;
    std::string line;
    bool in_map = false;
    while (std::getline(in, line)) {
        if (line == "map") in_map = true;
        else if (line == "end") in_map = false;
        else if (in_map) {
            for (char& c : line)
                if (banned.count(c)) c = floor ? '.' : '#';
        } else {
            std::istringstream w(line);
            std::string word, k;
            double x = 0, y = 0;
            if (w >> word && word == "piece" && w >> k >> x >> y && k == kind) {
                if (floor) continue;
                line = "piece wall " + std::to_string(int(std::floor(x / kTile) * kTile)) + " " +
                       std::to_string(int(std::floor(y / kTile) * kTile));
            }
        }
        out << line << "\n";
    }
    return out.str();
}

}  // namespace tess
