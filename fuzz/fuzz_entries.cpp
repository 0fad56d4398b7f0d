// fuzz_entries.cpp: the fuzz targets' bodies.
#include "fuzz_entries.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
    // Declaration order matters, because the constructor body uses the catalogue's data directory
    // and the kinds to fill the legend. If legend.txt cannot be read, the legend stays as
    // default-built and the targets still run.
    Catalogue cat = Catalogue::load(TESSARINE_SOURCE_DATA);
    KindRegistry kinds = make_game_kinds();
    Legend legend;
    Shared() {
        if (auto text = read_text_file(cat.data_dir() + "/levels/legend.txt"))
            parse_legend(*text, "legend.txt", kinds, legend);
    }
};
const Shared& shared() {
    // Built on the first call and const from then on, so a target must copy whatever it wants to
    // change, or one input would affect the next.
    static const Shared s;
    return s;
}

// A game on "level1" served from `layout`, with files in memory.
struct Run {
    // Declared before the game so that it is destroyed after it, since the game is built on this
    // platform.
    HeadlessPlatform hp;
    std::unique_ptr<Game> game;
    Run(const std::string& layout, uint64_t seed) : hp(shared().cat, 1280, 720) {
        GameOptions o;
        o.seed = seed;
        o.start_screen = "";
        game = std::make_unique<Game>(shared().kinds, shared().cat, hp.platform(), o);
        // The source is set before start_screen asks for a layout. The lambda keeps its own copy
        // of the text, because layout_run passes a temporary that is gone once the constructor
        // returns.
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

// A NaN position fails the run. An infinite one does not, as isnan is false for it.
bool sound_pieces(Game& game) {
    for (const Piece* p : game.all_pieces())
        if (std::isnan(p->x()) || std::isnan(p->y())) return false;
    return true;
}

}  // namespace

bool layout(std::string_view input) {
    const Shared& s = shared();
    const std::string text(input);
    // A copy, so legend lines in this input cannot leak into later ones. The same text is read
    // twice, first for its legend and then as a layout.
    Legend legend = s.legend;
    parse_legend(text, "fuzz.txt", s.kinds, legend);
    const LoadResult r = parse_layout(text, "fuzz.txt", s.kinds, &s.cat, legend);
    // The two sides are equal when there is a layout and an error, or neither, and both cases
    // fail.
    if (r.layout.has_value() == !r.error.empty()) return false;  // exactly one of the two
    if (!r.layout) return r.error.rfind("fuzz.txt:", 0) == 0;
    if (r.layout->pieces.size() > kMaxLayoutPieces) return false;
    // Written as !(a <= b) rather than a > b so that NaN fails too, since every comparison with
    // NaN is false.
    for (const Placement& p : r.layout->pieces)
        if (!(std::abs(p.x) <= kMaxLayoutPosition + 32) || !(std::abs(p.y) <= kMaxLayoutPosition + 32)) return false;
    return true;
}

bool save_files(std::string_view input) {
    const Shared& s = shared();
    // The first NUL splits the input into the save file before it and the settings file after it.
    // Without a NUL both files get the whole input.
    const size_t nul = input.find('\0');
    HeadlessPlatform hp(s.cat, 1280, 720);
    MemoryFiles& files = *hp.memory_files();
    files.files[kSaveFile] = std::string(input.substr(0, nul));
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
    load_settings(game);
    save_settings(game);
    // The second write is the reference: it was made from values that had already been through the
    // file once, so the third write must match it byte for byte.
    const std::string settled = files.files[kSettingsFile];
    load_settings(game);
    save_settings(game);
    return files.files[kSettingsFile] == settled;
}

namespace {

// A final newline adds no empty line: "1\n0\n" and "1\n0" both give "1" and "0". A CR stays at the
// end of its line.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

// The damaged file from the edits: triples of (what, where, byte).
std::string damage(std::string text, std::string_view edits) {
    // Each edit works on the result of the one before, and one or two leftover bytes at the end
    // are ignored.
    for (size_t i = 0; i + 3 <= edits.size(); i += 3) {
        const uint8_t what = uint8_t(edits[i]) % 8, byte = uint8_t(edits[i + 2]);
        // Scales a byte to a position from 0 to the text's size, never past it, so the inserts
        // below are valid. With 9 characters, 128 gives 128 * 10 / 256 = 5 and 255 gives 9, the
        // end.
        const size_t at = text.empty() ? 0 : uint8_t(edits[i + 1]) * (text.size() + 1) / 256;
        switch (what) {
            case 0:
                if (at < text.size()) text[at] = char(byte);
                break;
            case 1:
                text.insert(at, 1, char(byte));
                break;
            case 2:
                if (at < text.size()) text.erase(at, 1);
                break;
            case 3:
                text.resize(std::min(text.size(), at));
                break;
            case 4: {  // CR line ends
                std::string crlf;
                for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
                text = crlf;
                break;
            }
            case 5:
                text = "\xEF\xBB\xBF" + text;
                break;
            case 6:
                text.insert(at, 1, '\n');
                break;
            default:
                text.insert(at, std::string(1 + byte % 3, ' '));
                break;
        }
    }
    return text;
}

}  // namespace

bool progress_kept(std::string_view input) {
    // Bytes 0 to 8 hold the 70 finished marks, byte 9 picks the first level, byte 10 the faults,
    // and the rest are edits for damage().
    if (input.size() < 11) return true;
    const Shared& s = shared();
    std::array<bool, 71> original{};
    std::string written;
    int count = 0;
    for (int n = 1; n <= 70; ++n) {
        // One bit a level, lowest bit first: level 10 is bit 1 of byte 1.
        original[n] = uint8_t(input[size_t(n - 1) / 8]) >> ((n - 1) % 8) & 1;
        written += original[n] ? "1\n" : "0\n";
        count += original[n];
    }
    written += "terminate:" + std::to_string(count) + "\n";
    // The second level lies 37 further on, wrapping at 70, so the two always differ: 1 gives 38,
    // and 34 gives 1.
    const int first = 1 + uint8_t(input[9]) % 70, second = 1 + (first + 36) % 70;
    const bool unreadable = input[10] & 1, disk_full = input[10] & 2;
    const std::string damaged = damage(written, input.substr(11));

    HeadlessPlatform hp(s.cat, 1280, 720);
    MemoryFiles& files = *hp.memory_files();
    files.files[kSaveFile] = damaged;
    if (unreadable) files.unreadable.insert(kSaveFile);
    GameOptions o;
    o.start_screen = "";
    {
        Game game(s.kinds, s.cat, hp.platform(), o);
        // Set only once the game is built, so the full disk meets the first save and not the
        // opening.
        files.fail_writes = disk_full;
        game.globals.current_level = first;
        save_game(game);
        // While a fault lasts, the save must leave the damaged file exactly as it was.
        if ((unreadable || disk_full) && files.files[kSaveFile] != damaged) return false;  // written over
        files.unreadable.clear();
        files.fail_writes = false;
        // With the faults gone, this save must also bring the first level's mark to disk, which
        // the game could until now only hold in memory.
        game.globals.current_level = second;
        save_game(game);
    }
    // The first game is already destroyed, so this one knows only what the files say.
    Game again(s.kinds, s.cat, hp.platform(), o);
    const auto& marks = again.globals.finished_levels;
    if (marks[first] != 1 || marks[second] != 1) return false;
    // A line is whole when it reads as it was written, but for a byte-order mark before the
    // first and a CR at its end.
    const std::vector<std::string> was = split_lines(written);
    std::vector<std::string> now = split_lines(damaged);
    if (!now.empty() && now[0].rfind("\xEF\xBB\xBF", 0) == 0) now[0].erase(0, 3);
    for (int n = 1; n <= 70; ++n) {
        // Only a level that was finished and is now unmarked needs an excuse.
        if (!original[n] || marks[n] == 1) continue;
        std::string line = size_t(n) <= now.size() ? now[n - 1] : "";
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The expected line here is "1". A lost mark is a failure if the line reads "1" or "1\r",
        // but is excused if it reads "1 " or is missing.
        if (line == was[n - 1]) return false;  // finished on a whole line, and gone
    }
    // A copy, when one was made, is the damaged file byte for byte.
    if (files.files.count("tessarine_save.sav.bak") && files.files["tessarine_save.sav.bak"] != damaged) return false;
    // What is on disk now is what the game writes, and what the game holds.
    std::string expect;
    int finished = 0;
    for (int n = 1; n <= 70; ++n) {
        expect += marks[n] == 1 ? "1\n" : "0\n";
        finished += marks[n] == 1;
    }
    return files.files[kSaveFile] == expect + "terminate:" + std::to_string(finished) + "\n";
}

bool replay(std::string_view input) {
    Replay script;
    if (script.parse(std::string(input), "fuzz.txt")) return true;  // refused with a message is fine
    if (script.last_frame() > kMaxReplayFrame) return false;
    Run run(kSmallLevel, script.seed.value_or(1));
    // Runs two frames past the script's last one, up to 240 in all: a last frame of 105 gives 107,
    // and one of 5000 gives 240.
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
    // A refused layout passes here, as the layout target checks the refusals themselves.
    if (!run.game->load_error().empty()) return true;
    Replay play;
    if (play.parse(kPlay, "play.txt")) return false;
    // 120 frames reach past the last entry of kPlay, at frame 105.
    for (int f = 0; f < 120 && !run.game->ended(); ++f) run.game->frame(play.next(*run.game));
    return sound_pieces(*run.game);
}

const std::vector<Target>& targets() {
    // Each function returns true when the input was handled as required, which includes being
    // refused properly, and false when a rule was broken.
    static const std::vector<Target> all = {{"layout", layout},
                                            {"save_files", save_files},
                                            {"progress_kept", progress_kept},
                                            {"replay", replay},
                                            {"layout_run", layout_run}};
    return all;
}

}  // namespace tess::fuzz
