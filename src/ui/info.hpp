// info.hpp: the tap-to-explain box — `info` opens it, the `info_about_objects` kind shows it.
#pragma once
#include <string>
#include <string_view>

namespace tess {

class Game;
struct Piece;

// Opens the information box for `key`, replacing any box already shown.
// A key without a text only closes the box that was shown.
void info(Game& game, std::string_view key);

// The paragraph for a key (empty when the key has none), with its own line breaks.
std::string info_text(std::string_view key);

// The key a tap on the piece asks for: the lower-case name of the nearest kind in
// its lineage, itself first, that has a text; empty when none has.
std::string info_key(const Game& game, const Piece& piece);

// Whether a touch that just ended may open a box: not a steering or action finger,
// not a finger lifted off an on-screen control, only in a level with layout mode off.
bool info_tap_allowed(Game& game);

// The tap behaviour that serves every kind's `explain` (KindDef): the kind's `explains_as`, else
// the piece's own key; nothing for a piece that is not shown.
void explain_tap(Game& game, Piece& piece);

}  // namespace tess
