// test_asset_catalogue.cpp: every asset the catalogue lists exists with the right size, and every
// asset the code or the level files name is in the catalogue.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/assets.hpp"

namespace fs = std::filesystem;

namespace {

const std::string kData = TESSARINE_SOURCE_DATA;
const fs::path kRoot = fs::path(kData).parent_path();

// Widest strip a phone's GPU is sure to take as one texture.
constexpr long kMaxStripPixels = 4096;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct PngSize {
    bool ok = false;
    uint32_t width = 0, height = 0;
};

// Reads the IHDR chunk straight from the file's first 24 bytes.
PngSize png_size(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::array<unsigned char, 24> b{};
    if (!in.read(reinterpret_cast<char*>(b.data()), b.size())) return {};
    const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(sig, sig + 8, b.begin())) return {};
    if (std::string(b.begin() + 12, b.begin() + 16) != "IHDR") return {};
    auto be32 = [&](int at) {
        return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | uint32_t(b[at + 3]);
    };
    return {true, be32(16), be32(20)};
}

std::string head(const fs::path& p, size_t n) { return slurp(p).substr(0, n); }

struct Reference {
    std::string name, where;
};

struct References {
    std::vector<Reference> pictures, sounds, fonts;
};

// A call pattern whose quoted name must end the argument or statement (, ; ) or } follows).
std::regex literal_call(const std::string& pattern) { return std::regex(pattern + R"re((?=\s*[,;)}]))re"); }

// Asset names written as string literals straight into the calls that take them. A literal
// that only starts a longer expression ("eff_door_" + n) names no asset by itself and is skipped:
// every pattern wants the literal to end the argument.
void scan_source(const std::string& text, const std::string& where, References& out) {
    static const std::vector<std::pair<std::regex, int>> picture_calls = {
        {literal_call(R"re(\.picture\s*=\s*"([^"]+)")re"), 1},
        {literal_call(R"re(set_picture\s*\([^,()]*,\s*"([^"]+)")re"), 1},
        {literal_call(R"re(draw_picture\s*\(\s*"([^"]+)")re"), 1},
        {literal_call(R"re((^|[^A-Za-z0-9_])picture\s*\(\s*"([^"]+)")re"), 2},
    };
    static const std::regex sound_calls = literal_call(R"re((play_sound|stop_sound|sound_playing)\s*\(\s*"([^"]+)")re");
    static const std::vector<std::pair<std::regex, int>> font_calls = {
        {literal_call(R"re(\.font\s*=\s*"([^"]+)")re"), 1},
        {literal_call(R"re(text_(width|height)\s*\(\s*"([^"]+)")re"), 2},
        {literal_call(R"re((^|[^A-Za-z0-9_])font\s*\(\s*"([^"]+)")re"), 2},
    };
    auto collect = [&](const std::regex& re, int group, std::vector<Reference>& into) {
        for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
            into.push_back({(*it)[group].str(), where});
    };
    for (const auto& [re, g] : picture_calls) collect(re, g, out.pictures);
    collect(sound_calls, 2, out.sounds);
    for (const auto& [re, g] : font_calls) collect(re, g, out.fonts);
}

// Pictures named by level and legend files: picture=NAME fields and "background NAME" lines.
void scan_level(const std::string& text, const std::string& where, References& out) {
    static const std::regex field(R"re((^|\s)picture=([^\s#]+))re");
    static const std::regex background(R"re((^|\n)\s*background\s+([^\s#]+))re");
    for (const std::regex* re : {&field, &background})
        for (auto it = std::sregex_iterator(text.begin(), text.end(), *re); it != std::sregex_iterator(); ++it)
            out.pictures.push_back({(*it)[2].str(), where});
}

References scan_tree() {
    References refs;
    for (const auto& e : fs::recursive_directory_iterator(kRoot / "src")) {
        const auto ext = e.path().extension();
        if (e.is_regular_file() && (ext == ".cpp" || ext == ".hpp"))
            scan_source(slurp(e.path()), fs::relative(e.path(), kRoot).string(), refs);
    }
    if (fs::exists(kRoot / "data" / "levels"))
        for (const auto& e : fs::recursive_directory_iterator(kRoot / "data" / "levels"))
            if (e.is_regular_file() && e.path().extension() == ".txt")
                scan_level(slurp(e.path()), fs::relative(e.path(), kRoot).string(), refs);
    return refs;
}

TEST(AssetCatalogue, LoadsWithoutErrorsAndHoldsTheCoreNames) {
    const auto cat = tess::Catalogue::load(kData);
    for (const auto& e : cat.errors) ADD_FAILURE() << e;
    // The shapes, the three music tracks and the prompt font are named by many behaviours.
    for (auto name : {"player_dot", "player_line", "player_triangle", "player_square", "background"})
        EXPECT_NE(cat.picture(name), nullptr) << name;
    for (auto name : {"background_music_secondary", "background_music_interlude", "background_music_master"}) {
        const auto* s = cat.sound(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->group, 2) << name;
        EXPECT_GE(s->seconds, 90) << name;
    }
    EXPECT_NE(cat.font("12"), nullptr);
}

TEST(AssetCatalogue, EveryPictureHasItsStripAtTheCatalogueSize) {
    const auto cat = tess::Catalogue::load(kData);
    ASSERT_FALSE(cat.pictures().empty());
    for (const auto& p : cat.pictures()) {
        SCOPED_TRACE(p.name);
        const fs::path file = fs::path(kData) / "pictures" / (p.name + ".png");
        ASSERT_TRUE(fs::exists(file)) << file;
        const PngSize size = png_size(file);
        ASSERT_TRUE(size.ok) << "not a PNG: " << file;
        const long want_w = std::lround(p.frames * p.width * p.scale);
        const long want_h = std::lround(p.height * p.scale);
        EXPECT_EQ(long(size.width), want_w);
        EXPECT_EQ(long(size.height), want_h);
        EXPECT_LE(long(size.width), kMaxStripPixels);
        EXPECT_GE(p.bbox_left, 0);
        EXPECT_GE(p.bbox_top, 0);
        EXPECT_LE(p.bbox_right, p.width);
        EXPECT_LE(p.bbox_bottom, p.height);
        EXPECT_LT(p.bbox_left, p.bbox_right);
        EXPECT_LT(p.bbox_top, p.bbox_bottom);
    }
}

TEST(AssetCatalogue, PiecesThatCrossCorridorsAreCentredAndFitOneTile) {
    // The player and the roaming shapes are positioned by their centre and must pass a
    // one-tile corridor with room to spare, also after passing a door onto a tile's centre.
    const auto cat = tess::Catalogue::load(kData);
    for (auto name : {"player_dot", "player_line", "player_triangle", "player_square", "player_pentagon", "zombie_dot",
                      "zombie_line", "zombie_triangle", "zombie_square"}) {
        SCOPED_TRACE(name);
        const auto* p = cat.picture(name);
        ASSERT_NE(p, nullptr);
        EXPECT_DOUBLE_EQ(p->origin_x, p->width / 2);
        EXPECT_DOUBLE_EQ(p->origin_y, p->height / 2);
        EXPECT_LE(p->bbox_right - p->bbox_left, 24);
        EXPECT_LE(p->bbox_bottom - p->bbox_top, 24);
    }
    for (auto name : {"wall", "obstacle", "wall_black", "door_dot", "door_key", "finish", "surf_type1"}) {
        const auto* p = cat.picture(name);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_EQ(p->width, 32) << name;
        EXPECT_EQ(p->height, 32) << name;
        EXPECT_EQ(p->origin_x, 0) << name;
        EXPECT_EQ(p->origin_y, 0) << name;
    }
}

TEST(AssetCatalogue, EverySoundAndFontFileExists) {
    const auto cat = tess::Catalogue::load(kData);
    ASSERT_FALSE(cat.sounds().empty());
    for (const auto& s : cat.sounds()) {
        SCOPED_TRACE(s.name);
        const fs::path file = fs::path(kData) / s.file;
        ASSERT_TRUE(fs::exists(file)) << file;
        EXPECT_EQ(head(file, 4), "OggS");
        EXPECT_TRUE(s.group == 1 || s.group == 2);
        EXPECT_GT(s.seconds, 0);
    }
    ASSERT_FALSE(cat.fonts().empty());
    for (const auto& f : cat.fonts()) {
        SCOPED_TRACE(f.name);
        const fs::path file = fs::path(kData) / f.file;
        ASSERT_TRUE(fs::exists(file)) << file;
        const std::string magic = head(file, 4);
        EXPECT_TRUE(magic == std::string("\0\1\0\0", 4) || magic == "OTTO" || magic == "true") << "not a font";
        EXPECT_GT(f.pixel_size, 0);
    }
}

TEST(AssetCatalogue, ScanFindsNamesInTheCallsThatTakeThem) {
    // The scan below is only as good as its patterns: show them a line of each form.
    References refs;
    scan_source(R"(reg.add({.name = "finish", .picture = "finish"});
                   game.set_picture(self, "player_line");
                   game.draw_picture("connect", 0, x, y);
                   const Picture* p = game.picture("pos");
                   game.play_sound("morph", 10); if (!game.sound_playing("lightning")) game.stop_sound("subtract");
                   TextStyle st{.font = "12"}; st.font = "11"; game.canvas().text_width("levels", s);
                   my_picture("not_an_asset");
                   game.set_picture(bit, "eff_door_" + std::to_string(n)); game.play_sound("fire" + k);)",
                "fixture", refs);
    scan_level("legend P player picture=player_dot\nbackground background 3\n", "fixture.txt", refs);
    auto names = [](const std::vector<Reference>& v) {
        std::set<std::string> s;
        for (const auto& r : v) s.insert(r.name);
        return s;
    };
    EXPECT_EQ(names(refs.pictures),
              (std::set<std::string>{"finish", "player_line", "connect", "pos", "player_dot", "background"}));
    EXPECT_EQ(names(refs.sounds), (std::set<std::string>{"morph", "lightning", "subtract"}));
    EXPECT_EQ(names(refs.fonts), (std::set<std::string>{"12", "11", "levels"}));
}

TEST(AssetCatalogue, EveryAssetTheCodeAndLevelsNameIsCatalogued) {
    const auto cat = tess::Catalogue::load(kData);
    const References refs = scan_tree();
    // The tree certainly names some assets; finding none means the scan looked in the wrong place.
    ASSERT_FALSE(refs.pictures.empty());
    for (const auto& r : refs.pictures)
        EXPECT_NE(cat.picture(r.name), nullptr) << "picture '" << r.name << "' named in " << r.where;
    for (const auto& r : refs.sounds)
        EXPECT_NE(cat.sound(r.name), nullptr) << "sound '" << r.name << "' named in " << r.where;
    for (const auto& r : refs.fonts)
        EXPECT_NE(cat.font(r.name), nullptr) << "font '" << r.name << "' named in " << r.where;
}

}  // namespace
