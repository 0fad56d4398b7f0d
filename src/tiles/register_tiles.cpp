// register_tiles.cpp: one line per kind of the doors, walls and buttons subsystem.
#include "circuits/push_piece.hpp"
#include "game/game.hpp"

namespace tess {

void obstacle_create(Game&, Piece&);
void obstacle_timer(Game&, Piece&, int);
void empty_create(Game&, Piece&);
void wall_p_create(Game&, Piece&);
void wall_p_step(Game&, Piece&);
void wall_p_timer(Game&, Piece&, int);
void anim_wall_create(Game&, Piece&);
void anim_wall_timer(Game&, Piece&, int);
void door_create(Game&, Piece&);
void shape_door_create(Game&, Piece&);
void shape_door_step(Game&, Piece&);
void door_grey_create(Game&, Piece&);
void door_grey_step(Game&, Piece&);
void door_grey_timer(Game&, Piece&, int);
void door_key_step(Game&, Piece&);
void eff_door_create(Game&, Piece&);
void eff_door_step(Game&, Piece&);
void eff_door_timer(Game&, Piece&, int);
void eff_door_create_create(Game&, Piece&);
void eff_door_create_step(Game&, Piece&);
void eff_door_create_timer(Game&, Piece&, int);
void button_subtract_step(Game&, Piece&);
void button_subtract_draw(Game&, Piece&);
void button_add_step(Game&, Piece&);
void button_add_draw(Game&, Piece&);
void sign_spark_create(Game&, Piece&);
void sign_spark_step(Game&, Piece&);
void sign_spark_timer(Game&, Piece&, int);
void info_tap_end(Game&, Piece&);
void wall_tap_end(Game&, Piece&);

void creditsbox_step(Game&, Piece&);
void keybox_step(Game&, Piece&);
void firebox_step(Game&, Piece&);
void firebox_timer(Game&, Piece&, int);

namespace {

// A shape door: door_type from the shape, door_reality from the colour (4: every reality).
KindDef shape_door(std::string_view name, double type, double reality) {
    return {.name = name, .parent = "door", .picture = name, .depth = -10,
            .fields = {{"door_type", type}, {"door_reality", reality}, {"door_open", 0}},
            .create = shape_door_create, .step = shape_door_step};
}
KindDef grey_door(std::string_view name, double type) {
    return {.name = name, .parent = "door_GREY", .picture = name, .depth = -10,
            .fields = {{"door_type", type}, {"door_reality", 4}, {"door_open", 0}}};
}
KindDef button(std::string_view name, std::string_view parent, double type, double shape, double pushable = 0) {
    return {.name = name, .parent = parent, .picture = name, .depth = -10,
            .fields = {{"toggle_type", type}, {"toggle_shape", shape}, {"pushable", pushable}}};
}

KindDef with_tap(KindDef def, Behaviour tap_end) {
    def.tap_end = tap_end;
    return def;
}

}  // namespace

void register_tiles(KindRegistry& reg) {
    // Solid pieces: the wall family blocks the player and the roaming shapes.
    reg.add({.name = "wall", .picture = "wall", .depth = -10, .fields = {{"pushable", 0}}, .tap_end = wall_tap_end});
    reg.add({.name = "obstacle", .parent = "wall", .picture = "obstacle", .depth = -10, .create = obstacle_create, .timer = obstacle_timer, .tap_end = info_tap_end});
    reg.add({.name = "obstacle_forever", .parent = "wall", .picture = "obstacle_forever", .depth = -10, .tap_end = info_tap_end});
    reg.add({.name = "walltog_on", .parent = "wall", .picture = "walltog_on", .depth = -10, .tap_end = info_tap_end});
    // Walkable tiles.
    reg.add({.name = "walltog_off", .picture = "walltog_off", .depth = 10, .tap_end = info_tap_end});
    reg.add({.name = "empty", .picture = "empty", .depth = 10, .create = empty_create, .tap_end = info_tap_end});
    reg.add({.name = "empty_forever", .picture = "empty_forever", .depth = 10, .fields = {{"signal", 0}, {"created_by", 0}}, .create = empty_create, .tap_end = info_tap_end});
    reg.add({.name = "attention", .picture = "attention", .depth = 10, .fields = {{"pushable", 0}}, .tap_end = info_tap_end});
    // Debris is not solid: it only flies off and fades.
    reg.add({.name = "wall_p", .picture = "wallsurf_p1", .depth = -20, .create = wall_p_create, .step = wall_p_step, .timer = wall_p_timer});
    reg.add({.name = "anim_wall", .visible = false, .create = anim_wall_create, .timer = anim_wall_timer});

    // Doors.
    reg.add({.name = "door", .parent = "wall", .depth = -10, .create = door_create, .tap_end = info_tap_end});
    static constexpr std::string_view kShapes[] = {"dot", "line", "triangle", "square"};
    static constexpr std::string_view kColours[] = {"BLACK", "RED", "GREEN", "BLUE"};
    // Names must outlive the registry: kept in a static table.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (auto colour : kColours)
            for (auto shape : kShapes) n.push_back("door_" + std::string(shape) + "_" + std::string(colour));
        for (auto shape : kShapes) n.push_back("door_" + std::string(shape));
        for (auto shape : kShapes) n.push_back("door_" + std::string(shape) + "_GREY");
        return n;
    }();
    for (int c = 0; c < 4; ++c)
        for (int s = 0; s < 4; ++s) reg.add(shape_door(names[size_t(c * 4 + s)], s + 1, c));
    for (int s = 0; s < 4; ++s) reg.add(shape_door(names[size_t(16 + s)], s + 1, 4));
    reg.add({.name = "door_GREY", .parent = "door", .depth = -10, .create = door_grey_create, .step = door_grey_step, .timer = door_grey_timer});
    for (int s = 0; s < 4; ++s) reg.add(grey_door(names[size_t(20 + s)], s + 1));
    reg.add({.name = "door_key", .parent = "door", .picture = "door_key", .depth = -10, .fields = {{"door_type", 5}, {"door_reality", 4}}, .step = door_key_step});
    reg.add({.name = "eff_door", .picture = "eff_door_1", .depth = -50, .create = eff_door_create, .step = eff_door_step, .timer = eff_door_timer});
    reg.add({.name = "eff_door_create", .visible = false, .create = eff_door_create_create, .step = eff_door_create_step, .timer = eff_door_create_timer});

    // Buttons.
    reg.add({.name = "toggle", .parent = "wall", .depth = -10, .fields = {{"pushable", 0}, {"toggle_type", 0}, {"toggle_shape", 0}, {"activated", 0}, {"online", 0}}});
    reg.add({.name = "toggle_negative", .parent = "toggle", .depth = -10, .fields = {{"toggle_type", 1}}, .tap_end = info_tap_end});
    reg.add(button("toggle_negative_dot", "toggle_negative", 1, 1));
    reg.add(button("toggle_negative_line", "toggle_negative", 1, 2));
    reg.add(button("toggle_negative_triangle", "toggle_negative", 1, 3));
    reg.add(button("toggle_negative_square", "toggle_negative", 1, 4));
    reg.add({.name = "toggle_wall", .parent = "toggle", .depth = -10, .fields = {{"toggle_type", 2}}, .tap_end = info_tap_end});
    reg.add(button("toggle_wall_dot", "toggle_wall", 2, 1));
    reg.add(button("toggle_wall_line", "toggle_wall", 2, 2));
    reg.add(button("toggle_wall_triangle", "toggle_wall", 2, 3));
    reg.add(button("toggle_wall_square", "toggle_wall", 2, 4));
    reg.add({.name = "toggle_gun", .parent = "toggle", .depth = -10, .fields = {{"toggle_type", 3}, {"pushable", 1}},
             .step = serve_push_step, .tap_end = info_tap_end});
    reg.add(button("toggle_gun_dot", "toggle_gun", 3, 1, 1));
    reg.add(button("toggle_gun_line", "toggle_gun", 3, 2, 1));
    reg.add(button("toggle_gun_triangle", "toggle_gun", 3, 3, 1));
    reg.add(button("toggle_gun_square", "toggle_gun", 3, 4, 1));
    reg.add({.name = "toggle_door", .parent = "toggle", .depth = -10, .fields = {{"toggle_type", 4}}, .tap_end = info_tap_end});
    reg.add(button("toggle_door_dot", "toggle_door", 4, 1));
    reg.add(button("toggle_door_line", "toggle_door", 4, 2));
    reg.add(button("toggle_door_triangle", "toggle_door", 4, 3));
    reg.add(button("toggle_door_square", "toggle_door", 4, 4));
    reg.add(with_tap(button("toggle_kinetic", "toggle", 5, 0), info_tap_end));
    reg.add({.name = "toggle_range", .parent = "toggle", .depth = -30, .fields = {{"toggle_type", 6}, {"pushable", 1}},
             .step = serve_push_step, .tap_end = info_tap_end});
    reg.add({.name = "toggle_plus", .parent = "toggle_range", .picture = "toggle_plus", .depth = -30});
    reg.add({.name = "toggle_minus", .parent = "toggle_range", .picture = "toggle_minus", .depth = -30});
    reg.add({.name = "disruptor", .parent = "toggle", .depth = -50, .fields = {{"toggle_type", 7}, {"pushable", 1}},
             .step = serve_push_step, .tap_end = info_tap_end});
    reg.add({.name = "disruptor_on", .parent = "disruptor", .picture = "disruptor_on", .depth = -50, .fields = {{"online", 1}}});
    reg.add({.name = "disruptor_off", .parent = "disruptor", .picture = "disruptor_off", .depth = -50, .fields = {{"online", 0}}});
    KindDef keybox = button("keybox", "toggle", 8, 0);
    keybox.step = keybox_step;  // hands out a key (creatures/key.cpp)
    reg.add(keybox);
    KindDef firebox = button("firebox", "toggle", 8, 0);
    firebox.step = firebox_step;  // sets off the fireworks (creatures/firework.cpp)
    firebox.timer = firebox_timer;
    reg.add(firebox);
    KindDef creditsbox = button("creditsbox", "toggle", 8, 0);
    creditsbox.step = creditsbox_step;  // opens the screen's dialog (ui/dialog_creditsbox.cpp)
    reg.add(creditsbox);

    // The combine gesture's signs.
    reg.add({.name = "button_subtract", .picture = "button_subtract", .depth = -80, .step = button_subtract_step, .draw = button_subtract_draw});
    reg.add({.name = "button_add", .picture = "button_add", .depth = -80, .step = button_add_step, .draw = button_add_draw});
    reg.add({.name = "minus", .picture = "minus", .depth = -80, .create = sign_spark_create, .step = sign_spark_step, .timer = sign_spark_timer});
    reg.add({.name = "plus", .picture = "plus", .depth = -80, .create = sign_spark_create, .step = sign_spark_step, .timer = sign_spark_timer});
}

}  // namespace tess
