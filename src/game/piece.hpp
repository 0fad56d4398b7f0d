// piece.hpp: the plain record every thing in the game is made of.
#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/field.hpp"

namespace tess {

class Game;
struct Picture;

using PieceId = uint32_t;  // 0 means "no piece"
using KindId = int;  // index in the kind registry, -1 for none
constexpr int kTimerCount = 12;

struct Colour {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Colour&) const = default;
};
constexpr Colour kWhite{255, 255, 255};
constexpr Colour kBlack{0, 0, 0};
constexpr Colour hex_colour(uint32_t rgb) { return Colour{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)}; }

// World-space collision box; right and bottom are exclusive.
struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
    bool overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
    bool contains(double x, double y) const { return x >= left && x < right && y >= top && y < bottom; }
};

struct Piece {
    PieceId id = 0;
    KindId kind = -1;
    bool alive = true;
    bool active = true;  // false while frozen: no updates, drawing or collisions

    // Drawing.
    const Picture* picture = nullptr;
    const Picture* mask = nullptr;  // collision picture when it differs from the drawn one
    double frame = 0;  // image index; advanced by frame_speed every frame
    double frame_speed = 1;
    double xscale = 1, yscale = 1;
    double angle = 0;  // degrees, counterclockwise
    double alpha = 1;
    Colour blend = kWhite;
    double depth = 0;  // larger is drawn first
    bool visible = true;

    std::array<int, kTimerCount> timer{};  // -1 idle; filled in by Game::create

    // Position: writes go through the setters so the collision index stays true.
    double x() const { return x_; }
    double y() const { return y_; }
    double xstart = 0, ystart = 0;  // where the piece was created
    void set_pos(double x, double y);
    void set_x(double x) { set_pos(x, y_); }
    void set_y(double y) { set_pos(x_, y); }
    void set_scale(double xs, double ys);
    void set_picture(const Picture* pic);
    void set_mask(const Picture* pic);
    // Collision box in world pixels (empty when the piece has no picture).
    Box box() const { return box_at(x_, y_); }
    Box box_at(double x, double y) const;
    double width() const;  // drawn picture size times scale
    double height() const;
    int frame_count() const;

    // Own fields: numbers (flags are numbers above 0.5, piece handles are ids).
    double& operator[](FieldKey k);
    double get(FieldKey k, double fallback = 0) const;
    bool has(FieldKey k) const;
    // True when the piece's kind declares the field (a piece outside a game declares every field).
    bool declares(FieldKey k) const;
    void set(FieldKey k, double v) { (*this)[k] = v; }
    // A flag field: on above 0.5.
    bool flag(FieldKey k) const { return get(k) > 0.5; }
    // A whole-number field (a shape code, a state, a direction), rounded to the nearest.
    int get_int(FieldKey k, double fallback = 0) const { return int(std::lround(get(k, fallback))); }
    // Text fields (dialog lines, captions).
    const std::string& text(FieldKey k) const;
    void set_text(FieldKey k, std::string v);

#if TESSARINE_CHECK_FIELDS
    void check_field(FieldKey k) const;
#else
    void check_field(FieldKey) const {}
#endif

    // Internal: the owning game keeps the collision index in step.
    Game* game_ = nullptr;
    double x_ = 0, y_ = 0;
    std::vector<std::pair<uint32_t, double>> fields_;
    std::vector<std::pair<uint32_t, std::string>> texts_;
    int index_slot_ = -1;  // bookkeeping of the collision index
};

}  // namespace tess
