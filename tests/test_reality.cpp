// test_reality.cpp: the reality controller's keys, buttons, tilt and repainting, and the reality pads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/state_json.hpp"
#include "test_enemy_world.hpp"

namespace tess {
namespace {

using shape_testing::World;
using testing::Held;
using testing::hold;

// A level with an obstacle, coloured doors of three realities and a plain door.
std::string doors_level(const std::string& extra = "") {
    // Both map rows are 20 empty cells, so every wall or door a test looks at comes from a piece
    // line. The extra text is appended last, so each line in it has to be a full piece line with
    // its own line end.
    return "tessarine-level 1\npiece variable_exchange 0 0\nmap\n" + std::string(20, '.') + "\n" +
           std::string(20, '.') +
           "\nend\n"
           "piece obstacle 64 0\npiece door_dot_RED 96 0\npiece door_triangle_GREEN 128 0\n"
           "piece door_dot_BLACK 160 0\npiece door_dot 192 0\n" +
           extra;
}

// Opens the level above as level1 at the given overlay scale. Each test, and each row of a table
// test, builds its own, so a switch, a half-finished tilt or a repaint never carries over to the
// next case.
struct RealityLevel : World {
    explicit RealityLevel(const std::string& extra = "", double gui = 1)
        : World({{"level1", doors_level(extra)}}, "level1", 1, gui) {}
    double reality() { return controller()->get("currentReality"); }
    // Looks only at the first piece of the kind and dereferences it unchecked, so the level must
    // hold one.
    std::string pic(const char* kind) { return picture_of(*first(kind)); }
    void teleport(bool on) { (*level())["can_teleport"] = on; }
    // Runs exactly one frame with the keys down. A following frames() call without input releases
    // them, which a second press of the same key needs in order to count.
    void press(std::vector<int> keys_down) { frames(1, keys(std::move(keys_down))); }
};

// The realities form a ring of four: previous from 0 wraps to 3, and next from 3 wraps to 0.
TEST(Reality, KeysStepThroughTheRealitiesOnlyWithTheTeleportAbility) {
    struct Row {
        int start;
        std::vector<int> keys;
        bool can_teleport;
        bool layout_mode;
        int after;
    };
    // With both keys down from 2 the value goes 2, 1, 2 and ends where it began. The sound and
    // stop_counting checks are what show that a switch took place in that row.
    const Row rows[] = {
        {0, {75}, true, false, 3},  {3, {76}, true, false, 0},     {1, {76}, true, false, 2},
        {2, {75}, true, false, 1},  {2, {75, 76}, true, false, 2},  // previous first, then next
        {0, {76}, false, false, 0}, {0, {75}, true, true, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("from " + std::to_string(r.start) + " teleport " + std::to_string(r.can_teleport) +
                     " layout mode " + std::to_string(r.layout_mode));
        RealityLevel w;
        w.teleport(r.can_teleport);
        w.game->globals.dev_mode = r.layout_mode;
        (*w.controller())["currentReality"] = r.start;
        // Gets past the first painting of the doors, which happens 10 frames after the start, so
        // the key meets a controller at rest.
        w.frames(12);
        w.press(r.keys);
        EXPECT_EQ(w.reality(), r.after);
        const bool switched = r.can_teleport && !r.layout_mode;
        // stop_counting is 1 at rest and 0 while a tilt runs, so 0 right after the press means
        // that the tilt has begun.
        EXPECT_EQ(w.controller()->get("stop_counting"), switched ? 0 : 1);
        EXPECT_EQ(std::count(w.sounds().begin(), w.sounds().end(), "reality_change"), switched ? 1 : 0);
        // Holding the key switches once, not every frame.
        w.frames(3, World::keys(r.keys));
        EXPECT_EQ(w.reality(), r.after);
    }
}

TEST(Reality, ASwitchTiltsTheCameraThenRepaintsWallsThenDoors) {
    RealityLevel w;
    w.teleport(true);
    EXPECT_EQ(w.pic("door_dot_RED"), "door_dot_RED");
    w.frames(10);  // the doors are painted 10 frames after the start
    EXPECT_EQ(w.pic("door_dot_RED"), "wall_black");
    EXPECT_EQ(w.pic("door_dot_BLACK"), "door_dot_black");
    EXPECT_EQ(w.pic("obstacle"), "obstacle");  // walls wait for the first switch
    w.frames(2);

    w.press({76});
    // The first entry is the angle left by the frame of the key press itself; the loop adds eight
    // more, giving the nine values compared below.
    std::vector<double> angles{w.game->view.angle};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(w.pic("obstacle"), "obstacle") << i;
        w.frames(1);
        angles.push_back(w.game->view.angle);
    }
    // After a key each angle lasts two frames: 10, 10, 20, 20, 10, 10, then level. A pad's tilt,
    // tested further down, moves on every frame instead.
    EXPECT_EQ(angles, (std::vector<double>{10, 10, 20, 20, 10, 10, 0, 0, 0}));
    EXPECT_EQ(w.controller()->get("stop_counting"), 1);
    // The reality number changes in the frame of the press, long before any picture does. The
    // repaint only catches up once the tilt is over.
    EXPECT_EQ(w.reality(), 1);
    w.frames(1);
    EXPECT_EQ(w.pic("obstacle"), "obstacle");
    w.frames(1);  // the next working frame paints the walls
    EXPECT_EQ(w.pic("obstacle"), "wall_red");
    // The red door still wears the black wall of reality 0 while the obstacle is already red,
    // which pins the order of walls first, doors second.
    EXPECT_EQ(w.pic("door_dot_RED"), "wall_black");
    w.frames(1);  // and the doors one frame later
    EXPECT_EQ(w.pic("door_dot_RED"), "door_dot_red");
    EXPECT_EQ(w.pic("door_dot_BLACK"), "wall_red");
    // A door of another reality is disguised as a wall of the current one, so in reality 1 both
    // the black and the green door look like red walls.
    EXPECT_EQ(w.pic("door_triangle_GREEN"), "wall_red");
    EXPECT_EQ(w.pic("door_dot"), "door_dot");  // doors of every reality are never painted
}

TEST(Reality, ASecondKeyDuringATiltSwitchesAtOnceAndTheTiltGoesOn) {
    RealityLevel w;
    w.teleport(true);
    w.frames(12);
    w.press({76});
    // A frame with the key up. Without it the second press would be the same key still held, and a
    // held key switches only once.
    w.frames(1);
    w.press({76});
    EXPECT_EQ(w.reality(), 2);
    EXPECT_EQ(w.game->view.angle, 20);  // not restarted from 10
    // The second press was the third frame of the tilt, so six more reach the ninth, where the
    // angle is back at 0 and counting has stopped. A restarted tilt would end later.
    w.frames(6);
    EXPECT_EQ(w.controller()->get("stop_counting"), 1);
    EXPECT_EQ(w.game->view.angle, 0);
    // The sound was still playing for the second switch.
    EXPECT_EQ(std::count(w.sounds().begin(), w.sounds().end(), "reality_change"), 1);
    // Long enough for the first sound to finish, so the next switch can be heard again and the
    // count goes to 2.
    w.frames(60);
    w.press({75});
    EXPECT_EQ(std::count(w.sounds().begin(), w.sounds().end(), "reality_change"), 2);
    // Previous takes reality 2 to 1. The doors are painted 11 frames after the press, so 12 cover
    // the tilt and both repaints.
    w.frames(12);
    EXPECT_EQ(w.pic("door_dot_RED"), "door_dot_red");
    EXPECT_EQ(w.pic("obstacle"), "wall_red");
}

TEST(Reality, RepaintingFollowsEveryReality) {
    struct Row {
        int reality;
        const char* wall;
        const char* red_door;
        const char* green_door;
        const char* black_door;
    };
    // A door shows its own picture only in its own reality and the wall's picture in the others.
    // No door in this level belongs to reality 3, so there all four columns are blue.
    const Row rows[] = {{0, "wall_black", "wall_black", "wall_black", "door_dot_black"},
                        {1, "wall_red", "door_dot_red", "wall_red", "wall_red"},
                        {2, "wall_green", "wall_green", "door_triangle_green", "wall_green"},
                        {3, "wall_blue", "wall_blue", "wall_blue", "wall_blue"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.reality);
        RealityLevel w;
        w.teleport(true);
        // The number of presses is four for a full round plus the row's reality: for 2 the values
        // run 1, 2, 3, 0, 1, 2. The presses come two frames apart, so most land while a tilt is
        // still running.
        w.frames(2);
        // Go round from reality 0 to the row's reality through the next key, past reality 0 once.
        for (int i = 0; i < 4 + r.reality; ++i) {
            w.press({76});
            w.frames(1);
        }
        w.frames(20);
        EXPECT_EQ(w.reality(), r.reality);
        EXPECT_EQ(w.pic("obstacle"), r.wall);
        EXPECT_EQ(w.pic("door_dot_RED"), r.red_door);
        EXPECT_EQ(w.pic("door_triangle_GREEN"), r.green_door);
        EXPECT_EQ(w.pic("door_dot_BLACK"), r.black_door);
        EXPECT_EQ(w.pic("door_dot"), "door_dot");
        // An obstacle made later (a button lowering a floor) takes the colours too.
        Held late = hold(*w.game, w.game->create(KindName("obstacle"), 256, 0));
        // No switch happens here, so the new obstacle has to be painted without one.
        w.frames(2);
        EXPECT_EQ(w.picture_of(*late), r.wall);
    }
}

TEST(Reality, ButtonsAreKeyRegionsThatWorkAndShowOnlyWithTheTeleportAbility) {
    struct Row {
        double gui;
        double prev_x, next_x, y, size;
    };
    // Position and size both grow with the overlay scale: at 1.5 the next button goes from x 450
    // to 675 and from 100 to 150 wide.
    for (const Row& r : {Row{1, 300, 450, 100, 100}, Row{1.5, 450, 675, 150, 150}}) {
        SCOPED_TRACE(r.gui);
        RealityLevel w("", r.gui);
        const KeyRegion* prev = w.game->key_region(w.game->globals.reality_prev_region);
        const KeyRegion* next = w.game->key_region(w.game->globals.reality_next_region);
        ASSERT_TRUE(prev && next);
        // The regions carry the same key codes as the keyboard, 75 for previous and 76 for next,
        // so a touch goes through the same switching rules as a key.
        EXPECT_EQ(prev->key, 75);
        EXPECT_EQ(next->key, 76);
        EXPECT_EQ(prev->x, r.prev_x);
        EXPECT_EQ(next->x, r.next_x);
        EXPECT_EQ(prev->y, r.y);
        EXPECT_EQ(prev->w, r.size);
        EXPECT_EQ(next->h, r.size);
    }

    RealityLevel w;
    InputFrame touch;
    touch.touches.push_back({1, true, 500, 150});  // inside the next-reality button
    // Other controllers draw on the overlay too: pick out the buttons.
    auto captions = [&] {
        std::vector<shape_testing::RecordingCanvas::Text> out;
        for (const auto& t : w.canvas.texts)
            if (t.s.find("reality") != std::string::npos) out.push_back(t);
        return out;
    };
    auto outlines_at = [&](double x1, double y1) {
        int n = 0;
        // Matches corners exactly with a side of 100, so this count is only meaningful at overlay
        // scale 1.
        for (const auto& r : w.canvas.rects)
            n += r.outline && r.x1 == x1 && r.y1 == y1 && r.x2 == x1 + 100 && r.y2 == y1 + 100;
        return n;
    };
    w.frames(12);
    w.frames(1, touch);
    EXPECT_EQ(w.reality(), 0);
    EXPECT_TRUE(captions().empty());
    EXPECT_EQ(outlines_at(300, 100) + outlines_at(450, 100), 0);
    // Lifts the finger, so that the touch two lines on is a new press and not one held since
    // before the ability was given.
    w.frames(1);
    w.teleport(true);
    w.frames(1, touch);
    EXPECT_EQ(w.reality(), 1);
    const auto shown = captions();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].s, "prev\nreality");
    // The caption sits at the middle of its button: 300 + 50 across and 100 + 50 down.
    EXPECT_EQ(shown[0].x, 350);
    EXPECT_EQ(shown[0].y, 150);
    EXPECT_EQ(shown[0].font, "11");
    EXPECT_EQ(shown[1].s, "next\nreality");
    EXPECT_EQ(shown[1].x, 500);
    EXPECT_EQ(outlines_at(300, 100), 1);
    EXPECT_EQ(outlines_at(450, 100), 1);

    // Layout mode moves the buttons with the overlay scale and hides them.
    w.game->globals.dev_mode = 1;
    w.game->globals.gui_multiplyer = 2;
    w.frames(1);
    const KeyRegion* next = w.game->key_region(w.game->globals.reality_next_region);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->x, 900);
    EXPECT_EQ(next->w, 200);
    EXPECT_TRUE(captions().empty());
    int regions_for_76 = 0;
    // Still a single region for the key, so the move to the new scale did not leave the old button
    // behind as a second touch area.
    for (const KeyRegion& k : w.game->key_regions()) regions_for_76 += k.key == 76;
    EXPECT_EQ(regions_for_76, 1);
}

// The ability is never given here, so pads work without it. Unlike a key, a pad tilts first and
// changes the reality only in the fifth frame.
TEST(Reality, APadSwitchesAfterFiveFramesOfTiltAndAnotherPadSwitchesBack) {
    RealityLevel w("piece surf_reality_yellow 320 32\npiece surf_reality_black 384 32\npiece player 336 48\n");
    std::vector<double> angles;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(w.reality(), 0) << i;
        w.frames(1);
        angles.push_back(w.game->view.angle);
    }
    EXPECT_EQ(angles, (std::vector<double>{10, 20, 10, 0, 0}));
    EXPECT_EQ(w.reality(), 2);
    EXPECT_EQ(std::count(w.sounds().begin(), w.sounds().end(), "reality_change"), 1);
    w.frames(4);
    EXPECT_EQ(w.pic("obstacle"), "wall_green");
    EXPECT_EQ(w.pic("door_triangle_GREEN"), "door_triangle_green");
    EXPECT_EQ(w.pic("door_dot_BLACK"), "wall_green");
    w.frames(20);
    EXPECT_EQ(w.reality(), 2);  // standing on in its own reality changes nothing

    // The middle of the black pad, whose corner is at 384, 32. The same count applies again: four
    // frames still in reality 2, the fifth in 0.
    w.player()->set_pos(400, 48);
    w.frames(4);
    EXPECT_EQ(w.reality(), 2);
    w.frames(1);
    EXPECT_EQ(w.reality(), 0);
    w.frames(4);
    EXPECT_EQ(w.pic("obstacle"), "wall_black");
    EXPECT_EQ(w.pic("door_triangle_GREEN"), "wall_black");
    EXPECT_EQ(w.pic("door_dot_BLACK"), "door_dot_black");
}

TEST(Reality, ARoamingShapeOnAPadSwitchesTooAndATiltRunsToItsEnd) {
    RealityLevel w("piece surf_reality_red 320 32\npiece enemy_dot 336 48\n");
    w.frames(2);
    // Two of the five frames have passed. The switch still comes on time, so a tilt once begun
    // does not depend on the shape staying on the pad.
    w.first("enemy_dot")->set_pos(600, 48);  // leaves the pad mid-tilt
    w.frames(2);
    EXPECT_EQ(w.reality(), 0);
    w.frames(1);
    EXPECT_EQ(w.reality(), 1);
    EXPECT_EQ(w.game->view.angle, 0);
    w.frames(20);
    EXPECT_EQ(w.reality(), 1);
}

TEST(Reality, TwoPadsOfDifferentColoursFlipTheRealityBackAndForth) {
    RealityLevel w(
        "piece surf_reality_red 320 32\npiece surf_reality_blue 448 32\npiece player 336 48\n"
        "piece enemy_square 464 48\n");
    std::vector<int> seen;
    for (int i = 0; i < 60; ++i) {
        // The square moves on its own, so it is put back on the blue pad before each frame; the
        // player stays on the red one.
        w.first("enemy_square")->set_pos(464, 48);
        w.frames(1);
        // Stores a value only when it differs from the last, so the list is the chain of switches,
        // not one entry per frame.
        if (seen.empty() || seen.back() != w.reality()) seen.push_back(int(w.reality()));
    }
    // A switch takes five frames, so 60 frames have room for about twelve; eight leaves slack. The
    // first entry is the starting reality, which is why the loop below begins at 1.
    ASSERT_GE(seen.size(), 8u);
    for (size_t i = 1; i < seen.size(); ++i) {
        EXPECT_TRUE(seen[i] == 1 || seen[i] == 3) << i;
        EXPECT_NE(seen[i], seen[i - 1]);
    }
}

TEST(Reality, StateReportsTheCurrentReality) {
    RealityLevel w;
    w.teleport(true);
    EXPECT_NE(state_json(*w.game).find("\"currentReality\":0"), std::string::npos);
    w.frames(2);
    w.press({75});
    EXPECT_NE(state_json(*w.game).find("\"currentReality\":3"), std::string::npos);
}

}  // namespace
}  // namespace tess
