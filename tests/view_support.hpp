// view_support.hpp: a headless game with only the view kinds and stand-ins, and a canvas that records text.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "settings/register_settings.hpp"
#include "support.hpp"
#include "view/register_view.hpp"

namespace tess::viewtest {

using testing::real_catalogue;

// Remembers every text drawn, with the layer it was drawn on.
class RecordingCanvas : public Canvas {
public:
    // One recorded call to text(). The strings are owned copies, since the views passed to the
    // call need not outlive it.
    struct Text {
        double x, y;
        std::string s, font;
        Colour colour;
        HAlign halign;
        VAlign valign;
        bool overlay;
    };
    std::vector<Text> texts;
    // Clearing here means texts holds only the latest frame, so a test must read it before
    // stepping again.
    void begin_frame(int, int) override { texts.clear(); }
    void begin_world(const ViewRect&) override { overlay_ = false; }
    // The flag stays set until the next begin_world, and text() stamps it on each entry; that is
    // how a test tells overlay text from world text.
    void begin_overlay(double, double) override { overlay_ = true; }
    void end_frame() override {}
    void picture(const Picture&, int, double, double, double, double, double, Colour, double) override {}
    void picture_stretched(const Picture&, int, double, double, double, double, Colour, double) override {}
    void rect(double, double, double, double, Colour, double, bool) override {}
    void circle(double, double, double, Colour, double, bool) override {}
    void line(double, double, double, double, double, Colour, double) override {}
    void text(double x, double y, std::string_view s, const TextStyle& st) override {
        texts.push_back({x, y, std::string(s), std::string(st.font), st.colour, st.halign, st.valign, overlay_});
    }
    // Sizes ignore the font: 10 per byte wide and 20 high. "abc" is 30 wide, so expected positions
    // can be worked out by hand.
    double text_width(std::string_view, std::string_view s) override { return 10.0 * s.size(); }
    double text_height(std::string_view, std::string_view) override { return 20; }
    void capture_still() override {}
    void draw_still() override {}

private:
    bool overlay_ = false;
};

// The view and settings kinds alone, with a bare `player` and `found_one` standing in for the
// pieces other subsystems own, so these tests see only the view's behaviour.
inline KindRegistry view_kinds() {
    KindRegistry reg;
    register_view(reg);
    register_settings(reg);
    reg.add({.name = "player", .picture = "player_dot", .fields = {{"cam_is_follow"}}});
    reg.add({.name = "found_one", .visible = false});
    reg.finalize();
    return reg;
}

// The platform keeps a pointer to this object and to its canvas, and the layout source captures
// this, so a run must stay at the address where it was built. The catalogue and kinds are declared
// before the platform and game that are constructed from them.
struct ViewRun {
    Catalogue cat = real_catalogue();
    KindRegistry kinds = view_kinds();
    HeadlessPlatform hp;
    RecordingCanvas canvas;
    std::map<std::string, std::string> screens;
    std::unique_ptr<Game> game;
    std::vector<bool> fullscreen_calls;

    explicit ViewRun(std::map<std::string, std::string> layouts, std::string start = "level1", int w = 1280,
                     int h = 720, uint64_t seed = 1)
        : hp(cat, w, h), screens(std::move(layouts)) {
        hp.platform().canvas = &canvas;
        hp.platform().ctx = this;
        // The lambda captures nothing and gets the run back through ctx, which is set just above.
        hp.platform().set_fullscreen = [](void* ctx, bool on) {
            static_cast<ViewRun*>(ctx)->fullscreen_calls.push_back(on);
        };
        GameOptions o;
        o.seed = seed;
        o.start_screen = "";
        game = std::make_unique<Game>(kinds, cat, hp.platform(), o);
        game->set_layout_source([this](const std::string& s) -> std::optional<std::string> {
            // A screen name with no entry in the map yields no layout, so a test must supply each
            // screen it expects to load.
            if (auto it = screens.find(s); it != screens.end()) return it->second;
            return std::nullopt;
        });
        // The screen is started only now because its layout comes from the source installed just
        // above.
        game->start_screen(start);
    }
    Game& g() { return *game; }
    void frames(int n, const InputFrame& in = {}) {
        // The same input goes into each of the n frames, so keys and fingers in it count as held
        // throughout.
        for (int i = 0; i < n; ++i) game->frame(in);
    }
    Piece* player() { return game->first(KindName("player")); }
};

inline std::string layout(const std::string& pieces) { return "tessarine-level 1\n" + pieces; }

// Input with fingers held at display positions.
inline InputFrame fingers(std::vector<std::pair<double, double>> at, std::vector<int> keys = {}) {
    InputFrame in;
    int64_t id = 1;
    // Ids follow list order from 1, so a finger keeps its id across calls only if it keeps its
    // place in the list.
    for (auto [x, y] : at) in.touches.push_back({id++, true, x, y});
    in.keys_held = std::move(keys);
    return in;
}
inline InputFrame keys(std::vector<int> k) {
    InputFrame in;
    in.keys_held = std::move(k);
    return in;
}

}  // namespace tess::viewtest
