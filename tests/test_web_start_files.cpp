// The browser fetches only web/start_files.txt's files before the first frame and the rest after.
// What the start screen shows in its first seconds must be among them, or the first frames show
// placeholders until the rest arrives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game/kind.hpp"
#include "platform/read_ahead.hpp"
#include "support.hpp"

namespace tess {
namespace {

namespace fs = std::filesystem;

// The list's lines: data/-relative paths, a trailing "/*" for a whole folder; "#" comments.
std::vector<std::string> start_list() {
    std::ifstream in(fs::path(TESSARINE_SOURCE_DATA).parent_path() / "web" / "start_files.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    return lines;
}

bool listed(const std::vector<std::string>& list, const std::string& file) {
    for (const std::string& entry : list) {
        if (entry == file) return true;
        if (entry.size() > 2 && entry.ends_with("/*") && file.starts_with(entry.substr(0, entry.size() - 1)) &&
            file.find('/', entry.size() - 1) == std::string::npos)
            return true;
    }
    return false;
}

TEST(WebStartFiles, HoldWhatTheStartScreenShowsAndNothingThatIsNotThere) {
    const std::vector<std::string> list = start_list();
    ASSERT_FALSE(list.empty());
    const Catalogue cat = testing::real_catalogue();
    const KindRegistry kinds = make_game_kinds();
    HeadlessPlatform hp(cat, 1280, 720);
    GameOptions o;
    o.seed = 1;
    o.start_screen = "mainmenu";
    Game g(kinds, cat, hp.platform(), o);

    // Read before the first frame, and shown over the menu's first three seconds.
    std::set<int> shown;
    for (int i : start_picture_indices(g)) shown.insert(i);
    for (int frame = 0; frame < 180; ++frame) {
        g.frame({});
        for (int i : screen_picture_indices(g)) shown.insert(i);
    }
    ASSERT_EQ(g.screen(), "mainmenu");
    std::vector<std::string> missing;
    for (int i : shown) {
        const std::string file = "pictures/" + cat.pictures()[size_t(i)].name + ".png";
        if (!listed(list, file)) missing.push_back(file);
    }
    for (const std::string need : {"catalogue/pictures.txt", "catalogue/sounds.txt", "catalogue/fonts.txt",
                                   "levels/mainmenu.txt", "levels/level1.txt", "levels/levels.txt"})
        if (!listed(list, need)) missing.push_back(need);
    for (const auto& entry : fs::directory_iterator(fs::path(TESSARINE_SOURCE_DATA) / "fonts"))
        if (entry.path().extension() == ".ttf" && !listed(list, "fonts/" + entry.path().filename().string()))
            missing.push_back("fonts/" + entry.path().filename().string());
    std::string names;
    for (const std::string& m : missing) names += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << "not in web/start_files.txt:" << names;

    // A name that matches no file would leave something out unnoticed.
    for (const std::string& entry : list) {
        const fs::path p = fs::path(TESSARINE_SOURCE_DATA) / entry;
        const bool there = entry.ends_with("/*") ? fs::is_directory(p.parent_path()) : fs::is_regular_file(p);
        EXPECT_TRUE(there) << entry;
    }
}

}  // namespace
}  // namespace tess
