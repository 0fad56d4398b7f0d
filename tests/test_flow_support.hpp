// test_flow_support.hpp: a headless game on a real save folder, for the menus, dialogs and save files.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "game/assets.hpp"
#include "game/game.hpp"
#include "game/kind.hpp"
#include "platform/headless.hpp"
#include "support.hpp"

namespace tess::hubtest {
using testing::real_catalogue;

// Every kind of the game: the hub screens are tested with the real walls, dots and player.
inline KindRegistry hub_kinds() { return make_game_kinds(); }

// Keeps what the game drew in the last frame: text and pictures, by layer.
struct RecordingCanvas : Canvas {
    struct Text {
        bool overlay;
        double x, y;
        std::string s, font;
        Colour colour;
        double alpha;
    };
    struct Pic {
        bool overlay;
        std::string name;
        int frame;
        double x, y, xscale, alpha;
    };
    std::vector<Text> texts;
    std::vector<Pic> pics;
    int stills_taken = 0, stills_drawn = 0;
    bool overlay = false;
    void begin_frame(int, int) override {
        texts.clear();
        pics.clear();
        stills_drawn = 0;
    }
    void begin_world(const ViewRect&) override { overlay = false; }
    void begin_overlay(double, double) override { overlay = true; }
    void end_frame() override {}
    void picture(const Picture& pic, int frame, double x, double y, double xs, double, double, Colour,
                 double alpha) override {
        pics.push_back({overlay, pic.name, frame, x, y, xs, alpha});
    }
    void picture_stretched(const Picture& pic, int frame, double x, double y, double, double, Colour,
                           double alpha) override {
        pics.push_back({overlay, pic.name, frame, x, y, 1, alpha});
    }
    void rect(double, double, double, double, Colour, double, bool) override {}
    void circle(double, double, double, Colour, double, bool) override {}
    void line(double, double, double, double, double, Colour, double) override {}
    void text(double x, double y, std::string_view s, const TextStyle& st) override {
        texts.push_back({overlay, x, y, std::string(s), std::string(st.font), st.colour, st.alpha});
    }
    double text_width(std::string_view, std::string_view s) override { return 10.0 * s.size(); }
    double text_height(std::string_view, std::string_view) override { return 16; }
    void capture_still() override { ++stills_taken; }
    void draw_still() override { ++stills_drawn; }
    const Text* find_text(std::string_view s) const {
        for (const Text& t : texts)
            if (t.s == s) return &t;
        return nullptr;
    }
};

// A fresh folder for the two save files, removed with the test.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        static int made = 0;  // several folders in one test
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path = std::filesystem::temp_directory_path() /
               ("tessarine_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                std::to_string(::getpid()) + "_" + std::to_string(++made));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

// One run of the game, as a player starts it: GOD reads the files in `save_dir`.
// Layouts in `screens` replace the shipped ones; "-" marks a screen with no layout.
struct HubRun {
    Catalogue& cat;
    KindRegistry& kinds;
    HeadlessPlatform hp;
    RecordingCanvas canvas;
    std::map<std::string, std::string> screens;
    std::unique_ptr<Game> game;
    InputFrame input;

    HubRun(Catalogue& c, KindRegistry& k, const std::string& save_dir, std::map<std::string, std::string> layouts = {},
           std::string start = "mainmenu", int w = 1280, int h = 720)
        : cat(c), kinds(k), hp(c, w, h, false, save_dir), screens(std::move(layouts)) {
        hp.platform().canvas = &canvas;
        GameOptions o;
        o.start_screen = "";
        game = std::make_unique<Game>(kinds, cat, hp.platform(), o);
        game->set_layout_source([this](const std::string& s) -> std::optional<std::string> {
            if (auto it = screens.find(s); it != screens.end()) {
                if (it->second == "-") return std::nullopt;
                return it->second;
            }
            return read_text_file(cat.data_dir() + "/levels/" + s + ".txt");
        });
        if (!start.empty()) game->start_screen(start);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) game->frame(input);
    }
    // One frame with a key held, then one without: a single press.
    void press(int key) {
        input.keys_held.push_back(key);
        frames(1);
        std::erase(input.keys_held, key);
        frames(1);
    }
    // A touch at display pixels, held for one frame, then lifted.
    void tap(double x, double y) {
        input.touches = {Touch{.id = 1, .held = true, .x = x, .y = y}};
        frames(1);
        input.touches.clear();
        frames(1);
    }
    Globals& g() { return game->globals; }
    // Runs frames until a piece of `kind` exists, at most `limit`; true when it came.
    bool frames_until(const char* kind, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (game->exists(kind)) return true;
            frames(1);
        }
        return game->exists(kind);
    }
    DirFiles& dir_files() { return dynamic_cast<DirFiles&>(hp.files()); }
};

// A tiny level: the level controller and a player standing on the green area.
inline std::string level_on_finish() {
    return "tessarine-level 1\n"
           "piece variable_exchange 0 0\n"
           "map\n"
           "######\n"
           "#.FF.#\n"
           "######\n"
           "end\n"
           "piece player 80 48 picture=player_dot\n";
}

}  // namespace tess::hubtest
