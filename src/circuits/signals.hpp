// signals.hpp: what every circuit piece shares — the neighbour probe, the relay cycle, passing a signal on.
#pragma once

#include "game/shapes.hpp"  // shape_word, for the kinds named by shape

namespace tess {
class Game;
struct Piece;

// The first piece of `family` crossed by the 20-px segment from p's centre (`cx`, `cy`)
// toward `side` (1 right, 2 up, 3 left, 4 down), never p itself; nullptr when none or
// when the family is unknown. It reaches only the four orthogonal neighbours.
Piece* probe(Game& game, const Piece& p, int side, const char* family);

// Sets `cx`, `cy`, the centre of the tile whose top-left corner the piece stands on; again
// after anything that moves it a tile.
void set_centre(Piece& self);
// Sets the centre, and `signal` / `marked` to 0.
void relay_init(Piece& self);
// The per-frame relay cycle: picture frame := signal; a new signal on an unmarked relay arms
// the propagation (timer 0, 5 frames) and marks it; guard (timer 2) and hold (timer 1) run 120.
void relay_cycle(Game& game, Piece& self);
// The relay's timers: 0 passes the signal on, 1 forgets the signal, 2 clears the mark.
void relay_timer(Game& game, Piece& self, int timer);
// Writes the relay's `signal` into its four neighbours (electric floors and walls, gun buttons,
// disruptors), opens a grey door of the same shape and activates range buttons, with lightning.
void propagate_signal(Game& game, Piece& self);

// Converters (floors that turn into walls, walls that turn into floors): centre and anchor
// once on creation; a held signal equal to `unlock_on` arms timer 0 with 10 frames.
void converter_init(Game& game, Piece& self);
void converter_arm(Piece& self);
// The behaviours every converter kind shares.
void surf_converter_create(Game& game, Piece& self);
void surf_converter_step(Game& game, Piece& self);
// Writes the converter's `signal` into neighbours of the two given families, without lightning.
void converter_hand_on(Game& game, Piece& self, const char* family_a, const char* family_b);
// Four pieces of debris fly diagonally out of (x, y), their pictures `prefix` 1 to 4 shown
// at `frame` (a wall's reality colour).
void burst_debris(Game& game, double x, double y, const char* prefix, int frame);
// The player, a roaming shape, a zorzopine or the printer overlaps the piece's tile.
bool tile_occupied(Game& game, const Piece& self);

// A held number as a shape code: 1 dot .. 4 square, 0 for none or anything out of range.
int signal_shape(double value);

// A new anchor point (`lx`, `ly`), the end of lightning links: whole numbers from x + lo
// to x + hi and from y + lo to y + hi, both ends included.
void draw_anchor(Game& game, Piece& self, int lo, int hi);
// A lightning link from a point (a piece without an anchor, such as an out piece, links
// from its centre) to the target's anchor.
void lightning_from(Game& game, double x, double y, const Piece& target);
// Writes `shape` into the `signal` of the neighbours of `family` on all four sides; with
// `linked`, each one found also gets a lightning link from (`lx`, `ly`) of `self`.
void write_neighbours(Game& game, Piece& self, const char* family, double shape, bool linked);

// The camera pan of the relays that show themselves (surf_type1c, wallsurf_type1b), run every
// frame: the first signal moves the view onto the piece, two tenth-steps a frame with an
// exclamation mark each frame, until it is within 5 px (`player_is_notified` := 1). The
// player's own follow is held while the pan runs and for a short look after it arrives;
// then the view eases back to the player.
void pan_camera_once(Game& game, Piece& self);

}  // namespace tess
