// register_player.cpp: one line per kind of the player subsystem.
#include "game/kind.hpp"

namespace tess {

class Game;
void player_create(Game&, Piece&);
void player_step(Game&, Piece&);
void player_draw(Game&, Piece&);
void player_draw_overlay(Game&, Piece&);
void player1_create(Game&, Piece&);
void player1_step(Game&, Piece&);
void player1_draw_overlay(Game&, Piece&);
void set_player_1_create(Game&, Piece&);
void set_player_2_create(Game&, Piece&);
void set_player_3_create(Game&, Piece&);
void set_player_4_create(Game&, Piece&);
void levelup_step(Game&, Piece&);
void lightning_dummy_create(Game&, Piece&);
void lightning_dummy_draw(Game&, Piece&);
void remove_on_timer(Game&, Piece&, int);
void trace_create(Game&, Piece&);
void trace_step(Game&, Piece&);
void exclamation_mark_create(Game&, Piece&);

void register_player(KindRegistry& reg) {
    reg.add({.name = "player", .picture = "player_dot", .depth = -50, .create = player_create, .step = player_step,
             .draw = player_draw, .draw_overlay = player_draw_overlay});
    reg.add({.name = "player1", .picture = "player_dot", .depth = -50, .create = player1_create, .step = player1_step,
             .draw_overlay = player1_draw_overlay});
    reg.add({.name = "set_player_1", .visible = false, .create = set_player_1_create});
    reg.add({.name = "set_player_2", .visible = false, .create = set_player_2_create});
    reg.add({.name = "set_player_3", .visible = false, .create = set_player_3_create});
    reg.add({.name = "set_player_4", .visible = false, .create = set_player_4_create});
    reg.add({.name = "levelup", .picture = "levelup", .visible = false, .step = levelup_step});
    reg.add({.name = "lightning_dummy", .depth = -50, .fields = {{"connect_x", 0}, {"connect_y", 0}},
             .create = lightning_dummy_create, .timer = remove_on_timer, .draw = lightning_dummy_draw});
    reg.add({.name = "trace", .depth = -5, .create = trace_create, .step = trace_step, .timer = remove_on_timer});
    reg.add({.name = "exclamation_mark", .picture = "exclamation_mark", .depth = -100,
             .create = exclamation_mark_create, .timer = remove_on_timer});
}

}  // namespace tess
