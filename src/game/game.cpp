// game.cpp: the frame loop, piece bookkeeping, screens and input of one running game.
#include "game/game.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/assets.hpp"
#include "game/collision.hpp"
#include "game/level_file.hpp"
#include "game/screens.hpp"

namespace tess {

// --- Piece members that need the game ------------------------------------------

Box Piece::box_at(double x, double y) const {
    // The mask, when set, decides the box in place of the picture, so a piece can look one way and
    // collide another. With neither, the box is a default one.
    const Picture* m = mask ? mask : picture;
    if (!m) return {};
    double l = x + (m->bbox_left - m->origin_x) * xscale;
    double r = x + (m->bbox_right - m->origin_x) * xscale;
    double t = y + (m->bbox_top - m->origin_y) * yscale;
    double b = y + (m->bbox_bottom - m->origin_y) * yscale;
    // A negative scale mirrors the picture and turns its edges round. With bbox 2 to 10, origin 4,
    // x 100 and xscale -1, l comes out as 102 and r as 94; the swap restores 94 to 102, as the
    // overlap tests need left before right.
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    return {l, t, r, b};
}

// Size on screen comes from the whole picture, not the bounding box or the mask, and stays
// positive when the scale mirrors it.
double Piece::width() const { return picture ? picture->width * std::abs(xscale) : 0; }
double Piece::height() const { return picture ? picture->height * std::abs(yscale) : 0; }
int Piece::frame_count() const { return picture ? picture->frames : 1; }

// Position is changed through here so the collision grid moves with it. A piece still being built
// has no game_ yet, and create() indexes it once at the end.
void Piece::set_pos(double x, double y) {
    x_ = x;
    y_ = y;
    if (game_) game_->index(*this);
}
// Scale changes the box too, so the grid entry is refreshed. Writing xscale or yscale directly
// leaves the grid with the old box until the next index() call.
void Piece::set_scale(double xs, double ys) {
    xscale = xs;
    yscale = ys;
    if (game_) game_->index(*this);
}
void Piece::set_picture(const Picture* pic) {
    if (pic == picture) return;
    picture = pic;
    // The current frame is kept across a change of picture where it still exists: frame 3 survives
    // a move to a 6-frame picture but restarts at 0 in a 2-frame one.
    if (picture && frame >= picture->frames) frame = 0;
    if (game_) game_->index(*this);
}
void Piece::set_mask(const Picture* pic) {
    mask = pic;
    if (game_) game_->index(*this);
}

#if TESSARINE_CHECK_FIELDS
namespace {
// A key's name may not be at hand at run time, only its hash; the hash in hex still lets the
// message be matched to a field.
std::string field_text(FieldKey k) {
    if (k.text) return k.text;
    char hex[16];
    std::snprintf(hex, sizeof hex, "#%08x", unsigned(k.hash));
    return hex;
}
}  // namespace

// Passes silently for a piece without a game or a kind, which lets create() fill fields before it
// sets game_. A handler in on_undeclared_field replaces the message and the abort, and the field
// access then goes on as normal.
void Piece::check_field(FieldKey k) const {
    if (!game_ || kind < 0 || game_->kinds().kind(kind).declares(k)) return;
    if (game_->on_undeclared_field) return game_->on_undeclared_field(*this, field_text(k));
    std::fprintf(stderr, "tessarine: kind %s has no field '%s'\n", game_->kind_name(*this).c_str(),
                 field_text(k).c_str());
    std::abort();
}
#endif

bool Piece::declares(FieldKey k) const { return !game_ || kind < 0 || game_->kinds().kind(kind).declares(k); }

// Reading through [] adds the field with 0 if it is absent, so has() is true afterwards; use get()
// to look without adding. Don't hold the reference while other fields are added, since growing the
// list may move its entries.
double& Piece::operator[](FieldKey k) {
    check_field(k);
    for (auto& f : fields_)
        if (f.first == k.hash) return f.second;
    fields_.emplace_back(k.hash, 0.0);
    return fields_.back().second;
}
// Leaves the piece unchanged: an absent field gives the fallback and is not stored.
double Piece::get(FieldKey k, double fallback) const {
    check_field(k);
    for (auto& f : fields_)
        if (f.first == k.hash) return f.second;
    return fallback;
}
bool Piece::has(FieldKey k) const {
    check_field(k);
    for (auto& f : fields_)
        if (f.first == k.hash) return true;
    return false;
}
// An absent text gives a shared empty string, so the result is a valid reference in either case.
// Texts and numbers live in separate lists, and has() looks only at the numbers.
const std::string& Piece::text(FieldKey k) const {
    static const std::string kEmpty;  // immutable, shared by all games
    check_field(k);
    for (auto& t : texts_)
        if (t.first == k.hash) return t.second;
    return kEmpty;
}
void Piece::set_text(FieldKey k, std::string v) {
    check_field(k);
    for (auto& t : texts_)
        if (t.first == k.hash) {
            t.second = std::move(v);
            return;
        }
    texts_.emplace_back(k.hash, std::move(v));
}

// --- Game -------------------------------------------------------------------------

struct Game::Layouts {
    // Parsed layouts by screen name. start_screen() walks a layout by pointer while create
    // behaviours run; the map's entries stay put when others are added, but clearing the cache in
    // the middle of that walk would free the layout in use.
    std::unordered_map<std::string, Layout> cache;
    Legend legend;
};

Game::Game(const KindRegistry& kinds, const Catalogue& catalogue, Platform& platform, GameOptions options)
    : rng(options.seed),
      kinds_(kinds),
      catalogue_(catalogue),
      platform_(platform),
      options_(std::move(options)),
      grid_(std::make_unique<SpatialIndex>()),
      layouts_(std::make_unique<Layouts>()) {
    // One list per kind, indexed by KindId; it must be sized before the first create(), which
    // appends to it unchecked.
    by_kind_.resize(kinds_.size());
    globals.screen_width = platform_.display_w;
    globals.screen_height = platform_.display_h;
    globals.pixel_density = platform_.pixel_density;
    set_default_settings(globals);
    overlay_w = globals.screen_width * globals.gui_multiplyer;
    overlay_h = globals.screen_height * globals.gui_multiplyer;
    // The view is the screen in world units: a screen 1920 wide with a multiplyer of 3 shows 640
    // units of the level. The settings are filled in above because this division depends on them.
    view = {0, 0, globals.screen_width / globals.multiplyer, globals.screen_height / globals.multiplyer, 0};
    // The directory is captured by value, so the function owns its copy of the path.
    layout_source_ = [dir = catalogue_.data_dir()](const std::string& screen) -> std::optional<std::string> {
        return read_text_file(dir + "/levels/" + screen + ".txt");
    };
    if (auto legend = read_text_file(catalogue_.data_dir() + "/levels/legend.txt")) {
        // A bad line only fails the maps that use its character.
        parse_legend(*legend, "data/levels/legend.txt", kinds_, layouts_->legend);
    }
    // The game controller comes first of all; it sets up globals and files.
    if (kinds_.id("GOD") >= 0) create(KindName("GOD"), 0, 0);
    // Comes after the legend and the controller, because layouts are parsed with the one and the
    // pieces they create may rely on the globals the other has set.
    if (!options_.start_screen.empty()) start_screen(options_.start_screen);
}

const Picture* Game::picture(std::string_view name) const { return catalogue_.picture(name); }

// Clears the grid's references first, then cuts each piece's link to the game, so a setter called
// on a piece from here on no longer reaches index().
Game::~Game() {
    grid_->clear();
    for (auto& p : pieces_) p->game_ = nullptr;
}

void Game::set_layout_source(std::function<std::optional<std::string>(const std::string&)> src,
                             std::function<std::string(const std::string&)> file_of) {
    layout_source_ = std::move(src);
    layout_file_of_ = std::move(file_of);
    // Layouts parsed from the old source must not answer for the new one.
    layouts_->cache.clear();
}

// Dead pieces are kept out: remove() has already taken them from the grid, and a setter called in
// a destroy behaviour must not put them back.
void Game::index(Piece& p) {
    if (!p.alive) return;
    grid_->update(p, p.box());
}

Piece* Game::create(KindName kind, double x, double y) { return create(kinds_.id(kind), x, y, nullptr); }

// Builds the piece in layers, each overriding the one before: the kind's defaults, the kind's
// start fields, then the placement's own values. Only then is it registered and its create
// behaviours run, so they see the final placement. Returns null for an unknown kind, or when the
// piece was removed during its own creation.
Piece* Game::create(KindId kind, double x, double y, const Placement* layout) {
    if (kind < 0 || kind >= KindId(kinds_.size())) return nullptr;
    const Kind& k = kinds_.kind(kind);
    auto owned = std::make_unique<Piece>();
    Piece& p = *owned;
    // Ids start at 1 and only grow, so 0 can stand for "no piece" and a lower id means created
    // earlier; searches and sorts rely on both.
    p.id = ++next_id_;
    p.kind = kind;
    // -1 means not running; run_timers() skips every timer at 0 or below.
    p.timer.fill(-1);
    p.x_ = x;
    p.y_ = y;
    p.xstart = x;
    p.ystart = y;
    p.depth = k.def.depth;
    p.visible = k.def.visible;
    if (!k.def.picture.empty()) p.picture = catalogue_.picture(k.def.picture);
    set_start_fields(p, kind);
    if (layout) {
        // Names that match a built-in property set that member; any other name goes to the piece's
        // texts or numbers, by whether the placement gave text.
        for (const auto& f : layout->fields) {
            const std::string& n = f.name;
            if (n == "picture") p.picture = catalogue_.picture(*f.text);
            else if (n == "depth") p.depth = f.number;
            else if (n == "xscale") p.xscale = f.number;
            else if (n == "yscale") p.yscale = f.number;
            else if (n == "angle") p.angle = f.number;
            else if (n == "alpha") p.alpha = f.number;
            else if (n == "frame") p.frame = f.number;
            else if (n == "frame_speed") p.frame_speed = f.number;
            else if (n == "visible") p.visible = f.number > 0.5;
            else if (f.text) p.set_text(f.key, *f.text);
            else p[f.key] = f.number;
        }
    }
    // Set only now, so the field writes above skip the declared-field check and no indexing
    // happens for a half-built piece.
    p.game_ = this;
    // The game owns the piece through a unique_ptr, so its address stays the same when pieces_
    // grows; the raw pointers in by_id_, by_kind_ and the grid depend on that.
    pieces_.push_back(std::move(owned));
    by_id_[p.id] = &p;
    by_kind_[kind].push_back(&p);
    index(p);
    for (Behaviour b : k.create) {
        // A behaviour may remove the piece or change its kind; the rest of this kind's create list
        // then no longer applies.
        if (!p.alive || p.kind != kind) break;
        b(*this, p);
    }
    return p.alive ? &p : nullptr;
}

// Marks the piece dead but keeps its memory until compact(), so loops and callers that hold a
// pointer during the frame can still read alive. A second call does nothing.
void Game::remove(Piece& p) {
    if (!p.alive) return;
    // Cleared before the destroy behaviours run, so a behaviour that removes the piece again
    // returns at once instead of recursing, and searches no longer find it.
    p.alive = false;
    grid_->remove(p);
    if (follow_target_ == p.id) follow_target_ = 0;
    need_compact_ = true;
    for (Behaviour b : kinds_.kind(p.kind).destroy) b(*this, p);
}

// Writes only the fields for which the kind gives a value, overwriting those already there and
// leaving the piece's other fields alone.
void Game::set_start_fields(Piece& p, KindId kind) {
    if (kind < 0 || kind >= KindId(kinds_.size())) return;
    for (const auto& f : kinds_.kind(kind).fields) {
        if (!f.value) continue;
        auto it =
            std::find_if(p.fields_.begin(), p.fields_.end(), [&](const auto& e) { return e.first == f.key.hash; });
        if (it != p.fields_.end()) it->second = *f.value;
        else p.fields_.emplace_back(f.key.hash, *f.value);
    }
}

// Moves the piece between the kind lists and swaps its kind; id, position, picture, depth and
// fields stay as they were. Nothing happens for an unknown kind or a dead piece.
void Game::change_kind(Piece& p, KindName kind, bool run_create) {
    KindId to = kinds_.id(kind);
    if (to < 0 || !p.alive) return;
    // Taken from the old list before the kind changes, as p.kind is what names that list.
    auto& from_list = by_kind_[p.kind];
    from_list.erase(std::remove(from_list.begin(), from_list.end(), &p), from_list.end());
    p.kind = to;
    auto& to_list = by_kind_[to];
    // Keep creation order within the kind's list.
    to_list.insert(std::upper_bound(to_list.begin(), to_list.end(), &p,
                                    [](const Piece* a, const Piece* b) { return a->id < b->id; }),
                   &p);
    if (run_create)
        for (Behaviour b : kinds_.kind(to).create) {
            // A create behaviour may change the kind again; the nested call has then run its own
            // list, and this one must stop.
            if (!p.alive || p.kind != to) break;
            b(*this, p);
        }
}

// Finds frozen pieces as well, unlike first(), count() and all(), which pass over inactive ones.
// Ids are not reused, so a stale id gives null rather than another piece.
Piece* Game::find(PieceId id) {
    auto it = by_id_.find(id);
    if (it == by_id_.end() || !it->second->alive) return nullptr;
    return it->second;
}

Piece* Game::first(KindName family) { return first(kinds_.id(family)); }

// Finds the earliest created live, active piece. Each kind's list is in id order, so its first
// usable entry is its lowest id and the rest can be skipped; only the kinds' winners are compared.
// change_kind() inserts by id to keep this true.
Piece* Game::first(KindId family) {
    if (family < 0) return nullptr;
    Piece* best = nullptr;
    for (KindId k : kinds_.kind(family).members)
        for (Piece* p : by_kind_[k])
            if (p->alive && p->active) {
                if (!best || p->id < best->id) best = p;
                break;
            }
    return best;
}

// Dead pieces still sit in the lists until compact(), so the count tests each one rather than
// using list sizes.
int Game::count(KindName family) {
    KindId f = kinds_.id(family);
    if (f < 0) return 0;
    int n = 0;
    for (KindId k : kinds_.kind(f).members)
        for (Piece* p : by_kind_[k]) n += p->alive && p->active;
    return n;
}

std::vector<Piece*> Game::all(KindName family) { return all(kinds_.id(family)); }

// Returns a snapshot in creation order, so a caller may create or remove pieces while walking it.
// Its pointers last only until compact(), and a piece removed during the walk is still in it, with
// alive false.
std::vector<Piece*> Game::all(KindId family) {
    std::vector<Piece*> out;
    if (family < 0) return out;
    const auto& members = kinds_.kind(family).members;
    for (KindId k : members)
        for (Piece* p : by_kind_[k])
            if (p->alive && p->active) out.push_back(p);
    // A single kind's list is already in id order; only joining several lists mixes them.
    if (members.size() > 1)
        std::sort(out.begin(), out.end(), [](const Piece* a, const Piece* b) { return a->id < b->id; });
    return out;
}

std::vector<Piece*> Game::all_pieces() {
    std::vector<Piece*> out;
    out.reserve(pieces_.size());
    for (auto& p : pieces_)
        if (p->alive && p->active) out.push_back(p.get());
    return out;
}

// Writes to live, active pieces only: frozen ones keep their value.
void Game::set_kind_field(KindName family, FieldKey field, double v) {
    for (Piece* p : all(family)) (*p)[field] = v;
}

// Reads from the earliest created active piece of the family. The fallback covers both a missing
// piece and a missing field.
double Game::kind_field(KindName family, FieldKey field, double fallback) {
    Piece* p = first(family);
    return p ? p->get(field, fallback) : fallback;
}

// --- collisions ---------------------------------------------------------------------

template <class Fn>
Piece* Game::first_match(const Box& area, KindId family, const Piece* exclude, Fn test) {
    // The one-result search takes -1 as an unknown name and finds nothing, while all_matches()
    // takes -1 as any kind; callers that turn a name into an id check it before calling that one.
    if (family < 0) return nullptr;
    Piece* best = nullptr;
    grid_->query(area, [&](Piece& p) {
        if (&p == exclude || !p.alive || !p.active) return;
        // The grid's order carries no meaning, so the lowest id wins. A piece that cannot beat the
        // current best is dropped before the dearer kind and shape tests.
        if (best && p.id > best->id) return;
        if (!kinds_.is_a(p.kind, family)) return;
        if (test(p)) best = &p;
    });
    return best;
}

Piece* Game::collide_at(const Piece& p, double x, double y, KindName family) {
    return collide_at(p, x, y, kinds_.id(family));
}

// Asks what p would touch at (x, y) without moving it, so a behaviour can test a step before
// taking it. The piece itself is excluded, as its present box may well overlap the tried one.
Piece* Game::collide_at(const Piece& p, double x, double y, KindId family) {
    const Box b = p.box_at(x, y);
    if (b.empty()) return nullptr;
    return first_match(b, family, &p, [&](Piece& o) { return o.box().overlaps(b); });
}

Piece* Game::piece_at_point(double x, double y, KindName family, const Piece* exclude) {
    // The grid is asked with a sliver of area instead of a bare point; the exact answer comes from
    // contains().
    const Box probe{x, y, x + 1e-6, y + 1e-6};
    return first_match(probe, kinds_.id(family), exclude, [&](Piece& o) { return o.box().contains(x, y); });
}

// Every live, active piece of `family` (any kind when family is -1) meeting `area` and
// passing `test`, earliest created first.
template <class Fn>
std::vector<Piece*> Game::all_matches(const Box& area, KindId family, const Piece* exclude, Fn test) {
    std::vector<Piece*> out;
    grid_->query(area, [&](Piece& p) {
        if (&p == exclude || !p.alive || !p.active) return;
        if (family >= 0 && !kinds_.is_a(p.kind, family)) return;
        if (test(p)) out.push_back(&p);
    });
    // The grid hands pieces over in its own order; sorting by id makes the result, and the order
    // in which behaviours act on it, repeatable.
    std::sort(out.begin(), out.end(), [](const Piece* a, const Piece* b) { return a->id < b->id; });
    return out;
}

std::vector<Piece*> Game::pieces_at_point(double x, double y, KindId family) {
    return all_matches({x, y, x + 1e-6, y + 1e-6}, family, nullptr, [&](Piece& o) { return o.box().contains(x, y); });
}

Piece* Game::collide_line(double x1, double y1, double x2, double y2, KindName family, const Piece* exclude) {
    return collide_line(x1, y1, x2, y2, kinds_.id(family), exclude);
}

Piece* Game::collide_line(double x1, double y1, double x2, double y2, KindId family, const Piece* exclude) {
    if (family < 0) return nullptr;
    Piece* best = nullptr;
    // Only the cells along the line: a turret's look across the level costs its length.
    grid_->query_segment(x1, y1, x2, y2, [&](Piece& p) {
        if (&p == exclude || !p.alive || !p.active) return;
        if (best && p.id > best->id) return;
        if (!kinds_.is_a(p.kind, family)) return;
        if (segment_meets_box(x1, y1, x2, y2, p.box())) best = &p;
    });
    return best;
}

std::vector<Piece*> Game::collide_circle(double cx, double cy, double r, KindName family, const Piece* exclude) {
    const KindId f = kinds_.id(family);
    if (f < 0) return {};
    // The square round the circle picks candidates and circle_meets_box() decides, so a box
    // touching only the square's corner is dropped. The small margin gives the square some area
    // even when r is 0.
    return all_matches({cx - r, cy - r, cx + r + 1e-6, cy + r + 1e-6}, f, exclude,
                       [&](Piece& o) { return circle_meets_box(cx, cy, r, o.box()); });
}

std::vector<Piece*> Game::collide_rect(const Box& area, KindName family, const Piece* exclude) {
    const KindId f = kinds_.id(family);
    if (f < 0) return {};
    return all_matches(area, f, exclude, [&](Piece& o) { return o.box().overlaps(area); });
}

Piece* Game::first_in_rect(const Box& area, KindName family, const Piece* exclude) {
    return first_match(area, kinds_.id(family), exclude, [&](Piece& o) { return o.box().overlaps(area); });
}

// --- screens --------------------------------------------------------------------------

int Game::screen_index() const { return tess::screen_index(screen_); }

// Only notes the wish; frame() carries it out at its end, when no loop over the pieces is running.
// There is one slot, so the last request in a frame wins.
void Game::goto_screen(std::string_view name) { pending_ = {PendingScreen::go, std::string(name)}; }
void Game::goto_next_screen() {
    int i = screen_index();
    // An unknown current screen has a negative index, and on the last screen nothing follows; in
    // both cases no change is asked for.
    if (i >= 0 && i + 1 < kScreenCount) goto_screen(screen_name(i + 1));
}
void Game::goto_previous_screen() {
    int i = screen_index();
    if (i > 0) goto_screen(screen_name(i - 1));
}
void Game::restart_screen() { pending_ = {PendingScreen::restart, screen_}; }
void Game::end_game() { pending_ = {PendingScreen::end, {}}; }

// Reads the layout's text from the source but does not parse it, so true does not mean that the
// screen will load.
bool Game::has_layout(std::string_view screen) const {
    return tess::screen_index(screen) >= 0 && layout_source_(std::string(screen)).has_value();
}

void Game::clear_screen_pieces() {
    for (auto& p : pieces_) {
        // Persistent pieces carry on into the next screen with their fields and timers. The others
        // go without their destroy behaviours; run_leave() is the notice they get.
        if (!p->alive || kinds_.kind(p->kind).def.persistent) continue;
        p->alive = false;
        grid_->remove(*p);
    }
    need_compact_ = true;
    // Frees the old pieces at once, so no caller may be inside a loop over pieces_ or hold a
    // pointer to a piece that is going.
    compact();
    regions_.clear();
    focus_.screen_changed();
    follow_target_ = 0;
    frozen_ = false;
    // Persistent pieces may have been frozen with the old level and must wake for the new one.
    for (auto& p : pieces_) p->active = true;
}

void Game::run_leave() {
    // Frozen pieces are told too: "Go to menu?" freezes the whole level before it leaves.
    const size_t n = pieces_.size();
    for (size_t i = 0; i < n; ++i) {
        Piece& p = *pieces_[i];
        const Kind& k = kinds_.kind(p.kind);
        if (k.def.persistent) continue;
        for (Behaviour b : k.leave) {
            if (!p.alive) break;
            b(*this, p);
        }
    }
}

// Opens a screen at once. Leave behaviours run while the old pieces and the old screen name are
// still in place, then everything is cleared and reset, then the layout fills the level. On a
// failed load, only persistent pieces and whatever the resets left remain, the level size is 0 and
// load_error_ says why.
void Game::start_screen(std::string_view name) {
    run_leave();
    clear_screen_pieces();
    screen_ = std::string(name);
    load_error_.clear();
    view = {0, 0, globals.screen_width / globals.multiplyer, globals.screen_height / globals.multiplyer, 0};
    background = {};
    level_w_ = level_h_ = 0;
    const Layout* loaded = load_layout(screen_, &load_error_);
    if (!loaded) return;
    const Layout& layout = *loaded;
    background.picture = catalogue_.picture(layout.background);
    background.frame = std::max(0, layout.background_frame);
    level_w_ = layout.width;
    level_h_ = layout.height;
    // Pieces are created in the layout's order, which gives them their ids and so settles ties in
    // searches and in drawing. A create behaviour can already find earlier pieces, but not those
    // still to come.
    for (const Placement& pl : layout.pieces) create(kinds_.id(pl.kind), pl.x, pl.y, &pl);
}

// A layout read and parsed once, then kept: only layouts that loaded are kept, so a bad file
// is reported each time its screen opens.
const Layout* Game::load_layout(const std::string& screen, std::string* error) {
    auto cached = layouts_->cache.find(screen);
    if (cached != layouts_->cache.end()) return &cached->second;
    // This name serves only the error messages; the text itself comes from layout_source_.
    const std::string file = layout_file_of_ ? layout_file_of_(screen) : "data/levels/" + screen + ".txt";
    auto text = layout_source_(screen);
    if (!text) {
        if (error) *error = file + ":1:1: cannot read the layout for screen '" + screen + "'";
        return nullptr;
    }
    LoadResult r = parse_layout(*text, file, kinds_, &catalogue_, layouts_->legend);
    if (!r.layout) {
        if (error) *error = r.error;
        return nullptr;
    }
    r.layout->name = screen;
    return &layouts_->cache.emplace(screen, std::move(*r.layout)).first->second;
}

// A guess from the current screen: a level leads to the next one, the last level to the level
// list, the main menu to level 1. It changes no state.
std::string Game::likely_next_screen() const {
    if (const int n = level_number(screen_))
        return n < kMaxLevel ? level_screen(n + 1) : std::string(hub_name(Hub::levels));
    if (screen_is(Hub::mainmenu)) return level_screen(1);
    if (screen_is(Hub::levels)) {
        // The first level not finished yet, as a player working through them picks.
        for (int n = 1; n <= kMaxLevel; ++n)
            if (globals.finished_levels[size_t(n)] != 1) return level_screen(n);
        return level_screen(1);
    }
    return std::string(hub_name(Hub::mainmenu));
}

// Lists each picture the screen's layout names, once: the background, the kinds' own pictures and
// those set on placements. Pictures that behaviours choose later are not covered. The parsed
// layout stays in the cache, so opening the screen afterwards needs no second parse.
std::vector<const Picture*> Game::screen_pictures(std::string_view screen) {
    std::vector<const Picture*> out;
    if (tess::screen_index(screen) < 0) return out;
    const Layout* layout = load_layout(std::string(screen), nullptr);
    if (!layout) return out;
    auto add = [&](const Picture* p) {
        if (p) out.push_back(p);
    };
    add(catalogue_.picture(layout->background));
    for (const Placement& pl : layout->pieces) {
        const KindId k = kinds_.id(pl.kind);
        if (k >= 0) add(catalogue_.picture(kinds_.kind(k).def.picture));
        for (const FieldValue& f : pl.fields)
            if (f.name == "picture" && f.text) add(catalogue_.picture(*f.text));
    }
    // Sorting brings repeats of a picture together, which std::unique needs to drop them, and
    // gives an order that doesn't depend on pointer values.
    std::sort(out.begin(), out.end(), [](const Picture* a, const Picture* b) { return a->index < b->index; });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void Game::apply_screen_change() {
    // The request is taken out and the slot cleared before acting, so a create behaviour that asks
    // for another screen leaves a fresh request for the next frame instead of having it wiped.
    PendingScreen p = std::move(pending_);
    pending_ = {};
    switch (p.what) {
        case PendingScreen::none:
            return;
        case PendingScreen::end:
            // The hook can refuse the end by returning false. The request is already cleared, so
            // the game simply plays on until someone asks again.
            if (before_end && !before_end(*this)) return;
            run_leave();
            ended_ = true;
            return;
        case PendingScreen::restart:
        case PendingScreen::go:
            start_screen(p.name);
            return;
    }
}

// --- input ----------------------------------------------------------------------------

namespace {
constexpr double kFingertip = 44;  // reference pixels: the smallest target a finger hits surely
}  // namespace

const KeyRegion* Game::region_beside(double ox, double oy) const {
    // The fingertip size turned from screen pixels into overlay units. With a pixel density of 2
    // and an overlay half as wide as the screen, 44 * 2 * 0.5 gives 44 units.
    const double reach = kFingertip * globals.pixel_density * overlay_w / globals.screen_width;
    const KeyRegion* nearest = nullptr;
    double best = INFINITY;
    for (const KeyRegion& r : regions_) {
        if (!r.shown) continue;
        // Slack on each side is half of what the control lacks to reach the fingertip size: a
        // width of 20 against a reach of 44 gives 12 on both sides, and a width of 60 gives none.
        const double slop_x = std::max(0.0, (reach - r.w) / 2), slop_y = std::max(0.0, (reach - r.h) / 2);
        // The control as wide and high as a fingertip, no wider: its edges half-open, as a touch on it.
        if (ox < r.x - slop_x || ox >= r.x + r.w + slop_x || oy < r.y - slop_y || oy >= r.y + r.h + slop_y) continue;
        const double dx = std::max({r.x - ox, 0.0, ox - (r.x + r.w)}), dy = std::max({r.y - oy, 0.0, oy - (r.y + r.h)});
        // Where the widened areas of neighbours overlap, the control whose real edge is nearest
        // takes the touch; on a tie the earlier region stays.
        if (const double d = std::hypot(dx, dy); d < best) best = d, nearest = &r;
    }
    return nearest;
}

bool Game::key_held(int key) const { return std::find(keys_.begin(), keys_.end(), key) != keys_.end(); }
// True for the one frame in which the key goes down; key_released() is the mirror case. Both
// compare the lists that refresh_keys() keeps for this frame and the last.
bool Game::key_pressed(int key) const {
    return key_held(key) && std::find(prev_keys_.begin(), prev_keys_.end(), key) == prev_keys_.end();
}
bool Game::key_released(int key) const {
    return !key_held(key) && std::find(prev_keys_.begin(), prev_keys_.end(), key) != prev_keys_.end();
}
bool Game::touch_held(int i) const { return i >= 0 && i < touch_count() && input_.touches[i].held; }
bool Game::touch_began(int i) const {
    if (!touch_held(i)) return false;
    // A slot with a different id holds a new finger, even if the slot was held last frame, so a
    // quick lift and touch is not taken for one long touch.
    return i >= int(prev_touches_.size()) || !prev_touches_[i].held || prev_touches_[i].id != input_.touches[i].id;
}
double Game::touch_screen_x(int i) const { return i >= 0 && i < touch_count() ? input_.touches[i].x : 0; }
double Game::touch_screen_y(int i) const { return i >= 0 && i < touch_count() ? input_.touches[i].y : 0; }
// Screen pixels scaled to the view and shifted by its corner: with view.x 100, view.w 400 and a
// screen 800 wide, a touch at 200 lies at 100 + 200 * 400 / 800 = 200 in the world.
double Game::touch_world_x(int i) const { return view.x + touch_screen_x(i) * view.w / globals.screen_width; }
double Game::touch_world_y(int i) const { return view.y + touch_screen_y(i) * view.h / globals.screen_height; }

// Handles count up from 1 and are not reused, so a handle kept after its region was deleted or the
// screen changed finds nothing, rather than a newer region.
int Game::add_key_region(double x, double y, double w, double h, int key) {
    regions_.push_back({++next_region_, x, y, w, h, key});
    return next_region_;
}
void Game::delete_key_region(int handle) {
    regions_.erase(
        std::remove_if(regions_.begin(), regions_.end(), [&](const KeyRegion& r) { return r.handle == handle; }),
        regions_.end());
}
// The pointer is into regions_ and is good only until a region is added or deleted or the screen
// changes; keep the handle instead.
const KeyRegion* Game::key_region(int handle) const {
    for (auto& r : regions_)
        if (r.handle == handle) return &r;
    return nullptr;
}

void Game::show_key_region(int handle, bool shown) {
    for (auto& r : regions_)
        if (r.handle == handle) r.shown = shown;
}

bool Game::touch_moved(int i) const {
    if (!touch_held(i)) return false;
    // A touch that has just begun counts as moved. This also guards the line below, since only a
    // touch that did not begin now is sure to have an entry in prev_touches_.
    if (touch_began(i)) return true;
    const Touch &now = input_.touches[size_t(i)], &was = prev_touches_[size_t(i)];
    return now.x != was.x || now.y != was.y;
}

bool Game::stick_moved() const {
    const Stick& s = input_.stick;
    return s.held && (!prev_stick_.held || s.x != prev_stick_.x || s.y != prev_stick_.y);
}

// Turns the raw input into this frame's keys and touches. It must run once per played frame,
// before any behaviour, as every pressed, released and began test compares what it stores here.
void Game::refresh_keys(const InputFrame& in) {
    // Last frame's state is saved before input_ and keys_ are replaced; touch_began() below
    // already relies on both sides.
    prev_keys_ = keys_;
    prev_stick_ = input_.stick;
    prev_touches_ = input_.touches;
    input_ = in;
    keys_ = in.keys_held;
    // A touch inside a key region holds its key, as the keyboard would.
    const double sx = overlay_w / globals.screen_width, sy = overlay_h / globals.screen_height;
    for (const Touch& t : in.touches) {
        if (!t.held) continue;
        const double ox = t.x * sx, oy = t.y * sy;
        bool hit = false;
        // Overlapping regions each get their key from one touch. Only a touch that hits none of
        // them is offered to the nearest region by region_beside().
        for (const KeyRegion& r : regions_)
            if (ox >= r.x && ox < r.x + r.w && oy >= r.y && oy < r.y + r.h) keys_.push_back(r.key), hit = true;
        if (hit) continue;
        if (const KeyRegion* r = region_beside(ox, oy)) keys_.push_back(r->key);
    }
    bool touch_began_now = false, key_down = false;
    for (size_t i = 0; i < in.touches.size(); ++i) touch_began_now = touch_began_now || touch_began(int(i));
    for (int k : in.keys_held)
        key_down = key_down || std::find(prev_keys_.begin(), prev_keys_.end(), k) == prev_keys_.end();
    // The hints speak of the way the player last played: keys and pads, or touch and the mouse.
    if (touch_began_now || in.wheel != 0) globals.last_input_keys = 0;
    else if (key_down || (in.stick.held && !prev_stick_.held))
        globals.last_input_keys = 1, globals.last_input_pad = in.from_pad;
    // The focused button, pressed with the action key, holds its key as a touch on it would.
    if (const int key = focus_.update(keys_, prev_keys_, touch_began_now, key_down)) keys_.push_back(key);
    std::sort(keys_.begin(), keys_.end());
    // One key can come from the keyboard, several touches and the focused button at once; it is
    // kept a single time.
    keys_.erase(std::unique(keys_.begin(), keys_.end()), keys_.end());
    if (tracks_.size() < in.touches.size()) tracks_.resize(in.touches.size());
    for (size_t i = 0; i < in.touches.size(); ++i) {
        const Touch& t = in.touches[i];
        if (!t.held) continue;
        TouchTrack& tr = tracks_[i];
        // A new touch starts its track at its own position. After that travel keeps the greatest
        // distance from the start, so a finger that goes 30 pixels out and comes back still counts
        // as having moved 30.
        if (touch_began(int(i))) tr = {t.id, t.x, t.y, 0};
        else tr.travel = std::max(tr.travel, std::hypot(t.x - tr.x0, t.y - tr.y0));
    }
}

double Game::touch_travel(int i) const { return i >= 0 && i < int(tracks_.size()) ? tracks_[size_t(i)].travel : 0; }

// --- view -----------------------------------------------------------------------------

void Game::view_follow(PieceId target, double margin_x, double margin_y) {
    follow_target_ = target;
    follow_mx_ = margin_x;
    follow_my_ = margin_y;
}

// Moves the view only as far as needed to bring the piece back inside the margin. A target of 0,
// or one no longer alive, leaves the view where it is.
void Game::follow_view() {
    if (!follow_target_) return;
    Piece* t = find(follow_target_);
    if (!t) return;
    // Keep the piece at least the margin inside the view; a margin of half the view or more centres it.
    const double mx = std::min(follow_mx_, view.w / 2), my = std::min(follow_my_, view.h / 2);
    if (t->x() < view.x + mx) view.x = t->x() - mx;
    if (t->x() > view.x + view.w - mx) view.x = t->x() - view.w + mx;
    if (t->y() < view.y + my) view.y = t->y() - my;
    if (t->y() > view.y + view.h - my) view.y = t->y() - view.h + my;
}

void Game::set_fullscreen(bool on) {
    // The platform hook is optional; without one the request is ignored.
    if (platform_.set_fullscreen) platform_.set_fullscreen(platform_.ctx, on);
}

// --- frame ------------------------------------------------------------------------------

void Game::freeze_all_except(const Piece& keep) {
    frozen_ = true;
    for (auto& p : pieces_)
        if (p.get() != &keep) p->active = false;
}

void Game::unfreeze_all() {
    frozen_ = false;
    for (auto& p : pieces_) p->active = true;
}

void Game::run_timers() {
    // Pieces created by a timer behaviour lie beyond n and get no countdown this frame, though
    // run_steps() takes its own count later and does step them.
    const size_t n = pieces_.size();
    for (size_t i = 0; i < n; ++i) {
        Piece& p = *pieces_[i];
        // A piece that changes kind here leaves the rest of its timers to the next frame:
        // the new kind's behaviours start with the next phase.
        const KindId kind = p.kind;
        // A timer that one of the piece's own timer behaviours sets in this phase counts from
        // the next frame, like any other: set to 1, it fires one frame later, not at once.
        const auto before = p.timer;
        for (int t = 0; t < kTimerCount; ++t) {
            if (!p.alive || !p.active || p.kind != kind) break;
            // Timers that are off are skipped, as are those whose value changed since the
            // snapshot. If timer 0 fires and sets timer 3 from -1 to 1, timer 3 differs from its
            // -1 in the snapshot and waits for the next frame.
            if (p.timer[t] <= 0 || p.timer[t] != before[t]) continue;
            if (--p.timer[t] == 0) {
                // Switched off before the behaviours run, so that one of them can set the same
                // timer again and have the new value last.
                p.timer[t] = -1;
                for (TimerBehaviour b : kinds_.kind(kind).timer) {
                    if (!p.alive || p.kind != kind) break;
                    b(*this, p, t);
                }
            }
        }
    }
}

void Game::run_input_notices() {
    // Touches that begin or end on a piece.
    for (int i = 0; i < touch_count(); ++i) {
        const bool began = touch_began(i);
        if (!began) continue;
        tap_x_ = touch_screen_x(i);
        tap_y_ = touch_screen_y(i);
        for (Piece* p : pieces_at_point(touch_world_x(i), touch_world_y(i))) {
            const KindId kind = p->kind;
            // The kind is held from before the first call: a behaviour that removes, freezes or
            // changes the piece ends its notices for this tap. The list of pieces is a snapshot,
            // so those removed by an earlier one are still visited and fail the test.
            for (Behaviour b : kinds_.kind(kind).tap_begin)
                if (p->alive && p->active && p->kind == kind) b(*this, *p);
        }
    }
    for (size_t i = 0; i < prev_touches_.size(); ++i) {
        const Touch& was = prev_touches_[i];
        if (!was.held) continue;
        // A touch has ended when its slot is gone, no longer held, or taken by another finger.
        const bool still = int(i) < touch_count() && input_.touches[i].held && input_.touches[i].id == was.id;
        if (still) continue;
        // A finger that travelled was dragging or pinching: its lift is no tap on what lies beneath.
        const double tap_reach = std::max(12.0, 0.025 * std::min(globals.screen_width, globals.screen_height));
        // The id is compared because a new finger in the same slot has already restarted the
        // track, and its travel says nothing about the finger that left.
        if (i < tracks_.size() && tracks_[i].id == was.id && tracks_[i].travel > tap_reach) continue;
        // The last held position is used, as a lifted touch may have no entry in the new input. It
        // is mapped through the view as it stands now.
        tap_x_ = was.x;
        tap_y_ = was.y;
        const double wx = view.x + was.x * view.w / globals.screen_width;
        const double wy = view.y + was.y * view.h / globals.screen_height;
        for (Piece* p : pieces_at_point(wx, wy)) {
            const KindId kind = p->kind;
            for (Behaviour b : kinds_.kind(kind).tap_end)
                if (p->alive && p->active && p->kind == kind) b(*this, *p);
        }
    }
}

void Game::run_steps() {
    // Pieces created during the steps take their first step next frame, though the animation loop
    // below, which asks for the size afresh, includes them.
    const size_t n = pieces_.size();
    for (size_t i = 0; i < n; ++i) {
        Piece& p = *pieces_[i];
        const KindId kind = p.kind;
        for (Behaviour b : kinds_.kind(kind).step) {
            if (!p.alive || !p.active || p.kind != kind) break;
            b(*this, p);
        }
    }
    // Runs after all steps so the view follows where the piece ended up; following earlier would
    // draw it a frame behind.
    follow_view();
    // Pictures animate once the frame's behaviours have run.
    for (size_t i = 0; i < pieces_.size(); ++i) {
        Piece& p = *pieces_[i];
        if (!p.alive || !p.active || !p.picture || p.frame_speed == 0) continue;
        p.frame += p.frame_speed;
        const double frames = p.picture->frames;
        // Wraps in both directions, with the second fmod for negative speeds: with 4 frames, 4.25
        // becomes 0.25, and -0.5 becomes 3.5 rather than staying negative.
        if (p.frame >= frames || p.frame < 0) p.frame = std::fmod(std::fmod(p.frame, frames) + frames, frames);
    }
}

void Game::play_sound(std::string_view name, int priority, bool loop) { audio().play(name, priority, loop); }
void Game::stop_sound(std::string_view name) { audio().stop(name); }
bool Game::sound_playing(std::string_view name) const { return platform_.audio->playing(name); }

void Game::draw_picture(std::string_view name, int frame, double x, double y, double xscale, double yscale,
                        double angle, Colour blend, double alpha) {
    // An unknown picture name draws nothing.
    if (const Picture* pic = catalogue_.picture(name))
        canvas().picture(*pic, frame, x, y, xscale, yscale, angle, blend, alpha);
}

void Game::draw_self(const Piece& p) {
    if (!p.picture) return;
    canvas().picture(*p.picture, int(p.frame), p.x(), p.y(), p.xscale, p.yscale, p.angle, p.blend, p.alpha);
}

void Game::run_draw() {
    Canvas& c = canvas();
    c.begin_frame(int(globals.screen_width), int(globals.screen_height));
    c.begin_world(view);
    if (background.picture && background.visible) {
        // The layer is tiled so it covers the view wherever the parallax puts it.
        const Picture& bg = *background.picture;
        const double w = bg.width, h = bg.height;
        // The left edge of the tile that holds the view's edge: with background.x 10, tiles 100
        // wide and view.x 250, floor(2.4) is 2 and x0 is 210. floor, unlike a cast, also rounds
        // the right way left of the origin.
        const double x0 = background.x + std::floor((view.x - background.x) / w) * w;
        const double y0 = background.y + std::floor((view.y - background.y) / h) * h;
        const double reach = std::hypot(view.w, view.h);  // room for a tilted view
        // The canvas may tile the layer by itself; when it returns false, the loops lay the tiles
        // one by one. The origin is added because a picture is placed by its origin and not by its
        // corner.
        if (!c.tiled(bg, int(background.frame), x0 - reach + bg.origin_x, y0 - reach + bg.origin_y)) {
            for (double yy = y0 - reach; yy < view.y + view.h + reach; yy += h)
                for (double xx = x0 - reach; xx < view.x + view.w + reach; xx += w)
                    c.picture(bg, int(background.frame), xx + bg.origin_x, yy + bg.origin_y, 1, 1, 0, kWhite, 1);
        }
    }
    std::vector<Piece*> order;
    // A snapshot, so draw behaviours may create pieces without disturbing the loops; those appear
    // from the next frame on. The pointers hold through both passes because compact() runs after
    // drawing.
    order.reserve(pieces_.size());
    for (auto& p : pieces_)
        if (p->alive && p->active && p->visible) order.push_back(p.get());
    // Greater depth is drawn first and so lies behind. The stable sort keeps creation order among
    // equal depths, which puts the later piece on top.
    std::stable_sort(order.begin(), order.end(), [](const Piece* a, const Piece* b) { return a->depth > b->depth; });
    for (Piece* p : order) {
        const KindId kind = p->kind;
        const Kind& k = kinds_.kind(kind);
        // A kind with draw behaviours takes over its drawing entirely and has to call draw_self()
        // if it still wants its picture.
        if (k.draw.empty()) {
            draw_self(*p);
            continue;
        }
        for (Behaviour b : k.draw) {
            if (!p->alive || !p->active || p->kind != kind) break;
            b(*this, *p);
        }
    }
    // Everything from here is in overlay units and lies over the whole world, whatever a piece's
    // depth; depth still orders the overlay parts among themselves.
    c.begin_overlay(overlay_w, overlay_h);
    for (Piece* p : order) {
        const KindId kind = p->kind;
        for (Behaviour b : kinds_.kind(kind).draw_overlay) {
            if (!p->alive || !p->active || p->kind != kind) break;
            b(*this, *p);
        }
    }
    focus_.draw(c);
    if (show_key_regions)
        for (const KeyRegion& r : regions_) c.rect(r.x, r.y, r.x + r.w, r.y + r.h, kWhite, 0.5, true);
    c.end_frame();
}

// Frees the pieces that died. It invalidates Piece pointers, so it may run only where no loop or
// behaviour holds one.
void Game::compact() {
    if (!need_compact_) return;
    need_compact_ = false;
    // The lists and the id map hold raw pointers and read alive through them, so they must be
    // pruned before pieces_ frees the memory.
    for (auto& list : by_kind_)
        list.erase(std::remove_if(list.begin(), list.end(), [](const Piece* p) { return !p->alive; }), list.end());
    for (auto it = by_id_.begin(); it != by_id_.end();) it = it->second->alive ? std::next(it) : by_id_.erase(it);
    pieces_.erase(std::remove_if(pieces_.begin(), pieces_.end(), [](const auto& p) { return !p->alive; }),
                  pieces_.end());
}

// Acts only when the focus changes and otherwise reports the standing state. frame() calls it
// first and plays nothing while it returns true.
bool Game::suspend(const InputFrame& input) {
    constexpr int kMusicGroup = 2;
    constexpr double kFadeMs = 600;
    if (!input.focused && !suspended_) {
        // Away from the window: everything stands as under the "Go to menu?" dialog, the music fades.
        suspended_ = true;
        // An empty frame lets go of all keys and touches. On return, a key still down counts as
        // newly pressed, and a finger lifted meanwhile is not reported as a tap.
        refresh_keys(InputFrame{});
        platform_.audio->set_group_gain(kMusicGroup, 0, kFadeMs);
    } else if (input.focused && suspended_) {
        suspended_ = false;
        // Restores the music only if the player has it switched on.
        platform_.audio->set_group_gain(kMusicGroup, globals.music ? 1 : 0, kFadeMs);
    }
    return suspended_;
}

// One tick of the game. Input comes first so that all phases see the same keys, and drawing
// follows the steps so that it shows their result. Dead pieces are freed and the screen changed
// only at the end, when no phase is walking the pieces.
void Game::frame(const InputFrame& input) {
    if (ended_) return;
    if (suspend(input)) {
        // No timer, piece or drawing runs; only the clock of the input script moves on.
        platform_.audio->tick(1.0 / options_.fps);
        ++frame_count_;
        if (input.quit) end_game();
        return;
    }
    refresh_keys(input);
    run_timers();
    run_input_notices();
    run_steps();
    run_draw();
    platform_.audio->tick(1.0 / options_.fps);
    ++frame_count_;
    compact();
    // Comes after the phases, so a quit from the platform replaces any screen change that a
    // behaviour asked for in this frame.
    if (input.quit) end_game();
    apply_screen_change();
}

}  // namespace tess
