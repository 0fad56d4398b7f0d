// solver.hpp: a breadth-first search over a level's abstract state, proving that it can be
// finished, that each piece its idea needs is necessary, and that no state is a dead end.
//
// The abstraction: walking inside a region of free tiles is free; what changes the state is
// passing a door, pressing a button, absorbing a roaming shape in reach (the reach passes
// through walls), splitting off a dot, stepping over a reality pad, taking a pickup and
// switching reality with the teleport ability. Roaming shapes are tracked by the region they
// drift in. Mechanics the model does not know are listed, so the level's replay stays its proof.
#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/level_file.hpp"

namespace tess {

class KindRegistry;
class Catalogue;

// One step of a plan, with what a driver needs to carry it out in the real game.
struct PlanStep {
    enum class Kind {
        pass_door,
        press_button,
        absorb,
        split,
        cross_pad,
        take_pickup,
        reality_prev,
        reality_next,
        step_on_floor,
        wait_on_floor,
        step_off_floor,
        zombie_eats,
        take_key,
        combine_take,
        combine_join,
        finish
    };
    Kind kind = Kind::finish;
    int stand_x = -1, stand_y = -1;  // the tile to stand on (or to walk onto, for pads, pickups and the finish)
    int piece_x = -1, piece_y = -1;  // the door or button tile it acts on
    int land_x = -1, land_y = -1;  // where it ends: beyond a door, off a negative button, off a pad
    int shape = 0;  // the player's shape when the step starts
    int code = 0;  // the roaming shape absorbed
    std::vector<std::pair<int, int>> region;  // absorb: the tiles the shape drifts in
    int reality = 0;  // the reality once the step is done
    std::string text;  // for people
};

struct SolveOptions {
    std::set<std::string> banned;  // kinds treated as absent (a solid one as a plain wall)
    size_t max_states = 2'000'000;
};

struct SolveResult {
    bool loaded = false;
    bool solvable = false;
    bool complete = true;  // false when the search hit max_states
    int plan_length = -1;  // actions in the shortest plan
    size_t states = 0;
    size_t stuck_states = 0;  // reachable states from which the finish cannot be reached
    size_t eaten_states = 0;  // dead ends where a zorzopine eats the player: the game restarts
    std::string stuck_example;
    std::vector<PlanStep> plan;
    std::vector<std::string> unmodelled;  // mechanics the abstraction does not cover here
    std::vector<std::string> problems;  // faults of the layout the model sees on its way
    std::vector<std::string> notes;  // worth a designer's look, not a fault
};

// Solves one layout's text (`file` names it in messages).
SolveResult solve_level(const std::string& text, const std::string& file, const KindRegistry& kinds,
                        const Catalogue& cat, const Legend& legend, const SolveOptions& options = {});

// The kinds named by the level's "# needs:" comment line; nothing when it has none,
// an empty list for "# needs: none".
std::optional<std::vector<std::string>> needed_kinds(const std::string& text);

// Everything a shipped level must prove: its needs line, solvable with everything present,
// unsolvable with each needed kind banned, no stuck state.
struct LevelProof {
    std::string name;
    SolveResult full;
    std::vector<std::string> needs;
    std::vector<std::pair<std::string, bool>> banned_solvable;  // needed kind, still solvable without it
    std::vector<std::string> problems;
    bool ok() const { return problems.empty(); }
};

LevelProof prove_level(const std::string& name, const std::string& text, const std::string& file,
                       const KindRegistry& kinds, const Catalogue& cat, const Legend& legend);

// Proves every data_dir/levels/levelN.txt in level order.
std::vector<LevelProof> prove_all_levels(const std::string& data_dir, const KindRegistry& kinds, const Catalogue& cat);

// One table row: name, plan length, states, stuck states, needed kinds; then problems and notes.
std::string describe(const LevelProof& p);
std::string describe(const PlanStep& s);

}  // namespace tess
