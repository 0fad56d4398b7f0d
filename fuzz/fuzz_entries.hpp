// fuzz_entries.hpp: what each fuzz target does with one input. The fuzzers call these,
// and so do the ordinary tests, with every input that ever failed.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tess::fuzz {

// Each returns false when the input broke a rule the game relies on (a crash or a
// sanitizer report ends the run by itself).

// The layout and legend parser: the text as a legend file, then as a layout.
bool layout(std::string_view input);
// The progress and settings reader: the text up to the first NUL as the progress file,
// the rest (or all of it when there is no NUL) as the settings file, read by a new game.
bool save_files(std::string_view input);
// No finished level is ever lost: a progress file the game wrote (its marks from the first
// nine bytes) is damaged by the edits the rest spells, then loaded; two levels are finished
// and saved (byte 10 may make the file unreadable or the disk full for the first save) and the
// game started again. Every level finished on a line the damage left whole is still finished,
// so are the two; the file is one the game writes; and a copy kept of a damaged file is that
// file byte for byte.
bool progress_kept(std::string_view input);
// The replay-script parser, then up to 240 frames of the script played on a small level.
bool replay(std::string_view input);
// The text as a level's layout, played for 120 frames of steering, acting and tapping.
bool layout_run(std::string_view input);

struct Target {
    const char* name;
    bool (*run)(std::string_view);
};
const std::vector<Target>& targets();

}  // namespace tess::fuzz
