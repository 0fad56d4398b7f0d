// The browser fetches most pictures after the first frame. A picture whose file is still on its
// way is drawn as a placeholder and read once it is there (read ahead again, if it was read ahead
// while on its way); one that will never come is given up.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/headless.hpp"

namespace tess {
namespace {

namespace fs = std::filesystem;

constexpr int kW = 160, kH = 120;

// A data folder with the real catalogue and only the pictures named.
fs::path data_with(const std::string& tag, const std::vector<std::string>& pictures) {
    const fs::path dir = fs::temp_directory_path() / ("tessarine-arriving-" + tag);
    fs::remove_all(dir);
    fs::create_directories(dir / "pictures");
    fs::copy(fs::path(TESSARINE_SOURCE_DATA) / "catalogue", dir / "catalogue", fs::copy_options::recursive);
    for (const std::string& p : pictures)
        fs::copy_file(fs::path(TESSARINE_SOURCE_DATA) / "pictures" / (p + ".png"), dir / "pictures" / (p + ".png"));
    return dir;
}

std::vector<Uint32> draw(HeadlessPlatform& hp, const Picture& pic) {
    SdlCanvas& c = hp.canvas();
    c.set_drawing(true);
    c.begin_frame(kW, kH);
    c.begin_world(ViewRect{0, 0, kW, kH, 0});
    c.picture(pic, 0, kW / 2.0, kH / 2.0, 1, 1, 0, Colour{}, 1);
    c.end_frame();
    std::vector<Uint32> px(size_t(kW) * kH);
    SDL_RenderReadPixels(hp.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), kW * 4);
    return px;
}

TEST(PicturesOnTheirWay, OneStillOnItsWayIsReadWhenItArrivesAndOneThatNeverComesIsGivenUp) {
    const fs::path dir = data_with("late", {});
    const Catalogue cat = Catalogue::load(dir.string());
    const Picture* late = cat.picture("button_start");
    const Picture* lost = cat.picture("button_quit");
    ASSERT_TRUE(late && lost);
    const std::string late_path = cat.data_dir() + "/pictures/button_start.png";

    HeadlessPlatform hp(cat, kW, kH, true);
    std::set<std::string> on_the_way = {late_path};
    hp.canvas().arriving = [&](const std::string& path) { return on_the_way.count(path) > 0; };
    hp.canvas().queue_pictures({late->index, lost->index});
    EXPECT_EQ(hp.canvas().prepare_pictures(2), 0);
    EXPECT_FALSE(hp.canvas().picture_read(late->index)) << "on its way: to be read again";
    EXPECT_TRUE(hp.canvas().picture_read(lost->index)) << "not coming: tried once";
    const std::vector<Uint32> waiting = draw(hp, *late);
    EXPECT_FALSE(hp.canvas().picture_read(late->index));

    EXPECT_EQ(hp.canvas().prepare_pictures(0), 0) << "nothing to read ahead while it is on its way";

    // Once it has come, the read-ahead finds it queued again and reads it before it is drawn.
    fs::copy_file(fs::path(TESSARINE_SOURCE_DATA) / "pictures/button_start.png", late_path);
    on_the_way.clear();
    EXPECT_EQ(hp.canvas().prepare_pictures(0), 1);
    EXPECT_EQ(hp.canvas().prepare_pictures(1), 0);
    EXPECT_TRUE(hp.canvas().picture_read(late->index));
    const std::vector<Uint32> arrived = draw(hp, *late);

    // Drawn as by a canvas that had the file from the start; the placeholder was something else.
    const fs::path full = data_with("there", {"button_start"});
    const Catalogue there = Catalogue::load(full.string());
    HeadlessPlatform from_start(there, kW, kH, true);
    const std::vector<Uint32> expected = draw(from_start, *there.picture("button_start"));
    EXPECT_EQ(arrived, expected);
    EXPECT_NE(waiting, expected);
    fs::remove_all(dir);
    fs::remove_all(full);
}

}  // namespace
}  // namespace tess
