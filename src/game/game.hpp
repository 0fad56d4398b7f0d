// game.hpp: one running game — its pieces, frame loop, screens, input, view and globals.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/focus.hpp"
#include "game/globals.hpp"
#include "game/kind.hpp"
#include "game/piece.hpp"
#include "game/platform.hpp"
#include "game/random.hpp"
#include "game/screens.hpp"

namespace tess {

// Behaviours include this header only; what the game keeps behind them (the picture catalogue,
// the collision grid, parsed layouts) is declared here and defined in its own header.
class Catalogue;
class SpatialIndex;
struct Layout;
struct Placement;

using KindName = FieldKey;

// The screen's background layer ("Background").
struct BackgroundLayer {
    const Picture* picture = nullptr;
    double frame = 0;
    double frame_speed = 0;
    double x = 0, y = 0;
    bool visible = true;
};

// An on-screen key region: a rectangle in overlay units that holds a key while touched.
struct KeyRegion {
    int handle = 0;
    double x = 0, y = 0, w = 0, h = 0;
    int key = 0;
    bool shown = true;  // false while its control is neither drawn nor acted on
};

struct GameOptions {
    uint64_t seed = 1;
    std::string start_screen = std::string(hub_name(Hub::mainmenu));
    double fps = 60;
};

class Game {
public:
    Game(const KindRegistry& kinds, const Catalogue& catalogue, Platform& platform, GameOptions options = {});
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Runs one whole frame: timers, input notices, every-frame behaviours, world
    // drawing, overlay drawing, then any screen change asked for during the frame.
    void frame(const InputFrame& input);
    uint64_t frame_count() const { return frame_count_; }
    // The window has lost the focus: frames pass without the game moving or drawing.
    bool suspended() const { return suspended_; }
    bool ended() const { return ended_; }

    // --- kinds and pieces -------------------------------------------------
    const KindRegistry& kinds() const { return kinds_; }
    const Catalogue& catalogue() const { return catalogue_; }
    KindId kind_id(KindName name) const { return kinds_.id(name); }
    const std::string& kind_name(const Piece& p) const { return kinds_.kind(p.kind).name; }
    bool is_a(const Piece& p, KindName family) const { return kinds_.is_a(p.kind, family); }
    bool is_a(const Piece& p, KindId family) const { return kinds_.is_a(p.kind, family); }

    // Creates a piece and runs its creation behaviour. Unknown kinds give nullptr.
    Piece* create(KindName kind, double x, double y);
    Piece* create(KindId kind, double x, double y, const Placement* layout = nullptr);
    // Removes a piece: its removal behaviour runs now, it stops taking part at once,
    // and its memory is freed at the end of the frame.
    void remove(Piece& p);
    // Turns a piece into another kind in place, keeping id, position and fields;
    // with run_create the new kind's creation behaviour runs. Called from the piece's
    // own behaviours, the old kind's remaining ones for that phase are skipped and the
    // new kind's start with the next phase.
    void change_kind(Piece& p, KindName kind, bool run_create = true);
    // Writes a kind's starting field values into a piece about to become that kind.
    void set_start_fields(Piece& p, KindId kind);
    // A checking build calls this when a piece reads or writes a field its lineage never declared
    // (with the field's name when it was a literal, else its hash); unset, it prints and stops.
    std::function<void(const Piece&, const std::string& field)> on_undeclared_field;
    Piece* find(PieceId id);
    Piece* find(double id) { return id > 0.5 ? find(PieceId(id + 0.5)) : nullptr; }
    // The first live, active piece of a family (the earliest created), or nullptr.
    Piece* first(KindName family);
    Piece* first(KindId family);
    int count(KindName family);
    bool exists(KindName family) { return first(family) != nullptr; }
    // Every live, active piece of a family, in creation order (a snapshot).
    std::vector<Piece*> all(KindName family);
    std::vector<Piece*> all(KindId family);
    std::vector<Piece*> all_pieces();
    // A field written on a kind reaches every piece of it; read from a kind it
    // comes from the first piece.
    void set_kind_field(KindName family, FieldKey field, double v);
    double kind_field(KindName family, FieldKey field, double fallback = 0);
    // Picture by name; unknown names give nullptr (drawn as nothing, no collision box).
    const Picture* picture(std::string_view name) const;
    void set_picture(Piece& p, std::string_view name) { p.set_picture(picture(name)); }

    // --- collisions (only live, active pieces with a collision box) ------
    // The first piece of `family` met by p's box placed at (x, y), p itself excluded.
    Piece* collide_at(const Piece& p, double x, double y, KindName family);
    Piece* collide_at(const Piece& p, double x, double y, KindId family);
    Piece* piece_at_point(double x, double y, KindName family, const Piece* exclude = nullptr);
    std::vector<Piece*> pieces_at_point(double x, double y, KindId family = -1);
    // The first piece of `family` (in creation order) crossing the closed segment.
    Piece* collide_line(double x1, double y1, double x2, double y2, KindName family, const Piece* exclude = nullptr);
    Piece* collide_line(double x1, double y1, double x2, double y2, KindId family, const Piece* exclude = nullptr);
    std::vector<Piece*> collide_circle(double cx, double cy, double r, KindName family, const Piece* exclude = nullptr);
    std::vector<Piece*> collide_rect(const Box& area, KindName family, const Piece* exclude = nullptr);
    Piece* first_in_rect(const Box& area, KindName family, const Piece* exclude = nullptr);

    // --- screens ----------------------------------------------------------
    const std::string& screen() const { return screen_; }
    int screen_index() const;
    bool screen_is(Hub h) const { return screen_ == hub_name(h); }
    void goto_screen(std::string_view name);  // takes effect after this frame
    void goto_screen(Hub h) { goto_screen(hub_name(h)); }
    void goto_next_screen();
    void goto_previous_screen();
    void restart_screen();
    void end_game();
    // Asked as the game is about to end; false keeps it running and drops the request (the
    // game controller holds the end once to say progress is not saved).
    std::function<bool(Game&)> before_end;
    // Error of the last layout that failed to load, empty when all loaded.
    const std::string& load_error() const { return load_error_; }
    bool has_layout(std::string_view screen) const;
    // The level area (the layout map's extent in world pixels); 0 by 0 when the screen has no map.
    double level_w() const { return level_w_; }
    double level_h() const { return level_h_; }
    // Runs a screen change now (used at start-up and by tests).
    void start_screen(std::string_view name);
    // The screen most likely to open after this one: the level after a level, the level the
    // start button or the level select most likely opens, the menu after the other hub screens.
    std::string likely_next_screen() const;
    // Reads and parses a screen's layout now, if that was not done yet, so opening the screen
    // later costs no parsing, and returns the pictures it names (its background and its
    // pieces' own pictures, in catalogue order); none when it cannot be loaded, which the
    // screen itself reports when it opens.
    std::vector<const Picture*> screen_pictures(std::string_view screen);
    // Replaces where layouts come from (tests use text fixtures).
    // `file_of` names the file a screen's layout came from, for load errors (by default
    // data/levels/SCREEN.txt).
    void set_layout_source(std::function<std::optional<std::string>(const std::string& screen)> src,
                           std::function<std::string(const std::string& screen)> file_of = {});

    // --- input --------------------------------------------------------------
    bool key_held(int key) const;
    bool key_pressed(int key) const;  // went down this frame
    bool key_released(int key) const;  // went up this frame
    int touch_count() const { return int(input_.touches.size()); }
    bool touch_held(int i) const;
    bool touch_began(int i) const;
    // Farthest a finger has been from where it came down, in display pixels.
    double touch_travel(int i) const;
    double touch_screen_x(int i) const;
    double touch_screen_y(int i) const;
    double touch_world_x(int i) const;  // view left + display x scaled to the view
    double touch_world_y(int i) const;
    // Display point of the touch whose beginning or end is being served to tap behaviours.
    double tap_screen_x() const { return tap_x_; }
    double tap_screen_y() const { return tap_y_; }
    // Came down or moved since the last frame.
    bool touch_moved(int i) const;
    // Keyboard or gamepad steering, and whether it was pressed or moved this frame.
    const Stick& stick() const { return input_.stick; }
    bool stick_moved() const;
    // Mouse-wheel notches this frame (up, positive, zooms in).
    int wheel() const { return input_.wheel; }
    // Key regions: added on the current screen, gone when the screen changes.
    int add_key_region(double x, double y, double w, double h, int key);
    void delete_key_region(int handle);
    const KeyRegion* key_region(int handle) const;
    // A hidden region still holds its key; it only tells taps that no control stands there.
    void show_key_region(int handle, bool shown);
    const std::vector<KeyRegion>& key_regions() const { return regions_; }
    // A finger is broad: a shown control drawn smaller than a fingertip (44 reference pixels) also
    // takes a touch just beside it that is on no control itself; the nearest such control, or nullptr.
    const KeyRegion* region_beside(double ox, double oy) const;
    bool show_key_regions = false;

    // --- keyboard focus over the buttons of menus and dialogs ---------------
    // Offered every frame in the step phase, in overlay units; a key of 0 asks the owner to
    // look at focus_pressed instead of holding a key.
    void offer_focus(const Piece& owner, int tag, double x, double y, double w, double h, int key = 0,
                     bool preferred = false) {
        focus_.offer({owner.id, tag, x, y, w, h, key, preferred});
    }
    bool focus_pressed(const Piece& owner, int tag) const { return focus_.pressed(owner.id, tag); }
    bool has_focus(const Piece& owner, int tag) const { return focus_.focused(owner.id, tag); }
    const KeyFocus& focus() const { return focus_; }

    // --- view, overlay, background -----------------------------------------
    ViewRect view;
    // Automatic following of a piece by the view; margins in world pixels.
    void view_follow(PieceId target, double margin_x, double margin_y);
    void view_unfollow() { follow_target_ = 0; }
    PieceId view_followed() const { return follow_target_; }
    double overlay_w = 1280, overlay_h = 720;
    void set_overlay_size(double w, double h) { overlay_w = w, overlay_h = h; }
    BackgroundLayer background;
    void set_fullscreen(bool on);

    // --- drawing helpers for behaviours -------------------------------------
    Canvas& canvas() { return *platform_.canvas; }
    // Draws the piece's picture as it stands.
    void draw_self(const Piece& p);
    void draw_picture(std::string_view name, int frame, double x, double y, double xscale = 1, double yscale = 1,
                      double angle = 0, Colour blend = kWhite, double alpha = 1);

    // --- audio --------------------------------------------------------------
    void play_sound(std::string_view name, int priority = 0, bool loop = false);
    void stop_sound(std::string_view name);
    bool sound_playing(std::string_view name) const;
    Audio& audio() { return *platform_.audio; }
    Files& files() { return *platform_.files; }
    Platform& platform() { return platform_; }

    // --- random, freezing, globals -------------------------------------------
    Random rng;
    // Freezes every piece but `keep` (no updates, drawing or collisions) until unfreeze_all.
    void freeze_all_except(const Piece& keep);
    void unfreeze_all();
    bool frozen() const { return frozen_; }
    Globals globals;
    double fps() const { return options_.fps; }

private:
    struct PendingScreen {
        enum Kind { none, go, restart, end } what = none;
        std::string name;
    };
    bool suspend(const InputFrame& input);
    void run_timers();
    void run_input_notices();
    void run_steps();
    void run_draw();
    void apply_screen_change();
    const Layout* load_layout(const std::string& screen, std::string* error);
    void run_leave();
    void clear_screen_pieces();
    void index(Piece& p);
    void refresh_keys(const InputFrame& in);
    void compact();
    void follow_view();
    template <class Fn>
    Piece* first_match(const Box& area, KindId family, const Piece* exclude, Fn test);
    template <class Fn>
    std::vector<Piece*> all_matches(const Box& area, KindId family, const Piece* exclude, Fn test);
    friend struct Piece;
    // Copies the whole running state out and back in (src/game/snapshot.hpp).
    friend class GameSnapshot;

    const KindRegistry& kinds_;
    const Catalogue& catalogue_;
    Platform& platform_;
    GameOptions options_;
    std::vector<std::unique_ptr<Piece>> pieces_;  // creation order
    std::unordered_map<PieceId, Piece*> by_id_;
    std::vector<std::vector<Piece*>> by_kind_;
    std::unique_ptr<SpatialIndex> grid_;
    PieceId next_id_ = 100000;
    bool need_compact_ = false;
    bool frozen_ = false;

    std::string screen_;
    PendingScreen pending_;
    std::string load_error_;
    double level_w_ = 0, level_h_ = 0;
    bool ended_ = false;
    bool suspended_ = false;
    uint64_t frame_count_ = 0;
    std::function<std::optional<std::string>(const std::string&)> layout_source_;
    std::function<std::string(const std::string&)> layout_file_of_;
    struct Layouts;  // parsed layouts by screen, and the shared legend (game.cpp)
    std::unique_ptr<Layouts> layouts_;

    InputFrame input_;
    Stick prev_stick_;
    std::vector<Touch> prev_touches_;
    std::vector<int> keys_, prev_keys_;
    std::vector<KeyRegion> regions_;
    KeyFocus focus_;
    struct TouchTrack {
        int64_t id = 0;
        double x0 = 0, y0 = 0, travel = 0;
    };
    std::vector<TouchTrack> tracks_;
    double tap_x_ = 0, tap_y_ = 0;  // how far each finger has moved since it came down
    int next_region_ = 1000;
    PieceId follow_target_ = 0;
    double follow_mx_ = 0, follow_my_ = 0;
};

}  // namespace tess
