// solver_drive.hpp: carries out a solver plan in the real game with joystick and key input,
// and writes down what it pressed as a replay script. It keeps the abstraction honest.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "solver.hpp"

namespace tess {

class Game;

struct DriveResult {
    bool finished = false;
    uint64_t frames = 0;
    int steps_done = 0;
    std::string failure;  // which step gave up, and where the player was
    std::string script;  // the input it gave, as a replay script
};

// A level that opens on a tutorial film has no player until the film is played: waits for the
// view to rest on the film, taps it and waits for the player it brings. True once a player exists.
bool bring_in_player(Game& game, uint64_t max_frames = 3000);

// Plays `plan` on the level running in `game` (started on the level's screen) until the player
// stands on the finish, a step gives up, or `max_frames` pass. A film is tapped first.
DriveResult drive_plan(Game& game, const std::vector<PlanStep>& plan, uint64_t max_frames = 20000);

}  // namespace tess
