// draw_abilities.cpp: the ability bar at the bottom of the screen — five slots, the held abilities and the key.
#include <algorithm>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "realities/register_realities.hpp"

namespace tess {

namespace {

// Draws a centred row of slots along the bottom edge and puts an icon in each slot whose flag is
// set on the level's variable_exchange piece. The draw does all the work: it stores each slot's x
// in a field, reads it back to place the icon, then advances the animation. Without a player, or
// on the finished screen, it returns early and the animation stands still.
constexpr double kScale = 2;
// The last frame shown before returning to 0, so a full run has 46 frames.
constexpr int kLastFrame = 45;
constexpr int kFrameDivider = 4;  // icons change frame every fourth frame

struct Slot {
    const char* flag;
    const char* picture;
    bool animated;
};
// Row order is slot order, left to right.
constexpr Slot kSlots[] = {{"can_teleport", "ability_teleport", true},
                           {"can_see", "ability_see", true},
                           {"can_combine", "ability_combine", true},
                           {"can_push", "ability_push", true},
                           {"has_key", "key", false}};

constexpr int kMaxSlots = 8;
FieldKey slot_field(int i) { return FieldKey(std::string_view("slot_nr" + std::to_string(i))); }
// The slots' places, slot_nr1 ... slot_nr8, are fields the bar declares.
std::vector<FieldDefault> with_slots(std::vector<FieldDefault> fields) {
    for (int i = 1; i <= kMaxSlots; ++i) fields.push_back({slot_field(i)});
    return fields;
}

void draw_abilities_create(Game&, Piece& self) {
    self["frame"] = 0;
    self["frame_divider"] = 0;
}

void draw_abilities_draw_overlay(Game& game, Piece& self) {
    Piece* player = game.first(KindName("player"));
    if (!player || game.screen_is(Hub::gamefinished)) return;
    const Globals& g = game.globals;
    // The upper limit matches the slot fields declared at registration.
    const int slots = std::clamp(int(self.get("nr_of_slots", 5)), 0, kMaxSlots);
    const double side = self.get("slot_size", 32) * kScale;
    // Five slots of 32 at scale 2 are 320 wide, so the row starts 160 left of the centre.
    const double x0 = g.screen_width / 2 * g.gui_multiplyer - slots * side / 2;
    const double y0 = g.screen_height * g.gui_multiplyer;
    for (int i = 1; i <= slots; ++i) {
        const double x = x0 + (i - 1) * side;
        self[slot_field(i)] = x;
        game.draw_picture("ability_slot", 0, x, y0 - side, kScale, kScale);
    }
    if (Piece* level = game.first(KindName("variable_exchange"))) {
        const int frame = int(self.get("frame"));
        // Slots beyond the table stay empty, and with fewer slots the last rows are not shown.
        for (int i = 0; i < slots && i < int(std::size(kSlots)); ++i) {
            const Slot& s = kSlots[i];
            if (level->get(s.flag) < 0.5) continue;
            // The table counts from 0 and the fields from 1. Icons are placed at the slot's
            // middle, slots by their corner.
            game.draw_picture(s.picture, s.animated ? frame : 0, self.get(slot_field(i + 1)) + side / 2, y0 - side / 2,
                              kScale, kScale);
        }
    }
    // The icons run through their frames only while the bar is shown.
    if (self.get("frame_divider") < 0.5) self["frame"] = self.get("frame") >= kLastFrame ? 0 : self.get("frame") + 1;
    // Runs 0, 1, 2, 3 and round again; the frame moves on only at 0.
    self["frame_divider"] = (int(self.get("frame_divider")) + 1) % kFrameDivider;
}

}  // namespace

// clang-format off
void register_draw_abilities_kinds(KindRegistry& reg) {
    reg.add({.name = "draw_abilities",
             .fields = with_slots({{"frame"}, {"frame_divider"}, {"nr_of_slots", 5}, {"slot_size", 32}}),
             .create = draw_abilities_create, .draw_overlay = draw_abilities_draw_overlay});
}
// clang-format on

}  // namespace tess
