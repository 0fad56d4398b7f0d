// test_enemy_world.hpp: a headless game on a text layout for roaming-shape and reality tests.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/assets.hpp"
#include "game/game.hpp"
#include "game/kind.hpp"
#include "game/shapes.hpp"
#include "platform/headless.hpp"
#include "support.hpp"

namespace tess::shape_testing {
using testing::real_catalogue;

// Remembers the overlay rectangles and texts drawn, so tests can see what the player sees.
class RecordingCanvas : public Canvas {
public:
    // Two opposite corners as handed to rect(), not a corner and a size.
    struct Rect {
        double x1, y1, x2, y2;
        bool outline;
    };
    // The strings are copies, because text() receives views that need not outlive the call.
    struct Text {
        double x, y;
        std::string s;
        std::string font;
        double xscale;
    };
    std::vector<Rect> rects;
    std::vector<Text> texts;
    // Clearing here means the lists hold the latest frame only, so a test reads them after the
    // frame it cares about and before running another.
    void begin_frame(int, int) override { rects.clear(), texts.clear(); }
    // The flag keeps its last value until the next begin_world or begin_overlay, and that alone
    // decides whether a rectangle or text is recorded.
    void begin_world(const ViewRect&) override { overlay_ = false; }
    void begin_overlay(double, double) override { overlay_ = true; }
    void end_frame() override {}
    void picture(const Picture&, int, double, double, double, double, double, Colour, double) override {}
    void picture_stretched(const Picture&, int, double, double, double, double, Colour, double) override {}
    void rect(double x1, double y1, double x2, double y2, Colour, double, bool outline) override {
        if (overlay_) rects.push_back({x1, y1, x2, y2, outline});
    }
    void circle(double, double, double, Colour, double, bool) override {}
    void line(double, double, double, double, double, Colour, double) override {}
    void text(double x, double y, std::string_view s, const TextStyle& st) override {
        // The level label ("LEVEL n") is the view controller's, drawn on every level.
        if (overlay_ && st.font != "level_name")
            texts.push_back({x, y, std::string(s), std::string(st.font), st.xscale});
    }
    // A fixed measure keeps expected positions easy to work out: five characters are 40 wide in
    // any font. A line break counts as a character, and the height is 16 however many lines there
    // are.
    double text_width(std::string_view, std::string_view s) override { return double(s.size()) * 8; }
    double text_height(std::string_view, std::string_view) override { return 16; }
    void capture_still() override {}
    void draw_still() override {}

private:
    bool overlay_ = false;
};

// The game's kinds, plus plain stand-ins for kinds other subsystems own when they are
// not in the game yet, so these tests see the same names either way.
inline KindRegistry kinds_with_stand_ins() {
    KindRegistry reg;
    register_all_kinds(reg);
    auto missing = [&](std::string_view n) { return reg.find(n) == nullptr; };
    auto add = [&](KindDef d) {
        if (missing(d.name)) reg.add(std::move(d));
    };
    add({.name = "player", .picture = "player_dot"});
    add({.name = "eff_door", .picture = "eff_door_1"});
    add({.name = "trace", .picture = "trace_dot", .depth = -5});
    add({.name = "enemy_eater", .picture = "enemy_eater"});
    add({.name = "obstacle", .parent = "wall", .picture = "obstacle"});
    add({.name = "door", .parent = "wall", .picture = "door_dot"});
    add({.name = "door_dot",
         .parent = "door",
         .picture = "door_dot",
         .fields = {{"door_type", 1}, {"door_reality", 4}}});
    static std::vector<std::string> names;  // KindDef keeps views; the strings must outlive the registry
    // Filled completely before the first view is taken and never added to again. Growing the
    // vector later could move its strings and leave the views in earlier registries dangling.
    if (names.empty())
        for (auto* c : kDoorColourWords)
            for (auto* s : kShapeWords) names.push_back(std::string("door_") + s + "_" + c);
    // The shape runs fastest in the list, with four shapes to a colour. Entry 6 therefore gets
    // door_type 6 % 4 + 1 = 3 and door_reality 6 / 4 = 1, where the integer division has to come
    // before the conversion to double.
    for (size_t i = 0; i < names.size(); ++i)
        add({.name = names[i],
             .parent = "door",
             .picture = names[i],
             .fields = {{"door_type", double(i % 4 + 1)}, {"door_reality", double(i / 4)}}});
    auto problems = reg.finalize();
    (void)problems;
    return reg;
}

// Like LevelRun, with the stand-ins above and a canvas that records the overlay.
struct World {
    // Members are built in this order and destroyed in reverse: hp needs cat, and game comes last
    // so that it goes first, while the kinds, canvas and layouts it was given still exist.
    Catalogue cat = real_catalogue();
    KindRegistry kinds = kinds_with_stand_ins();
    HeadlessPlatform hp;
    RecordingCanvas canvas;
    Platform platform;
    std::map<std::string, std::string> screens;
    std::unique_ptr<Game> game;

    explicit World(std::map<std::string, std::string> layouts, std::string start = "level1", uint64_t seed = 1,
                   double gui = 1)
        : hp(cat, 1280, 720), screens(std::move(layouts)) {
        platform = hp.platform();
        // Set before the game is made, so that everything it draws goes to the recording canvas.
        platform.canvas = &canvas;
        GameOptions o;
        o.seed = seed;
        o.start_screen = "";
        game = std::make_unique<Game>(kinds, cat, platform, o);
        game->globals.gui_multiplyer = gui;
        // The function holds this object's address, so a World must not be moved once built. It
        // searches the map at each call, so a layout changed later is found the next time its
        // screen is loaded; an unlisted name yields no layout.
        game->set_layout_source([this](const std::string& s) -> std::optional<std::string> {
            if (auto it = screens.find(s); it != screens.end()) return it->second;
            return std::nullopt;
        });
        // Comes last because starting a screen needs the layout source, and the overlay scale
        // should already be in force.
        game->start_screen(start);
    }
    // The same input goes into all n frames, so a key given here stays held throughout. A single
    // press takes one frame with the key and then one without.
    void frames(int n, const InputFrame& in = {}) {
        for (int i = 0; i < n; ++i) game->frame(in);
    }
    static InputFrame keys(std::vector<int> held) {
        InputFrame in;
        in.keys_held = std::move(held);
        return in;
    }
    Piece* first(const char* kind) { return game->first(KindName(kind)); }
    Piece* level() { return first("variable_exchange"); }
    Piece* player() { return first("player"); }
    Piece* controller() { return first("change_reality"); }
    std::string picture_of(const Piece& p) const { return p.picture ? p.picture->name : std::string("(none)"); }
    // This is the live list, not a copy, so a test can clear it before the step it wants to listen
    // to.
    std::vector<std::string>& sounds() { return hp.audio().started; }
};

}  // namespace tess::shape_testing
