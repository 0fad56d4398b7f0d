// test_overlay_scale.cpp: the default overlay scale suits the display: small windows keep the controls' share
// of the display, the controls stay on it and off the dialogs' buttons; phones and large windows keep 1.
#include <gtest/gtest.h>

#include <cmath>

#include "flow/dialog_layout.hpp"
#include "support.hpp"

namespace tess {
namespace {

using testing::LevelRun;

struct Rect {
    double x1, y1, x2, y2;
    double area() const { return (x2 - x1) * (y2 - y1); }
    bool inside(double w, double h) const { return x1 >= 0 && y1 >= 0 && x2 <= w && y2 <= h; }
    bool meets(const Rect& o) const { return x1 < o.x2 && o.x1 < x2 && y1 < o.y2 && o.y1 < y2; }
};

// The player's controls and the dialog's buttons in display pixels, at the defaults of a fresh game.
struct Controls {
    double scale = 0;
    Rect joystick{}, button{}, dialog_left{}, dialog_right{};
};

Controls defaults_at(int w, int h) {
    LevelRun run({}, "level1", w, h);
    run.frames(2);
    Controls c;
    const Game& game = *run.game;
    c.scale = game.globals.gui_multiplyer;
    EXPECT_NEAR(game.overlay_w, w * c.scale, 1e-9);
    const double to_display = 1 / c.scale;
    Piece* p = run.player();
    EXPECT_TRUE(p);
    if (!p) return c;
    const double jx = p->get("joystickStableX") * to_display, jy = p->get("joystickStableY") * to_display;
    const double r = p->get("joystickWidth") * to_display;
    c.joystick = {jx - r, jy - r, jx + r, jy + r};
    const double ax = p->get("actionButtonX") * to_display, ay = p->get("actionButtonY") * to_display;
    c.button = {ax, ay, ax + 200 * to_display, ay + 200 * to_display};
    const DialogLayout d = dialog_layout(game);
    c.dialog_left = {d.left_x * to_display, d.left_y * to_display, (d.left_x + 64) * to_display,
                     (d.left_y + 64) * to_display};
    c.dialog_right = {d.right_x * to_display, d.right_y * to_display, (d.right_x + 64) * to_display,
                      (d.right_y + 64) * to_display};
    // The action button's key region is where it is drawn.
    const KeyRegion* region = game.key_region(game.globals.action_button);
    EXPECT_TRUE(region);
    if (region) {
        EXPECT_NEAR(region->x * to_display, ax, 1e-9);
    }
    return c;
}

TEST(OverlayScale, SmallWindowsKeepTheControlsShareAndLargeDisplaysKeepOne) {
    const Controls hd = defaults_at(1280, 720);
    EXPECT_EQ(hd.scale, 1);
    const double hd_share = (hd.joystick.area() + hd.button.area()) / (1280.0 * 720);
    struct Case {
        int w, h;
        double scale;  // 0: only the rules below
    } cases[] = {{960, 540, 1.4}, {2340, 1080, 1}, {1920, 1080, 1}, {1024, 768, 1.1},
                 {800, 600, 1.4}, {640, 360, 2},   {1366, 768, 1},  {720, 1280, 1.4}};
    for (const Case& c : cases) {
        const Controls k = defaults_at(c.w, c.h);
        const std::string at = std::to_string(c.w) + "x" + std::to_string(c.h);
        if (c.scale) {
            EXPECT_NEAR(k.scale, c.scale, 1e-9) << at;
        }
        const double share = (k.joystick.area() + k.button.area()) / (double(c.w) * c.h);
        EXPECT_LE(share, hd_share + 1e-9) << at;
        EXPECT_TRUE(k.joystick.inside(c.w, c.h)) << at;
        EXPECT_TRUE(k.button.inside(c.w, c.h)) << at;
        EXPECT_FALSE(k.joystick.meets(k.button)) << at;
        // Neither of the dialog's buttons lies on the joystick (nor on the action button).
        for (const Rect& b : {k.dialog_left, k.dialog_right}) {
            EXPECT_FALSE(b.meets(k.joystick)) << at;
            EXPECT_FALSE(b.meets(k.button)) << at;
        }
        std::printf("[ overlay ] %s: scale %.1f, joystick and action button %.1f%% of the display\n", at.c_str(),
                    k.scale, share * 100);
    }
}

TEST(OverlayScale, AtScaleOneTheDefaultsAreTheClassicPlaces) {
    Globals g;
    g.screen_width = 1280;
    g.screen_height = 720;
    set_default_settings(g);
    EXPECT_EQ(g.gui_multiplyer, 1);
    EXPECT_EQ(g.joystickStableX, 200);
    EXPECT_EQ(g.joystickStableY, 420);
    EXPECT_EQ(g.joystickMouseY, 420);
    EXPECT_EQ(g.actionButtonX, 980);
    EXPECT_EQ(g.actionButtonY, 320);
    EXPECT_EQ(default_overlay_scale(0, 0), 1);  // no display size known
}

}  // namespace
}  // namespace tess
