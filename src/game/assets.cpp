// assets.cpp: reading the asset catalogue files.
#include "game/assets.hpp"
#include "game/level_file.hpp"

#include <sstream>

namespace tess {

namespace {

// Words break at any run of whitespace, so tabs and a trailing carriage return disappear and a
// blank line gives an empty list. No catalogue name or file name can therefore contain a space.
std::vector<std::string> split_words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// Calls fn(words, line_number) for every non-empty, non-comment line.
template <class Fn>
void each_line(const std::string& path, Fn fn) {
    // Bounded like every file the game reads: a catalogue that is a device would never end.
    const auto text = read_text_file(path);
    // An unreadable file just makes no calls: the section stays empty and nothing is added to
    // `errors`.
    if (!text) return;
    std::istringstream in(*text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are dropped, so the numbers in error messages
        // match the lines of the file.
        ++n;
        // Cuts at the first # anywhere in the line, so a comment may follow an entry but no name
        // may contain that character.
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        auto words = split_words(line);
        if (!words.empty()) fn(words, n);
    }
}

}  // namespace

Catalogue Catalogue::load(const std::string& data_dir) {
    Catalogue c;
    c.data_dir_ = data_dir;
    const std::string dir = data_dir + "/catalogue/";
    // Shared by all calls of the lambda below: a "scale N" line changes it for the pictures after
    // it, until the next such line.
    int default_scale = 4;
    each_line(dir + "pictures.txt", [&](const std::vector<std::string>& w, int n) {
        auto where = "pictures.txt:" + std::to_string(n) + ": ";
        double v = 0;
        if (w[0] == "scale" && w.size() == 2 && parse_number(w[1], v)) {
            default_scale = int(v);
            return;
        }
        Picture p;
        p.scale = default_scale;
        std::vector<double> nums;
        for (size_t i = 1; i < w.size(); ++i) {
            // Overrides the scale for this picture only. With an unreadable number after the
            // equals sign, the word falls through to the last branch and the whole line is
            // rejected.
            if (w[i].rfind("scale=", 0) == 0 && parse_number(w[i].substr(6), v)) {
                p.scale = int(v);
            } else if (w[i] == "ahead") {
                p.read_ahead = true;
            } else if (parse_number(w[i], v)) {
                nums.push_back(v);
            } else {
                c.errors.push_back(where + "not a number: " + w[i]);
                return;
            }
        }
        // Only plain numbers are counted, so "ahead" and "scale=" may stand anywhere after the
        // name. "door 4 32 64 16 60" has five: 4 frames of 32x64, origin (16, 60), and a bounding
        // box defaulting to 0, 0, 32, 64.
        if (nums.size() != 5 && nums.size() != 9) {
            c.errors.push_back(where + "expected NAME FRAMES W H OX OY [BBOX x4]");
            return;
        }
        p.name = w[0];
        // A count of zero or less becomes one frame.
        p.frames = std::max(1, int(nums[0]));
        p.width = nums[1];
        p.height = nums[2];
        p.origin_x = nums[3];
        p.origin_y = nums[4];
        if (nums.size() == 9) {
            p.bbox_left = nums[5];
            p.bbox_top = nums[6];
            p.bbox_right = nums[7];
            p.bbox_bottom = nums[8];
        } else {
            p.bbox_left = 0;
            p.bbox_top = 0;
            p.bbox_right = p.width;
            p.bbox_bottom = p.height;
        }
        c.add_picture(std::move(p));
    });
    each_line(dir + "sounds.txt", [&](const std::vector<std::string>& w, int n) {
        double group = 0, secs = 0;
        // The word count is tested first, so the indexing after it stays in range.
        if (w.size() != 4 || !parse_number(w[1], group) || !parse_number(w[2], secs)) {
            c.errors.push_back("sounds.txt:" + std::to_string(n) + ": expected NAME GROUP SECONDS FILE");
            return;
        }
        c.add_sound({w[0], int(group), secs, w[3]});
    });
    each_line(dir + "fonts.txt", [&](const std::vector<std::string>& w, int n) {
        double size = 0;
        if (w.size() != 3 || !parse_number(w[2], size)) {
            c.errors.push_back("fonts.txt:" + std::to_string(n) + ": expected NAME FILE PIXEL_SIZE");
            return;
        }
        c.add_font({w[0], w[1], int(size)});
    });
    return c;
}

// A repeated name overwrites the earlier entry in its slot, keeping its index, so pointers to that
// picture stay valid and see the new data.
void Catalogue::add_picture(Picture p) {
    if (auto it = picture_index_.find(p.name); it != picture_index_.end()) {
        p.index = it->second;
        pictures_[it->second] = std::move(p);
        return;
    }
    p.index = int(pictures_.size());
    // The name must be copied into the index before the next line moves the picture away.
    picture_index_.emplace(p.name, p.index);
    pictures_.push_back(std::move(p));
}

// Here too the last entry for a name wins. Growing the vector can move its elements, so pointers
// from sound() may not outlive a later addition.
void Catalogue::add_sound(SoundInfo s) {
    if (auto it = sound_index_.find(s.name); it != sound_index_.end()) {
        sounds_[it->second] = std::move(s);
        return;
    }
    sound_index_.emplace(s.name, int(sounds_.size()));
    sounds_.push_back(std::move(s));
}

void Catalogue::add_font(FontInfo f) {
    if (auto it = font_index_.find(f.name); it != font_index_.end()) {
        fonts_[it->second] = std::move(f);
        return;
    }
    font_index_.emplace(f.name, int(fonts_.size()));
    fonts_.push_back(std::move(f));
}

// Returns null for an unknown name. The map's transparent comparison looks up a string_view
// without building a string.
const Picture* Catalogue::picture(std::string_view name) const {
    auto it = picture_index_.find(name);
    return it == picture_index_.end() ? nullptr : &pictures_[it->second];
}
const SoundInfo* Catalogue::sound(std::string_view name) const {
    auto it = sound_index_.find(name);
    return it == sound_index_.end() ? nullptr : &sounds_[it->second];
}
const FontInfo* Catalogue::font(std::string_view name) const {
    auto it = font_index_.find(name);
    return it == font_index_.end() ? nullptr : &fonts_[it->second];
}

}  // namespace tess
