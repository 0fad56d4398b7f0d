// level_check.cpp: loads a layout with the game's own parser and checks its pieces and its walk to the finish.
#include "level_check.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "game/assets.hpp"
#include "game/kind.hpp"
#include "game/screens.hpp"
#include "ui/tutorials.hpp"

namespace tess {

namespace {

// Turns a layout's text into a report: the text is parsed, one pass over the placed pieces counts
// them, converts each to a tile rectangle and settles where the player starts, and a flood fill
// then asks whether a finish can be walked to. Broken rules are gathered as text in `problems`, so
// one run can show several, and an empty list means the level passes. The legend has to be loaded
// before the levels, because they are parsed with it. File and directory wrappers feed the same
// check, and the command-line and report helpers serve the tools around it.
constexpr double kTile = 32;

}  // namespace

// The first numeric field of that name wins. A field that holds text under the same name is passed
// over, so it gives the fallback, not a zero.
double field_number(const Placement& p, const char* name, double fallback) {
    for (const auto& f : p.fields)
        if (f.name == name && !f.text) return f.number;
    return fallback;
}

TileRect tiles_of(const Placement& p, const KindRegistry& kinds, const Catalogue& cat) {
    std::string pic(kinds.kind(kinds.id(p.kind)).def.picture);
    // A picture named in the layout replaces the kind's own, so the box follows what this piece
    // really shows.
    for (const auto& f : p.fields)
        if (f.name == "picture" && f.text) pic = *f.text;
    const Picture* m = cat.picture(pic);
    // Rounds down, not toward zero: x = -1 falls in tile -1, where a plain cast would put it in
    // tile 0.
    auto tile = [](double v) { return int(std::floor(v / kTile)); };
    if (!m || m->bbox_right <= m->bbox_left || m->bbox_bottom <= m->bbox_top)
        return {tile(p.x), tile(p.y), tile(p.x), tile(p.y)};
    const double xs = field_number(p, "xscale", 1), ys = field_number(p, "yscale", 1);
    double l = p.x + (m->bbox_left - m->origin_x) * xs, r = p.x + (m->bbox_right - m->origin_x) * xs;
    double t = p.y + (m->bbox_top - m->origin_y) * ys, b = p.y + (m->bbox_bottom - m->origin_y) * ys;
    // A negative scale mirrors the box and swaps its edges. With x 48, origin 16, box 0 to 32 and
    // xscale -1, l is 64 and r is 32; swapped, they give tile 1 to ceil(64 / 32) - 1 = 1.
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    // Right and bottom edges are exclusive: a box ending on a tile line stays out of the next tile.
    return {tile(l), tile(t), int(std::ceil(r / kTile)) - 1, int(std::ceil(b / kTile)) - 1};
}

namespace {

// Flood fill over 4-connected tiles from `start`; solid tiles block. The area is the
// bounding box of every piece plus a one-tile margin, so a hole in the outer wall leaks around.
bool reaches(const std::vector<TileRect>& solids, const std::vector<TileRect>& goals, int sx, int sy, TileRect area) {
    // The start is taken into the area too, since a film may put the player outside the box of all
    // pieces. Columns 0 to 9 with a start inside become -1 to 10, so w is 12.
    area.x0 = std::min(area.x0, sx) - 1, area.y0 = std::min(area.y0, sy) - 1;
    area.x1 = std::max(area.x1, sx) + 1, area.y1 = std::max(area.y1, sy) + 1;
    const int w = area.x1 - area.x0 + 1, h = area.y1 - area.y0 + 1;
    std::vector<char> cell(size_t(w) * size_t(h), 0);  // 0 free, 1 solid, 2 goal, 3 seen
    // Subtracting the area's corner lets negative tiles index the array. There is no bounds check:
    // each rectangle painted below must lie inside `area`, which holds because check_level grows
    // it by every piece.
    auto at = [&](int x, int y) -> char& { return cell[size_t(y - area.y0) * size_t(w) + size_t(x - area.x0)]; };
    for (const auto& g : goals)
        for (int y = g.y0; y <= g.y1; ++y)
            for (int x = g.x0; x <= g.x1; ++x) at(x, y) = 2;
    // Solids are painted after goals, so a finish tile under a wall counts as wall and cannot be
    // reached.
    for (const auto& s : solids)
        for (int y = s.y0; y <= s.y1; ++y)
            for (int x = s.x0; x <= s.x1; ++x) at(x, y) = 1;
    if (at(sx, sy) == 1) return false;  // a player buried in a wall walks nowhere
    std::vector<std::pair<int, int>> todo{{sx, sy}};
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        char& c = at(x, y);
        if (c == 2) return true;
        // A tile can be pushed by several neighbours before it is popped; the later copies find it
        // marked 3 and stop here, which also ends the loop.
        if (c != 0) continue;
        c = 3;
        const int nx[] = {x + 1, x - 1, x, x}, ny[] = {y, y, y + 1, y - 1};
        for (int i = 0; i < 4; ++i)
            if (nx[i] >= area.x0 && nx[i] <= area.x1 && ny[i] >= area.y0 && ny[i] <= area.y1) {
                char n = at(nx[i], ny[i]);
                if (n == 0 || n == 2) todo.push_back({nx[i], ny[i]});
            }
    }
    return false;
}

// A converter opens (or closes) only on its `unlock_on`: one placed without a shape 1..4,
// from its kind or the layout, could never change and would show no shape.
bool converter_without_shape(const Placement& p, const KindRegistry& kinds) {
    const KindId k = kinds.id(p.kind);
    bool converter = false;
    for (const char* family : {"surf_type2", "surf_type3", "wallsurf_type2", "wallsurf_type3"})
        converter = converter || kinds.is_a(k, kinds.id(family));
    return converter && converter_unlock_on(p, kinds) == 0;
}

// The level's idea, a comment at the top: before the version line or right after it.
bool has_idea_comment(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    bool version_seen = false;
    // The first line that is neither blank nor a comment is taken as the version line, whatever it
    // says; a second such line ends the search. So a comment after the version line and a blank
    // line counts, but one after the first piece does not.
    while (std::getline(in, line)) {
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        if (line[first] == '#') return true;
        if (version_seen) return false;
        version_seen = true;
    }
    return false;
}

}  // namespace

int converter_unlock_on(const Placement& p, const KindRegistry& kinds) {
    double unlock_on = 0;
    // The kind's value is only the default; the layout's own field, read next, overrides it.
    for (const auto& f : kinds.kind(kinds.id(p.kind)).fields)
        if (f.key == FieldKey("unlock_on")) unlock_on = f.value.value_or(unlock_on);
    unlock_on = field_number(p, "unlock_on", unlock_on);
    // Compared exactly before the cast, so 2.5 or 5 gives 0 and is not cut down to a valid shape.
    return unlock_on == 1 || unlock_on == 2 || unlock_on == 3 || unlock_on == 4 ? int(unlock_on) : 0;
}

LevelCheck check_level(const std::string& name, const std::string& text, const std::string& file,
                       const KindRegistry& kinds, const Catalogue& cat, const Legend& legend) {
    LevelCheck c;
    c.name = name;
    LoadResult r = parse_layout(text, file, kinds, &cat, legend);
    if (!r.layout) {
        // Without a layout there is nothing to count, so this is the only problem reported and
        // `loaded` stays false.
        c.problems.push_back("does not load: " + r.error);
        return c;
    }
    c.loaded = true;
    const KindId wall = kinds.id("wall"), player = kinds.id("player"), controller = kinds.id("variable_exchange"),
                 finish = kinds.id("finish"), films = kinds.id("tutorials");

    std::vector<TileRect> solids, goals;
    // Starts inside out, so the first piece's rectangle replaces all four values.
    TileRect area{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    int first_controller = -1, first_player = -1;
    bool have_start = false;
    double start_x = 0, start_y = 0;
    const auto& pieces = r.layout->pieces;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Placement& p = pieces[i];
        const KindId k = kinds.id(p.kind);
        const TileRect t = tiles_of(p, kinds, cat);
        area = {std::min(area.x0, t.x0), std::min(area.y0, t.y0), std::max(area.x1, t.x1), std::max(area.y1, t.y1)};
        // Any kind descended from wall blocks, while finish, player and controller must match
        // their kind exactly.
        if (wall >= 0 && kinds.is_a(k, wall)) solids.push_back(t);
        if (converter_without_shape(p, kinds))
            c.problems.push_back(p.kind + " at line " + std::to_string(p.line) +
                                 " has no unlock_on of 1 to 4: it could never change");
        if (k == finish) {
            ++c.finishes;
            goals.push_back(t);
        }
        // The count rises only when the kind matches, and the old value being 0 marks the first
        // one, whose index the order check below needs.
        if (k == controller && c.controllers++ == 0) first_controller = int(i);
        if (k == player && c.players++ == 0) {
            // Overwrites a start taken from an earlier film: a placed player decides, wherever it
            // stands in the layout.
            first_player = int(i);
            have_start = true;
            start_x = p.x, start_y = p.y;
        }
        if (films >= 0 && kinds.is_a(k, films)) {
            ++c.tutorials;
            int shape = 0;
            // Only the first film that yields a start is used, and none once a player was seen.
            // NAN stands for an offset the layout does not give, which 0 could not be told apart
            // from. `shape` is required by the call but not used here.
            if (!have_start)
                have_start = tutorial_player_start(p.kind, p.x, p.y, field_number(p, "player_dx", NAN),
                                                   field_number(p, "player_dy", NAN), 0, start_x, start_y, shape);
        }
    }

    if (c.controllers != 1)
        c.problems.push_back("needs exactly one variable_exchange, has " + std::to_string(c.controllers));
    if (c.players > 1) c.problems.push_back("needs exactly one player, has " + std::to_string(c.players));
    if (c.players == 0 && c.tutorials == 0) c.problems.push_back("has no player and no tutorial film to make one");
    // Compares positions in the piece list, and only when both exist; a missing one is reported by
    // the counts above.
    if (first_controller >= 0 && first_player >= 0 && first_player < first_controller)
        c.problems.push_back("the player comes before the variable_exchange");
    if (c.finishes == 0) c.problems.push_back("has no finish");
    if (!has_idea_comment(text)) c.problems.push_back("has no comment at the top saying its idea");

    // With no start or no finish the fill is skipped and `walkable` stays false.
    if (have_start && !goals.empty()) {
        const int sx = int(std::floor(start_x / kTile)), sy = int(std::floor(start_y / kTile));
        c.walkable = reaches(solids, goals, sx, sy, area);
    }
    // Levels 1 and 2 may be walkable; the flag is still kept for the report.
    if (c.walkable && level_number(name) >= 3) c.problems.push_back("the finish can be reached by walking alone");
    return c;
}

std::string load_shared_legend(const std::string& data_dir, const KindRegistry& kinds, Legend& out) {
    auto text = read_text_file(data_dir + "/levels/legend.txt");
    if (!text) return {};  // no shared legend: every level brings its own
    return parse_legend(*text, "data/levels/legend.txt", kinds, out).value_or("");
}

LevelCheck check_level_file(const std::string& path, const KindRegistry& kinds, const Catalogue& cat,
                            const Legend& legend) {
    // The stem also decides which rules apply: "level3.txt" gives "level3", whose number brings in
    // the walking rule.
    const std::string name = std::filesystem::path(path).stem().string();
    LevelCheck c;
    if (auto text = read_text_file(path)) {
        c = check_level(name, *text, path, kinds, cat, legend);
    } else {
        c.name = name;
        c.problems.push_back("cannot be read");
    }
    return c;
}

LevelCheck legend_entry(const std::string& legend_error) {
    LevelCheck c;
    c.name = "legend";
    c.loaded = legend_error.empty();
    if (!legend_error.empty()) c.problems.push_back(legend_error);
    return c;
}

std::vector<LevelCheck> check_all_levels(const std::string& data_dir, const KindRegistry& kinds, const Catalogue& cat) {
    Legend legend;
    const std::string legend_error = load_shared_legend(data_dir, kinds, legend);
    std::vector<LevelCheck> out;
    // A legend error does not stop the run; the levels are still checked with whatever entries
    // were read.
    if (!legend_error.empty()) out.push_back(legend_entry(legend_error));
    for (const auto& path : shipped_level_files(data_dir)) out.push_back(check_level_file(path, kinds, cat, legend));
    return out;
}

std::vector<std::string> shipped_level_files(const std::string& data_dir) {
    namespace fs = std::filesystem;
    // Pairs sort by number first, so level10 comes after level2, which sorting by path would
    // reverse.
    std::vector<std::pair<int, std::string>> files;
    std::error_code ec;
    // With the error code, a directory that cannot be opened gives an empty list, not an
    // exception.
    for (const auto& e : fs::directory_iterator(data_dir + "/levels", ec)) {
        const int n = level_number(e.path().stem().string());
        if (e.path().extension() == ".txt" && n > 0) files.push_back({n, e.path().string()});
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> out;
    for (auto& f : files) out.push_back(std::move(f.second));
    return out;
}

std::optional<int> read_level_command(int argc, char** argv, const char* usage,
                                      const std::function<bool(const std::string&, int&)>& option, LevelCommand& out) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Worked out before `option` is asked, so the callback never sees --help.
        const bool help = a == "--help" || a == "-h";
        // A trailing --data with no value falls through to `option`, and if that refuses it, to
        // the usage text and exit code 2.
        if (a == "--data" && i + 1 < argc) {
            out.data = argv[++i];
        } else if (!help && a.rfind("--", 0) == 0 && option(a, i)) {
            continue;
        } else if (help || a.rfind("--", 0) == 0) {
            std::fputs(usage, help ? stdout : stderr);
            return help ? 0 : 2;
        } else {
            // Anything not starting with "--" lands here, so a single-dash word other than -h is
            // taken as a file name.
            out.files.push_back(a);
        }
    }
    return std::nullopt;
}

std::string describe(const LevelCheck& c) {
    std::ostringstream o;
    o << c.name << ": " << (c.ok() ? "ok" : "FAILED");
    // The counts mean nothing for a level that did not load or for the legend entry, so both show
    // only their verdict and problems.
    if (c.loaded && c.name != "legend") {
        o << " (" << c.controllers << " controller, " << c.players << " player";
        if (c.tutorials) o << ", " << c.tutorials << " tutorial";
        o << ", " << c.finishes << " finish, " << (c.walkable ? "walkable" : "not walkable") << ")";
    }
    for (const auto& p : c.problems) o << "\n  " << p;
    return o.str();
}

}  // namespace tess
