// drive_route.cpp: plays a hand-written route on a level with the solver's driver and prints what
// it pressed as a replay script. For levels whose way out the solver does not model (circuits,
// guns, links): the designer names the steps, the driver walks and acts as the solver's plans do.
//
// Route lines (tiles are map columns and rows; '#' starts a comment):
//   walk X Y                  walk onto the tile
//   press SX SY PX PY [LX LY] stand on SX SY and use the button at PX PY (land on LX LY after a negative one)
//   pass SX SY PX PY LX LY    pass the door at PX PY from SX SY to LX LY
//   absorb SX SY CODE [X Y]...  absorb a shape of CODE near SX SY, or from the tiles it drifts in
//   split SX SY               split off a dot near SX SY
//   wait N                    stand still N frames
//   hold N                    hold the action key N frames where the player stands
//   joy N DX DY               the stick held at (DX, DY) for N frames (joykey: the action key too)
//   key K                     press key K for one frame
//   finish X Y                walk onto the green area at X Y
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/assets.hpp"
#include "game/game.hpp"
#include "game/kind.hpp"
#include "game/replay.hpp"
#include "game/screens.hpp"
#include "platform/headless.hpp"
#include "solver.hpp"
#include "solver_drive.hpp"

namespace {

// Drops the closing "joy off" the driver adds five frames after its last step, so that the next
// step's lines keep their frames in order; the stick is already released by then.
std::string without_closing_release(const std::string& script, uint64_t after) {
    std::istringstream in(script);
    std::string line, out;
    while (std::getline(in, line)) {
        unsigned long long f = 0;
        if (std::sscanf(line.c_str(), "%llu", &f) == 1 && f > after && line.find("joy off") != std::string::npos)
            continue;
        out += line + "\n";
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("Usage: drive_route LEVEL ROUTE_FILE [SEED]\n", stderr);
        return 2;
    }
    const std::string level = argv[1];
    std::ifstream rf(argv[2]);
    if (!rf) {
        std::fprintf(stderr, "drive_route: cannot read %s\n", argv[2]);
        return 2;
    }
    const uint64_t seed = argc > 3 ? std::stoull(argv[3]) : 1;
    const tess::Catalogue cat = tess::Catalogue::load(TESSARINE_SOURCE_DATA);
    const tess::KindRegistry kinds = tess::make_game_kinds();
    tess::HeadlessPlatform hp(cat, 1280, 720);
    tess::GameOptions o;
    o.seed = seed;
    o.start_screen = level;
    tess::Game game(kinds, cat, hp.platform(), o);
    if (!game.load_error().empty()) {
        std::fprintf(stderr, "drive_route: %s\n", game.load_error().c_str());
        return 1;
    }
    std::string script = "seed " + std::to_string(seed) + "\n";
    auto points = [&] {
        tess::Piece* p = game.first(tess::KindName("player"));
        return p ? int(p->get("player_points") + 0.5) : 0;
    };
    std::string line;
    int n = 0;
    bool finished = false;
    while (std::getline(rf, line)) {
        ++n;
        if (auto h = line.find('#'); h != std::string::npos) line.erase(h);
        std::istringstream in(line);
        std::string word;
        if (!(in >> word)) continue;
        std::vector<int> a;
        for (int v; in >> v;) a.push_back(v);
        if (word == "wait") {
            if (!tess::bring_in_player(game)) break;
            for (int i = 0; i < (a.empty() ? 0 : a[0]); ++i) game.frame({});
            continue;
        }
        if (word == "hold") {  // the action key held where the player stands (a split on the spot)
            script += std::to_string(game.frame_count()) + " key 32 down\n";
            tess::InputFrame held;
            held.keys_held.push_back(32);
            for (int i = 0; i < (a.empty() ? 31 : a[0]); ++i) game.frame(held);
            script += std::to_string(game.frame_count()) + " key 32 up\n";
            continue;
        }
        if (word == "joy" || word == "joykey") {  // the stick held at (DX, DY) for N frames, the key too for joykey
            const int frames = a.size() > 0 ? a[0] : 0, dx = a.size() > 1 ? a[1] : 0, dy = a.size() > 2 ? a[2] : 0;
            const bool key = word == "joykey";
            script +=
                std::to_string(game.frame_count()) + " joy " + std::to_string(dx) + " " + std::to_string(dy) + "\n";
            if (key) script += std::to_string(game.frame_count()) + " key 32 down\n";
            static int64_t finger = 1000;
            ++finger;
            for (int i = 0; i < frames; ++i) {
                tess::InputFrame in_frame;
                const auto [x, y] = tess::joystick_point(game, dx, dy);
                in_frame.touches.push_back({finger, true, x, y});
                if (key) in_frame.keys_held.push_back(32);
                game.frame(in_frame);
            }
            script += std::to_string(game.frame_count()) + " joy off\n";
            if (key) script += std::to_string(game.frame_count()) + " key 32 up\n";
            continue;
        }
        if (word == "key") {
            script += std::to_string(game.frame_count()) + " press " + std::to_string(a.at(0)) + "\n";
            tess::InputFrame in_frame;
            in_frame.keys_held.push_back(a.at(0));
            game.frame(in_frame);
            continue;
        }
        auto level_done = [&] {
            const int n = tess::level_number(game.screen());
            return n > 0 && game.globals.finished_levels[n] == 1;
        };
        if (word == "finish" && level_done()) {
            finished = true;  // an earlier step already walked onto the green area
            continue;
        }
        tess::PlanStep s;
        s.shape = points();
        using K = tess::PlanStep::Kind;
        if (word == "walk" && a.size() >= 2) s.kind = K::take_pickup, s.stand_x = a[0], s.stand_y = a[1];
        else if (word == "finish" && a.size() >= 2) s.kind = K::finish, s.stand_x = a[0], s.stand_y = a[1];
        else if (word == "press" && a.size() >= 4) {
            s.kind = K::press_button, s.stand_x = a[0], s.stand_y = a[1], s.piece_x = a[2], s.piece_y = a[3];
            s.land_x = a.size() >= 6 ? a[4] : a[0], s.land_y = a.size() >= 6 ? a[5] : a[1];
        } else if (word == "pass" && a.size() >= 6) {
            s.kind = K::pass_door, s.stand_x = a[0], s.stand_y = a[1], s.piece_x = a[2], s.piece_y = a[3];
            s.land_x = a[4], s.land_y = a[5];
        } else if (word == "absorb" && a.size() >= 3)
            s.kind = K::absorb, s.stand_x = a[0], s.stand_y = a[1], s.code = a[2];
        else if (word == "split" && a.size() >= 2) s.kind = K::split, s.stand_x = a[0], s.stand_y = a[1];
        else {
            std::fprintf(stderr, "drive_route: line %d: cannot read '%s'\n", n, line.c_str());
            return 2;
        }
        s.text = line;
        const uint64_t before = game.frame_count();
        const tess::DriveResult d = tess::drive_plan(game, {s}, 6000);
        script += without_closing_release(d.script, game.frame_count());
        (void)before;
        if (!d.failure.empty()) {
            std::fprintf(stderr, "drive_route: line %d: %s\n", n, d.failure.c_str());
            std::fputs(script.c_str(), stdout);
            return 1;
        }
        finished = d.finished;
    }
    std::fputs(script.c_str(), stdout);
    std::fprintf(stderr, "drive_route: %s at frame %llu\n", finished ? "finished" : "NOT finished",
                 (unsigned long long)game.frame_count());
    return finished ? 0 : 1;
}
