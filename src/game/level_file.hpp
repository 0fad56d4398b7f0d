// level_file.hpp: the text format of screen layouts and its loader.
//
//   tessarine-level 1
//   # one idea per level, said here
//   background background 3          picture and frame of the "Background" layer
//   legend P player picture=player_dot
//   map                              rows of 32-pixel tiles, one character per tile
//   ##########
//   #P.....F.#
//   ##########
//   end
//   piece camera_dummy 160 96        a piece at world pixels, with optional fields
//   piece dialog_position 96 64 text="Hello"
//
// Pieces are created in file order. A legend line maps one character to a kind
// (and fields); data/levels/legend.txt holds the shared legend. Tile pieces are
// placed at the tile's top-left corner, pieces whose picture is centred at the
// tile's centre (at=corner / at=centre overrides).
//
// Numbers are bounded, so one slip of the keyboard cannot make a level that hangs or
// overflows; a number outside its bounds rejects the file at its line and column:
//   piece x and y                          -1,000,000 to 1,000,000 world pixels
//   xscale= and yscale=                    -1,000 to 1,000
//   frame= and the background's frame      0 to 100,000 (the background's is whole)
//   every other number field               -1,000,000 to 1,000,000 (depths, angles, speeds,
//                                          counts, indices)
//   a map                                  at most 1,000 columns and 1,000 rows
//   pieces in one layout                   at most 100,000
#pragma once
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/field.hpp"

namespace tess {

class KindRegistry;
class Catalogue;

inline constexpr double kMaxLayoutPosition = 1e6;
inline constexpr double kMaxLayoutScale = 1e3;
inline constexpr double kMaxLayoutFrame = 1e5;
inline constexpr double kMaxLayoutNumber = 1e6;
inline constexpr int kMaxMapColumns = 1000;
inline constexpr int kMaxMapRows = 1000;
inline constexpr size_t kMaxLayoutPieces = 100000;

struct FieldValue {
    FieldKey key;
    std::string name;
    double number = 0;
    std::optional<std::string> text;  // quoted values
};

struct Placement {
    std::string kind;
    double x = 0, y = 0;
    std::vector<FieldValue> fields;  // picture=, depth=, xscale=, ... are applied to the piece itself
    int line = 0, column = 0;
};

struct LegendEntry {
    std::string kind;  // "none" leaves the tile empty
    std::vector<FieldValue> fields;
    int anchor = 0;  // 0 by picture, 1 corner, 2 centre
    std::string error;  // set when the legend line was bad; reported where a map uses it
};
using Legend = std::map<char, LegendEntry>;

struct Layout {
    std::string name;
    std::string background = "background";
    int background_frame = -1;  // -1: chosen by the screen
    std::vector<Placement> pieces;
    std::vector<std::string> comments;  // the idea lines at the top
    double width = 0, height = 0;  // the level area: the map's extent in world pixels
};

struct LoadResult {
    std::optional<Layout> layout;
    std::string error;  // "file:line:column: message" when layout is empty
};

// A whole finite number written as the entire word, e.g. "12", "-0.5"; false for anything else.
bool parse_number(const std::string& word, double& out);

// A level or a replay is a few kilobytes and the largest the bounds above allow a few
// megabytes; a file past this is not one (say /dev/zero) and is refused unread.
inline constexpr size_t kMaxTextFileBytes = 16u << 20;

struct TextFile {
    std::optional<std::string> text;
    std::string error;  // why there is no text: "cannot read FILE: reason" or "FILE is larger than ..."
};
// Whole contents of a text file up to kMaxTextFileBytes, or why there are none.
TextFile read_text_file_or_error(const std::string& path);
// The same, without the reason.
std::optional<std::string> read_text_file(const std::string& path);

// What a layout played as a level on its own lacks: one player (or a tutorial film, which brings
// it in) and a finish. Empty when it has them and no second player; else "file:line:column: message".
std::string playable_problem(const Layout& layout, const std::string& file, const KindRegistry& kinds);

// Parses a legend file (only legend lines and comments). Returns the first problem;
// the good lines are kept, and a bad one fails only the maps that use its character.
std::optional<std::string> parse_legend(const std::string& text, const std::string& file, const KindRegistry& kinds,
                                        Legend& out);
// Parses a layout. Every kind must exist in `kinds`; pictures named by picture= must
// exist in `catalogue` when one is given. A field on a piece or legend line must be one the
// kind starts with (its `fields`, its family's included), a piece's own (picture=, depth=,
// xscale=, yscale=, angle=, alpha=, frame=, frame_speed=, visible=, at=, text=), or one of the
// few a kind reads from its line alone; any other name is a slip and refused.
LoadResult parse_layout(const std::string& text, const std::string& file, const KindRegistry& kinds,
                        const Catalogue* catalogue, const Legend& base_legend);

}  // namespace tess
