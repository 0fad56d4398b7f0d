// fuzz_entries.cpp: the fuzz targets' bodies.
#include "fuzz_entries.hpp"

#include <cmath>
#include <memory>

#include "flow/save.hpp"
#include "game/assets.hpp"
#include "game/game.hpp"
#include "game/kind.hpp"
#include "game/level_file.hpp"
#include "game/replay.hpp"
#include "platform/headless.hpp"

namespace tess::fuzz {

namespace {

// Loaded once for the whole fuzzing process: the fuzzer calls a target millions of times.
struct Shared {
    Catalogue cat = Catalogue::load(TESSARINE_SOURCE_DATA);
    KindRegistry kinds = make_game_kinds();
    Legend legend;
    // The body runs after the members above are built in their declared order, so the catalogue
    // and kinds are ready for parsing. A legend file that cannot be read leaves the legend empty.
    Shared() {
        if (auto text = read_text_file(cat.data_dir() + "/levels/legend.txt"))
            parse_legend(*text, "legend.txt", kinds, legend);
    }
};
const Shared& shared() {
    // Built on the first call and kept until exit, so later inputs reuse it.
    static const Shared s;
    return s;
}

// A game on "level1" served from `layout`, with files in memory.
struct Run {
    // Declared before the game, which is built on its platform, so it is also destroyed after it.
    HeadlessPlatform hp;
    std::unique_ptr<Game> game;
    Run(const std::string& layout, uint64_t seed) : hp(shared().cat, 1280, 720) {
        GameOptions o;
        o.seed = seed;
        o.start_screen = "";
        game = std::make_unique<Game>(shared().kinds, shared().cat, hp.platform(), o);
        // The text is captured by copy because the caller's string may be a temporary that is gone
        // while the game still holds this function.
        game->set_layout_source([layout](const std::string& screen) -> std::optional<std::string> {
            if (screen == "level1") return layout;
            return std::nullopt;
        });
        game->start_screen("level1");
    }
};

const char* kSmallLevel =
    "tessarine-level 1\n"
    "piece variable_exchange 0 0\n"
    "map\n"
    "##########\n"
    "#P.....F.#\n"
    "#........#\n"
    "##########\n"
    "end\n";

// Steering, acting and tapping, the same for every fuzzed layout.
const char* kPlay =
    "5 joy 90 40\n"
    "30 press 32 12\n"
    "50 joy -60 -80\n"
    "70 tap 640 360\n"
    "80 drag 1 300 300 500 420 20\n"
    "100 joy off\n"
    "105 press 82\n";

// Judges a run by its end state: only pieces that still exist when this is called are looked at.
bool sound_pieces(Game& game) {
    for (const Piece* p : game.all_pieces())
        if (std::isnan(p->x()) || std::isnan(p->y())) return false;
    return true;
}

}  // namespace

bool layout(std::string_view input) {
    const Shared& s = shared();
    const std::string text(input);
    // A copy, so names defined by one input cannot carry over to the next.
    Legend legend = s.legend;
    parse_legend(text, "fuzz.txt", s.kinds, legend);
    const LoadResult r = parse_layout(text, "fuzz.txt", s.kinds, &s.cat, legend);
    if (r.layout.has_value() == !r.error.empty()) return false;  // exactly one of the two
    // A refusal counts as correct only if its message starts with the file name passed to the
    // parser.
    if (!r.layout) return r.error.rfind("fuzz.txt:", 0) == 0;
    if (r.layout->pieces.size() > kMaxLayoutPieces) return false;
    // The comparisons are negated so that a NaN coordinate, for which every comparison is false,
    // is rejected too.
    for (const Placement& p : r.layout->pieces)
        if (!(std::abs(p.x) <= kMaxLayoutPosition + 32) || !(std::abs(p.y) <= kMaxLayoutPosition + 32)) return false;
    return true;
}

bool save_files(std::string_view input) {
    const Shared& s = shared();
    const size_t nul = input.find('\0');
    HeadlessPlatform hp(s.cat, 1280, 720);
    MemoryFiles& files = *hp.memory_files();
    files.files[kSaveFile] = std::string(input.substr(0, nul));
    // For "a", NUL, "b" the progress file gets "a" and the settings file "b". Later NULs stay in
    // the settings text, and without one both files get the whole input.
    files.files[kSettingsFile] = std::string(nul == std::string_view::npos ? input : input.substr(nul + 1));
    GameOptions o;
    o.start_screen = "";
    Game game(s.kinds, s.cat, hp.platform(), o);  // the controller reads both files
    const Globals& g = game.globals;
    for (int n = 1; n <= 70; ++n)
        if (g.finished_levels[n] != 0 && g.finished_levels[n] != 1) return false;
    for (double v :
         {g.multiplyer, g.gui_multiplyer, g.joystickStableX, g.joystickStableY, g.actionButtonX, g.actionButtonY})
        if (!std::isfinite(v)) return false;
    if (!(g.multiplyer > 0) || !(g.gui_multiplyer > 0)) return false;
    // Written, read and written again, the settings settle: the file holds two decimals,
    // so the first write may round what a hand-edited file said, but never drifts after.
    save_settings(game);
    // The first round trip absorbs rounding; the second must then reproduce the same bytes.
    load_settings(game);
    save_settings(game);
    const std::string settled = files.files[kSettingsFile];
    load_settings(game);
    save_settings(game);
    return files.files[kSettingsFile] == settled;
}

bool replay(std::string_view input) {
    Replay script;
    if (script.parse(std::string(input), "fuzz.txt")) return true;  // refused with a message is fine
    if (script.last_frame() > kMaxReplayFrame) return false;
    Run run(kSmallLevel, script.seed.value_or(1));
    // Runs one frame past the script's last: a last frame of 10 gives 12 frames, 0 to 11, while
    // 500 is cut to 240.
    const uint64_t frames = std::min<uint64_t>(script.last_frame() + 2, 240);
    for (uint64_t f = 0; f < frames && !run.game->ended(); ++f) {
        const InputFrame in = script.next(*run.game);
        if (in.touches.size() > size_t(kMaxReplayFingers)) return false;
        run.game->frame(in);
    }
    return sound_pieces(*run.game);
}

bool layout_run(std::string_view input) {
    Run run{std::string(input), 1};
    // A layout refused with an error is a valid outcome, so there is nothing to play.
    if (!run.game->load_error().empty()) return true;
    Replay play;
    if (play.parse(kPlay, "play.txt")) return false;
    // 120 frames reach past the script's last entry, at frame 105. The loop stops early if the
    // game ends.
    for (int f = 0; f < 120 && !run.game->ended(); ++f) run.game->frame(play.next(*run.game));
    return sound_pieces(*run.game);
}

const std::vector<Target>& targets() {
    static const std::vector<Target> all = {
        {"layout", layout}, {"save_files", save_files}, {"replay", replay}, {"layout_run", layout_run}};
    return all;
}

}  // namespace tess::fuzz
