// engine_search.hpp: a breadth-first search over a level that plays the real engine.
//
// Each state is a snapshot of a running game. From it the search tries the moves a player has
// (walk to a tile or after a roaming shape at full or slow deflection, lean on a door or button
// and act, lean and push, hold the action key to absorb or split, press a level key, wait,
// step off a negative button one way as its on-button form),
// plays each one frame by frame in the engine and keeps the state it ends in unless one like
// it was seen: states are told apart by an abstraction of the game (the player's tile, shape,
// reality, abilities and key; the tile, kind and settled fields of every piece that takes part
// in play, its timers in steps of half a second; roaming shapes by kind and the region they
// are in). The moves are closed-loop, so a plan is carried out again in a fresh game with
// another seed as a player would, steering after the shapes where they went.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tess {

class Game;
class KindRegistry;
class Catalogue;

struct Move {
    enum class Kind { walk, chase, act, push, hold, key, wait, leave, flee, until, join, take };
    Kind kind = Kind::wait;
    int tx = 0, ty = 0;  // walk: the tile
    uint32_t target = 0;  // chase, join, take: the roaming shape's piece id (its shape code in `key`)
    double speed = 1;  // stick deflection while walking or chasing
    int side = 0;  // act, push, leave: 1 right, 2 up, 3 left, 4 down
    int frames = 0;  // hold, wait; until: at most this many
    int key = 0;
    uint32_t target2 = 0;  // join: the second shape (its code in `key2`)
    int key2 = 0;
    std::string text() const;
    bool operator==(const Move&) const = default;
};

struct SearchOptions {
    size_t max_states = 4000;
    double max_seconds = 60;
    bool slow_steering = true;  // also walk at the stick's slower deflections
    int move_frame_cap = 900;  // a move gives up after this many frames
    uint64_t seed = 1;
    // Stop at the first state that holds the level's key (a split proof's first half).
    bool until_key = false;
    // Stop at the first plan: a ban only asks whether any is left.
    bool stop_at_plan = false;
    // Moves played from the start before the search begins (a split proof's second half).
    std::vector<Move> prefix;
    // Every move tried, with where it ended, written to stderr.
    bool trace = false;
    // Each new state, with what tells it from the state it was reached from, written to stderr.
    bool explain = false;
};

struct StuckState {
    std::vector<Move> moves;  // from the start
    std::string where;  // the player's tile and shape there
};

struct SearchResult {
    bool loaded = false;
    std::string error;
    bool solvable = false;
    bool complete = false;  // every state within reach was expanded: "no plan" is a proof
    bool out_of_states = false, out_of_time = false;
    size_t states = 0, expanded = 0, lost = 0;  // lost: the player was eaten or shot
    size_t stuck = 0;
    std::vector<StuckState> stuck_examples;  // a few, shortest first
    std::vector<Move> plan;  // the shortest, in moves
    std::vector<std::vector<Move>> alternatives;  // other plans found, shortest first
    uint64_t plan_frames = 0;
    int longest_wait = 0;  // the plan's longest run of frames with no input
    std::string script;  // the plan's input as a replay script
    double seconds = 0;
};

// A level's layout text under the screen name it is played as ("level7"); `file` names it in
// messages. The game is made with the real kinds and the catalogue given.
struct LevelSource {
    std::string screen = "level1";
    std::string text;
    std::string file;
};

SearchResult search_level(const LevelSource& level, const KindRegistry& kinds, const Catalogue& cat,
                          const SearchOptions& options);

// Fills `r`'s frames, longest wait and script from playing `r.plan` (after `options.prefix`).
void measure_plan(const LevelSource& level, const KindRegistry& kinds, const Catalogue& cat,
                  const SearchOptions& options, SearchResult& r);

// Carries a plan out again from the start in a fresh game with `seed`; true when it finishes.
// `why` tells where it went wrong otherwise.
bool replay_plan(const LevelSource& level, const KindRegistry& kinds, const Catalogue& cat,
                 const std::vector<Move>& plan, uint64_t seed, std::string* why = nullptr);

// The layout with every piece of `kind` turned into a plain wall, or into bare floor.
// Map characters are found through the level's own legend lines and `shared_legend_text`.
std::string ban_kind(const std::string& text, const std::string& kind, bool floor,
                     const std::string& shared_legend_text);

// A level's "# needs:" words: a kind, or KIND(floor) for one whose ban leaves floor.
struct Need {
    std::string kind;
    bool floor = false;
};
std::optional<std::vector<Need>> read_needs(const std::string& text);

}  // namespace tess
