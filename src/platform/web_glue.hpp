// web_glue.hpp: the browser page's window into the running game (emscripten builds only).
#pragma once
#include <string>

namespace tess {
class Game;
// The game the page's functions answer about; nullptr detaches it.
void web_attach_game(Game* game);
// Tells the page that the game has ended (the player quit), so it can offer a new start.
void web_game_ended();
// Tells the page how far the pictures are prepared, and when the first frame is shown.
void web_preparing(int done, int total);
void web_first_frame();
// Whether a data file (its path) is still on its way: the page fetches most of the data after
// the first frame.
bool web_file_arriving(const std::string& path);
// The page's device pixel ratio: display pixels to one CSS pixel.
double web_pixel_ratio();
// Notes what a shown frame cost the game (stepping, drawing, presenting), for the page's measurements.
void web_frame_done(double work_ms, int steps, int draw_calls);
}  // namespace tess
