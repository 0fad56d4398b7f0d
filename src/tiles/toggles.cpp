// toggles.cpp: activating buttons — negative, wall, door and printer buttons, and the flag-only types.
#include "tiles/toggles.hpp"

#include <cmath>
#include <vector>

#include "game/game.hpp"
#include "game/motion.hpp"
#include "game/shapes.hpp"
#include "tiles/register_tiles.hpp"
#include "tiles/tiles.hpp"

namespace tess {
namespace {

// Every piece of both sets changes once: the sets are taken before anything changes.
void swap_kinds(Game& game, std::string_view a, std::string_view b, void (*after_a_to_b)(Game&, Piece&) = nullptr) {
    const std::vector<Piece*> as = game.all(KindName(a));
    const std::vector<Piece*> bs = game.all(KindName(b));
    for (Piece* p : as) {
        become(game, *p, b);
        // Runs after become, which sets the new kind's own picture and would overwrite one painted
        // earlier.
        if (after_a_to_b) after_a_to_b(game, *p);
    }
    // Uses the list taken at the start: gathered now, it could also hold the pieces just turned
    // into `b` and turn them straight back.
    for (Piece* p : bs) become(game, *p, a);
}

void paint_as_current_wall(Game& game, Piece& wall) { game.set_picture(wall, wall_picture(current_reality(game))); }

// The player's points are stored on variable_exchange, when there is one, before the player
// changes kind. That change calls change_kind directly and not become, so no field defaults,
// picture or depth are applied to the player here. The floor swap comes last and names only
// `empty` and `obstacle`; their forever variants are separate kinds and stay as they are.
void negative_button(Game& game, Piece& button, Piece& player) {
    game.play_sound("toggle");
    player.set_pos(button.x() + 16, button.y() + 16);
    if (Piece* level = game.first("variable_exchange")) (*level)["_nr_pt_pl"] = player.get("player_points");
    game.change_kind(player, "player1");
    // Floor that becomes wall takes the wall picture of the reality in force now.
    swap_kinds(game, "empty", "obstacle", paint_as_current_wall);
}

void wall_button(Game& game) {
    game.play_sound("toggle");
    // Nothing may stand on a lowered wall when it rises. The player counts too: raised
    // around it, it could never step out again.
    for (Piece* off : game.all("walltog_off"))
        for (const char* family : {"enemy", "zombie", "player"})
            if (game.collide_at(*off, off->x(), off->y(), family)) {
                // One occupied tile is enough to refuse the press: returning here leaves every
                // toggle wall as it was.
                game.play_sound("pass_through_door_NOT");
                return;
            }
    swap_kinds(game, "walltog_on", "walltog_off");
}

// Works in two passes: the next kind of each door is worked out first and then applied, so one
// press moves a door on by one shape and no more. Doors without a next shape, such as the key
// door, are left out.
void door_button(Game& game) {
    if (Piece* reality = game.first("change_reality")) reality->timer[0] = 1;  // repaint the coloured doors
    game.play_sound("toggle");
    std::vector<std::pair<Piece*, std::string>> changes;
    for (Piece* door : game.all("door")) {
        std::string next = next_door_kind(game.kind_name(*door));
        if (!next.empty()) changes.emplace_back(door, std::move(next));
    }
    for (auto& [door, kind] : changes) become(game, *door, kind);
}

void printer_button(Game& game) {
    game.play_sound("toggle");
    const std::vector<Piece*> printers = game.all("kinetic");
    if (printers.empty()) return;
    // The first printer decides for all of them, which brings mixed ones into step: modes 1, 0, 0
    // all become 0, and the next press makes them all 1.
    const double mode = printers.front()->get("inst_to_create") > 0.5 ? 0 : 1;
    for (Piece* p : printers) {
        (*p)["inst_to_create"] = mode;
        (*p)["marked"] = 0;
    }
}

}  // namespace

std::string next_door_kind(std::string_view kind) {
    if (!kind.starts_with("door_")) return {};
    const std::string_view rest = kind.substr(5);
    const size_t cut = rest.find('_');
    const std::string_view shape = rest.substr(0, cut);
    const std::string_view group = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut);
    bool known_group = group.empty() || group == "_GREY";
    for (int r = kRealityBlack; r <= kRealityBlue; ++r)
        known_group = known_group || group == std::string("_") + door_colour_word(r);
    if (!known_group) return {};
    // The next shape after this one, the square turning back into a dot.
    if (const int s = shape_code(shape))
        return std::string("door_") + shape_word(s % kShapeCount + 1) + std::string(group);
    return {};
}

// Types 1, 2 and 4 act only for a player of the button's shape and return early; the other types
// go to the switch, which checks no shape.
void activate_toggle(Game& game, Piece& button) {
    const int type = button.get_int("toggle_type");
    if (type == 1 || type == 2 || type == 4) {
        Piece* player = game.first("player");
        // The match is exact, not a minimum: a triangle (3) is refused at a line button (2).
        // Without a player the press is refused too.
        if (!player || player->get_int("player_points") != button.get_int("toggle_shape")) {
            game.play_sound("pass_through_door_NOT");
            return;
        }
        if (type == 1) negative_button(game, button, *player);
        if (type == 2) wall_button(game);
        if (type == 4) door_button(game);
        return;
    }
    switch (type) {
        case 3:
            button["activated"] = 1;
            break;  // the gun button fires on its own
        case 5:
            printer_button(game);
            break;
        case 6:
            game.play_sound("toggle");
            button["activated"] = 1;
            break;
        case 7:
            game.play_sound("toggle");
            button["online"] = button.flag("online") ? 0 : 1;
            break;
        case 8:
            // The credits box registers as type 8: its step reads `online` as a request, clears it
            // and opens the dialog.
            if (!button.flag("online")) button["online"] = 1;
            break;
        // Type 0, the default of the base `toggle`, ends here and does nothing.
        default:
            break;
    }
}

namespace {

// The name also serves as the picture name, so a new button needs a picture called the same.
KindDef button(std::string_view name, std::string_view parent, double type, double shape, double pushable = 0) {
    return {.name = name,
            .parent = parent,
            .picture = name,
            .depth = -10,
            .fields = {{"toggle_type", type}, {"toggle_shape", shape}, {"pushable", pushable}}};
}

}  // namespace

// clang-format off
void register_toggles_kinds(KindRegistry& reg) {
    reg.add({.name = "toggle", .parent = "wall", .depth = -10, .fields = {{"pushable", 0}, {"toggle_type", 0}, {"toggle_shape", 0}, {"activated", 0}, {"online", 0}}});
    reg.add({.name = "toggle_negative", .parent = "toggle", .depth = -10,
             .fields = {{"push_dir"}, {"touched"}, {"toggle_type", 1}},
             .explain = Explain::on_tap_end});
    reg.add(button("toggle_negative_dot", "toggle_negative", 1, 1));
    reg.add(button("toggle_negative_line", "toggle_negative", 1, 2));
    reg.add(button("toggle_negative_triangle", "toggle_negative", 1, 3));
    reg.add(button("toggle_negative_square", "toggle_negative", 1, 4));
    reg.add({.name = "toggle_wall", .parent = "toggle", .depth = -10,
             .fields = {{"push_dir"}, {"touched"}, {"toggle_type", 2}},
             .explain = Explain::on_tap_end});
    reg.add(button("toggle_wall_dot", "toggle_wall", 2, 1));
    reg.add(button("toggle_wall_line", "toggle_wall", 2, 2));
    reg.add(button("toggle_wall_triangle", "toggle_wall", 2, 3));
    reg.add(button("toggle_wall_square", "toggle_wall", 2, 4));
    reg.add({.name = "toggle_door", .parent = "toggle", .depth = -10, .fields = {{"toggle_type", 4}}, .explain = Explain::on_tap_end});
    reg.add(button("toggle_door_dot", "toggle_door", 4, 1));
    reg.add(button("toggle_door_line", "toggle_door", 4, 2));
    reg.add(button("toggle_door_triangle", "toggle_door", 4, 3));
    reg.add(button("toggle_door_square", "toggle_door", 4, 4));
    // Gun, printer and range buttons and disruptors register with their behaviours in src/circuits.
    // The key box, fire box and credits box are toggles too; they register with their behaviours.
}
// clang-format on

}  // namespace tess
