// soak.cpp: the random player behind the soak test and tool.
#include "soak.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>

#include "game/assets.hpp"
#include "game/game.hpp"
#include "game/kind.hpp"
#include "game/level_file.hpp"
#include "game/random.hpp"
#include "game/replay.hpp"
#include "game/screens.hpp"
#include "platform/headless.hpp"

namespace tess {

namespace {

// Plays one screen in a run of fresh headless games until the frame budget is spent or something
// goes wrong. Each game first follows the screen's solution script, if there is one that parses,
// and then takes its input from RandomPlayer. That player outlives the single games and its
// generator also picks the game seeds and episode lengths, so the order of its draws decides the
// whole run. After every frame the soak loop inspects the load error, the pieces and the view, and
// adds what it saw to SoakStats.
constexpr int kActionKey = 32, kBackKey = 8, kRestartKey = 82;
constexpr size_t kMostPieces = 200000;
constexpr double kFarthest = 1e7;  // world pixels; shipped levels are a few thousand across
// The soak stops after the first frame that shows a problem, so this caps what one bad frame can
// report, such as thousands of lost pieces.
constexpr size_t kMostProblems = 5;

// One gesture at a time on top of an optional joystick hold and action key.
struct RandomPlayer {
    Random rng;
    int64_t next_id = 1000000;  // clear of the ids a solution script hands out
    // Frames left of each gesture. Zero means idle, and only an idle gesture can start again, so
    // two pinches never overlap.
    int joy_left = 0, action_left = 0, pinch_left = 0, pinch_frames = 0;
    double joy_angle = 0, joy_radius = 0, joy_turn = 0;
    int64_t joy_id = 0, pinch_ids[2] = {0, 0};
    double pinch_x = 0, pinch_y = 0, pinch_from = 0, pinch_to = 0;

    explicit RandomPlayer(uint64_t seed) : rng(seed) {}

    // Call it once per game frame, since each call uses up one frame of every gesture under way.
    // The touch slots are fixed: 0 joystick, 1 and 2 pinch, 3 tap. A draw added, removed or moved
    // here changes everything that follows for a given seed.
    InputFrame next(Game& game, SoakStats& stats) {
        InputFrame in;
        const double dw = game.globals.screen_width, dh = game.globals.screen_height;
        // The joystick centre is in overlay units and touches are in screen pixels. With an
        // overlay 640 wide on a 1280 screen, x = 100 becomes 200.
        const double to_x = dw / game.overlay_w, to_y = dh / game.overlay_h;
        in.touches.resize(4);
        // A drag on the joystick: the finger circles its centre, near and far.
        if (joy_left == 0 && rng.chance(0.02)) {
            joy_left = rng.irange(20, 240);
            joy_id = next_id++;
            joy_angle = rng.random(6.283);
            joy_radius = rng.range(0, 180);
            joy_turn = rng.range(-0.08, 0.08);
            ++stats.joystick;
        }
        if (joy_left > 0) {
            --joy_left;
            joy_angle += joy_turn;
            // The angle turns steadily while the radius jumps now and then, so the finger also
            // crosses the centre region abruptly.
            if (rng.chance(0.05)) joy_radius = rng.range(0, 180);
            const double cx = game.globals.joystickStableX, cy = game.globals.joystickStableY;
            in.touches[0] = {joy_id, true, (cx + std::cos(joy_angle) * joy_radius) * to_x,
                             (cy + std::sin(joy_angle) * joy_radius) * to_y};
        }
        if (action_left == 0 && rng.chance(0.01)) {
            action_left = rng.irange(1, 90);
            ++stats.action;
        }
        if (action_left > 0) {
            --action_left;
            in.keys_held.push_back(kActionKey);
        }
        // A pinch: two fingers about a point, spreading or closing.
        if (pinch_left == 0 && rng.chance(0.004)) {
            // The full length is kept beside the countdown because the progress below divides by
            // it; it is at least 10 once a pinch has begun.
            pinch_frames = pinch_left = rng.irange(10, 60);
            pinch_ids[0] = next_id++;
            pinch_ids[1] = next_id++;
            pinch_x = rng.range(0.2, 0.8) * dw;
            pinch_y = rng.range(0.2, 0.8) * dh;
            pinch_from = rng.range(10, 300);
            pinch_to = rng.range(10, 300);
            ++stats.pinches;
        }
        if (pinch_left > 0) {
            --pinch_left;
            // The countdown has already dropped, so a pinch of 10 frames runs from t = 0.1 to
            // exactly 1. Going from 10 to 110, half is 20 on the first frame and 110 on the last.
            const double t = 1 - double(pinch_left) / pinch_frames;
            const double half = pinch_from + (pinch_to - pinch_from) * t;
            in.touches[1] = {pinch_ids[0], true, pinch_x - half, pinch_y};
            in.touches[2] = {pinch_ids[1], true, pinch_x + half, pinch_y};
        }
        // A tap anywhere: buttons, pieces, dialogs, the empty floor.
        if (rng.chance(0.01)) {
            // The slot is filled for this frame alone and the id is never used again, so each tap
            // is a new finger that is gone on the next frame.
            in.touches[3] = {next_id++, true, rng.random(dw), rng.random(dh)};
            ++stats.taps;
        }
        if (rng.chance(0.0008)) {
            in.keys_held.push_back(kBackKey);
            ++stats.backs;
        }
        if (rng.chance(0.0005)) {
            in.keys_held.push_back(kRestartKey);
            ++stats.restarts;
        }
        return in;
    }
};

bool finite_and_near(double v) { return std::isfinite(v) && std::abs(v) < kFarthest; }

}  // namespace

std::vector<std::string> shipped_screens(const std::string& data_dir) {
    std::vector<std::string> out;
    std::error_code ec;
    // The error_code overload makes a missing folder or file count as no layout instead of
    // throwing.
    for (int i = 0; i < kScreenCount; ++i)
        if (std::filesystem::is_regular_file(data_dir + "/levels/" + screen_name(i) + ".txt", ec))
            out.push_back(screen_name(i));
    return out;
}

SoakStats soak_screen(const Catalogue& cat, const KindRegistry& kinds, const std::string& screen, uint64_t frames,
                      uint64_t seed, const std::string& replay_dir) {
    SoakStats stats;
    // Made once for all episodes: a gesture still running when a game ends carries on into the
    // next one, and touch ids keep rising.
    RandomPlayer player(seed);
    std::optional<std::string> script;
    if (!replay_dir.empty()) script = read_text_file(replay_dir + "/" + screen + ".txt");
    std::set<int> finished;
    auto problem = [&](const Game& game, const std::string& what) {
        if (stats.problems.size() < kMostProblems)
            stats.problems.push_back(game.screen() + " frame " + std::to_string(game.frame_count()) + ": " + what);
    };
    // A problem ends the whole soak, not just the episode, so the frame it names is the last one
    // played.
    while (stats.frames < frames && stats.problems.empty()) {
        ++stats.episodes;
        // Declared before the game that uses its platform, so it is destroyed after it.
        HeadlessPlatform hp(cat, 1280, 720);
        GameOptions options;
        options.seed = player.rng.next();
        options.start_screen = screen;
        Game game(kinds, cat, hp.platform(), options);
        if (!game.load_error().empty()) {
            problem(game, "load error " + game.load_error());
            break;
        }
        Replay replay;
        // Frames taken from the script before random play. If it ends at frame 1000, the first
        // game follows 1060 frames and later ones 0 to 1060. Without a script, or when parse
        // reports a failure, it stays 0.
        uint64_t follow = 0;
        // The first game follows the whole script, so the level is played through once.
        if (script && !replay.parse(*script, screen + ".txt"))
            follow = stats.episodes == 1 ? replay.last_frame() + 60
                                         : uint64_t(player.rng.irange(0, int(replay.last_frame()) + 60));
        // Random play follows the script in every episode: 1060 scripted frames give a length of
        // 1360 to 3460, unless the budget or the game ends sooner.
        const uint64_t length = follow + uint64_t(player.rng.irange(300, 2400));
        uint64_t away = 0;  // frames spent off the soaked screen
        for (uint64_t f = 0; f < length && stats.frames < frames && !game.ended(); ++f) {
            // While the script leads, the random player is not called: it draws nothing and its
            // gestures stand still.
            game.frame(f < follow ? replay.next(game) : player.next(game, stats));
            ++stats.frames;
            stats.screens_seen.insert(game.screen());
            if (!game.load_error().empty()) problem(game, "load error " + game.load_error());
            // Back or a finished level may lead elsewhere; after a while the soak returns.
            away = game.screen() == screen ? 0 : away + 1;
            // The first 600 frames away are left alone, so the screens reached get played too. The
            // count falls back to zero once the game reports the soaked screen again.
            if (away > 600) game.goto_screen(screen);
            const std::vector<Piece*> pieces = game.all_pieces();
            stats.most_pieces = std::max<uint64_t>(stats.most_pieces, pieces.size());
            if (pieces.size() > kMostPieces) problem(game, std::to_string(pieces.size()) + " pieces");
            for (const Piece* p : pieces) {
                if (!finite_and_near(p->x()) || !finite_and_near(p->y()))
                    problem(game, std::string(game.kinds().kind(p->kind).name) + " at " + std::to_string(p->x()) +
                                      ", " + std::to_string(p->y()));
                stats.kinds_seen.insert(game.kinds().kind(p->kind).name);
            }
            // Written as !(w > 0) so that a NaN width is caught as well as zero and negative ones.
            if (!std::isfinite(game.view.x) || !std::isfinite(game.view.y) || !(game.view.w > 0))
                problem(game, "the view is lost");
            if (!stats.problems.empty()) break;
        }
        // Each game has its own globals, so its finished levels are gathered before it is
        // destroyed; the set merges repeats across episodes.
        for (int n = 1; n <= kMaxLevel; ++n)
            if (game.globals.finished_levels[n] == 1) finished.insert(n);
    }
    stats.levels_finished.assign(finished.begin(), finished.end());
    return stats;
}

}  // namespace tess
