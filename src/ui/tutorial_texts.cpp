// tutorial_texts.cpp: what each teaching level says, and the credits on the game-finished screen.
#include "ui/tutorial_texts.hpp"

#include <array>

#include "game/game.hpp"
#include "ui/dialog.hpp"

namespace tess {

namespace {

using namespace std::string_view_literals;

// Holds the teaching lines as compile-time tables and turns a screen name into a ready dialog.
// tutorial_texts asks dialog_script for the current screen's lines and wrap width, creates the
// dialog piece, fills it and wraps its first line. The tables carry the touch wording;
// words_for_input is a separate lookup that swaps a line for its keyboard or pad wording by
// comparing the whole text. The tables and that lookup are therefore tied together: a changed line
// or a changed position can affect which replacement is found. Array lengths are deduced, so
// adding a line needs no count, but each element must keep its sv suffix.
constexpr std::array kGameFinished = {
    "Thank you for playing Tessarine, all the way to the end!"sv,
    "Tessarine was made, tile by tile, by the Tessarine studio."sv,
    "Every room was built to be solved, and you solved them all."sv,
    "The music was composed by the Tessarine studio."sv,
    "Our first testers, who walked into every wall before you did:"sv,
    "the level builders,"sv,
    "the door and wall makers,"sv,
    "the shape wranglers,"sv,
    "the circuit tinkerers,"sv,
    "and the camera crew."sv,
    "Our first followers, who played the early rooms:"sv,
    "everyone who tapped a piece to ask what it was,"sv,
    "everyone who got stuck as a square,"sv,
    "everyone who found the way out anyway,"sv,
    "and everyone who came back for one more level."sv,
    "Thank you all."sv,
    "The levels stay open: play any of them again from the level select."sv,
    "See you in the next room!"sv,
};

// Level lines stand in the notice band above each level: at most two rows of at most 35
// characters, so they show whole at 960x540 too. A break written into a line pairs two
// short rows where the wrap width would not.
constexpr std::array kLevel1 = {
    "Welcome! You are a dot, and the\ngreen area is your goal."sv,
    "Drag inside the joystick circle to\nmove. Slide along the walls."sv,
};

// The first row of the first line is exactly 35 characters, the most a row may have. The second
// line is the one kKeyWords replaces, by its index 1.
constexpr std::array kLevel2 = {
    "This hall is wider than the screen:\nthe green area is out of sight."sv,
    "Drag one finger to look around,\nand pinch with two to zoom."sv,
    "Found it? Now walk there."sv,
};

// kKeyWords refers to entries 1 and 3. A line inserted before either of them moves the index onto
// another text, and the keyboard wording would then replace the wrong line.
constexpr std::array kLevel3 = {
    "A door lets through only its shape."sv,
    "Beside a dot, hold the action\nbutton to ADD it and grow."sv,
    "Alone, hold it to SUBTRACT a dot\nand shrink back."sv,
    "Touch anything to read what it is."sv,
};

// Entry 1 fills a whole row with 35 characters, so one more would break the row limit. It has a
// keyboard wording too.
constexpr std::array kLevel4 = {
    "Grow for the triangle door,\nthen shrink for the dot door."sv,
    "Touch a piece to read what it does."sv,
};

// The order told here is a closed cycle of four shapes, so four presses bring a door back to where
// it began. No line names an input, so none needs an entry in kKeyWords.
constexpr std::array kLevel5 = {
    "This button turns every door\ninto the next shape."sv,
    "Dot, line, triangle, square, round\nagain. Both doors turn together."sv,
};

// Entry 1 says "Touch" and is paired by index in kKeyWords.
constexpr std::array kLevel6 = {
    "A button works only for its own\nshape. This one wants a line."sv,
    "Touch a button to read what it\nneeds."sv,
};

constexpr std::array kLevel7 = {
    "Two buttons, two doors, one dot."sv,
    "Every press turns both doors,\nso count before you grow."sv,
};

// The first row is 35 characters long, already at the limit.
constexpr std::array kLevel8 = {
    "A negative button swaps light walls\nand bare floor, both ways."sv,
    "Watch what each press changes."sv,
};

constexpr std::array kLevel9 = {
    "Coloured doors exist only in their\nown reality. Elsewhere: walls."sv,
    "Step onto a coloured pad to enter\nits reality."sv,
};

// These lines are read in order: picking up the ability comes first, then its buttons, then the
// doors they serve, so a reorder would mention buttons before the player has been told of them.
constexpr std::array kLevel10 = {
    "Pick up the ability in the corner:\nit changes realities."sv,
    "Two buttons appear at the top:\nprevious and next reality."sv,
    "Each coloured door is a door only\nin its own reality."sv,
    "Red for the hall's door, then\nblue for the vault's."sv,
    "No pads here: change realities\nwith the buttons."sv,
};

constexpr std::array kLevel11 = {
    "The eye lets you see the shapes\nof every reality, faintly."sv,
    "A pad makes a reality real:\nthen its shapes can be used."sv,
};

constexpr std::array kLevel12 = {
    "Meet the zorzopine. It eats the\nshape drawn on its head."sv,
    "Be that shape near it, and it\nhunts you too. Keep away!"sv,
    "Change shape, and it leaves\nyou alone."sv,
};

// By these lines a zorzopine that starts as a dot needs three meals to leave its key: dot to line,
// line to square, then the burst. Doubling skips the triangle.
constexpr std::array kLevel13 = {
    "Each meal doubles a zorzopine:\ndot to line, line to square."sv,
    "A square that eats once more\nbursts and leaves a key."sv,
    "Open its pens and let it feed.\nThe key opens the key door."sv,
};

// The first three entries describe touch gestures and have mouse wordings in kKeyWords, by index
// 0, 1 and 2. The remaining lines read the same for every input.
constexpr std::array kLevel14 = {
    "A new ability: combine. Shape\nthe roaming shapes by touch."sv,
    "Drag from a shape onto the minus\nsign to take a dot out of it."sv,
    "Drag from one shape over another,\nthen onto the plus sign: joined!"sv,
    "Join and split until you have\nthe shape you need."sv,
    "This zorzopine eats squares.\nBuild one beside it."sv,
    "When it bursts, pick up\nthe key it leaves."sv,
    "The key opens the way\nto the green area."sv,
};

constexpr std::array kLevel15 = {
    "Welcome to circuits! A signal is\na shape on the move."sv,
    "Stand on a relay floor and it\npasses your shape on."sv,
    "The signal runs tile by tile\nand fades after a while."sv,
    "A grey door opens a while when\na signal of its shape comes."sv,
    "A dot for this door; the last\none wants a line."sv,
};

// The offer and the hint are separate entries, so the hint is not part of the line that offers it.
// The offer is entry 1 here, and that is the index kKeyWords uses.
constexpr std::array kLevel16 = {
    "This one is yours to solve."sv,
    "Want a hint? Press next."sv,
    "Hint: follow the relays back from\nthe door to where they start."sv,
};

// Unlike level 16, the offer shares entry 0 with the opening words, so kKeyWords replaces the
// whole of entry 0, and its keyboard wording has to repeat the opening sentence.
constexpr std::array kLevel17 = {
    "Another puzzle for you alone.\nPress next for a hint."sv,
    "Hint: a grey door stays open only\na while. Be near when it opens."sv,
};

constexpr std::array kLevel18 = {
    "Direction pads send roaming shapes\nstraight along their arrow."sv,
    "Split off a dot on a pad,\nand it leaves that way."sv,
    "A dot on a relay floor starts\na signal, far from you."sv,
};

constexpr std::array kLevel19 = {
    "This block is a printer. Take the\npush ability and walk into it."sv,
    "A printer erases the relay floor\nit is pushed onto."sv,
    "Cut the branch to the gap, and no\nwall forms there."sv,
};

constexpr std::array kLevel20 = {
    "Every reality turns the direction\npads a quarter turn."sv,
    "A teleporting arrow holds you a\nwhile, then throws you along it."sv,
};

constexpr std::array kLevel21 = {
    "A gun button makes its gun shoot.\nOnly your shape can press it."sv,
    "Each button fires only once,\nso choose your shots."sv,
};

// The offer sits in entry 0, as in level 17, and the keyboard wording again covers both rows.
constexpr std::array kLevel22 = {
    "Solve this one your way.\nPress next for a hint."sv,
    "Hint: count the shapes you need\nbefore you press a gun button."sv,
};

// Entry 0 is paired in kKeyWords; the hint in entry 1 names no input and stays as it is.
constexpr std::array kLevel23 = {
    "One more puzzle of your own.\nPress next for a hint."sv,
    "Hint: a shot can be absorbed,\nsplit or fed like any other shape."sv,
};

constexpr std::array kLevel24 = {
    "The printer button turns printers\nfrom erasing to printing."sv,
    "A printing printer leaves relay\nfloors behind it. Draw a circuit!"sv,
};

// Dialog lines and goals that speak of touch, and what they say to a player on keys or a pad.
struct KeyWords {
    // touch is the search key and must equal the shown line in every character, line breaks
    // included; keys is the full replacement, with breaks of its own.
    std::string_view touch, keys;
};
// Rows that name a level entry copy its text at compile time, so rewording that entry keeps the
// pair intact. An index past the end fails to compile, but one that has merely shifted does not.
// The goal rows repeat their text as literals: if the wording differs from the line passed in, the
// lookup finds nothing and the touch wording stays.
constexpr KeyWords kKeyWords[] = {
    {kLevel1[1], "Steer with the arrow keys or WASD\n(or a pad's stick). Slide along walls."sv},
    {kLevel2[1], "Drag with the right mouse button to\nlook around; the wheel zooms."sv},
    {kLevel3[1], "Beside a dot, hold Space (a pad's A)\nto ADD it and grow."sv},
    {kLevel3[3], "Click anything to read what it is."sv},
    {kLevel4[1], "Click a piece to read what it does."sv},
    {kLevel6[1], "Click a button to read what it\nneeds."sv},
    {kLevel14[0], "A new ability: combine. Shape the\nroaming shapes with the mouse."sv},
    {kLevel14[1], "Drag a shape with the mouse onto\nthe minus sign to take a dot out."sv},
    {kLevel14[2], "Drag one shape over another with\nthe mouse, then onto the plus sign."sv},
    {kLevel16[1], "Want a hint? Press Shift (a pad's X)."sv},
    {kLevel17[0], "Another puzzle for you alone.\nPress Shift for a hint."sv},
    {kLevel22[0], "Solve this one your way.\nPress Shift for a hint."sv},
    {kLevel23[0], "One more puzzle of your own.\nPress Shift for a hint."sv},
    // The goals assistant's (ui/goal_texts.cpp).
    {"Hi, I am your guide! Tap me to show\nor hide your goal. To move, drag\ninside the joystick circle."sv,
     "Hi, I am your guide! Press H to show\nor hide your goal. To move, use the\narrow keys or a pad's stick."sv},
    {"The green area is out of sight.\nDrag one finger away from the joystick\nto look for it."sv,
     "The green area is out of sight.\nDrag with the right mouse button\nto look for it."sv},
    {"Pinch with two fingers\nto zoom in and out."sv, "Turn the mouse wheel\nto zoom in and out."sv},
    {"Touch a door of your shape\nand press Action to pass it."sv,
     "Walk into a door of your shape\nand press Space to pass it."sv},
    {"Take the combine ability, then drag\nfrom the dot over the triangle."sv,
     "Take the combine ability, then drag\nwith the mouse from the dot over\nthe triangle."sv},
    {"Drag on to the plus sign: the square\nfeeds the zorzopine. Get its key."sv,
     "Drag on with the mouse to the plus:\nthe square feeds the zorzopine.\nGet its key."sv},
};

}  // namespace

// The result views either a literal from the table or the caller's own text, so it must not
// outlive the storage behind the line passed in.
std::string_view words_for_input(const Game& game, std::string_view line) {
    // Any value other than 1 counts as touch and skips the search.
    if (game.globals.last_input_keys != 1) return line;
    for (const KeyWords& w : kKeyWords)
        if (w.touch == line) return w.keys;
    // A line with no pair is normal, not an error: it reads the same for every input.
    return line;
}

// Names are compared whole, so "level1" does not catch "level10" and the order of the tests is
// free. A new level with lines needs its table above and a test here; without the test it gets no
// dialog.
std::optional<DialogScript> dialog_script(std::string_view screen) {
    // The closing lines contain no breaks of their own, so their rows come from the wrap width of
    // 450, narrower than the 560 of the levels.
    if (screen == hub_name(Hub::gamefinished)) return DialogScript{kGameFinished, 450};
    if (screen == "level1") return DialogScript{kLevel1, 560};
    if (screen == "level2") return DialogScript{kLevel2, 560};
    if (screen == "level3") return DialogScript{kLevel3, 560};
    if (screen == "level4") return DialogScript{kLevel4, 560};
    if (screen == "level5") return DialogScript{kLevel5, 560};
    if (screen == "level6") return DialogScript{kLevel6, 560};
    if (screen == "level7") return DialogScript{kLevel7, 560};
    if (screen == "level8") return DialogScript{kLevel8, 560};
    if (screen == "level9") return DialogScript{kLevel9, 560};
    if (screen == "level10") return DialogScript{kLevel10, 560};
    if (screen == "level11") return DialogScript{kLevel11, 560};
    if (screen == "level12") return DialogScript{kLevel12, 560};
    if (screen == "level13") return DialogScript{kLevel13, 560};
    if (screen == "level14") return DialogScript{kLevel14, 560};
    if (screen == "level15") return DialogScript{kLevel15, 560};
    if (screen == "level16") return DialogScript{kLevel16, 560};
    if (screen == "level17") return DialogScript{kLevel17, 560};
    if (screen == "level18") return DialogScript{kLevel18, 560};
    if (screen == "level19") return DialogScript{kLevel19, 560};
    if (screen == "level20") return DialogScript{kLevel20, 560};
    if (screen == "level21") return DialogScript{kLevel21, 560};
    if (screen == "level22") return DialogScript{kLevel22, 560};
    if (screen == "level23") return DialogScript{kLevel23, 560};
    if (screen == "level24") return DialogScript{kLevel24, 560};
    // Reached by the other hub screens and by levels that have nothing to say.
    return std::nullopt;
}

// Returns null when the screen has no script, when the script is empty or when the dialog could
// not be created, so a caller has to test the result before using it.
Piece* tutorial_texts(Game& game, double x, double y) {
    const std::optional<DialogScript> script = dialog_script(game.screen());
    if (!script || script->lines.empty()) return nullptr;
    Piece* dialog = game.create(KindName("dialog"), x, y);
    if (!dialog) return nullptr;
    dialog_set_lines(*dialog, script->lines);
    (*dialog)["text_width"] = script->wrap_width;
    (*dialog)["char_speed"] = 0.5;
    (*dialog)["text_x"] = x;
    (*dialog)["text_y"] = y;
    dialog_wrap_line(game, *dialog, 0);
    return dialog;
}

}  // namespace tess
