// assets.hpp: the catalogue that names every picture, sound and font the game uses.
#pragma once
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tess {

// A picture's geometry in world pixels. Its PNG is a horizontal strip of
// `frames` frames drawn at `scale` pixels per world pixel.
struct Picture {
    std::string name;
    int frames = 1;
    double width = 32, height = 32;
    double origin_x = 0, origin_y = 0;
    double bbox_left = 0, bbox_top = 0, bbox_right = 32, bbox_bottom = 32;
    int scale = 4;
    int index = -1;  // position in the catalogue, handy for renderer caches
    bool read_ahead = false;  // drawn by name on any level: read at start-up with the screen's own
};

struct SoundInfo {
    std::string name;
    int group = 1;  // 1 effects, 2 music
    double seconds = 1;
    std::string file;  // relative to the data folder
};

struct FontInfo {
    std::string name;
    std::string file;  // relative to the data folder
    int pixel_size = 16;
};

class Catalogue {
public:
    // Reads data/catalogue/{pictures,sounds,fonts}.txt. Missing files leave the
    // section empty; a malformed line is reported in `errors` and skipped.
    static Catalogue load(const std::string& data_dir);

    const Picture* picture(std::string_view name) const;
    const SoundInfo* sound(std::string_view name) const;
    const FontInfo* font(std::string_view name) const;
    const std::deque<Picture>& pictures() const { return pictures_; }
    const std::vector<SoundInfo>& sounds() const { return sounds_; }
    const std::vector<FontInfo>& fonts() const { return fonts_; }
    const std::string& data_dir() const { return data_dir_; }
    std::vector<std::string> errors;

    // Adds a picture by hand (fixtures and tests).
    void add_picture(Picture p);
    void add_sound(SoundInfo s);
    void add_font(FontInfo f);

private:
    std::string data_dir_;
    std::deque<Picture> pictures_;  // deque: pieces keep pointers into it
    std::vector<SoundInfo> sounds_;
    std::vector<FontInfo> fonts_;
    std::map<std::string, int, std::less<>> picture_index_, sound_index_, font_index_;
};

}  // namespace tess
