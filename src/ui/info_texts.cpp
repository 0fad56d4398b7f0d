// info_texts.cpp: what the information box says about each kind of piece.
#include <string>
#include <string_view>
#include <utility>

#include "ui/info.hpp"

namespace tess {

namespace {

// Keys are matched whole and case-sensitively, and info_key lower-cases a kind's name before
// asking, so a key meant for a kind must be written in lower case here. A kind without a row falls
// back to its nearest ancestor that has one, so adding a row changes the box for that kind and for
// descendants that have been borrowing an older ancestor's text. The first matching row wins.
// Adjacent literals join with nothing between them, so each break in the box needs its own \n,
// even where the source line ends.
constexpr std::pair<std::string_view, std::string_view> kTexts[] = {
    {"finish", "The green area is your goal.\nReach it to finish the level!"},
    {"wall", "A wall. Nothing gets through it,\nand nothing can push it."},
    {"obstacle",
     "A light wall. It blocks your way, but a\nnegative button turns every light wall\n"
     "into floor, and the floor back into walls."},
    {"obstacle_forever", "A solid wall. It stays where it is:\nno button changes it."},
    {"empty", "Light floor. A negative button turns\nit into a light wall, and back again."},
    {"empty_forever", "Bare floor. Walk on it as you like:\nno button changes it."},
    {"walltog_on", "A green wall. A wall button lowers\nevery green wall into green floor,\nand raises it again."},
    {"walltog_off", "Green floor. A wall button raises it\ninto a green wall, but not while\nanything stands on it."},
    {"attention", "You can walk over this tile,\nbut nothing can be pushed over it."},
    {"door",
     "A door. Only the shape drawn on it\ngets through: touch it as that shape\n"
     "and press the action button.\nA coloured door is a door only in\nits own reality."},
    {"door_key",
     "A key door. Once you have the key,\nit opens and lets you through as any\n"
     "shape, with the action button."},
    {"door_grey",
     "A grey door. A signal of its shape,\nsent through the circuit, opens it\n"
     "for 2 seconds. Pass it then as the\nshape shown, with the action button."},
    {"toggle_negative",
     "A negative button. Use it as the\nshape shown, with the action button,\n"
     "to swap all light walls and floor."},
    {"toggle_wall",
     "A wall button. Use it as the shape\nshown, with the action button, to swap\n"
     "all green walls and green floor."},
    {"toggle_door",
     "A door button. Use it as the shape\nshown to give every door the next\n"
     "shape: dot, line, triangle, square,\nthen dot again. The key door stays."},
    {"toggle_gun",
     "A gun button. Use it as the shape in\nits corner: it sends the shape in its\n"
     "middle as a signal into the circuit and\nthe wifi next to it. It works once, then\n"
     "shows a cross; a plus button beside it\nadds uses, a minus button takes them."},
    {"toggle_kinetic",
     "The printer button. Use it as any\nshape to switch every printer between\n"
     "erasing and printing circuits."},
    {"toggle_range",
     "A plus or minus button. Use it as any\nshape to change the pieces beside it:\n"
     "a wifi's range or frequency, a teleport\ndistance, a gun button's uses or a\n"
     "disruptor's range."},
    {"disruptor",
     "A disruptor. While it is lit, it jams\nevery wifi and turret in its range\n"
     "(the white circle); they wake a moment\nafter it stops. Plus and minus buttons\n"
     "change the range. The action button\nor a signal switches it on and off."},
    {"zombie",
     "A zorzopine. It hunts and eats the shape\non its head, you too if you are that\n"
     "shape. Each meal doubles it; past a\nsquare it bursts and leaves a key."},
    {"enemy_eater", "An eater. Any shape that touches it\nis gone, you too!"},
    {"key", "A key. Pick it up and every door\nthat shows a key lets you through."},
    {"speed_up", "A speed pad. A shape that touches\nit speeds up."},
    {"speed_down", "A slow pad. A shape that touches\nit slows down."},
    {"change_dir",
     "A direction pad. It turns every shape\nthat crosses it the way its arrow points,\n"
     "and each reality turns the arrow. A dot\nyou split off on it leaves that way."},
    {"teleporters",
     "A teleporter. Whatever stands on it\nwhile its pink square is free is sent\n"
     "ahead in the arrow's direction, onto\nthe pink square, after a moment.\n"
     "Plus and minus buttons beside it\nchange how far it sends."},
    {"surf_type1",
     "An electrical floor. Stand on it and it\nsends your shape as a signal to the\ncircuit pieces beside it, "
     "and again\nevery 2 seconds while you stay."},
    {"surf_type1b", "An electrical floor that sends your\nshape as a signal once, then breaks\ninto bare floor."},
    {"surf_type2",
     "An electrical floor that turns into a\nwall for good when the signal of the\nshape drawn on it reaches it."},
    {"surf_type3",
     "An electrical floor that turns into an\nelectrical wall when the signal of the\nshape drawn on it reaches it. A "
     "later\nsignal opens that wall again."},
    {"wallsurf_type1",
     "An electrical wall. A signal that\nreaches it is passed on to the circuit\npieces beside it, a moment later."},
    {"wallsurf_type1b",
     "An electrical wall that passes signals\non. The first signal it carries brings\nthe camera to it, to show you "
     "what\nyou did."},
    {"wallsurf_type2",
     "An electrical wall that opens for good\ninto floor when the signal of the\nshape drawn on it reaches it."},
    {"wallsurf_type3",
     "An electrical wall that opens into an\nelectrical floor when the signal of the\nshape drawn on it reaches it. "
     "The\nnext such signal closes it again."},
    {"and",
     "An AND piece. When every filter beside\nit has passed its shape within 2 seconds,\nthe out pieces beside it "
     "give their\nsignal. A filter stays on for 2 seconds."},
    {"or",
     "An OR piece. Filters beside it bring\nsignals for 2 seconds; then it hands\none of them, at random, to the "
     "out\npieces beside it."},
    {"out",
     "An out piece. Beside an AND piece it\ngives out the shape shown on it,\nwhatever came in. Beside an OR piece\n"
     "it first hands on the shape the OR\nchose, then the one shown on it."},
    {"only",
     "A filter. It lets only the shape shown\non it pass and swallows any other;\nafter either it stays shut for 2 "
     "seconds."},
    {"shooter",
     "A gun. An electrical or wifi signal\nmakes it fire a shape of the signal's\nkind (a zorzopine gun makes a\n"
     "zorzopine of it); then it reloads\nfor 2 seconds."},
    {"kinetic",
     "The printer. Push it over an electrical\nfloor to erase it, or, switched to\n"
     "printing, over bare floor to print a new\none. Its button switches the mode."},
    {"wifi",
     "A wifi. It sends the signals it gets to\nthe wifis in its range that stand by a\n"
     "gun, on the same frequency if tagged.\nWalk into it to see its range; a plus\nbutton widens it by a tile."},
    {"wifi_frq",
     "A frequency tag. A wifi beside it only\ntalks to wifis with the same number.\n"
     "Plus and minus buttons beside it\nchange the number: after 4 comes 1."},
    {"turret", "A turret. It shoots a dot out of any\nshape it sees in range, you too."},
};

// The ability pickups ask by the ability's plain word.
constexpr std::pair<std::string_view, std::string_view> kAbilityTexts[] = {
    {"teleport",
     "Teleport ability. Once you have it,\nthe two reality buttons at the top\n"
     "take you to the previous or the\nnext reality."},
    {"see", "See ability. Once you have it, the\nshapes of the other realities show,\ndrawn see-through."},
    {"combine",
     "Combine ability. Drag from a shape\nonto the minus sign to take a dot out,\n"
     "or over a second shape onto the plus\nsign to join the two."},
    {"push",
     "Push ability. Walk into a green piece\nto push it one tile. The push button\n"
     "at the top turns pushing on and off."},
};

// Kept outside the tables and returned for the key "enemy" alone. It names the same colour and
// shape pairs as the arrays in reality_pad, so a change to one pairing has to be made in both
// places.
constexpr std::string_view kRoamingShape =
    "A roaming shape. Stand beside it and\nhold the action button to take it in\n"
    "and grow, up to a square. You can only\ntake the shapes of the current reality:\n"
    "dots in black, lines in red, triangles\nin yellow and squares in blue.";

// The four pads share one paragraph; each writes its own reality and shape in capitals.
std::string reality_pad(int reality) {
    // The index is the reality number, 0 to 3, and it is shared with `shapes` below and with
    // `pads` in info_text, so the three lists must keep the same order. Nothing here checks the
    // range: `reality` has to be a valid index before the call. The words must stay plain a-z,
    // because the capitals for `upper` are made by bare subtraction.
    static constexpr std::string_view colours[] = {"black", "red", "yellow", "blue"};
    static constexpr std::string_view shapes[] = {"dots", "lines", "triangles", "squares"};
    // Here `r` is the entry being written and `reality` is the pad's own, captured from the call.
    // For reality 1, pair(1) gives "RED: LINES" while pair(0) stays "black: dots".
    auto pair = [&](int r) {
        std::string s = std::string(colours[r]) + ": " + std::string(shapes[r]);
        // Capitals lie 32 below the small letters in ASCII, so 'r' (114) becomes 'R' (82). The
        // range test leaves the colon and the space alone; without it the space (32) would become
        // a zero character in the middle of the text.
        if (r == reality)
            for (char& c : s) c = char(c - ('a' <= c && c <= 'z' ? 32 : 0));
        return s;
    };
    // A copy is needed because the view points at constant characters, which can't be changed in
    // place.
    std::string upper = std::string(colours[reality]);
    // No range test as in `pair`, since a colour is a single lower-case word. A colour name with a
    // space or a capital in it would need that test here too.
    for (char& c : upper) c = char(c - 32);
    // For reality 2 the text says the reality turns YELLOW, then lists "black: dots   red: lines"
    // on one row and "YELLOW: TRIANGLES   blue: squares" on the next. `upper` being a std::string
    // is what lets the literals around it be joined with +.
    return "A reality pad. When you or a roaming\nshape stand on it, the reality turns\n" + upper +
           ". Each of the four realities\nshows one kind of shape:\n" + pair(0) + "   " + pair(1) + "\n" + pair(2) +
           "   " + pair(3);
}

}  // namespace

// Tries the two tables, then the roaming shape, then the four pads, and returns a fresh string
// each time. info_key calls this once per kind as it climbs a lineage, just to see whether a text
// exists, and info then calls it again for the words, so it must give the same answer for the same
// key.
std::string info_text(std::string_view key) {
    // Whole keys are compared, so "wall" doesn't stop at "walltog_on", and "enemy_eater" is
    // answered here without being taken for "enemy".
    for (const auto& [k, text] : kTexts)
        if (k == key) return std::string(text);
    // Searched second, so a key present in both tables would get its text from kTexts. "teleport"
    // here and "teleporters" there are separate keys.
    for (const auto& [k, text] : kAbilityTexts)
        if (k == key) return std::string(text);
    if (key == "enemy") return std::string(kRoamingShape);
    // The position in this list is the reality number handed to reality_pad: "surf_reality_yellow"
    // is entry 2, which picks "yellow" and "triangles" there.
    static constexpr std::string_view pads[] = {"surf_reality_black", "surf_reality_red", "surf_reality_yellow",
                                                "surf_reality_blue"};
    // This bound is what keeps reality_pad's index inside its arrays. A further pad would need the
    // bound, all three lists and the closing rows of reality_pad's text extended together.
    for (int r = 0; r < 4; ++r)
        if (key == pads[r]) return reality_pad(r);
    // An empty result means "no text" to the callers: info_key moves on to the next ancestor, and
    // info stops after removing the box already shown. In explain_tap, a piece whose whole lineage
    // has no text leaves an open box alone, whereas an `explains_as` key without a text still
    // reaches info and closes it.
    return {};
}

}  // namespace tess
