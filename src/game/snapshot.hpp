// snapshot.hpp: the whole running state of a game, copied out so that play can go back to it.
//
// A search over levels plays the engine itself from many points of one attempt: it takes a
// snapshot, tries a move, and restores. A snapshot holds every piece (fields, timers, texts,
// pictures), the random generator, the globals, the view, the screen, the input of the last
// frame and the key regions; the indexes (by id, by kind, the collision grid) are rebuilt.
// It can also be restored into another game made with the same kinds and catalogue, which
// then plays on exactly as the first would. What the platform keeps (sounds playing, files)
// is not copied: play does not depend on it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/game.hpp"

namespace tess {

class GameSnapshot {
public:
    GameSnapshot() = default;
    explicit GameSnapshot(const Game& game);
    // Puts `game` back where the snapshot was taken. Pieces keep their ids, so handles held
    // in fields stay true.
    void restore(Game& game) const;
    uint64_t frame_count() const { return frame_count_; }
    const std::string& screen() const { return screen_; }
    bool empty() const { return pieces_.empty() && screen_.empty(); }
    // Memory the snapshot holds, roughly, in bytes.
    size_t bytes() const;
    // The state written out whole, as describe_state does.
    std::string describe(const KindRegistry& kinds) const;

private:
    std::vector<Piece> pieces_;
    PieceId next_id_ = 0;
    bool frozen_ = false;
    std::string screen_;
    Game::PendingScreen pending_;
    std::string load_error_;
    double level_w_ = 0, level_h_ = 0;
    bool ended_ = false, suspended_ = false;
    uint64_t frame_count_ = 0;
    InputFrame input_;
    Stick prev_stick_;
    std::vector<Touch> prev_touches_;
    std::vector<int> keys_, prev_keys_;
    std::vector<KeyRegion> regions_;
    KeyFocus focus_;
    std::vector<Game::TouchTrack> tracks_;
    double tap_x_ = 0, tap_y_ = 0;
    int next_region_ = 0;
    PieceId follow_target_ = 0;
    double follow_mx_ = 0, follow_my_ = 0;
    ViewRect view_;
    double overlay_w_ = 0, overlay_h_ = 0;
    BackgroundLayer background_;
    bool show_key_regions_ = false;
    Random rng_;
    Globals globals_;
};

// Every piece of the game written out whole (id, kind, position, picture, frame, drawing,
// timers, fields and texts), then the view, the screen, the frame and the next random number
// the game would draw: two games that print the same play the same. For tests and tools.
std::string describe_state(const Game& game);

}  // namespace tess
