// toggle_range.cpp: plus and minus buttons — 5 frames after use they change the pieces beside
// them: teleport distance, gun button uses, wifi range and frequency, disruptor range.
#include <array>
#include <string_view>

#include "circuits/push_piece.hpp"
#include "circuits/register_circuits.hpp"
#include "circuits/signals.hpp"
#include "game/game.hpp"
#include "game/kind.hpp"

namespace tess {

namespace {

// Changes numbers held by neighbouring pieces, a few frames after a press. Each step probes the
// four sides for every family in the table and keeps the ids found in the button's own fields,
// then arms timer 0 if a press is waiting. When the timer fires, the kept ids are looked up again
// and `apply` adds the button's step to the field that belongs to the family. Plus and minus share
// all of this code and differ only in picture and in the steps they carry.
constexpr double kTouchedRadius = 80;

// What a range button acts on, and where it keeps the id found on each side.
struct Target {
    const char* family;
    std::array<FieldKey, 4> kept;
};
// An entry's position here is the number `apply` switches on, so the two must change together; an
// entry without a case would be probed for but never altered.
constexpr std::array<Target, 5> kTargets{{
    {"teleporters", {"_tp1", "_tp2", "_tp3", "_tp4"}},
    {"toggle_gun", {"_gb1", "_gb2", "_gb3", "_gb4"}},
    {"wifi", {"_wf1", "_wf2", "_wf3", "_wf4"}},
    {"wifi_frq", {"_fq1", "_fq2", "_fq3", "_fq4"}},
    {"disruptor", {"_ds1", "_ds2", "_ds3", "_ds4"}},
}};

void refuse(Game& game) {
    if (!game.sound_playing("pass_through_door_NOT")) game.play_sound("pass_through_door_NOT");
}

// Adds `step` to a count that cannot go below 0; a step that would is refused.
void step_count(Game& game, Piece& p, FieldKey field, double step) {
    const double next = p.get(field) + step;
    if (next < 0) {
        refuse(game);
        // A refused step still lands on 0: 16 with a step of -32 becomes 0, whereas 32 reaches 0
        // without the refusal sound.
        p[field] = 0;
        return;
    }
    p[field] = next;
}

void toggle_range_create(Game&, Piece& self) {
    self.frame_speed = 0;
    set_centre(self);
}

void toggle_range_step(Game& game, Piece& self) {
    draw_anchor(game, self, 4, 28);
    // These probes use the centre set at creation or at the end of the last step, so the ids
    // belong to the tile the button stood on before this frame's push.
    for (const Target& t : kTargets)
        for (int side = 1; side <= 4; ++side) {
            Piece* found = probe(game, self, side, t.family);
            // Writing 0 for an empty side drops the id of a neighbour that has left.
            self[t.kept[side - 1]] = found ? found->id : 0;
        }
    // A press made during the countdown stays in `activated` and arms a second round once the
    // timer has run out.
    if (self.flag("activated") && self.timer[0] < 0) {
        self.timer[0] = 5;
        self["activated"] = 0;
    }
    serve_push(game, self);
    // Has to come after the push: the next step's probes and the circle in the draw both start
    // from this centre.
    set_centre(self);
}

void apply(Game& game, Piece& self, int target, Piece& p) {
    switch (target) {
        case 0: {
            const double step = self.get("sign_of_button");
            const double range = p.get("range") + step;
            // Both ends are excluded: 17 plus 2 gives 19, but 18 would reach 20 and 3 minus 2
            // would reach 1, so both are refused. Unlike the counts, a refused range keeps its old
            // value.
            if (range > 1 && range < 20) p["range"] = range;
            else refuse(game);
            break;
        }
        case 1:
            // Raising a gun button from 0 makes it usable again, since its step and deliveries
            // look only at this count.
            step_count(game, p, "how_many_uses", self.get("sign_of_button_for_guns"));
            break;
        case 2:
            step_count(game, p, "wifi_range", self.get("sign_of_button_for_wifi"));
            p["touched"] = 1;
            break;
        case 3:
            p["wifi_frq"] = p.get("wifi_frq") + self.get("sign_of_button_for_wififrq");
            break;  // the tag wraps it
        case 4:
            step_count(game, p, "range", self.get("sign_of_button_for_disruptor"));
            p["touched"] = 1;
            break;
        default:
            break;
    }
}

void toggle_range_timer(Game& game, Piece& self, int timer) {
    if (timer != 0) return;
    for (int t = 0; t < int(kTargets.size()); ++t)
        for (FieldKey kept : kTargets[t].kept) {
            // Found a frame ago: the piece may have gone or been replaced since.
            Piece* p = game.find(self.get(kept));
            // Each neighbour is handled on its own: two gun buttons beside a plus both gain a use,
            // and a refusal for one piece does not hold back the others.
            if (p && game.is_a(*p, KindName(kTargets[t].family))) apply(game, self, t, *p);
        }
}

void toggle_range_draw(Game& game, Piece& self) {
    game.draw_self(self);
    if (self.flag("touched")) game.canvas().circle(self.get("cx"), self.get("cy"), kTouchedRadius, kWhite, 1, true);
}

}  // namespace

// clang-format off
void register_toggle_range_kinds(KindRegistry& reg) {
    // Declares none of the `sign_of_button` fields; the plus and minus kinds below supply the
    // steps that `apply` reads.
    reg.add({.name = "toggle_range", .parent = "toggle", .depth = -30,
             .fields = {{"_ds1"}, {"_ds2"}, {"_ds3"}, {"_ds4"}, {"_fq1"}, {"_fq2"}, {"_fq3"}, {"_fq4"}, {"_gb1"},
                        {"_gb2"}, {"_gb3"}, {"_gb4"}, {"_tp1"}, {"_tp2"}, {"_tp3"}, {"_tp4"}, {"_wf1"}, {"_wf2"},
                        {"_wf3"}, {"_wf4"}, {"cx"}, {"cy"}, {"lx"}, {"ly"}, {"toggle_type", 6}, {"toggle_shape", 0},
                        {"pushable", 1}, {"push_dir", 0}, {"touched", 0}},
             .create = toggle_range_create, .step = toggle_range_step, .timer = toggle_range_timer,
             .draw = toggle_range_draw, .explain = Explain::on_tap_end});
    reg.add({.name = "toggle_plus", .parent = "toggle_range", .picture = "toggle_plus", .depth = -30,
             .fields = {{"sign_of_button", 2}, {"sign_of_button_for_guns", 1}, {"sign_of_button_for_wifi", 32},
                        {"sign_of_button_for_wififrq", 1}, {"sign_of_button_for_disruptor", 32}}});
    // The same steps as plus with the sign turned, so one press undoes the other except at a
    // limit: a gun button at 0 stays at 0 on minus, and plus then makes it 1.
    reg.add({.name = "toggle_minus", .parent = "toggle_range", .picture = "toggle_minus", .depth = -30,
             .fields = {{"sign_of_button", -2}, {"sign_of_button_for_guns", -1}, {"sign_of_button_for_wifi", -32},
                        {"sign_of_button_for_wififrq", -1}, {"sign_of_button_for_disruptor", -32}}});
}
// clang-format on

}  // namespace tess
