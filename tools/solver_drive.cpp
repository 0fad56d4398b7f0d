// solver_drive.cpp: walks tile paths with the joystick and acts with the action key, step by step.
#include "solver_drive.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <limits>
#include <sstream>
#include <tuple>

#include "game/game.hpp"
#include "game/replay.hpp"
#include "game/screens.hpp"

namespace tess {

namespace {

// World pixels per tile side. Tile (x, y) has its centre at x * 32 + 16, and the literal 16 used
// throughout is half of this value, so the two have to change together.
constexpr double kTile = 32;
constexpr double kStick = 140;  // inside the joystick's 150 radius, so a fresh touch engages it

// A window of tiles stored row by row, whose origin may be negative. With x0 = -1, y0 = -1 and w =
// 10, tile (0, 1) lies at 2 * 10 + 1 = 21. at() does no bounds check, so in() has to hold first.
// Both vectors are w * h long.
struct Grid {
    int x0 = 0, y0 = 0, w = 0, h = 0;
    std::vector<char> solid, avoid;  // avoid: pads, pickups and the finish, walked only on purpose
    bool in(int x, int y) const { return x >= x0 && y >= y0 && x < x0 + w && y < y0 + h; }
    size_t at(int x, int y) const { return size_t(y - y0) * size_t(w) + size_t(x - x0); }
};

// Turns plan steps into joystick and key input. walk_toward(), stick() and hold_key() only set the
// input that is held; the game moves on when tick() sends that state as one frame. A loop that
// sets input without calling tick() therefore makes no progress. Changes of input are also written
// to script_, stamped with the frame that the next tick() will run.
class Driver {
public:
    explicit Driver(Game& g) : game_(g) {}
    DriveResult run(const std::vector<PlanStep>& plan, uint64_t max_frames);
    // A level that opens on a film: wait for the view to rest on it, tap it, wait for its player.
    bool bring_in_player(uint64_t max_frames);

private:
    Game& game_;
    // Empty until the first build_grid(). in() is then false for every tile, and tick() skips its
    // periodic rebuild.
    Grid grid_;
    // Whether the stick and the action key are down. Both stay as they are over frames until
    // released, so each step lets go of them before the next one starts.
    bool joy_ = false, key_ = false;
    // Stick offset from its centre after scaling and rounding, at most 140 in length for a unit
    // direction, give or take the rounding.
    int dx_ = 0, dy_ = 0;
    // Raised for each new touch, while a stick that merely moves keeps its number. That is how a
    // drag differs from lifting the finger and touching again.
    int64_t finger_id_ = 0;
    int extra_key_ = 0;  // pressed for one frame
    bool tap_ = false;  // finger 0 down for one frame at (tap_x_, tap_y_), display pixels
    double tap_x_ = 0, tap_y_ = 0;
    // One line per change of input, such as "120 joy 140 0". An input holds until a later line
    // changes it, so frames without a change leave no line.
    std::ostringstream script_;

    Piece* player() { return game_.first(KindName("player")); }
    // The piece that replaces the player while it is on a negative button. points() and
    // walk_toward() fall back to it when there is no player piece.
    Piece* form() { return game_.first(KindName("player1")); }
    double state() {
        Piece* p = player();
        return p ? p->get("playerState") : -1;
    }
    // Piece variables are doubles; adding 0.5 before the cast rounds to the nearest whole number,
    // so 2.9999 reads as 3. Gives 0 when neither player nor form exists.
    int points() {
        Piece* p = player();
        if (!p) p = form();
        return p ? int(p->get("player_points") + 0.5) : 0;
    }
    int reality() {
        Piece* c = game_.first(KindName("change_reality"));
        return c ? int(c->get("currentReality") + 0.5) : 0;
    }
    // Two signs count: a playerState of 8 or more, or the level's entry in finished_levels. The
    // second still answers when the player piece is gone. A level number of 0 or less is not
    // looked up.
    bool finished() {
        Piece* p = player();
        const int n = level_number(game_.screen());
        return (p && p->get("playerState") > 7.5) || (n > 0 && game_.globals.finished_levels[n] == 1);
    }

    // Recomputes bounds, walls and avoided tiles from the pieces as they are now. Anything
    // compared across a rebuild has to be copied out first.
    void build_grid();
    // One frame with the current stick and key.
    void tick();
    void stick(double ux, double uy);  // a direction, scaled to the stick's reach
    void release_stick();
    void hold_key(bool on);
    // The point of the player's walkable area nearest to (tx, ty), kept `margin` off the walls.
    std::pair<double, double> nearest_free_point(double px, double py, double tx, double ty, double margin);
    // Where to split: the free tile farthest from the player with no visible shape near it.
    std::pair<double, double> split_spot(double px, double py, double fallback_x, double fallback_y);
    // One frame walking toward world point (px, py) over free tiles; true once there.
    bool walk_toward(double px, double py, double tolerance, bool may_cross_avoided);
};

void Driver::build_grid() {
    double l = 1e9, t = 1e9, r = -1e9, b = -1e9;
    for (Piece* p : game_.all_pieces()) {
        l = std::min(l, p->x()), t = std::min(t, p->y()), r = std::max(r, p->x()), b = std::max(b, p->y());
    }
    // One spare tile is kept on each side. With positions from 0 to 320, x0 is -1 and w is 10 + 1
    // + 2 = 13, which covers tiles -1 to 11.
    grid_.x0 = int(std::floor(l / kTile)) - 1, grid_.y0 = int(std::floor(t / kTile)) - 1;
    grid_.w = int(std::floor(r / kTile)) - grid_.x0 + 2, grid_.h = int(std::floor(b / kTile)) - grid_.y0 + 2;
    grid_.solid.assign(size_t(grid_.w) * size_t(grid_.h), 0);
    grid_.avoid.assign(grid_.solid.size(), 0);
    const KindId wall = game_.kind_id(KindName("wall"));
    for (int y = grid_.y0; y < grid_.y0 + grid_.h; ++y)
        for (int x = grid_.x0; x < grid_.x0 + grid_.w; ++x) {
            // Only the tile's centre is sampled: a wall that covers part of a tile but not its
            // middle leaves that tile free.
            const double cx = x * kTile + 16, cy = y * kTile + 16;
            for (Piece* p : game_.pieces_at_point(cx, cy)) {
                if (game_.is_a(*p, wall)) grid_.solid[grid_.at(x, y)] = 1;
                // rfind(prefix, 0) == 0 is a starts-with test, so numbered or coloured variants of
                // a kind match as well. "finish" has to match in full.
                const std::string& k = game_.kind_name(*p);
                // A relay floor fires whatever stands on it: walked only on purpose.
                if (k == "finish" || k.rfind("surf_reality", 0) == 0 || k.rfind("ability_", 0) == 0 ||
                    k.rfind("surf_type1", 0) == 0)
                    grid_.avoid[grid_.at(x, y)] = 1;
            }
        }
}

// Builds one frame of input from the held state and runs the game by one frame. A pending tap
// takes the place of the stick's touch for that frame. The grid is refreshed on every 15th frame
// before the game moves, so between refreshes a path can rest on walls up to 15 frames old.
void Driver::tick() {
    const uint64_t f = game_.frame_count();
    InputFrame in;
    if (tap_) {
        // The tap gets a number of its own and tap_ is cleared at once, so the touch is in this
        // frame's list and gone from the next.
        in.touches.push_back({++finger_id_, true, tap_x_, tap_y_});
        tap_ = false;
    } else if (joy_) {
        // Worked out anew each frame from the offset, since the game decides where on the display
        // the joystick lies.
        const auto [x, y] = joystick_point(game_, dx_, dy_);
        in.touches.push_back({finger_id_, true, x, y});
    }
    // The same key code that hold_key() writes to the script.
    if (key_) in.keys_held.push_back(32);
    // Walls open and close under circuits: the paths follow.
    if (f % 15 == 0 && !grid_.solid.empty()) build_grid();
    // Cleared as it is sent, so the key is down for a single frame without a matching release
    // call.
    if (extra_key_) in.keys_held.push_back(extra_key_), extra_key_ = 0;
    (void)f;
    game_.frame(in);
}

// Expects a vector no longer than 1. (1, 0) becomes the offset 140, 0 and (0.5, 0) becomes 70, 0.
// A line is written only if the stick was up or the rounded offset changed, so steady walking adds
// nothing to the script.
void Driver::stick(double ux, double uy) {
    const int nx = int(std::lround(ux * kStick)), ny = int(std::lround(uy * kStick));
    if (!joy_) ++finger_id_;
    if (!joy_ || nx != dx_ || ny != dy_) script_ << game_.frame_count() << " joy " << nx << " " << ny << "\n";
    joy_ = true, dx_ = nx, dy_ = ny;
}

// Can be called again with no effect. The old offset stays in dx_ and dy_, but with joy_ false the
// next stick() writes its line even for the same direction.
void Driver::release_stick() {
    if (joy_) script_ << game_.frame_count() << " joy off\n";
    joy_ = false;
}

// Records only the change between up and down, so callers may set the wanted state every frame.
void Driver::hold_key(bool on) {
    if (on != key_) script_ << game_.frame_count() << " key 32 " << (on ? "down" : "up") << "\n";
    key_ = on;
}

// Floods outward from the player's tile, passing neither walls nor avoided tiles, and in each tile
// reached takes the point closest to the target. The best starts as the player's own position,
// which is the answer when the player is off the grid or no reachable point improves on it.
std::pair<double, double> Driver::nearest_free_point(double px, double py, double tx, double ty, double margin) {
    const int sx = int(std::floor(px / kTile)), sy = int(std::floor(py / kTile));
    std::pair<double, double> best{px, py};
    if (!grid_.in(sx, sy)) return best;
    double bd = std::hypot(tx - px, ty - py);
    std::vector<char> seen(grid_.solid.size(), 0);
    std::deque<std::pair<int, int>> todo{{sx, sy}};
    seen[grid_.at(sx, sy)] = 1;
    // Outside the grid counts as wall. This also keeps at() from being called with a tile that is
    // out of range, because the bounds are tested first.
    auto solid = [&](int x, int y) { return !grid_.in(x, y) || grid_.solid[grid_.at(x, y)]; };
    while (!todo.empty()) {
        auto [x, y] = todo.front();
        todo.pop_front();
        double l = x * kTile, t = y * kTile, r = l + kTile, b = t + kTile;
        // Only sides that border a wall are pulled in, so open tiles join up without gaps. With
        // margin 15, tile 3 with a wall on its left spans 111 to 128 instead of 96 to 128, and a
        // target at x = 100 is moved to 111.
        if (solid(x - 1, y)) l += margin;
        if (solid(x + 1, y)) r -= margin;
        if (solid(x, y - 1)) t += margin;
        if (solid(x, y + 1)) b -= margin;
        // Walls on both sides with a margin above 16 make l exceed r, and std::clamp requires low
        // <= high. Margin 20 on tile 3 gives l = 116 and r = 108; the max collapses the range to
        // 116.
        const double qx = std::clamp(tx, l, std::max(l, r)), qy = std::clamp(ty, t, std::max(t, b));
        // A new point has to be at least half a pixel better. Among near equals the earlier tile
        // stays, which is the one fewer steps from the player.
        if (const double d = std::hypot(tx - qx, ty - qy); d < bd - 0.5) bd = d, best = {qx, qy};
        const int d4[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& e : d4) {
            const int nx = x + e[0], ny = y + e[1];
            if (solid(nx, ny) || seen[grid_.at(nx, ny)] || grid_.avoid[grid_.at(nx, ny)]) continue;
            seen[grid_.at(nx, ny)] = 1;
            todo.push_back({nx, ny});
        }
    }
    return best;
}

// Floods the same region as nearest_free_point(), but looks for the tile centre with the greatest
// straight-line distance, not the longest walk. The fallback is returned when the player is off
// the grid or no reachable tile is clear.
std::pair<double, double> Driver::split_spot(double px, double py, double fallback_x, double fallback_y) {
    const int sx = int(std::floor(px / kTile)), sy = int(std::floor(py / kTile));
    std::pair<double, double> best{fallback_x, fallback_y};
    if (!grid_.in(sx, sy)) return best;
    const int reality = this->reality();
    std::vector<std::pair<double, double>> shapes;
    for (Piece* e : game_.all(KindName("enemy")))
        if (int(e->get("enemy_points") + 0.5) == reality + 1) shapes.push_back({e->x(), e->y()});
    // Below zero, so that even the player's own tile at distance 0 can be chosen if it is the only
    // clear one.
    double bd = -1;
    std::vector<char> seen(grid_.solid.size(), 0);
    std::deque<std::pair<int, int>> todo{{sx, sy}};
    seen[grid_.at(sx, sy)] = 1;
    while (!todo.empty()) {
        auto [x, y] = todo.front();
        todo.pop_front();
        const double tx = x * kTile + 16, ty = y * kTile + 16;
        bool clear = true;
        // 80 pixels is two and a half tiles, measured from the tile's centre to the shape's
        // position. One shape within that distance rules the tile out.
        for (auto [ex, ey] : shapes) clear = clear && std::hypot(ex - tx, ey - ty) > 80;
        if (const double d = std::hypot(tx - px, ty - py); clear && d > bd) bd = d, best = {tx, ty};
        const int d4[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& e : d4) {
            const int nx = x + e[0], ny = y + e[1];
            if (!grid_.in(nx, ny) || grid_.solid[grid_.at(nx, ny)] || seen[grid_.at(nx, ny)] ||
                grid_.avoid[grid_.at(nx, ny)])
                continue;
            seen[grid_.at(nx, ny)] = 1;
            todo.push_back({nx, ny});
        }
    }
    return best;
}

// Sets the stick for the coming frame and leaves the tick() to the caller. The route is searched
// afresh on each call, so changed walls take effect as soon as the grid shows them. Returns false
// both while under way and when there is neither player nor form. If no route exists, the stick
// points straight at the target.
bool Driver::walk_toward(double px, double py, double tolerance, bool may_cross_avoided) {
    Piece* p = player();
    if (!p) p = form();
    if (!p) return false;
    const double x = p->x(), y = p->y();
    if (std::hypot(px - x, py - y) <= tolerance) {
        release_stick();
        return true;
    }
    // Breadth first over free tiles from the player's tile to the target's.
    const int sx = int(std::floor(x / kTile)), sy = int(std::floor(y / kTile));
    const int tx = int(std::floor(px / kTile)), ty = int(std::floor(py / kTile));
    double aim_x = px, aim_y = py;
    // Within the same tile, or with either end off the grid, no search is made and the aim is the
    // target itself.
    if ((sx != tx || sy != ty) && grid_.in(sx, sy) && grid_.in(tx, ty)) {
        // The first pass goes round avoided tiles; the second crosses them and runs only if the
        // first found no route. With may_cross_avoided the first pass crosses them already.
        for (int pass = 0; pass < 2; ++pass) {
            // For each tile the index of the one it was reached from: -2 means not reached yet, -1
            // marks the start, where the walk back ends.
            std::vector<int> from(grid_.solid.size(), -2);
            std::deque<std::pair<int, int>> todo{{sx, sy}};
            from[grid_.at(sx, sy)] = -1;
            while (!todo.empty() && from[grid_.at(tx, ty)] == -2) {
                auto [cx, cy] = todo.front();
                todo.pop_front();
                const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (const auto& e : d) {
                    const int nx = cx + e[0], ny = cy + e[1];
                    if (!grid_.in(nx, ny) || from[grid_.at(nx, ny)] != -2 || grid_.solid[grid_.at(nx, ny)]) continue;
                    const bool target = nx == tx && ny == ty;
                    // The target is exempt, otherwise a pad, pickup or finish could not be reached
                    // by a route that avoids all others.
                    if (!target && pass == 0 && !may_cross_avoided && grid_.avoid[grid_.at(nx, ny)]) continue;
                    from[grid_.at(nx, ny)] = int(grid_.at(cx, cy));
                    todo.push_back({nx, ny});
                }
            }
            if (from[grid_.at(tx, ty)] == -2) continue;
            // Walk back to the tile after the player's own.
            int cur = int(grid_.at(tx, ty)), prev = cur;
            while (from[size_t(cur)] >= 0) prev = cur, cur = from[size_t(cur)];
            // Reverses Grid::at(). With x0 = y0 = -1 and w = 10, index 23 is column 3 and row 2,
            // hence tile (2, 1).
            const int nx = grid_.x0 + prev % grid_.w, ny = grid_.y0 + prev / grid_.w;
            if (nx != tx || ny != ty) aim_x = nx * kTile + 16, aim_y = ny * kTile + 16;
            // Turning a corner: line up with the tile first, or the box catches the wall's corner.
            const double mx = sx * kTile + 16, my = sy * kTile + 16;
            auto wall_at = [&](int cx, int cy) { return !grid_.in(cx, cy) || grid_.solid[grid_.at(cx, cy)]; };
            // Example: the player is at x = 120 in tile 3, whose middle is 112, and wants to go
            // up. If the tile up and to the right is a wall, it first moves sideways to 112 at its
            // present height. Up to 4 pixels off centre are let through. The next line does the
            // same for sideways moves; the next tile shares only a row or a column with the
            // player's, so just one of the two can apply.
            if (nx == sx && std::abs(x - mx) > 4 && wall_at(x > mx ? sx + 1 : sx - 1, ny)) aim_x = mx, aim_y = y;
            if (ny == sy && std::abs(y - my) > 4 && wall_at(nx, y > my ? sy + 1 : sy - 1)) aim_x = x, aim_y = my;
            break;
        }
    }
    // d cannot be zero here: the target is farther off than the tolerance, the next tile's centre
    // is at least 16 pixels away, and a corner correction is more than 4.
    const double dx = aim_x - x, dy = aim_y - y, d = std::hypot(dx, dy);
    // Slow down on the last few pixels so the step does not overshoot.
    const double k = std::min(1.0, d / 6.0);
    // Full stick from 6 pixels on. At a distance of 3, k is 0.5 and the offset has length 70.
    stick(dx / d * k, dy / d * k);
    return false;
}

// Returns true at once if a player or its form is already there, and false without running a frame
// if there is no film either. Otherwise the result depends on whether a player piece has appeared
// by the end.
bool Driver::bring_in_player(uint64_t max_frames) {
    const uint64_t start = game_.frame_count();
    auto late = [&] { return game_.frame_count() - start > max_frames || game_.ended(); };
    if (player() || form()) return true;
    Piece* film = game_.first(KindName("tutorials"));
    if (!film) return false;
    double last_x = game_.view.x, last_y = game_.view.y;
    int still = 0;
    // Tests the middle of the film's box, since that is the point tapped later.
    auto film_in_view = [&] {
        const Box b = film->box();
        const double cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
        return cx > game_.view.x && cx < game_.view.x + game_.view.w && cy > game_.view.y &&
               cy < game_.view.y + game_.view.h;
    };
    while (!late() && still < 10) {
        tick();
        const bool resting = std::abs(game_.view.x - last_x) < 0.2 && std::abs(game_.view.y - last_y) < 0.2;
        // Ten such frames in a row are needed. One frame in which the view moves by 0.2 or more,
        // or the film's middle is outside it, starts the count over.
        still = resting && film_in_view() ? still + 1 : 0;
        last_x = game_.view.x, last_y = game_.view.y;
    }
    const Box b = film->box();
    // Converts world units to display pixels. With a view 640 wide on a screen of 1280 the factor
    // is 2, so a film middle 100 units right of the view's edge is tapped at x = 200.
    const double sx = game_.globals.screen_width / game_.view.w, sy = game_.globals.screen_height / game_.view.h;
    tap_x_ = std::round(((b.left + b.right) / 2 - game_.view.x) * sx);
    tap_y_ = std::round(((b.top + b.bottom) / 2 - game_.view.y) * sy);
    // Sent by the first tick() of the loop below. No frame runs in between, so the number in the
    // script line is that of the tap.
    tap_ = true;
    script_ << game_.frame_count() << " tap " << tap_x_ << " " << tap_y_ << "\n";
    while (!late() && !player()) tick();
    return player() != nullptr;
}

DriveResult Driver::run(const std::vector<PlanStep>& plan, uint64_t max_frames) {
    DriveResult out;
    const uint64_t start = game_.frame_count();
    build_grid();
    auto fail = [&](const std::string& why) {
        Piece* p = player();
        std::ostringstream o;
        o << "step " << out.steps_done + 1 << " ("
          << (size_t(out.steps_done) < plan.size() ? describe(plan[size_t(out.steps_done)]) : "?") << "): " << why
          << " at frame " << game_.frame_count();
        if (p)
            o << ", player at (" << p->x() << ", " << p->y() << ") state " << p->get("playerState") << " shape "
              << points();
        out.failure = o.str();
    };
    auto out_of_time = [&] { return game_.frame_count() - start > max_frames || game_.ended(); };
    if (!bring_in_player(3000)) {
        out.failure = "no player came into the level";
        out.script = script_.str();
        return out;
    }
    build_grid();
    // Let the level settle: the action lock of a fresh player runs 30 frames.
    for (int i = 0; i < 31; ++i) tick();
    for (const PlanStep& s : plan) {
        const double cx = s.stand_x * kTile + 16, cy = s.stand_y * kTile + 16;
        bool done = false;
        uint64_t step_start = game_.frame_count();
        auto step_time_out = [&] { return game_.frame_count() - step_start > 3000; };
        switch (s.kind) {
            case PlanStep::Kind::pass_door:
            case PlanStep::Kind::press_button: {
                const double ux = s.piece_x - s.stand_x, uy = s.piece_y - s.stand_y;
                while (!out_of_time() && !step_time_out() && !walk_toward(cx, cy, 3, false)) tick();
                // Lean on the piece until the player touches it and may act.
                const double want = s.kind == PlanStep::Kind::pass_door ? 0 : 2;
                const int before_points = points();
                const int before_turns = 0;
                (void)before_turns;
                int acted = -1;
                while (!out_of_time() && !step_time_out()) {
                    Piece* p = player();
                    if (s.kind == PlanStep::Kind::pass_door && p) {
                        const double lx = s.land_x * kTile + 16, ly = s.land_y * kTile + 16;
                        if (std::hypot(p->x() - lx, p->y() - ly) < 8) {
                            done = true;
                            break;
                        }
                    }
                    if (s.kind == PlanStep::Kind::press_button && acted >= 0) {
                        // A negative button turns the player into its on-button form: walk it off.
                        if (form()) {
                            hold_key(false);
                            const double lx = s.land_x * kTile + 16, ly = s.land_y * kTile + 16;
                            Piece* f = form();
                            const double dx = lx - f->x(), dy = ly - f->y(), d = std::max(1.0, std::hypot(dx, dy));
                            stick(dx / d, dy / d);
                            tick();
                            continue;
                        }
                        if (p && p->timer[0] < 0) {
                            done = true;
                            break;
                        }
                    }
                    if (p && std::abs(p->get("playerState") - want) < 0.5 && p->timer[0] < 0 && acted < 0) {
                        hold_key(true);
                        acted = int(game_.frame_count());
                    } else if (acted >= 0 && (!p || p->timer[0] >= 0)) {
                        hold_key(false);  // it acted: let go before the key does anything else
                    }
                    if (p) stick(ux * 0.5, uy * 0.5);
                    tick();
                }
                hold_key(false);
                release_stick();
                (void)before_points;
                if (!done) {
                    fail("could not act on the piece");
                    out.script = script_.str();
                    return out;
                }
                break;
            }
            case PlanStep::Kind::absorb:
            case PlanStep::Kind::split: {
                const int target = s.kind == PlanStep::Kind::absorb ? s.shape + s.code : s.shape - 1;
                // Absorbing: stand where the whole region the shape drifts in is in reach (the
                // middle of a small room or pen), so the same input works wherever it drifted.
                // Splitting: as far from the player as the region allows, away from every dot.
                double aim_x = cx, aim_y = cy;
                if (Piece* p = player()) {
                    if (s.kind == PlanStep::Kind::absorb && !s.region.empty()) {
                        double mx = 0, my = 0;
                        for (auto [x, y] : s.region) mx += x * kTile + 16, my += y * kTile + 16;
                        mx /= double(s.region.size()), my /= double(s.region.size());
                        std::tie(aim_x, aim_y) = nearest_free_point(p->x(), p->y(), mx, my, p->width() / 2 + 3);
                    } else if (s.kind == PlanStep::Kind::split) {
                        std::tie(aim_x, aim_y) = split_spot(p->x(), p->y(), cx, cy);
                    }
                }
                int waited = 0;
                while (!out_of_time() && !step_time_out()) {
                    Piece* p = player();
                    if (!p) break;
                    if (points() == target) {
                        done = true;
                        break;
                    }
                    const double st = p->get("playerState");
                    const bool ready = p->timer[1] < 0 && p->timer[0] < 0;
                    const double want = s.kind == PlanStep::Kind::absorb ? 6 : 4;
                    const bool there = std::hypot(p->x() - aim_x, p->y() - aim_y) < 3;
                    if (!there) {
                        hold_key(false);
                        walk_toward(aim_x, aim_y, 2, false);
                    } else {
                        release_stick();
                        hold_key(std::abs(st - want) < 0.5 && ready);
                        // A shape that drifted out of reach after all: go after it.
                        if (s.kind == PlanStep::Kind::absorb && ++waited > 240) {
                            Piece* best = nullptr;
                            double bd = 1e18;
                            for (Piece* e : game_.all(KindName("enemy"))) {
                                if (int(e->get("enemy_points") + 0.5) != s.code) continue;
                                const double d = std::hypot(e->x() - p->x(), e->y() - p->y());
                                if (d < bd) bd = d, best = e;
                            }
                            if (best)
                                std::tie(aim_x, aim_y) =
                                    nearest_free_point(p->x(), p->y(), best->x(), best->y(), p->width() / 2 + 3);
                            waited = 0;
                        }
                    }
                    tick();
                }
                hold_key(false);
                release_stick();
                if (!done) {
                    fail(s.kind == PlanStep::Kind::absorb ? "could not absorb" : "could not split");
                    out.script = script_.str();
                    return out;
                }
                // Wait out the cool-down so the next step starts from a settled state.
                for (int i = 0; i < 31; ++i) tick();
                break;
            }
            case PlanStep::Kind::cross_pad:
            case PlanStep::Kind::take_pickup: {
                while (!out_of_time() && !step_time_out()) {
                    if (s.kind == PlanStep::Kind::cross_pad && reality() == s.reality) {
                        done = true;
                        break;
                    }
                    if (s.kind == PlanStep::Kind::take_pickup) {
                        Piece* p = player();
                        if (p && std::hypot(p->x() - cx, p->y() - cy) < 4) {
                            done = true;
                            break;
                        }
                    }
                    walk_toward(cx, cy, 2, false);
                    tick();
                }
                if (done && s.kind == PlanStep::Kind::cross_pad) {
                    // Step off onto the tile the plan lands on, before anything else happens.
                    const double lx = s.land_x * kTile + 16, ly = s.land_y * kTile + 16;
                    while (!out_of_time() && !step_time_out() && !walk_toward(lx, ly, 3, true)) tick();
                }
                release_stick();
                if (!done) {
                    fail("could not reach it");
                    out.script = script_.str();
                    return out;
                }
                break;
            }
            case PlanStep::Kind::step_on_floor:
            case PlanStep::Kind::wait_on_floor: {
                // On the floor until its wave has run through the relays and converters; waiting
                // means staying on past its next firing, 120 frames after the first.
                // Whether something else fired the floor in the frames before the player got on.
                // Held by id: a floor that goes (or turns into another kind) between frames is looked up again.
                PieceId floor_id = 0;
                for (Piece* p : game_.pieces_at_point(cx, cy))
                    if (game_.kind_name(*p).rfind("surf_type1", 0) == 0) floor_id = p->id;
                auto floor_now = [&]() -> Piece* {
                    Piece* f = game_.find(floor_id);
                    return f && game_.is_a(*f, KindName("surf_relay")) ? f : nullptr;
                };
                auto on_floor = [&] {  // its box touches the floor's
                    Piece* p = player();
                    Piece* floor = floor_now();
                    return p && floor && p->box().overlaps(floor->box());
                };
                bool foreign = false;
                while (!out_of_time() && !step_time_out() && !walk_toward(cx, cy, 3, false)) {
                    if (Piece* floor = floor_now(); floor && !on_floor()) foreign = floor->get("marked") > 0.5;
                    tick();
                }
                release_stick();
                if (s.kind == PlanStep::Kind::step_on_floor) {
                    auto grey_open = [&] {
                        int n = 0;
                        for (Piece* p : game_.all_pieces()) {
                            const std::string& k = game_.kind_name(*p);
                            if (k.size() > 5 && k.compare(k.size() - 5, 5, "_GREY") == 0)
                                n += p->get("door_open") > 0.5;
                        }
                        return n;
                    };
                    const std::vector<char> before = grid_.solid;
                    const int doors_before = grey_open();
                    // Long enough to arm it; the wave runs on while the player walks (an AND gate
                    // wants its inputs within 120 frames of each other).
                    for (int i = 0; i < 10 && !out_of_time(); ++i) tick();
                    // Nothing answered: a roaming shape fired the floor first and the relays wait out
                    // their 120 frames; the floor fires again for the player then.
                    build_grid();
                    for (int i = 0;
                         foreign && i < 140 && !out_of_time() && grid_.solid == before && grey_open() == doors_before;
                         ++i) {
                        tick();
                        if (i % 5 == 0) build_grid();
                    }
                    if (grid_.solid != before)
                        for (int i = 0; i < 40 && !out_of_time(); ++i) tick();  // the rest of the wave
                } else {
                    // Stay until the next firing has changed a wall (relays take a signal again only
                    // once their 120 frames are over, in some orders only after 240).
                    // The last wave first runs out (the step onto the floor left after 60 frames).
                    for (int i = 0; i < 60 && !out_of_time(); ++i) tick();
                    build_grid();
                    const std::vector<char> before = grid_.solid;
                    int after_change = -1;
                    for (int i = 0; i < 400 && !out_of_time() && after_change < 20; ++i) {
                        tick();
                        if (after_change >= 0) {
                            ++after_change;
                        } else if (i % 5 == 0) {
                            build_grid();
                            if (grid_.solid != before) after_change = 0;
                        }
                    }
                }
                build_grid();  // walls opened or closed
                break;
            }
            case PlanStep::Kind::combine_take:
            case PlanStep::Kind::combine_join:
                // The drag gestures of combine are not driven: such a level's replay is its proof.
                fail("the driver does not make the combine gesture");
                out.script = script_.str();
                return out;
            case PlanStep::Kind::zombie_eats: {
                // Wait where the plan stands until a zorzopine has eaten: a rank grows or a key lies.
                auto meals = [&] {
                    double sum = 0;
                    for (Piece* p : game_.all_pieces())
                        if (game_.kind_name(*p).rfind("zombie_", 0) == 0) sum += p->get("zombie_ranq");
                    return sum + (game_.first(KindName("key")) ? 100 : 0);
                };
                const double before = meals();
                while (!out_of_time() && !step_time_out() && !walk_toward(cx, cy, 3, false)) tick();
                release_stick();
                while (!out_of_time() && !step_time_out() && meals() == before) tick();
                done = meals() != before;
                if (!done) {
                    fail("no zorzopine ate");
                    out.script = script_.str();
                    return out;
                }
                break;
            }
            case PlanStep::Kind::take_key: {
                auto held = [&] {
                    Piece* level = game_.first(KindName("variable_exchange"));
                    return level && level->get("has_key") > 0.5;
                };
                while (!out_of_time() && !step_time_out() && !held()) {
                    if (Piece* key = game_.first(KindName("key"))) walk_toward(key->x(), key->y(), 2, false);
                    tick();
                }
                release_stick();
                if (!held()) {
                    fail("could not take the key");
                    out.script = script_.str();
                    return out;
                }
                break;
            }
            case PlanStep::Kind::step_off_floor: {
                const double lx = s.land_x * kTile + 16, ly = s.land_y * kTile + 16;
                while (!out_of_time() && !step_time_out() && !walk_toward(lx, ly, 3, true)) tick();
                release_stick();
                build_grid();
                break;
            }
            case PlanStep::Kind::reality_prev:
            case PlanStep::Kind::reality_next: {
                const int k = s.kind == PlanStep::Kind::reality_prev ? 75 : 76;
                script_ << game_.frame_count() << " press " << k << "\n";
                extra_key_ = k;
                tick();
                for (int i = 0; i < 12; ++i) tick();
                done = reality() == s.reality;
                if (!done) {
                    fail("the reality did not change");
                    out.script = script_.str();
                    return out;
                }
                break;
            }
            case PlanStep::Kind::finish: {
                while (!out_of_time() && !step_time_out() && !finished()) {
                    walk_toward(cx, cy, 1, true);
                    tick();
                }
                release_stick();
                done = finished();
                if (!done) {
                    fail("did not reach the green area");
                    out.script = script_.str();
                    return out;
                }
                break;
            }
        }
        ++out.steps_done;
        build_grid();  // buttons may have moved walls and turned doors
    }
    out.finished = finished();
    out.frames = game_.frame_count() - start;
    script_ << game_.frame_count() + 5 << " joy off\n";
    out.script = script_.str();
    return out;
}

}  // namespace

// Uses a Driver of its own that never builds a grid, so tick() skips the rebuilds. Its script is
// dropped: a caller gets only the answer, and the game stays at the frame reached.
bool bring_in_player(Game& game, uint64_t max_frames) {
    Driver d(game);
    return d.bring_in_player(max_frames);
}

// Each call starts with a new Driver, so the stick and key begin released and the script begins
// empty.
DriveResult drive_plan(Game& game, const std::vector<PlanStep>& plan, uint64_t max_frames) {
    Driver d(game);
    return d.run(plan, max_frames);
}

}  // namespace tess
