// level_file.cpp: reading layouts, with errors that name file, line and column.
#include "game/level_file.hpp"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/assets.hpp"
#include "game/kind.hpp"

namespace tess {

namespace {

// One word of a line. `text` has its quotes and escapes already removed, so `quoted` is the only
// sign left that part of the word stood in quotes, and parse_field relies on it to tell text from
// numbers.
struct Token {
    std::string text;
    int column = 0;  // 1-based
    bool quoted = false;
};

// A problem at a 1-based line and column, without the file name; where() adds that when the
// message leaves this file's helpers.
struct Fail {
    int line, column;
    std::string message;
};

// Splits a line into words; "quoted text" may hold spaces, \n and \" escapes.
// A # outside quotes starts a comment.
std::vector<Token> tokenize(const std::string& line, int line_no, std::optional<Fail>& fail) {
    // An unterminated quote sets `fail` and returns no words, which looks like a blank line, so
    // callers test `fail` before they test for an empty result.
    std::vector<Token> out;
    size_t i = 0;
    while (i < line.size()) {
        // The cast matters: isspace is undefined for negative values, which a plain char can hold
        // for bytes above 127.
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        // The character after "legend" is taken as it is, so '#' and '"' can name tiles.
        if (out.size() == 1 && out[0].text == "legend") {
            Token ch{std::string(1, line[i]), int(i) + 1, false};
            out.push_back(ch);
            ++i;
            // At most one extra character is taken, enough to make the word two long. With "legend
            // PP player" the word is "PP" and parse_legend_line refuses it by its size.
            if (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
                out.back().text += line[i++];  // too long: reported by the legend parser
            continue;
        }
        // Reached only where a word would start, so a # inside a word, as in a#b, is kept as part
        // of it.
        if (line[i] == '#') break;
        Token t;
        t.column = int(i) + 1;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
            // Quotes may open in the middle of a word: text="Hello there" becomes the single word
            // text=Hello there with `quoted` set.
            if (line[i] == '"') {
                t.quoted = true;
                ++i;
                bool closed = false;
                while (i < line.size()) {
                    char c = line[i++];
                    if (c == '"') {
                        closed = true;
                        break;
                    }
                    if (c == '\\' && i < line.size()) {
                        char e = line[i++];
                        // Only \n is translated; any other escaped character stands for itself,
                        // which covers both \" and \\.
                        t.text += e == 'n' ? '\n' : e;
                    } else {
                        t.text += c;
                    }
                }
                if (!closed) {
                    // The column is the start of the whole word, not of the opening quote.
                    fail = Fail{line_no, t.column, "unterminated quoted text"};
                    return {};
                }
            } else {
                t.text += line[i++];
            }
        }
        out.push_back(std::move(t));
    }
    return out;
}

// key=value or key="text"
std::optional<Fail> parse_field(const Token& t, int line_no, const Catalogue* cat, FieldValue& out) {
    // The first '=' splits the word, so a value may itself contain '='. A word starting with '='
    // has no name and is refused.
    const auto eq = t.text.find('=');
    if (eq == std::string::npos || eq == 0)
        return Fail{line_no, t.column, "expected field=value, got '" + t.text + "'"};
    out.name = t.text.substr(0, eq);
    out.key = FieldKey(out.name);
    std::string value = t.text.substr(eq + 1);
    // Picture and at are handled before the quoted test, so picture=wall and picture="wall" mean
    // the same. Without a catalogue a picture name is accepted unchecked, as happens for lines
    // read by parse_legend.
    if (out.name == "picture") {
        if (cat && !cat->picture(value)) return Fail{line_no, t.column, "unknown picture '" + value + "'"};
        out.text = value;
        return std::nullopt;
    }
    if (out.name == "at") {
        if (value != "corner" && value != "centre") return Fail{line_no, t.column, "at= takes corner or centre"};
        out.text = value;
        return std::nullopt;
    }
    // A quoted value stays text even when it looks like a number: a field written ="3" gets text
    // "3" and leaves `number` at 0.
    if (t.quoted) {
        out.text = value;
        return std::nullopt;
    }
    // From here on the value must be a number; an unquoted word is an error rather than text.
    if (!parse_number(value, out.number))
        return Fail{line_no, t.column, "field " + out.name + ": '" + value + "' is not a number"};
    // The name decides the bounds, and the limits themselves are allowed: xscale=-1000 passes and
    // xscale=1001 is refused.
    if (out.name == "xscale" || out.name == "yscale") {
        if (std::abs(out.number) > kMaxLayoutScale)
            return Fail{line_no, t.column, "field " + out.name + ": " + value + " is outside -1000 to 1000"};
    } else if (out.name == "frame") {
        if (out.number < 0 || out.number > kMaxLayoutFrame)
            return Fail{line_no, t.column, "field frame: " + value + " is outside 0 to 100000"};
    } else if (std::abs(out.number) > kMaxLayoutNumber) {
        return Fail{line_no, t.column, "field " + out.name + ": " + value + " is outside -1000000 to 1000000"};
    }
    return std::nullopt;
}

// Set on the piece itself rather than as one of its fields (see Game::create).
bool piece_attribute(const std::string& n) {
    // These names are accepted on every kind, so check_field_name lets them through without asking
    // the registry.
    for (const char* a :
         {"picture", "depth", "xscale", "yscale", "angle", "alpha", "frame", "frame_speed", "visible", "at", "text"})
        if (n == a) return true;
    return false;
}

// A misspelt field name once loaded without a word and was simply never read.
std::optional<Fail> check_field_name(const KindRegistry& kinds, KindId kind, const Token& t, const FieldValue& f,
                                     int line_no) {
    // A negative kind has no table entry to look up, so this return must come before
    // kinds.kind(kind).
    if (kind < 0 || piece_attribute(f.name)) return std::nullopt;
    // Declared fields include those a kind reads from its layout line without starting with them
    // (a camera stop that does not hold, a zorzopine heading off at random).
    const Kind& k = kinds.kind(kind);
    if (k.declares(f.key)) return std::nullopt;
    return Fail{line_no, t.column, "kind " + k.name + " has no field '" + f.name + "'"};
}

// Writes `out` before the range test, so the value is meaningful only when nothing is returned.
std::optional<Fail> parse_position(const Token& t, int line_no, const char* axis, double& out) {
    if (!parse_number(t.text, out)) return Fail{line_no, t.column, std::string(axis) + " must be a number"};
    if (std::abs(out) > kMaxLayoutPosition)
        return Fail{line_no, t.column, std::string(axis) + " " + t.text + " is outside -1000000 to 1000000"};
    return std::nullopt;
}

// Expects w[0] to be the word "legend", which both callers have checked. The entry is built aside
// and stored at the end, so a line that fails leaves the legend as it was.
std::optional<Fail> parse_legend_line(const std::vector<Token>& w, int line_no, const KindRegistry& kinds,
                                      const Catalogue* cat, Legend& legend) {
    if (w.size() < 3) return Fail{line_no, w[0].column, "legend needs a character and a kind"};
    if (w[1].text.size() != 1) return Fail{line_no, w[1].column, "legend character must be one character"};
    LegendEntry e;
    e.kind = w[2].text;
    // "none" needs no registered kind. Its fields must still be well formed, but their names are
    // not checked, as there is no kind to check them against.
    if (e.kind != "none" && kinds.id(e.kind) < 0) return Fail{line_no, w[2].column, "unknown kind '" + e.kind + "'"};
    for (size_t i = 3; i < w.size(); ++i) {
        FieldValue f;
        if (auto fail = parse_field(w[i], line_no, cat, f)) return fail;
        if (e.kind != "none")
            if (auto fail = check_field_name(kinds, kinds.id(e.kind), w[i], f, line_no)) return fail;
        // Consumed here as the anchor and not passed on with the fields. parse_field has already
        // limited the text to the two words, so anything but "corner" is "centre".
        if (f.name == "at") {
            e.anchor = *f.text == "corner" ? 1 : 2;
            continue;
        }
        e.fields.push_back(std::move(f));
    }
    // Replaces any earlier entry for the character, which is how a level's own legend line
    // overrides the shared one.
    legend[w[1].text[0]] = std::move(e);
    return std::nullopt;
}

std::string where(const std::string& file, const Fail& f) {
    return file + ":" + std::to_string(f.line) + ":" + std::to_string(f.column) + ": " + f.message;
}

}  // namespace

// `out` is written only on success, so a caller's default survives a bad word.
bool parse_number(const std::string& s, double& out) {
    if (s.empty()) return false;
    try {
        size_t used = 0;
        const double v = std::stod(s, &used);
        // stod stops at the first character it can't use: "12px" gives 12 with `used` 2 of 4, and
        // is refused. It also reads "inf" and "nan", which the finite test turns away.
        if (used != s.size() || !std::isfinite(v)) return false;
        out = v;
        return true;
    } catch (...) {
        // stod throws when there is no number at all or when it doesn't fit a double; both count
        // as not a number.
        return false;
    }
}

TextFile read_text_file_or_error(const std::string& path) {
    // A folder opens as a stream on some systems and reads as an empty file.
    if (std::error_code ec; std::filesystem::is_directory(path, ec))
        return {std::nullopt, "cannot read " + path + ": it is a folder"};
    // Binary mode keeps the bytes as they are, so line ends from Windows still carry '\r' when
    // parse_layout sees them.
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, "cannot read " + path + ": " + std::strerror(errno)};
    // Read in pieces up to the bound: a device or a pipe has no size to ask for first.
    std::string text;
    char buf[1 << 16];
    // The last, partly filled read puts the stream in a failed state but still delivers bytes; the
    // gcount test keeps them. The next read delivers none and ends the loop.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        // Tested before appending, so `text` never grows past the bound even when the source has
        // no end.
        if (text.size() + size_t(in.gcount()) > kMaxTextFileBytes)
            return {std::nullopt, path + " is larger than " + std::to_string(kMaxTextFileBytes >> 20) +
                                      " MB, far more than any level or replay: refused"};
        text.append(buf, size_t(in.gcount()));
    }
    // The loop ends the same way at the end of the file and on a read error; only bad() tells them
    // apart, so a half-read file isn't returned as whole.
    if (in.bad()) return {std::nullopt, "cannot read " + path + ": " + std::strerror(errno)};
    return {std::move(text), {}};
}

std::optional<std::string> read_text_file(const std::string& path) { return read_text_file_or_error(path).text; }

// Kinds are compared by family, so a kind derived from player or finish counts as one. A second
// player is reported as soon as it is met, before anything missing.
std::string playable_problem(const Layout& layout, const std::string& file, const KindRegistry& kinds) {
    const KindId player = kinds.id("player"), finish = kinds.id("finish"), film = kinds.id("tutorials");
    const Placement* first_player = nullptr;
    bool has_finish = false, film_brings_player = false;
    for (const Placement& p : layout.pieces) {
        const KindId k = kinds.id(p.kind);
        has_finish = has_finish || kinds.is_a(k, finish);
        // A tutorial film brings the player in when it ends (unless one is already there).
        film_brings_player = film_brings_player || kinds.is_a(k, film);
        if (!kinds.is_a(k, player)) continue;
        if (first_player)
            return file + ":" + std::to_string(p.line) + ":" + std::to_string(p.column) +
                   ": a second player (the first is at line " + std::to_string(first_player->line) +
                   "): a level has one";
        first_player = &p;
    }
    // Something missing has no place of its own in the file, so the message points at 1:1.
    if (!first_player && !film_brings_player)
        return file + ":1:1: no player: a level needs one (P on the map, or piece player X Y)";
    if (!has_finish) return file + ":1:1: no finish: a level needs one (F on the map, or piece finish X Y)";
    return {};
}

// Unlike parse_layout, this goes on after a bad line and adds to whatever `out` already holds.
std::optional<std::string> parse_legend(const std::string& text, const std::string& file, const KindRegistry& kinds,
                                        Legend& out) {
    std::istringstream in(text);
    std::string line;
    int n = 0;
    std::optional<std::string> first_problem;
    while (std::getline(in, line)) {
        ++n;
        std::optional<Fail> fail;
        auto w = tokenize(line, n, fail);
        // No words came back, so the character is unknown and no bad entry can be stored for it;
        // the problem is only returned.
        if (fail) {
            if (!first_problem) first_problem = where(file, *fail);
            continue;
        }
        if (w.empty()) continue;
        std::optional<std::string> problem;
        if (w[0].text != "legend") problem = where(file, {n, w[0].column, "only legend lines belong here"});
        else if (auto f = parse_legend_line(w, n, kinds, nullptr, out)) problem = where(file, *f);
        if (!problem) continue;
        if (!first_problem) first_problem = problem;
        // The bad entry also replaces an earlier good one for the same character. A map using it
        // then fails with this message instead of silently placing the older kind.
        if (w[0].text == "legend" && w.size() > 1 && w[1].text.size() == 1) {
            LegendEntry bad;
            bad.error = *problem;
            out[w[1].text[0]] = std::move(bad);
        }
    }
    return first_problem;
}

// Reads line by line in one of two modes: commands, or map rows between "map" and "end". The first
// problem ends the parse and no partial layout is returned.
LoadResult parse_layout(const std::string& text, const std::string& file, const KindRegistry& kinds,
                        const Catalogue* catalogue, const Legend& base_legend) {
    Layout layout;
    // A copy, so legend lines in this layout don't leak into others that share the base legend.
    Legend legend = base_legend;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    bool seen_version = false;
    bool in_map = false;
    int map_row = 0;
    auto fail = [&](const Fail& f) { return LoadResult{std::nullopt, where(file, f)}; };

    while (std::getline(in, line)) {
        ++n;
        // Map rows are read character by character, so a leftover '\r' would be looked up in the
        // legend and would add a column to the width.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (in_map) {
            // Closes the map only when "end" is all the line holds apart from blanks. In "  end "
            // the first and last characters sit at 2 and 4, a difference of 2; "end#" gives 3 and
            // is read as tiles.
            if (line.find_first_not_of(" \t") != std::string::npos &&
                line.substr(line.find_first_not_of(" \t"), 3) == "end" &&
                line.find_last_not_of(" \t") - line.find_first_not_of(" \t") == 2) {
                in_map = false;
                continue;
            }
            // map_row counts the rows already read, so rows 0 to 999 pass and the next one is
            // refused.
            if (map_row >= kMaxMapRows) return fail({n, 1, "a map has at most 1000 rows"});
            if (line.size() > size_t(kMaxMapColumns))
                return fail({n, kMaxMapColumns + 1, "a map has at most 1000 columns"});
            for (size_t col = 0; col < line.size(); ++col) {
                char c = line[col];
                // Tested before the legend, so a legend entry for '.' has no effect on a map.
                if (c == ' ' || c == '.') continue;
                auto it = legend.find(c);
                if (it == legend.end()) return fail({n, int(col) + 1, std::string("no legend entry for '") + c + "'"});
                const LegendEntry& e = it->second;
                if (!e.error.empty())
                    return fail({n, int(col) + 1, std::string("'") + c + "' has a bad legend line: " + e.error});
                if (e.kind == "none") continue;
                Placement p;
                p.kind = e.kind;
                p.fields = e.fields;
                p.line = n;
                p.column = int(col) + 1;
                double tx = double(col) * 32, ty = double(map_row) * 32;
                bool centre = e.anchor == 2;
                // With no at= the picture decides: the line's own picture=, the last one if
                // repeated, else the kind's. An origin other than 0,0 means centred. Without a
                // catalogue, or with a picture it doesn't know, the piece stays at the corner.
                if (e.anchor == 0 && catalogue) {
                    std::string pic;
                    for (auto& f : e.fields)
                        if (f.name == "picture" && f.text) pic = *f.text;
                    if (pic.empty()) pic = std::string(kinds.kind(kinds.id(e.kind)).def.picture);
                    if (const Picture* pp = catalogue->picture(pic)) centre = pp->origin_x != 0 || pp->origin_y != 0;
                }
                // A tile is 32 pixels, so column 3 of row 2 has its corner at 96,64 and its centre
                // at 112,80.
                p.x = centre ? tx + 16 : tx;
                p.y = centre ? ty + 16 : ty;
                if (layout.pieces.size() >= kMaxLayoutPieces)
                    return fail({n, int(col) + 1, "a layout holds at most 100000 pieces"});
                layout.pieces.push_back(std::move(p));
            }
            // Blank lines inside a map count as rows too and push the following rows down by 32
            // pixels.
            ++map_row;
            // The widest row sets the width, trailing blanks included: 10 characters give 320
            // pixels. With several maps the area covers the largest extent.
            layout.width = std::max(layout.width, double(line.size()) * 32);
            layout.height = std::max(layout.height, double(map_row) * 32);
            continue;
        }
        std::optional<Fail> tfail;
        auto w = tokenize(line, n, tfail);
        if (tfail) return fail(*tfail);
        if (w.empty()) {
            if (!seen_version && line.find('#') != std::string::npos)
                layout.comments.push_back(line.substr(line.find('#') + 1));
            continue;
        }
        const std::string& cmd = w[0].text;
        // Nothing but blank and comment lines may come before the version line.
        if (!seen_version) {
            if (cmd != "tessarine-level") return fail({n, w[0].column, "the first line must be 'tessarine-level 1'"});
            if (w.size() != 2 || w[1].text != "1")
                return fail({n, w.size() > 1 ? w[1].column : w[0].column, "unsupported format version"});
            seen_version = true;
            continue;
        }
        if (cmd == "background") {
            if (w.size() < 2 || w.size() > 3) return fail({n, w[0].column, "background takes a picture and a frame"});
            if (catalogue && !catalogue->picture(w[1].text))
                return fail({n, w[1].column, "unknown picture '" + w[1].text + "'"});
            layout.background = w[1].text;
            if (w.size() == 3) {
                double f = 0;
                // Whole and within bounds, so the conversion to int below is exact. When the word
                // is left out, background_frame keeps its -1.
                if (!parse_number(w[2].text, f) || f != std::floor(f) || f < 0 || f > kMaxLayoutFrame)
                    return fail({n, w[2].column, "frame must be a whole number from 0 to 100000"});
                layout.background_frame = int(f);
            }
        } else if (cmd == "legend") {
            // Takes effect from here down: pieces of a map above already hold copies of the
            // earlier entry.
            if (auto f = parse_legend_line(w, n, kinds, catalogue, legend)) return fail(*f);
        } else if (cmd == "map") {
            if (w.size() != 1) return fail({n, w[1].column, "map takes no arguments"});
            // Rows start again at 0, so a second map is laid over the first from the same top-left
            // corner, not below it.
            in_map = true;
            map_row = 0;
        } else if (cmd == "piece") {
            if (w.size() < 4) return fail({n, w[0].column, "piece needs a kind, x and y"});
            Placement p;
            p.kind = w[1].text;
            p.line = n;
            p.column = w[1].column;
            // The kind must be registered before check_field_name runs, since that skips the check
            // for an unknown kind.
            if (kinds.id(p.kind) < 0) return fail({n, w[1].column, "unknown kind '" + p.kind + "'"});
            if (auto e = parse_position(w[2], n, "x", p.x)) return fail(*e);
            if (auto e = parse_position(w[3], n, "y", p.y)) return fail(*e);
            for (size_t i = 4; i < w.size(); ++i) {
                FieldValue f;
                if (auto e = parse_field(w[i], n, catalogue, f)) return fail(*e);
                if (auto e = check_field_name(kinds, kinds.id(p.kind), w[i], f, n)) return fail(*e);
                p.fields.push_back(std::move(f));
            }
            if (layout.pieces.size() >= kMaxLayoutPieces)
                return fail({n, w[0].column, "a layout holds at most 100000 pieces"});
            layout.pieces.push_back(std::move(p));
        } else {
            return fail({n, w[0].column, "unknown command '" + cmd + "'"});
        }
    }
    // Also reached by a file of comments alone. Empty text leaves n at 0, and the report still
    // needs a line that is at least 1.
    if (!seen_version) return fail({std::max(n, 1), 1, "empty file: expected 'tessarine-level 1'"});
    if (in_map) return fail({n, 1, "map not closed with 'end'"});
    return {std::move(layout), {}};
}

}  // namespace tess
