// snapshot.cpp: copying a running game's state out and back in.
#include "game/snapshot.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>

#include "game/assets.hpp"
#include "game/collision.hpp"

namespace tess {

// Copies a running game's fields into plain members and later writes them back over a game, the
// same one or another. Pieces are held by value with their game pointer cut; restore gives each a
// new heap object and refills the lookups by id, by kind and the grid from them. The text form is
// made from a snapshot too, so it shows what was copied. A field added to the game's state has to
// be copied both in the constructor and in restore, or it keeps its later value after going back.
GameSnapshot::GameSnapshot(const Game& g)
    : next_id_(g.next_id_),
      frozen_(g.frozen_),
      screen_(g.screen_),
      pending_(g.pending_),
      load_error_(g.load_error_),
      level_w_(g.level_w_),
      level_h_(g.level_h_),
      ended_(g.ended_),
      suspended_(g.suspended_),
      frame_count_(g.frame_count_),
      input_(g.input_),
      prev_stick_(g.prev_stick_),
      prev_touches_(g.prev_touches_),
      keys_(g.keys_),
      prev_keys_(g.prev_keys_),
      regions_(g.regions_),
      focus_(g.focus_),
      tracks_(g.tracks_),
      tap_x_(g.tap_x_),
      tap_y_(g.tap_y_),
      next_region_(g.next_region_),
      follow_target_(g.follow_target_),
      follow_mx_(g.follow_mx_),
      follow_my_(g.follow_my_),
      view_(g.view),
      overlay_w_(g.overlay_w),
      overlay_h_(g.overlay_h),
      background_(g.background),
      show_key_regions_(g.show_key_regions),
      rng_(g.rng),
      globals_(g.globals) {
    // Pieces removed since the last frame are gone for play already; the end of the frame
    // would only have freed them.
    pieces_.reserve(g.pieces_.size());
    for (const auto& p : g.pieces_) {
        if (!p->alive) continue;
        pieces_.push_back(*p);
        // The copy may outlive the game it came from, so it keeps no pointer back; restore points
        // each piece at the game it fills.
        pieces_.back().game_ = nullptr;
        pieces_.back().index_slot_ = -1;
    }
}

// Destroys the pieces the game held, so a Piece pointer kept from before dangles afterwards, while
// an id can be looked up again. The snapshot itself is only read, so one can be restored many
// times.
void GameSnapshot::restore(Game& g) const {
    g.grid_->clear();
    g.pieces_.clear();
    g.by_id_.clear();
    g.by_kind_.assign(g.kinds_.size(), {});
    g.pieces_.reserve(pieces_.size());
    for (const Piece& s : pieces_) {
        auto p = std::make_unique<Piece>(s);
        p->game_ = &g;
        p->index_slot_ = -1;
        g.by_id_[p->id] = p.get();
        // A kind outside the table joins no list, but the piece is still owned and found by id:
        // with 5 kinds, both -1 and 5 are skipped here.
        if (p->kind >= 0 && size_t(p->kind) < g.by_kind_.size()) g.by_kind_[size_t(p->kind)].push_back(p.get());
        g.pieces_.push_back(std::move(p));
    }
    // A kind's list is in creation order, as Game keeps it.
    for (auto& list : g.by_kind_)
        std::sort(list.begin(), list.end(), [](const Piece* a, const Piece* b) { return a->id < b->id; });
    for (auto& p : g.pieces_) g.index(*p);
    // Ids handed out since the snapshot are handed out again, so a replay numbers its new pieces
    // as the first run did.
    g.next_id_ = next_id_;
    // Only live pieces were copied, so there are no removed ones left to sweep out.
    g.need_compact_ = false;
    g.frozen_ = frozen_;
    g.screen_ = screen_;
    g.pending_ = pending_;
    g.load_error_ = load_error_;
    g.level_w_ = level_w_;
    g.level_h_ = level_h_;
    g.ended_ = ended_;
    g.suspended_ = suspended_;
    g.frame_count_ = frame_count_;
    g.input_ = input_;
    g.prev_stick_ = prev_stick_;
    g.prev_touches_ = prev_touches_;
    g.keys_ = keys_;
    g.prev_keys_ = prev_keys_;
    g.regions_ = regions_;
    g.focus_ = focus_;
    g.tracks_ = tracks_;
    g.tap_x_ = tap_x_;
    g.tap_y_ = tap_y_;
    g.next_region_ = next_region_;
    g.follow_target_ = follow_target_;
    g.follow_mx_ = follow_mx_;
    g.follow_my_ = follow_my_;
    g.view = view_;
    g.overlay_w = overlay_w_;
    g.overlay_h = overlay_h_;
    g.background = background_;
    g.show_key_regions = show_key_regions_;
    g.rng = rng_;
    g.globals = globals_;
}

size_t GameSnapshot::bytes() const {
    size_t n = sizeof(*this) + pieces_.capacity() * sizeof(Piece);
    for (const Piece& p : pieces_) {
        // Capacity, not size, since reserved room takes memory too; the heap memory of other
        // members, such as the key lists, is left out.
        n += p.fields_.capacity() * sizeof(p.fields_[0]);
        for (const auto& t : p.texts_) n += sizeof(t) + t.second.capacity();
    }
    return n;
}

namespace {

// Seventeen significant digits tell any two different doubles apart: 0.1 prints as
// 0.10000000000000001. The longest such text has 24 characters, well inside the buffer.
std::string num(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

}  // namespace

std::string GameSnapshot::describe(const KindRegistry& kinds) const {
    std::ostringstream o;
    o << "screen " << screen_ << " frame " << frame_count_ << " pending " << int(pending_.what) << " " << pending_.name
      << " ended " << ended_ << " frozen " << frozen_ << " next id " << next_id_ << "\n";
    o << "view " << num(view_.x) << " " << num(view_.y) << " " << num(view_.w) << " " << num(view_.h) << " "
      << num(view_.angle) << " follow " << follow_target_ << "\n";
    o << "background " << (background_.picture ? background_.picture->name : "-") << " " << num(background_.frame)
      << " " << num(background_.x) << " " << num(background_.y) << "\n";
    // Drawing advances a generator, so the number is taken from a copy and a second call prints
    // the same.
    Random next = rng_;
    o << "random " << next.next() << "\n";
    const Globals& g = globals_;
    o << "globals level " << g.current_level << " finished " << g.how_many_finished_levels << " pressing "
      << g.pressing_button << " in action " << g.playerInAction << " zoom " << num(g.multiplyer) << "\n";
    o << "keys";
    for (int k : keys_) o << " " << k;
    o << " regions";
    for (const KeyRegion& r : regions_) o << " " << r.handle << ":" << r.key << (r.shown ? "" : "h");
    o << "\n";
    for (const Piece& p : pieces_) {
        o << p.id << " " << (p.kind >= 0 && size_t(p.kind) < kinds.size() ? kinds.kind(p.kind).name : "?") << " at "
          << num(p.x_) << "," << num(p.y_) << " pic " << (p.picture ? p.picture->name : "-") << " mask "
          << (p.mask ? p.mask->name : "-") << " frame " << num(p.frame) << "/" << num(p.frame_speed) << " scale "
          << num(p.xscale) << "," << num(p.yscale) << " angle " << num(p.angle) << " alpha " << num(p.alpha)
          << " blend " << int(p.blend.r) << "," << int(p.blend.g) << "," << int(p.blend.b) << " depth " << num(p.depth)
          << (p.visible ? "" : " hidden") << (p.active ? "" : " frozen") << " timers";
        for (int t : p.timer) o << " " << t;
        // Sorted copies, so two pieces holding the same fields in a different order print alike;
        // the pieces themselves keep their stored order.
        auto fields = p.fields_;
        std::sort(fields.begin(), fields.end());
        for (const auto& [k, v] : fields) o << " " << k << "=" << num(v);
        auto texts = p.texts_;
        std::sort(texts.begin(), texts.end());
        for (const auto& [k, v] : texts) o << " " << k << "=\"" << v << "\"";
        o << "\n";
    }
    return o.str();
}

std::string describe_state(const Game& game) { return GameSnapshot(game).describe(game.kinds()); }

}  // namespace tess
