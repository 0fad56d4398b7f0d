// test_abilities.cpp: ability pickups and their sparkle, the ability bar, the push switch and the ability dialogs.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "drawing_log.hpp"
#include "support.hpp"
#include "ui/info.hpp"

namespace tess {
namespace {

using testing::DrawingLog;
using testing::Held;
using testing::hold;

// The key code on the push switch's region. The tests use it both to press the switch from the
// keyboard and to count how many switch regions are registered.
constexpr int kPushKey = 77;

// Also remembers the outlined rectangles drawn on the overlay.
struct Recorder : DrawingLog {
    struct Rect {
        double x1, y1, x2, y2;
    };
    // Grows with each drawing until AbilityRun::frame empties it; it is cleared there separately
    // from the base log.
    std::vector<Rect> outlines;
    // rect is not told which layer it draws on, so the last begin_world or begin_overlay call has
    // to be remembered here.
    bool on_overlay = false;
    // Both begin overrides must still call the base, whose own log goes on recording alongside
    // this one.
    void begin_world(const ViewRect& v) override {
        on_overlay = false;
        DrawingLog::begin_world(v);
    }
    void begin_overlay(double w, double h) override {
        on_overlay = true;
        DrawingLog::begin_overlay(w, h);
    }
    // Filled rectangles and those drawn in the world are dropped, and nothing is passed on to the
    // base log.
    void rect(double x1, double y1, double x2, double y2, Colour, double, bool outline) override {
        if (on_overlay && outline) outlines.push_back({x1, y1, x2, y2});
    }
    std::vector<Drawn> overlay_pictures(const std::string& name) const {
        std::vector<Drawn> out;
        for (const Drawn& d : pictures_named(name))
            if (d.overlay) out.push_back(d);
        return out;
    }
    // Overlay texts in `font`, leaving out the layout-mode toggle's caption that every level draws.
    std::vector<Drawn> overlay_texts_in(const std::string& font) const {
        // The toggle's captions are recognised by their exact text, so a control whose whole
        // caption were a lone bar or dash would be left out too.
        std::vector<Drawn> out;
        for (const Drawn& d : texts)
            if (d.overlay && d.font == font && d.name != "|" && d.name != "-") out.push_back(d);
        return out;
    }
    // Outlined squares other than the layout-mode toggle's, which stands at (100, 100) times the overlay scale.
    std::vector<Rect> controls(double gui) const {
        // A square is left out only when both corner coordinates match. At scale 1 the push button
        // at (600, 100) shares y1 with the toggle but is kept, because its x1 differs. The caller
        // must pass the scale the frame was drawn at, or the toggle is counted as a control.
        std::vector<Rect> out;
        for (const Rect& r : outlines)
            if (r.x1 != 100 * gui || r.y1 != 100 * gui) out.push_back(r);
        return out;
    }
};

// A closed room of the real game with a level controller, drawn into a Recorder.
struct AbilityRun : testing::LevelRun {
    Recorder rec;

    // The gui scale is set before the screen opens, so the ability bar is laid out at it.
    explicit AbilityRun(const std::string& pieces, double gui = 1, const std::string& screen = "level1")
        : LevelRun(
              {{screen, testing::map_level("piece variable_exchange 0 0\n", testing::floor_map(16, 4, true), pieces)}},
              "") {
        hp.platform().canvas = &rec;
        game->globals.gui_multiplyer = gui;
        game->start_screen(screen);
        EXPECT_TRUE(game->load_error().empty()) << game->load_error();
    }
    // Clears before running, so after the call the recorder holds the drawings of that one frame
    // and a test can check exact counts.
    void frame(const InputFrame& in = {}) {
        rec.clear();
        rec.outlines.clear();
        game->frame(in);
    }
    // Hides LevelRun::frames so that repeated frames also go through the clearing frame above;
    // after frames(40) only the 40th frame's drawings remain.
    void frames(int n, const InputFrame& in = {}) {
        for (int i = 0; i < n; ++i) frame(in);
    }
    Piece* first(const char* kind) { return game->first(KindName(kind)); }
    Piece* level() { return first("variable_exchange"); }
    static InputFrame keys(std::vector<int> held) {
        InputFrame in;
        in.keys_held = std::move(held);
        return in;
    }
    // A finger at an overlay point (the overlay spans the display, scaled by the overlay scale).
    InputFrame finger_at(double ox, double oy) {
        // One factor serves both axes, which relies on the overlay having the display's
        // proportions. With a 1280 wide display and a 1920 wide overlay it is 2/3, so overlay x
        // 975 becomes display x 650.
        const double to_display = game->globals.screen_width / game->overlay_w;
        InputFrame in;
        // The finger id is the same in each call, so feeding the result to consecutive frames
        // reads as one finger held down, not as several taps.
        in.touches.push_back({7, true, ox * to_display, oy * to_display});
        return in;
    }
};

// The centre of the tile in column 2, row 1 (2 * 32 + 16, 1 * 32 + 16), inside the walled ring. A
// pickup placed at the same point overlaps the player from the first frame.
const std::string kPlayer = "piece player 80 48 picture=player_dot\n";

std::string piece(const std::string& kind, double x, double y) {
    return "piece " + kind + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// Ties a pickup kind to the level controller's field it sets and to its place in the bar. Slots
// count from 1, so positions are worked out from slot - 1; the fifth slot belongs to the key,
// which has no row here.
struct PickupRow {
    const char* kind;
    const char* flag;
    int slot;
};
constexpr PickupRow kPickups[] = {{"ability_teleport", "can_teleport", 1},
                                  {"ability_see", "can_see", 2},
                                  {"ability_combine", "can_combine", 3},
                                  {"ability_push", "can_push", 4}};
const char* const kFlags[] = {"can_teleport", "can_see", "can_combine", "can_push"};

// Runs a fresh level for each pickup kind, with one piece under the player, a second of the same
// kind out of reach and one of another kind. That separates what goes by kind from what goes by
// touch.
TEST(AbilityPickups, TouchingOneGivesItsAbilityTakesEveryPieceOfItsKindAndShowsItInTheBar) {
    for (const PickupRow& r : kPickups) {
        SCOPED_TRACE(r.kind);
        // The bystander must differ from the kind under test: the see pickup, except when see
        // itself (slot 2) is being tested, where combine takes its place.
        const std::string other = r.slot == 2 ? "ability_combine" : "ability_see";
        AbilityRun run(kPlayer + piece(r.kind, 80, 48) + piece(r.kind, 400, 48) + piece(other, 400, 80));
        // Checked before a frame has run: loading the level with a pickup under the player gives
        // nothing yet.
        for (const char* f : kFlags) EXPECT_EQ(run.level()->get(f), 0) << f;
        ASSERT_EQ(run.game->count(KindName(r.kind)), 2);
        run.frame();
        for (const char* f : kFlags) EXPECT_EQ(run.level()->get(f), std::string(f) == r.flag ? 1 : 0) << f;
        EXPECT_EQ(run.game->count(KindName(r.kind)), 0);
        EXPECT_EQ(run.game->count(KindName(other)), 1);
        // Only the push pickup also brings a switch piece; the other three just set their flag.
        EXPECT_EQ(run.game->count("push"), std::string(r.kind) == "ability_push" ? 1 : 0);

        // The bar shows the new icon in its own slot, and no other ability.
        const auto icons = run.rec.overlay_pictures(r.kind);
        ASSERT_EQ(icons.size(), 1u);
        // Icons sit at slot centres. The bar starts at 640 - 160 = 480 with slots 64 apart, so
        // slot 3 is centred on 480 + 2 * 64 + 32 = 640.
        EXPECT_EQ(icons[0].x, 480 + (r.slot - 1) * 64 + 32);
        EXPECT_EQ(icons[0].y, 720 - 32);
        EXPECT_EQ(icons[0].w, 2);
        EXPECT_EQ(icons[0].h, 2);
        for (const PickupRow& o : kPickups)
            if (o.kind != r.kind) {
                EXPECT_TRUE(run.rec.overlay_pictures(o.kind).empty()) << o.kind;
            }

        // Flags stay for the attempt; the remaining pickup still gives its own.
        run.frames(5);
        // The other pickups of this kind are gone by now, so the flag has to hold by itself, and
        // the extra frames must not add a second switch.
        EXPECT_EQ(run.level()->get(r.flag), 1);
        EXPECT_EQ(run.game->count("push"), std::string(r.kind) == "ability_push" ? 1 : 0);
    }
}

// Two abilities are held before the restart: push through its pickup and see by writing the field
// directly. Both have to be lost, however they were gained.
TEST(AbilityPickups, AbilitiesLastOneAttempt) {
    AbilityRun run(kPlayer + piece("ability_push", 80, 48) + piece("ability_see", 400, 48));
    run.frame();
    (*run.level())["can_see"] = 1;
    ASSERT_TRUE(run.first("push"));
    run.game->restart_screen();
    // This frame ends with the level fresh and the flags at 0, although the player stands on a
    // pickup; the pickup takes effect in the next frame.
    run.frame();
    for (const char* f : kFlags) EXPECT_EQ(run.level()->get(f), 0) << f;
    // The player stands on the push pickup again and takes it anew, with one new switch that is ON.
    run.frame();
    EXPECT_EQ(run.level()->get("can_push"), 1);
    EXPECT_EQ(run.game->count("push"), 1);
    EXPECT_EQ(run.first("push")->get("push_state"), 1);
    // The see flag was set by hand, so its pickup was never touched, and the restarted level has
    // exactly one again.
    EXPECT_EQ(run.game->count("ability_see"), 1);
    // Counts regions as well as pieces: a region left over from the switch of the previous attempt
    // would make this 2.
    int push_regions = 0;
    for (const KeyRegion& r : run.game->key_regions()) push_regions += r.key == kPushKey;
    EXPECT_EQ(push_regions, 1);
}

TEST(AbilityPickups, EachSparklesEveryFrameWithShortLivedParticlesFlyingStraightOut) {
    AbilityRun run(piece("ability_see", 100, 48) + piece("ability_push", 300, 48));
    // Forty frames is well past a particle's life, so the number alive has settled at 2 pickups *
    // 10 frames = 20.
    run.frames(40);
    const auto sparks = run.game->all(KindName("ability_particles"));
    // One a frame per pickup, each gone after 10 frames.
    ASSERT_EQ(sparks.size(), 20u);
    std::set<long> headings;
    for (Piece* s : sparks) {
        EXPECT_EQ(s->depth, -49);
        EXPECT_EQ(s->frame_speed, 0);
        EXPECT_GE(s->frame, 0);
        EXPECT_LE(s->frame, 8);
        EXPECT_EQ(s->frame, std::floor(s->frame));
        EXPECT_TRUE(s->xstart == 100 || s->xstart == 300);
        EXPECT_EQ(s->ystart, 48);
        const double dx = s->x() - s->xstart, dy = s->y() - s->ystart;
        // Particles move 1.5 units a frame, so distance over 1.5 gives the moves made and must
        // come out whole. One that lives 10 frames is seen after at most 9 moves, 13.5 units from
        // its start.
        const double steps = std::hypot(dx, dy) / 1.5;
        EXPECT_NEAR(steps, std::round(steps), 1e-9);
        EXPECT_LE(steps, 9 + 1e-9);
        // A particle that has not moved yet has no heading to compare; both sides would be zero
        // whatever its direction.
        if (steps > 0.5) {
            // Degrees counterclockwise with y downward.
            const double a = s->get("direction") * 3.14159265358979 / 180;
            EXPECT_NEAR(dx, 1.5 * steps * std::cos(a), 1e-9);
            // The sine is negated because y grows downward: direction 90 after two moves gives dx
            // 0 and dy -3.
            EXPECT_NEAR(dy, -1.5 * steps * std::sin(a), 1e-9);
        }
        EXPECT_GE(s->get("direction"), 0);
        EXPECT_LT(s->get("direction"), 360);
        headings.insert(std::lround(s->get("direction")));
    }
    // With 20 particles, more than 10 distinct whole-degree headings rules out a fixed direction
    // or a small set of them, while leaving room for chance repeats.
    EXPECT_GT(headings.size(), 10u);
    // The sparkle is drawn in the world, not on the overlay.
    EXPECT_FALSE(run.rec.pictures_named("ability_particles").empty());
    for (const auto& d : run.rec.pictures_named("ability_particles")) EXPECT_FALSE(d.overlay);
}

TEST(AbilityPickups, ATapExplainsTheAbilityByItsPlainWord) {
    const char* const words[][2] = {{"ability_teleport", "teleport"},
                                    {"ability_see", "see"},
                                    {"ability_combine", "combine"},
                                    {"ability_push", "push"}};
    for (auto [kind, word] : words) {
        SCOPED_TRACE(kind);
        // Without this, an unknown word could give an empty text and the comparison with the box
        // below could pass on two empty strings.
        ASSERT_FALSE(info_text(word).empty());
        AbilityRun run(piece(kind, 208, 48));
        run.frames(120);  // the camera settles on the room
        Piece* p = run.first(kind);
        ASSERT_TRUE(p);
        const ViewRect& v = run.game->view;
        InputFrame down;
        // Turns the piece's world position into display pixels through the current view. If the
        // view were 640 wide, a piece 100 units right of its left edge would be touched at pixel
        // 200.
        down.touches.push_back({7, true, (p->x() - v.x) * 1280 / v.w, (p->y() - v.y) * 720 / v.h});
        run.frame(down);
        // Nothing opens while the finger is down. The next frame has no touch, and that release is
        // what brings up the box.
        EXPECT_FALSE(run.first("info_about_objects"));
        run.frame();
        Piece* box = run.first("info_about_objects");
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text("text"), info_text(word));
    }
    EXPECT_NE(info_text("push").find("push button"), std::string::npos);
    EXPECT_NE(info_text("combine").find("minus sign"), std::string::npos);
}

TEST(AbilityBar, FiveSlotsAlongTheBottomCentreFollowingTheOverlayScale) {
    for (double gui : {1.0, 1.5}) {
        SCOPED_TRACE(gui);
        AbilityRun run(kPlayer, gui);
        run.frame();
        const auto slots = run.rec.overlay_pictures("ability_slot");
        ASSERT_EQ(slots.size(), 5u);
        // Five slots of 64 span 320, so the bar starts 160 left of centre. Only the centre and
        // bottom follow the scale, not the slots: at 1.5 the bar starts at 960 - 160 = 800 and its
        // bottom is 1080.
        const double x0 = 640 * gui - 160, bottom = 720 * gui;
        Piece* bar = run.first("draw_abilities");
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->get("nr_of_slots"), 5);
        EXPECT_EQ(bar->get("slot_size"), 32);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(slots[size_t(i)].x, x0 + i * 64);
            EXPECT_EQ(slots[size_t(i)].y, bottom - 64);
            EXPECT_EQ(slots[size_t(i)].w, 2);
            EXPECT_EQ(slots[size_t(i)].frame, 0);
            // The bar's fields are numbered from 1 while the loop counts from 0, so slots[0] is
            // checked against slot_nr1.
            EXPECT_EQ(bar->get(FieldKey(std::string_view("slot_nr" + std::to_string(i + 1)))), x0 + i * 64);
        }
        // Nothing held: no icons.
        for (const char* icon : {"ability_teleport", "ability_see", "ability_combine", "ability_push", "key"})
            EXPECT_TRUE(run.rec.overlay_pictures(icon).empty()) << icon;
    }
}

TEST(AbilityBar, ShowsEveryHeldAbilityAndTheKeyWithIconsAnimatingEveryFourthFrame) {
    AbilityRun run(kPlayer);
    for (const char* f : {"can_teleport", "can_see", "can_combine", "can_push", "has_key"}) (*run.level())[f] = 1;
    // Frame shown at the bar's n-th drawing: it moves on after the 1st, 5th, 9th ... drawing.
    for (int n = 0; n < 200; ++n) {
        run.frame();
        // Drawing 0 shows frame 0, drawings 1 to 4 show frame 1, and drawing 5 shows frame 2. At
        // drawing 181 the quotient reaches 46 and wraps to 0, so 200 drawings cover one full
        // cycle.
        const int expected = ((n + 3) / 4) % 46;
        for (const PickupRow& r : kPickups) {
            const auto icons = run.rec.overlay_pictures(r.kind);
            ASSERT_EQ(icons.size(), 1u) << r.kind << " at drawing " << n;
            ASSERT_EQ(icons[0].frame, expected) << r.kind << " at drawing " << n;
        }
        const auto key = run.rec.overlay_pictures("key");
        ASSERT_EQ(key.size(), 1u);
        // The key does not animate with the others; it stays on frame 0 in the fifth slot, centred
        // on 480 + 256 + 32 = 768.
        EXPECT_EQ(key[0].frame, 0);
        EXPECT_EQ(key[0].x, 480 + 4 * 64 + 32);
        EXPECT_EQ(key[0].y, 720 - 32);
    }
}

TEST(AbilityBar, HiddenWithoutAPlayerAndOnTheFinishedGameScreen) {
    struct Case {
        const char* what;
        std::string pieces;
        const char* screen;
    } cases[] = {
        {"no player", "", "level1"},
        {"finished game", kPlayer, "gamefinished"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AbilityRun run(c.pieces, 1, c.screen);
        // The bar piece must exist in both cases; otherwise the missing pictures would only show
        // that there was nothing to draw them.
        ASSERT_TRUE(run.first("draw_abilities"));
        (*run.level())["can_see"] = 1;
        run.frames(3);
        EXPECT_TRUE(run.rec.overlay_pictures("ability_slot").empty());
        EXPECT_TRUE(run.rec.overlay_pictures("ability_see").empty());
    }
}

// The push switch's label, or "" when it is not drawn.
std::string push_label(AbilityRun& run) {
    // Other captions may share this font, so the label is found by its prefix: rfind with position
    // 0 matches only at the start of the text.
    for (const auto& t : run.rec.overlay_texts_in("11"))
        if (t.name.rfind("push:", 0) == 0) return t.name;
    return "";
}

TEST(PushSwitch, TakingPushMakesAnOnSwitchThatKey77FlipsOncePerPress) {
    for (double gui : {1.0, 1.5}) {
        SCOPED_TRACE(gui);
        AbilityRun run(kPlayer + piece("ability_push", 80, 48), gui);
        run.frame();
        // Held by id because the switch is read again after many more frames.
        Held sw = hold(*run.game, run.first("push"));
        ASSERT_TRUE(sw);
        EXPECT_EQ(sw->x(), 0);
        EXPECT_EQ(sw->y(), 0);
        EXPECT_EQ(sw->depth, 0);
        EXPECT_EQ(sw->get("push_state"), 1);
        EXPECT_EQ(sw->get("button_push_x"), 600 * gui);
        EXPECT_EQ(sw->get("button_push_y"), 100 * gui);
        EXPECT_EQ(sw->get("wi"), 100 * gui);
        const KeyRegion* region = run.game->key_region(run.game->globals.push_region);
        ASSERT_TRUE(region);
        EXPECT_EQ(region->key, kPushKey);
        EXPECT_EQ(region->x, 600 * gui);
        EXPECT_EQ(region->y, 100 * gui);
        EXPECT_EQ(region->w, 100 * gui);
        EXPECT_EQ(region->h, 100 * gui);

        run.frame();
        EXPECT_EQ(push_label(run), "push:\nON");
        ASSERT_EQ(run.rec.controls(gui).size(), 1u);
        EXPECT_EQ(run.rec.controls(gui)[0].x1, 600 * gui);
        EXPECT_EQ(run.rec.controls(gui)[0].y2, 200 * gui);
        const auto label = run.rec.overlay_texts_in("11");
        // The label is centred in the button: 600 + 100 / 2 and 100 + 100 / 2, both times the
        // scale, so (975, 225) at 1.5.
        EXPECT_EQ(label[0].x, 650 * gui);
        EXPECT_EQ(label[0].y, 150 * gui);
        EXPECT_EQ(label[0].halign, HAlign::centre);
        EXPECT_EQ(label[0].valign, VAlign::middle);

        // Held for several frames it flips once; a finger on the button does the same.
        run.frames(4, AbilityRun::keys({kPushKey}));
        // The key was held for an even number of frames, so a switch flipping on each frame would
        // be back at 1; reading 0 shows a single flip.
        EXPECT_EQ(sw->get("push_state"), 0);
        EXPECT_EQ(push_label(run), "push:\nOFF");
        // A frame without input releases the key, so the finger that follows counts as a new
        // press.
        run.frame();
        run.frames(3, run.finger_at(650 * gui, 150 * gui));
        EXPECT_EQ(sw->get("push_state"), 1);
        run.frame();
        EXPECT_EQ(push_label(run), "push:\nON");
    }
}

TEST(PushSwitch, IgnoresKey77WhileTheJoystickIsHeld) {
    AbilityRun run(kPlayer + piece("ability_push", 80, 48));
    run.frames(2);
    Held sw = hold(*run.game, run.first("push"));
    Held player = hold(*run.game, run.first("player"));
    ASSERT_TRUE(sw && player);
    // A finger resting on the joystick's centre engages it without moving the player.
    InputFrame steer = run.finger_at(player->get("joystickStableX"), player->get("joystickStableY"));
    run.frames(3, steer);
    // Confirms that the finger really engaged the joystick; without that the ignored key below
    // would prove nothing.
    ASSERT_EQ(player->get("playerInAction"), 1);
    // The key is added to the same input, so the finger stays on the joystick while the key goes
    // down.
    steer.keys_held = {kPushKey};
    run.frames(3, steer);
    EXPECT_EQ(sw->get("push_state"), 1);
    // Let go of the joystick, and the next press counts.
    run.frames(2);
    run.frame(AbilityRun::keys({kPushKey}));
    EXPECT_EQ(sw->get("push_state"), 0);
}

TEST(PushSwitch, InLayoutModeItIsHiddenAndItsRegionFollowsTheOverlayScale) {
    AbilityRun run(kPlayer + piece("ability_push", 80, 48));
    run.frames(2);
    ASSERT_EQ(push_label(run), "push:\nON");
    run.game->globals.dev_mode = 1;
    run.game->globals.gui_multiplyer = 1.25;
    run.frame();
    EXPECT_EQ(push_label(run), "");
    // Layout mode outlines controls of its own; the push button is not among them.
    for (const auto& o : run.rec.outlines) EXPECT_FALSE((o.x1 == 600 || o.x1 == 750) && o.y1 == o.x1 / 6) << o.x1;
    // The region is looked up again through the handle in globals, since the change of scale
    // replaces it: 600 * 1.25 = 750 and 100 * 1.25 = 125.
    const KeyRegion* region = run.game->key_region(run.game->globals.push_region);
    ASSERT_TRUE(region);
    EXPECT_EQ(region->x, 750);
    EXPECT_EQ(region->y, 125);
    EXPECT_EQ(region->w, 125);
    int push_regions = 0;
    for (const KeyRegion& r : run.game->key_regions()) push_regions += r.key == kPushKey;
    EXPECT_EQ(push_regions, 1);  // the old one went
    run.game->globals.dev_mode = 0;
    run.frame();
    EXPECT_EQ(push_label(run), "push:\nON");
    // Back out of layout mode, the button is drawn at the new scale. Using at makes a missing
    // button throw and fail the test.
    EXPECT_EQ(run.rec.controls(1.25).at(0).x1, 750);
}

TEST(AbilityDialogs, EachShowsItsMessageAndEitherButtonClosesIt) {
    struct Case {
        const char* kind;
        const char* message;
    } cases[] = {
        {"teleport_ability_dialog", "You gained teleport ability."},
        {"see_ability_dialog", "You gained see ability."},
        {"combine_ability_dialog", "You gained combine ability."},
        {"noglitch_ability_dialog", "You gained unglitch ability."},
    };
    // Yes is key 79 and no is key 80; each can be pressed as a key or by a finger on its square.
    enum class Close { yes_key, no_key, yes_finger, no_finger };
    for (const Case& c : cases) {
        for (Close how : {Close::yes_key, Close::no_key, Close::yes_finger, Close::no_finger}) {
            SCOPED_TRACE(std::string(c.kind) + " closed by " + std::to_string(int(how)));
            AbilityRun run(kPlayer + piece(c.kind, 32, 32));
            Piece* d = run.first(c.kind);
            ASSERT_TRUE(d);
            // The layout puts the dialog at (32, 32), but it stands at the centre of the overlay
            // whatever position it was given.
            EXPECT_EQ(d->x(), 640);
            EXPECT_EQ(d->y(), 360);
            EXPECT_EQ(d->depth, -100);
            run.frames(3);
            ASSERT_TRUE(run.first(c.kind));
            const auto texts = run.rec.overlay_texts_in("levels");
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0].name, c.message);
            EXPECT_EQ(texts[0].x, 640);
            EXPECT_EQ(texts[0].y, 310);
            EXPECT_EQ(texts[0].halign, HAlign::centre);
            const auto bkg = run.rec.overlay_pictures("dialog_bkg");
            ASSERT_EQ(bkg.size(), 1u);
            EXPECT_EQ(bkg[0].x, 640);
            EXPECT_EQ(bkg[0].y, 360);
            const auto buttons = run.rec.overlay_pictures("button");
            ASSERT_EQ(buttons.size(), 2u);
            EXPECT_EQ(buttons[0].frame, 0);
            // Buttons are placed from the dialog's centre: yes at 640 - 128, no at 640 + 64, both
            // 20 below it. They are 64 square, so the finger cases add 32 to hit the middle.
            EXPECT_EQ(buttons[0].x, 512);
            EXPECT_EQ(buttons[0].y, 380);
            EXPECT_EQ(buttons[1].frame, 1);
            EXPECT_EQ(buttons[1].x, 704);
            EXPECT_EQ(buttons[1].y, 380);
            int regions = 0;
            for (const KeyRegion& r : run.game->key_regions())
                if (r.key == 79 || r.key == 80) ++regions;
            EXPECT_EQ(regions, 2);

            InputFrame in;
            switch (how) {
                case Close::yes_key:
                    in = AbilityRun::keys({79});
                    break;
                case Close::no_key:
                    in = AbilityRun::keys({80});
                    break;
                case Close::yes_finger:
                    in = run.finger_at(512 + 32, 380 + 32);
                    break;
                case Close::no_finger:
                    in = run.finger_at(704 + 32, 380 + 32);
                    break;
            }
            run.frame(in);
            EXPECT_FALSE(run.first(c.kind));
            // Its buttons went with it and nothing else happened.
            for (const KeyRegion& r : run.game->key_regions()) EXPECT_TRUE(r.key != 79 && r.key != 80);
            // Closing by either button must neither change the screen nor remove the player.
            EXPECT_EQ(run.game->screen(), "level1");
            EXPECT_TRUE(run.first("player"));
            run.frame();
            EXPECT_TRUE(run.rec.overlay_texts_in("levels").empty());
        }
    }
}

// At scale 1.5 the centre moves to (960, 540), but the button offsets and the 64 size do not
// scale: 960 - 128 = 832, 960 + 64 = 1024 and 540 + 20 = 560.
TEST(AbilityDialogs, StandAtTheDisplaysCentreWhateverTheOverlayScale) {
    AbilityRun run(kPlayer + piece("see_ability_dialog", 32, 32), 1.5);
    Piece* d = run.first("see_ability_dialog");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->x(), 960);
    EXPECT_EQ(d->y(), 540);
    std::vector<std::vector<double>> buttons;
    for (const KeyRegion& r : run.game->key_regions())
        if (r.key == 79 || r.key == 80) buttons.push_back({double(r.key), r.x, r.y, r.w, r.h});
    const std::vector<std::vector<double>> expected{{79, 832, 560, 64, 64}, {80, 1024, 560, 64, 64}};
    // The comparison includes order, so the yes region has to be listed before the no region.
    EXPECT_EQ(buttons, expected);
    run.frame(run.finger_at(1024 + 32, 560 + 32));
    EXPECT_FALSE(run.first("see_ability_dialog"));
}

}  // namespace
}  // namespace tess
