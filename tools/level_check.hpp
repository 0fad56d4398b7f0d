// level_check.hpp: the rules a shipped level must pass, checked from its layout without running it.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/level_file.hpp"

namespace tess {

class KindRegistry;
class Catalogue;

struct TileRect {
    int x0, y0, x1, y1;  // inclusive
};

// The tiles a placed piece's collision box covers; a piece without a box covers its own tile.
TileRect tiles_of(const Placement& p, const KindRegistry& kinds, const Catalogue& cat);

struct LevelCheck {
    std::string name;  // screen name, e.g. "level3"
    bool loaded = false;
    int controllers = 0;  // variable_exchange pieces
    int players = 0;  // placed player pieces
    int tutorials = 0;  // tutorial films, each able to make the player
    int finishes = 0;
    bool walkable = false;  // a finish is reachable from the player's tile by walking alone
    std::vector<std::string> problems;
    bool ok() const { return problems.empty(); }
};

// Checks one layout. `name` is its screen name: from level 3 on a walkable finish is a problem.
// Its idea must stand in a comment at the top.
LevelCheck check_level(const std::string& name, const std::string& text, const std::string& file,
                       const KindRegistry& kinds, const Catalogue& cat, const Legend& legend);

// Reads data_dir/levels/legend.txt into `out`; returns its error, empty when it is sound.
std::string load_shared_legend(const std::string& data_dir, const KindRegistry& kinds, Legend& out);

// Checks one level file; its screen name is the file's stem.
LevelCheck check_level_file(const std::string& path, const KindRegistry& kinds, const Catalogue& cat,
                            const Legend& legend);

// The shared legend as an entry of its own: the game skips a bad line and fails only the maps
// that use its character, but a bad line in the shipped legend is still a fault.
LevelCheck legend_entry(const std::string& legend_error);

// Checks every data_dir/levels/levelN.txt (in level order) with the shared legend there;
// a bad legend line adds a "legend" entry in front.
std::vector<LevelCheck> check_all_levels(const std::string& data_dir, const KindRegistry& kinds, const Catalogue& cat);

// Every data_dir/levels/levelN.txt, in level order.
std::vector<std::string> shipped_level_files(const std::string& data_dir);

// A number field of a placement, or `fallback` when it has none.
double field_number(const Placement& p, const char* name, double fallback);

// The shape 1..4 a converter opens or closes on (its kind's, or the layout's), 0 for none.
int converter_unlock_on(const Placement& p, const KindRegistry& kinds);

// What the level commands share: --data DIR, --help and the level files named. `option` is given
// each other "--" argument and its index, takes what it knows (moving the index past a value) and
// returns false for what it does not. Returns the exit code when the command should stop there.
struct LevelCommand {
    std::string data = TESSARINE_SOURCE_DATA;
    std::vector<std::string> files;
};
std::optional<int> read_level_command(int argc, char** argv, const char* usage,
                                      const std::function<bool(const std::string&, int&)>& option, LevelCommand& out);

// One line for a report: the counts, then the problems.
std::string describe(const LevelCheck& c);

}  // namespace tess
