#pragma once
// The art tool's drawing surface: a float RGBA picture (premultiplied) filled with shapes given
// as signed distances (negative inside, in pixels), anti-aliased over one pixel. Everything the
// tool draws goes through here, so one run on the same machine gives the same bytes.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace artgen {

// A colour with straight alpha, each channel 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

Color rgb(int r, int g, int b, int a = 255);
Color withAlpha(Color c, float a);
Color mix(Color a, Color b, float t);   // t 0: a, t 1: b (alpha mixed too)
Color shade(Color c, float factor);     // colour channels times the factor, clamped
Color lighten(Color c, float t);        // towards white
Color darken(Color c, float t);         // towards black

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Box grown(float by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
};
Box unite(const Box& a, const Box& b);

// A signed distance field with the box outside which it is surely positive.
class Shape {
public:
    using Distance = std::function<float(float x, float y)>;
    Shape() = default;
    Shape(Distance distance, Box bounds) : distance_(std::move(distance)), bounds_(bounds) {}
    float operator()(float x, float y) const { return distance_(x, y); }
    const Box& bounds() const { return bounds_; }
    bool empty() const { return !distance_; }

private:
    Distance distance_;
    Box bounds_;
};

// A colour at each point; `at` may look at the signed distance of the shape being filled.
class Paint {
public:
    using Fn = std::function<Color(float x, float y, float distance)>;
    Paint(Color solid);  // NOLINT: a colour is a paint
    Paint(Fn fn) : fn_(std::move(fn)) {}  // NOLINT
    Color at(float x, float y, float distance) const { return fn_ ? fn_(x, y, distance) : solid_; }

private:
    Color solid_;
    Fn fn_;
};

Paint vertical(Color top, Color bottom, float y0, float y1);
Paint horizontal(Color left, Color right, float x0, float x1);
Paint radial(Color inner, Color outer, float cx, float cy, float radius);
Paint linear(Color from, Color to, float ax, float ay, float bx, float by);

// An alpha mask (coverage 0..1), such as rendered text.
struct Mask {
    int width = 0, height = 0;
    std::vector<float> alpha;
    float at(int x, int y) const { return alpha[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    Box box() const { return {0, 0, float(width_), float(height_)}; }

    // Fills where the shape is negative, with a soft edge of `feather` pixels.
    void fill(const Shape& shape, const Paint& paint, float opacity = 1, float feather = 1);
    // A soft glow outside the shape: alpha falls from `colour.a` at the edge to 0 at `radius`.
    void glow(const Shape& shape, Color colour, float radius);
    // A blurred, offset copy of the shape below what comes next.
    void shadow(const Shape& shape, float dx, float dy, float blur, Color colour);
    // Paints the mask's coverage at (x, y) (its top-left corner).
    void fillMask(const Mask& mask, float x, float y, const Paint& paint, float opacity = 1);
    // Composites another canvas with its top-left corner at (x, y), optionally scaled (bilinear).
    void draw(const Canvas& other, float x, float y, float opacity = 1);
    void drawScaled(const Canvas& other, const Box& to, float opacity = 1);
    // Multiplies every pixel's colour (not alpha) by the paint's colour, where `inside` is negative.
    void tint(const Shape& inside, const Paint& paint, float amount);

    // Blends one pixel (coverage 0..1), for painters that work pixel by pixel.
    void put(int x, int y, Color c, float coverage = 1) { blend(x, y, c, coverage); }
    // Keeps the picture only where the shape is (soft at its edge).
    void clip(const Shape& keep);
    // Every colour moved towards white by t (alpha kept).
    void brighten(float t);
    // The alpha, grown by `radius` pixels (each pixel takes the largest alpha within the radius).
    Mask alphaMask(int radius) const;

    Canvas flippedHorizontally() const;
    Canvas cropped(int x, int y, int width, int height) const;
    // The smallest box holding every pixel whose alpha is above 1/255 (empty: 0 size).
    void opaqueBounds(int& x, int& y, int& width, int& height) const;

    // 8-bit RGBA, straight alpha, rows from the top; fully transparent pixels are all zero.
    std::vector<std::uint8_t> rgba8() const;
    Color pixel(int x, int y) const;  // straight alpha

private:
    void blend(int x, int y, Color c, float coverage);
    int width_ = 0, height_ = 0;
    std::vector<float> px_;  // premultiplied RGBA
};

// Encodes 8-bit RGBA as PNG (colour type 6, or 2 when every pixel is opaque), deterministic.
std::vector<std::uint8_t> encodePng(const std::vector<std::uint8_t>& rgba, int width, int height);
inline std::vector<std::uint8_t> encodePng(const Canvas& c) { return encodePng(c.rgba8(), c.width(), c.height()); }
// The game's collision file format (a map's terrain, the explosion mask): width and height as
// 32-bit big-endian integers, then a bit per pixel, most significant first, column by column
// with rows counted from the bottom; a bit is set where the picture is at least half opaque.
std::vector<std::uint8_t> encodeCollisionBits(const Canvas& picture);
// Encodes the colours of 8-bit RGBA as a baseline JPEG (through SDL2_image) at the quality (0..100).
std::vector<std::uint8_t> encodeJpeg(const std::vector<std::uint8_t>& rgba, int width, int height, int quality);

}  // namespace artgen
