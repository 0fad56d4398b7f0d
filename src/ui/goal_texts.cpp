// goal_texts.cpp: what the goals assistant says in each teaching level, written from that level's own idea.
#include "ui/goal_texts.hpp"

#include <array>

namespace tess {

namespace {

using enum GoalReached;
using namespace std::string_view_literals;

// Rows are broken by hand: the bubble is as wide as its longest row and stands at the
// bottom centre, between the joystick and the action button.
constexpr std::array kLevel1 = {
    Goal{"Hi, I am your guide! Tap me to show\nor hide your goal. To move, drag\ninside the joystick circle."sv, moved},
    Goal{"Find the way round the walls\nto the green area."sv, never},
};

// Looking around: the first goal is met when this level's own green area comes into view.
constexpr std::array kLevel2 = {
    Goal{"The green area is out of sight.\nDrag one finger away from the joystick\nto look for it."sv, finish_seen},
    Goal{"Pinch with two fingers\nto zoom in and out."sv, zoomed},
    Goal{"Now walk to the green area."sv, never},
};

// As in the other levels, the list ends with `never`, and no earlier goal uses it: the closing
// hint has no event that completes it, while a `never` further up would strand the goals behind
// it. The array's size is deduced, so a goal can be added without touching a count.
constexpr std::array kLevel3 = {
    Goal{"A door lets through only its own shape.\nBeside a dot, hold Action to grow."sv, grew},
    Goal{"Touch a door of your shape\nand press Action to pass it."sv, passed_door},
    Goal{"Where no shape is near,\nhold Action to split off a dot."sv, shrank},
    Goal{"Pass the last door and\nreach the green area."sv, never},
};

// For a dot, growing two sizes means going from shape 1 to 3, a triangle, which then needs two
// splits to fit a dot door again.
constexpr std::array kLevel4 = {
    Goal{"The way round needs a bigger shape.\nAbsorb dots to grow two sizes."sv, grew_twice},
    Goal{"Now split off dots, away from each one,\nuntil you fit the dot door."sv, shrank},
    Goal{"Reach the green area."sv, never},
};

// One press moves a door one shape on through next_door_kind, and the square wraps to the dot (4 %
// 4 + 1 = 1). Three presses at most therefore bring a door to a wanted shape, and a fourth brings
// back the one it had.
constexpr std::array kLevel5 = {
    Goal{"Press Action at the button:\nevery door turns into the next shape."sv, doors_turned},
    Goal{"Press until the door is your shape,\nthen reach the green area."sv, never},
};

// activate_toggle compares the player's points with the button's toggle_shape. A press in another
// shape only plays the refusal sound and turns no door, so the text asks for the shape before the
// press.
constexpr std::array kLevel6 = {
    Goal{"This button works only for the shape\ndrawn on it. Become that shape, then press."sv, doors_turned},
    Goal{"Press until the door fits you,\nthen reach the green area."sv, never},
};

// The count matters because door_button turns all shape doors together, not just the nearest. A
// line door wanted as a dot takes three presses (2 to 3 to 4 to 1), and those same presses move
// the other doors three shapes as well.
constexpr std::array kLevel7 = {
    Goal{"Each button wants its own shape, and\nevery press turns every door. Count them!"sv, doors_turned},
    Goal{"Fit each door in turn\nand reach the green area."sv, never},
};

// swap_kinds exchanges "empty" and "obstacle" in both directions at once, so a second press undoes
// the first. The closing hint relies on that.
constexpr std::array kLevel8 = {
    Goal{"A negative button swaps light walls\nand bare floor. Step on it."sv, on_negative_button},
    Goal{"The swap works both ways: press the\nbutton across the wall to swap back."sv, never},
};

constexpr std::array kLevel9 = {
    Goal{"A coloured door is a door only in its\nown reality. Step on a pad to enter one."sv, reality_changed},
    Goal{"Open each coloured door in its reality\nand reach the green area."sv, never},
};

// The order follows the dependency: the buttons the second goal speaks of come with the ability
// that completes the first.
constexpr std::array kLevel10 = {
    Goal{"No pad in sight. Take the ability\nin the corner of the hall."sv, ability_taken},
    Goal{"The new buttons at the top change\nthe reality. Try the next one."sv, reality_changed},
    Goal{"Red for the hall's door, blue for\nthe vault's, then the green area."sv, never},
};

constexpr std::array kLevel11 = {
    Goal{"Take the eye below you: it shows\nthe shapes of other realities."sv, ability_taken},
    Goal{"A faint line waits in a pen. Make\nits reality real on its pad."sv, reality_changed},
    Goal{"A dot and a line make a triangle.\nReach the green area."sv, never},
};

constexpr std::array kLevel12 = {
    Goal{"This zorzopine eats dots. As a line\nyou can pass it: go in."sv, passed_door},
    Goal{"The last door wants a dot. Split\nbeside it and pass at once."sv, shrank},
    Goal{"Reach the green area."sv, never},
};

// The press itself is not tracked; taking the key completes the goal, and the pens have to open
// first. wall_button refuses the whole swap while an enemy, a zombie or the player touches a
// lowered wall.
constexpr std::array kLevel13 = {
    Goal{"Press the wall button to open the\npens, and take the key it leaves."sv, key_taken},
    Goal{"The key opens the key door.\nReach the green area."sv, never},
};

// Dot 1 over triangle 3 gives the square, 4. The second goal covers a chain of steps (combine,
// feed, collect) with one condition, its last step, so key_taken stands for them all.
constexpr std::array kLevel14 = {
    Goal{"Take the combine ability, then drag\nfrom the dot over the triangle."sv, ability_taken},
    Goal{"Drag on to the plus sign: the square\nfeeds the zorzopine. Get its key."sv, key_taken},
    Goal{"The key opens the key door.\nReach the green area."sv, never},
};

constexpr std::array kLevel15 = {
    Goal{"Stand on the relay as a dot: the\ngrey dot door opens for a while."sv, passed_door},
    Goal{"The last grey door wants a line.\nGrow in the pen, then use its relay."sv, never},
};

// With a single goal there is no step to move on from, so this hint must serve for the whole
// level.
constexpr std::array kLevel16 = {
    Goal{"Which relay reaches the grey door?\nFollow the walls that carry it."sv, never},
};

constexpr std::array kLevel17 = {
    Goal{"Grow in one pen, start the signal\nin the other, and hurry back."sv, never},
};

constexpr std::array kLevel18 = {
    Goal{"The walk from the relay outlasts the\ndoor. Split off a dot on the pad."sv, shrank},
    Goal{"Walk round to the grey door while\nthe dot runs, and pass it."sv, never},
};

// Only the ability completes the first goal; pushing the printer is practice the text invites, and
// the second goal then builds on it.
constexpr std::array kLevel19 = {
    Goal{"Take the push ability. Walk into\nthe printer to push it."sv, ability_taken},
    Goal{"Push it onto the relay that runs to\nthe gap, then start the signal."sv, never},
};

constexpr std::array kLevel20 = {
    Goal{"In black the pad sends dots along\nthe room. Take the blue pad."sv, reality_changed},
    Goal{"Split a dot on the pad, then ride\nthe arrow over to the grey door."sv, never},
};

// Each absorbed shot adds one: the dot becomes a line (1 + 1 = 2), and the next shot makes the
// triangle (2 + 1 = 3) the door wants. The first goal needs only the first of these steps.
constexpr std::array kLevel21 = {
    Goal{"Press the dot gun button as a dot,\nthen absorb the shot."sv, grew},
    Goal{"Now the line button, then one more\nshot: a triangle for the door."sv, never},
};

// The count starts from a dot: 1 + 3 shots = 4, the square.
constexpr std::array kLevel22 = {
    Goal{"Three shots make a square. Count\nbefore you grow."sv, never},
};

// The key is what feeding the zorzopine yields, so key_taken also tells that the right shot
// reached it.
constexpr std::array kLevel23 = {
    Goal{"The triangle zorzopine needs\na triangle shot. Get its key."sv, key_taken},
    Goal{"Through the key door to the\ngreen area."sv, never},
};

constexpr std::array kLevel24 = {
    Goal{"Take the push ability and switch\nthe printer to printing."sv, ability_taken},
    Goal{"Push it along the bare tiles to the\nrelay wall, then use a new floor."sv, never},
};

// 57 to 69 combine earlier ideas: the goals name the pieces and leave the order to find.
constexpr std::array kLevel57 = {
    Goal{"The exit wall gives way only to a dot.\nWhich floor hands one on?"sv, shrank},
    Goal{"Fire the dot floor behind the dot\ndoor as the dot you are."sv, never},
};

// The order in the text is essential: the wall button compares shapes exactly, so after the split
// the player, now 1 instead of 2, would be refused.
constexpr std::array kLevel58 = {
    Goal{"Press the green wall button as the\nline you are, then split to a dot."sv, shrank},
    Goal{"The teleporter throws you onto the first\nfree tile: let it take you to the dot door."sv, never},
};

// The single shot allows one growth, from dot to line, so the exit door has to be turned to the
// player's shape rather than the other way round.
constexpr std::array kLevel59 = {
    Goal{"You are a dot with nothing to absorb.\nThe gun button's one shot brings one."sv, grew},
    Goal{"As a line, press the door button\nuntil the exit takes your shape."sv, never},
};

// The warning in the second hint follows from the symmetric swap: the floor opened by the first
// press is "empty" by then, and a second press turns it back into "obstacle".
constexpr std::array kLevel60 = {
    Goal{"Only the button's own form walks\nthrough the wall. Stand on it as a dot."sv, on_negative_button},
    Goal{"Grow in the vault for its line door.\nA second press walls the exit again."sv, never},
};

constexpr std::array kLevel61 = {
    Goal{"The button past the line door wants a\ndot, the exit a line. Grow here first."sv, grew},
    Goal{"Split beside the button\nand press it as a dot."sv, on_negative_button},
    Goal{"Take your dot back: the light wall\nbeyond the exit's line door is gone."sv, never},
};

// Two presses take a dot door to a triangle, a line door to a square and a triangle door to a dot
// (3 to 4 to 1). Coloured doors turn with the plain ones because next_door_kind keeps the group
// suffix and changes only the shape.
constexpr std::array kLevel62 = {
    Goal{"Each press turns every door, red or\nplain. Count what two presses make."sv, doors_turned},
    Goal{"A red door is a door only in red:\nthe pad below turns you red."sv, reality_changed},
    Goal{"Split between the doors for the last."sv, never},
};

constexpr std::array kLevel63 = {
    Goal{"Split to pass the vault's dot doors.\nIts own dot is for growing."sv, shrank},
    Goal{"Each press turns every door, the ones\nbehind you too. Grow, then press."sv, doors_turned},
    Goal{"Take the exit as the\nshape it wants now."sv, never},
};

// The grey door turns as well, since next_door_kind accepts the "_GREY" group. A press made for
// the cell's door therefore also changes which shape the relay's door will want.
constexpr std::array kLevel64 = {
    Goal{"The button turns every door, the\ncell's and the grey one too."sv, doors_turned},
    Goal{"Grow on the cell's dot, and take\nthe little door up to the relay."sv, passed_door},
    Goal{"The relay opens the grey door for the\nshape you are on it. Then be quick."sv, never},
};

// Feeding has no goal of its own; the key left afterwards completes the second one.
constexpr std::array kLevel65 = {
    Goal{"Take the see ability: the penned\nzorzopine wants a square."sv, ability_taken},
    Goal{"Only the gun can feed it, and the gun\nshoots what stands on its floor."sv, key_taken},
    Goal{"The key door, then the green area."sv, never},
};

constexpr std::array kLevel66 = {
    Goal{"Take the ability: a red door is a door\nonly in red, a blue one only in blue."sv, ability_taken},
    Goal{"Dots are seen only in black. Grow\nthere for the last line door."sv, never},
};

constexpr std::array kLevel67 = {
    Goal{"Only a triangle passes the cell's door.\nInside, split to fit the line door."sv, shrank},
    Goal{"The AND wants a line and a dot on its\nfloors at once: fire one, then the other."sv, never},
};

// The split comes first because the button accepts only shape 1; a larger player gets the refusal
// sound and the green wall stays as it is.
constexpr std::array kLevel68 = {
    Goal{"The green wall keeps the zorzopine from\nits meal. Its button wants a dot."sv, shrank},
    Goal{"Keep away while it eats: it bursts\nafter one meal and leaves its key."sv, key_taken},
    Goal{"Take the key to the key door."sv, never},
};

// Growing has to come before the press, and doors_turned confirms both, as the button turns
// nothing for the wrong shape.
constexpr std::array kLevel69 = {
    Goal{"Take the ability: a red door is a\ndoor only in red."sv, ability_taken},
    Goal{"The vault's dot shows only in black.\nGrow there, then press."sv, doors_turned},
    Goal{"Each press turns the red doors too.\nCount before you go back."sv, never},
};

// The finale: the goals name each room's part and leave the order to find, but warn of the one
// press that, made too soon, raises a floor over the red pad.
constexpr std::array kLevel70 = {
    Goal{"Here each room changes another.\nSplit, and step on the dot button."sv, on_negative_button},
    Goal{"Up there, look before you press:\nthe wall button raises a floor too."sv, reality_changed},
    Goal{"The zorzopine below eats while you\nare away. Its key opens the last door."sv, key_taken},
    Goal{"The key door, and the teleporter\nthrows you home."sv, never},
};

// One entry a level, 0 to 70; an empty one shows no goals.
constexpr std::span<const Goal> kLevels[] = {
    {},
    kLevel1,
    kLevel2,
    kLevel3,
    kLevel4,
    kLevel5,
    kLevel6,
    kLevel7,
    kLevel8,
    kLevel9,
    kLevel10,
    kLevel11,
    kLevel12,
    kLevel13,
    kLevel14,
    kLevel15,
    kLevel16,
    kLevel17,
    kLevel18,
    kLevel19,
    kLevel20,
    kLevel21,
    kLevel22,
    kLevel23,
    kLevel24,
    // From 25 on, one a line: each level's goals are filled in alone.
    {},  // 25
    {},  // 26
    {},  // 27
    {},  // 28
    {},  // 29
    {},  // 30
    {},  // 31
    {},  // 32
    {},  // 33
    {},  // 34
    {},  // 35
    {},  // 36
    {},  // 37
    {},  // 38
    {},  // 39
    {},  // 40
    {},  // 41
    {},  // 42
    {},  // 43
    {},  // 44
    {},  // 45
    {},  // 46
    {},  // 47
    {},  // 48
    {},  // 49
    {},  // 50
    {},  // 51
    {},  // 52
    {},  // 53
    {},  // 54
    {},  // 55
    {},  // 56
    kLevel57,
    kLevel58,
    kLevel59,
    kLevel60,
    kLevel61,
    kLevel62,
    kLevel63,
    kLevel64,
    kLevel65,
    kLevel66,
    kLevel67,
    kLevel68,
    kLevel69,
    kLevel70,
};

}  // namespace

// The level number is used directly as the index into kLevels, so an entry inserted or dropped in
// the middle would give all later levels their neighbour's goals. A level without goals keeps its
// empty entry for that reason.
std::span<const Goal> level_goals(int level) {
    // The table has 71 entries, so 70 is the last level accepted; -1 and 71 get the same empty
    // span as a level with no goals, and callers need no separate error case. The bound follows
    // the table's size when levels are added.
    if (level < 0 || level >= int(std::size(kLevels))) return {};
    // The span only views the constant arrays above, which last as long as the program, so the
    // caller may keep it and has nothing to free.
    return kLevels[level];
}

}  // namespace tess
