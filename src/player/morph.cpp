// morph.cpp: the player's shape pictures, the four shape setters and the hidden level-up piece.
#include "player/morph.hpp"

#include <cmath>

#include "game/assets.hpp"
#include "game/game.hpp"
#include "game/shapes.hpp"
#include "player/register_player.hpp"

namespace tess {

namespace {
// The order here is the shape code: entry i belongs to code i + 1, so player_line at index 1 is
// code 2. Both shape_picture and picture_shape count on this order, so moving an entry changes the
// mapping in both directions.
constexpr std::string_view kPictures[] = {"player_dot", "player_line", "player_triangle", "player_square"};
}

std::string_view shape_picture(int shape) { return is_shape(shape) ? kPictures[shape - 1] : std::string_view{}; }

int picture_shape(const Piece& p) {
    if (!p.picture) return 0;
    for (int i = 0; i < 4; ++i)
        if (p.picture->name == kPictures[i]) return i + 1;
    return 0;
}

// An empty name from shape_picture leaves the current picture alone, so a player whose
// player_points is 0 keeps what it shows.
void change_player_sprite(Game& game, Piece& player, int shape) {
    const std::string_view name = shape_picture(shape);
    if (!name.empty()) game.set_picture(player, name);
}

void player_sprite(Game& game, Piece& player) { change_player_sprite(game, player, player.get_int("player_points")); }

void PLAYER_INIT(Game&, Piece& player) {
    if (int shape = picture_shape(player); shape > 0) player["player_points"] = shape;
}

namespace {
// The picture goes first because PLAYER_INIT reads the code back from it: shape 3 sets
// player_triangle, which then yields player_points 3. In the other order the code would come from
// the old picture. Without a player nothing happens, and the piece does not try again, since this
// runs from its create function.
void set_player_shape(Game& game, int shape) {
    Piece* player = game.first(KindName("player"));
    if (!player) return;
    change_player_sprite(game, *player, shape);
    PLAYER_INIT(game, *player);
}

void set_player_1_create(Game& game, Piece&) { set_player_shape(game, 1); }
void set_player_2_create(Game& game, Piece&) { set_player_shape(game, 2); }
void set_player_3_create(Game& game, Piece&) { set_player_shape(game, 3); }
void set_player_4_create(Game& game, Piece&) { set_player_shape(game, 4); }

// Touching the hidden piece turns the player into a pentagon; its shape code stays.
void levelup_step(Game& game, Piece& self) {
    Piece* player = game.collide_at(self, self.x(), self.y(), KindName("player"));
    if (!player) return;
    game.play_sound("key_pickup", 1, false);
    if (Piece* burst = game.create(KindName("fires3"), player->x(), player->y())) burst->depth = -50;
    // Set directly, because the pentagon has no shape code. A player with player_points 2 keeps
    // the 2, and a later player_sprite call would bring the line picture back.
    game.set_picture(*player, "player_pentagon");
    // Without the removal, the sound and the burst would start again on each step the player still
    // touches the piece.
    game.remove(self);
}

}  // namespace

// clang-format off
void register_morph_kinds(KindRegistry& reg) {
    reg.add({.name = "set_player_1", .visible = false, .create = set_player_1_create});
    reg.add({.name = "set_player_2", .visible = false, .create = set_player_2_create});
    reg.add({.name = "set_player_3", .visible = false, .create = set_player_3_create});
    reg.add({.name = "set_player_4", .visible = false, .create = set_player_4_create});
    reg.add({.name = "levelup", .picture = "levelup", .visible = false, .step = levelup_step});
}
// clang-format on

}  // namespace tess
