/*
 * Paints shapes, masks and other canvases onto a grid of float pixels and turns the result into
 * bytes, a PNG or a bitmap of solid pixels. A Shape answers with the signed distance to its
 * outline, negative inside, and the drawing methods turn that into coverage; a Paint gives the
 * straight colour at a point. The pixels are held premultiplied by alpha, and the methods that
 * combine or change them rely on it. Later drawing lies over earlier drawing, so halos and shadows
 * come before the shape they belong to. Straight colours return when pixels are read through
 * pixel() or rgba8(), and encodePng works on the bytes of the latter.
 */
#include "Canvas.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace artgen {

namespace {

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

}  // namespace

// Takes channels from 0 to 255 and gives straight, not premultiplied, values, without clamping:
// 255, 51, 0 becomes 1, 0.2, 0.
Color rgb(int r, int g, int b, int a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
// Does not limit `t`, so a value outside 0 to 1 runs past the two colours. The gradients below
// clamp it before they call.
Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Clamped because a factor above 1 is allowed and brightens: 0.8 at 1.5 gives 1.2, held at 1.
// Alpha is left alone.
Color shade(Color c, float f) { return {clamp01(c.r * f), clamp01(c.g * f), clamp01(c.b * f), c.a}; }
// Goes the fraction `t` of the way to white: 0.2 at 0.5 becomes 0.6. With `t` from 0 to 1 the
// result stays in range without clamping, as it does in darken.
Color lighten(Color c, float t) { return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a}; }
Color darken(Color c, float t) { return {c.r * (1 - t), c.g * (1 - t), c.b * (1 - t), c.a}; }

// Takes the coordinates as they are, so a box without area still stretches the result to where it
// lies.
Box unite(const Box& a, const Box& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

Paint::Paint(Color solid) : solid_(solid) {}

// Beyond y0 and y1 the end colours carry on. y1 may lie above y0: the negative span turns the
// gradient round, and from 20 to 10 the middle is still at 15. Equal ends get a span of 1 instead
// of a division by zero. The lambda copies its values, so the paint does not depend on the
// caller's variables.
Paint vertical(Color top, Color bottom, float y0, float y1) {
    const float span = (y1 - y0) == 0 ? 1 : (y1 - y0);
    return Paint([=](float, float y, float) { return mix(top, bottom, clamp01((y - y0) / span)); });
}

Paint horizontal(Color left, Color right, float x0, float x1) {
    const float span = (x1 - x0) == 0 ? 1 : (x1 - x0);
    return Paint([=](float x, float, float) { return mix(left, right, clamp01((x - x0) / span)); });
}

// From `inner` at the centre to `outer` at the radius and everywhere past it. A radius of zero or
// less counts as 1, which avoids the division by zero.
Paint radial(Color inner, Color outer, float cx, float cy, float radius) {
    return Paint([=](float x, float y, float) {
        return mix(inner, outer, clamp01(std::hypot(x - cx, y - cy) / (radius > 0 ? radius : 1)));
    });
}

// Projects the point onto the line from a to b; dividing by the squared length makes the result 0
// at a and 1 at b. From 0, 0 to 10, 0 the point 5, 7 gives 50 / 100 = 0.5: moving sideways to the
// line does not change the colour.
Paint linear(Color from, Color to, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float length2 = (dx * dx + dy * dy) == 0 ? 1 : (dx * dx + dy * dy);
    return Paint([=](float x, float y, float) { return mix(from, to, clamp01(((x - ax) * dx + (y - ay) * dy) / length2)); });
}

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
    // Checked before the sizes are converted to size_t, where a negative one would turn into a
    // huge count. The new canvas is fully transparent.
    if (width <= 0 || height <= 0) throw std::runtime_error("canvas of no size");
    px_.assign(std::size_t(width) * std::size_t(height) * 4, 0.0f);
}

// Lays a straight colour over the pixel: the colour is multiplied by its alpha here, while the
// pixel already is. White at 0.5 over opaque black gives 0.5 in the colours and 0.5 + 1 x 0.5 = 1
// in alpha. The position is not checked, so callers have to clip to the canvas first.
void Canvas::blend(int x, int y, Color c, float coverage) {
    const float a = clamp01(c.a * coverage);
    if (a <= 0) return;
    float* p = &px_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4];
    const float keep = 1 - a;
    p[0] = c.r * a + p[0] * keep;
    p[1] = c.g * a + p[1] * keep;
    p[2] = c.b * a + p[2] * keep;
    p[3] = a + p[3] * keep;
}

void Canvas::fill(const Shape& shape, const Paint& paint, float opacity, float feather) {
    if (shape.empty() || opacity <= 0) return;
    // The bounds grow by the soft edge and a pixel to spare, so the edge is not cut off, and are
    // then limited to the canvas, which blend relies on.
    const Box b = shape.bounds().grown(feather + 1);
    const int x0 = std::max(0, int(std::floor(b.x0))), y0 = std::max(0, int(std::floor(b.y0)));
    const int x1 = std::min(width_, int(std::ceil(b.x1))), y1 = std::min(height_, int(std::ceil(b.y1)));
    for (int y = y0; y < y1; ++y) {
        // Distances are taken at the pixel's centre, half a pixel in from its corner.
        const float cy = float(y) + 0.5f;
        for (int x = x0; x < x1; ++x) {
            const float cx = float(x) + 0.5f;
            const float d = shape(cx, cy);
            const float cover = clamp01(0.5f - d / feather);
            if (cover <= 0) continue;
            // The paint also receives the distance, so a colour can follow the outline and not
            // just the position.
            blend(x, y, paint.at(cx, cy, d), cover * opacity);
        }
    }
}

// Full strength inside the shape, fading outside with the square of what remains: at a radius of
// 10, a distance of 5 gives 0.5 x 0.5 = 0.25. The inside is painted too, so a glow laid after its
// shape would cover it.
void Canvas::glow(const Shape& shape, Color colour, float radius) {
    if (shape.empty() || radius <= 0) return;
    const Box b = shape.bounds().grown(radius + 1);
    const int x0 = std::max(0, int(std::floor(b.x0))), y0 = std::max(0, int(std::floor(b.y0)));
    const int x1 = std::min(width_, int(std::ceil(b.x1))), y1 = std::min(height_, int(std::ceil(b.y1)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float d = shape(float(x) + 0.5f, float(y) + 0.5f);
            if (d >= radius) continue;
            const float t = d <= 0 ? 1 : 1 - d / radius;
            blend(x, y, colour, t * t);
        }
    }
}

// Moves the shape by asking for its distance at the point shifted back by dx, dy; the box has to
// move the other way, with the shadow. A blur below 1 is raised to 1, which keeps an ordinary
// smooth edge and the divisor above zero.
void Canvas::shadow(const Shape& shape, float dx, float dy, float blur, Color colour) {
    if (shape.empty()) return;
    const float feather = std::max(1.0f, blur);
    Box b = shape.bounds();
    b = {b.x0 + dx, b.y0 + dy, b.x1 + dx, b.y1 + dy};
    b = b.grown(feather + 1);
    const int x0 = std::max(0, int(std::floor(b.x0))), y0 = std::max(0, int(std::floor(b.y0)));
    const int x1 = std::min(width_, int(std::ceil(b.x1))), y1 = std::min(height_, int(std::ceil(b.y1)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float d = shape(float(x) + 0.5f - dx, float(y) + 0.5f - dy);
            const float cover = clamp01(0.5f - d / feather);
            if (cover > 0) blend(x, y, colour, cover);
        }
    }
}

// One mask cell covers one canvas pixel: the position is rounded to whole pixels, halves away from
// zero, so a mask at 3.5 starts at 4 and is not resampled. The paint gets a distance of 0, since a
// mask has no outline to measure from.
void Canvas::fillMask(const Mask& mask, float x, float y, const Paint& paint, float opacity) {
    const int ox = int(std::lround(x)), oy = int(std::lround(y));
    for (int j = 0; j < mask.height; ++j) {
        const int py = oy + j;
        if (py < 0 || py >= height_) continue;
        for (int i = 0; i < mask.width; ++i) {
            const int px = ox + i;
            if (px < 0 || px >= width_) continue;
            const float cover = mask.at(i, j) * opacity;
            if (cover <= 0) continue;
            blend(px, py, paint.at(float(px) + 0.5f, float(py) + 0.5f, 0), cover);
        }
    }
}

// The source is premultiplied already, so its colours are multiplied by the opacity alone; using
// alpha again would darken soft edges. Red at alpha 0.5 is stored as 0.5, and at opacity 0.5 adds
// 0.25 while 0.75 of the pixel below stays. `other` has to be another canvas: drawn onto itself,
// it would be read after being partly overwritten.
void Canvas::draw(const Canvas& other, float x, float y, float opacity) {
    const int ox = int(std::lround(x)), oy = int(std::lround(y));
    for (int j = 0; j < other.height_; ++j) {
        const int py = oy + j;
        if (py < 0 || py >= height_) continue;
        for (int i = 0; i < other.width_; ++i) {
            const int px = ox + i;
            if (px < 0 || px >= width_) continue;
            const float* s = &other.px_[(std::size_t(j) * std::size_t(other.width_) + std::size_t(i)) * 4];
            const float a = s[3] * opacity;
            if (a <= 0) continue;
            float* d = &px_[(std::size_t(py) * std::size_t(width_) + std::size_t(px)) * 4];
            const float keep = 1 - a;
            d[0] = s[0] * opacity + d[0] * keep;
            d[1] = s[1] * opacity + d[1] * keep;
            d[2] = s[2] * opacity + d[2] * keep;
            d[3] = a + d[3] * keep;
        }
    }
}

// `sx` and `sy` are source pixels to one destination pixel. Shrinking 100 to 40 gives 2.5, hence 3
// taps across; enlarging gives 1. The box must have a width and a height, as both are divisors.
void Canvas::drawScaled(const Canvas& other, const Box& to, float opacity) {
    const float sx = float(other.width_) / to.width(), sy = float(other.height_) / to.height();
    // Taps per destination pixel: enough to average the source area when shrinking.
    const int tapsX = std::max(1, int(std::ceil(sx))), tapsY = std::max(1, int(std::ceil(sy)));
    const int x0 = std::max(0, int(std::floor(to.x0))), y0 = std::max(0, int(std::floor(to.y0)));
    const int x1 = std::min(width_, int(std::ceil(to.x1))), y1 = std::min(height_, int(std::ceil(to.y1)));
    auto sample = [&](float u, float v, float out[4]) {  // bilinear, premultiplied, clamped to the edge
        // A pixel's centre lies at half a unit, so after the shift whole numbers mean centres. A
        // `u` of 1 becomes 0.5 and takes half of pixel 0 and half of pixel 1.
        u -= 0.5f;
        v -= 0.5f;
        const int iu = int(std::floor(u)), iv = int(std::floor(v));
        const float fu = u - float(iu), fv = v - float(iv);
        for (int c = 0; c < 4; ++c) out[c] = 0;
        // The two bits of `k` pick one of the four neighbours, the low bit across and the high bit
        // down. Clamping repeats the border pixel, so the edge does not fade towards nothing.
        for (int k = 0; k < 4; ++k) {
            const int ux = std::clamp(iu + (k & 1), 0, other.width_ - 1);
            const int vy = std::clamp(iv + (k >> 1), 0, other.height_ - 1);
            const float w = ((k & 1) ? fu : 1 - fu) * ((k >> 1) ? fv : 1 - fv);
            const float* s = &other.px_[(std::size_t(vy) * std::size_t(other.width_) + std::size_t(ux)) * 4];
            for (int c = 0; c < 4; ++c) out[c] += s[c] * w;
        }
    };
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (int ty = 0; ty < tapsY; ++ty) {
                for (int tx = 0; tx < tapsX; ++tx) {
                    // The taps stand at even steps within the destination pixel. At a scale of 2
                    // with two taps, the box's first pixel reads at 0.25 x 2 = 0.5 and 0.75 x 2 =
                    // 1.5, the centres of the first two source pixels.
                    const float u = (float(x) + (float(tx) + 0.5f) / float(tapsX) - to.x0) * sx;
                    const float v = (float(y) + (float(ty) + 0.5f) / float(tapsY) - to.y0) * sy;
                    // A skipped tap still counts in `n` below, so a pixel the box covers in part
                    // becomes fainter in proportion. With the left edge at 10.5 and two taps,
                    // pixel 10 loses one and is drawn at half strength.
                    if (u < 0 || v < 0 || u > float(other.width_) || v > float(other.height_)) continue;
                    float s[4];
                    sample(u, v, s);
                    for (int c = 0; c < 4; ++c) sum[c] += s[c];
                }
            }
            const float n = float(tapsX * tapsY);
            const float a = sum[3] / n * opacity;
            if (a <= 0) continue;
            float* d = &px_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4];
            const float keep = 1 - a;
            for (int c = 0; c < 3; ++c) d[c] = sum[c] / n * opacity + d[c] * keep;
            d[3] = a + d[3] * keep;
        }
    }
}

void Canvas::tint(const Shape& inside, const Paint& paint, float amount) {
    const Box b = inside.bounds().grown(2);
    const int x0 = std::max(0, int(std::floor(b.x0))), y0 = std::max(0, int(std::floor(b.y0)));
    const int x1 = std::min(width_, int(std::ceil(b.x1))), y1 = std::min(height_, int(std::ceil(b.y1)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float cx = float(x) + 0.5f, cy = float(y) + 0.5f;
            const float d = inside(cx, cy);
            const float cover = clamp01(0.5f - d) * amount;
            if (cover <= 0) continue;
            const Color c = paint.at(cx, cy, d);
            float* p = &px_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4];
            p[0] *= 1 - cover + cover * c.r;
            p[1] *= 1 - cover + cover * c.g;
            p[2] *= 1 - cover + cover * c.b;
        }
    }
}

// Walks the whole canvas and not the shape's bounds, because the pixels outside are the ones to
// erase. All four values shrink together, which keeps the pixel premultiplied.
void Canvas::clip(const Shape& keep) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const float cover = clamp01(0.5f - keep(float(x) + 0.5f, float(y) + 0.5f));
            if (cover >= 1) continue;
            float* p = &px_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4];
            for (int c = 0; c < 4; ++c) p[c] *= cover;
        }
}

// In premultiplied form white equals alpha, so the colours move towards alpha and not towards 1:
// 0.2 at alpha 0.5 with `t` 0.5 becomes 0.35. A transparent pixel does not change.
void Canvas::brighten(float t) {
    for (std::size_t i = 0; i < px_.size(); i += 4)
        for (int c = 0; c < 3; ++c) px_[i + std::size_t(c)] += (px_[i + 3] - px_[i + std::size_t(c)]) * t;
}

// Each cell takes the largest alpha within `radius` pixels across and down; a radius of 0 copies
// the alpha. The mask is as large as the canvas, so growth past the border is lost and the picture
// needs a margin of at least the radius. Two passes read 2 x 7 = 14 cells a pixel at radius 3,
// where one pass over the square would read 49.
Mask Canvas::alphaMask(int radius) const {
    // Grown in two passes (rows, then columns): a square neighbourhood, enough for a halo.
    Mask rows{width_, height_, std::vector<float>(std::size_t(width_) * std::size_t(height_), 0)};
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            float best = 0;
            for (int dx = -radius; dx <= radius; ++dx) {
                const int sx = x + dx;
                if (sx >= 0 && sx < width_) best = std::max(best, px_[(std::size_t(y) * std::size_t(width_) + std::size_t(sx)) * 4 + 3]);
            }
            rows.alpha[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = best;
        }
    // The second pass reads `rows` and writes elsewhere; writing into `rows` would spread values
    // already grown and carry them too far.
    Mask out{width_, height_, std::vector<float>(rows.alpha.size(), 0)};
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            float best = 0;
            for (int dy = -radius; dy <= radius; ++dy) {
                const int sy = y + dy;
                if (sy >= 0 && sy < height_) best = std::max(best, rows.at(x, sy));
            }
            out.alpha[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = best;
        }
    return out;
}

// Column x lands in column width - 1 - x, so in a canvas of four, 0 and 3 change places.
Canvas Canvas::flippedHorizontally() const {
    Canvas out(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            std::memcpy(&out.px_[(std::size_t(y) * std::size_t(width_) + std::size_t(width_ - 1 - x)) * 4],
                        &px_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4], 4 * sizeof(float));
    return out;
}

// The window may reach past the canvas on any side, and what lies outside stays transparent. A
// width or height of zero or less throws in the constructor.
Canvas Canvas::cropped(int x, int y, int width, int height) const {
    Canvas out(width, height);
    for (int j = 0; j < height; ++j) {
        if (y + j < 0 || y + j >= height_) continue;
        for (int i = 0; i < width; ++i) {
            if (x + i < 0 || x + i >= width_) continue;
            std::memcpy(&out.px_[(std::size_t(j) * std::size_t(width) + std::size_t(i)) * 4],
                        &px_[(std::size_t(y + j) * std::size_t(width_) + std::size_t(x + i)) * 4], 4 * sizeof(float));
        }
    }
    return out;
}

// A pixel counts from an alpha of 1/255 up, so fainter traces of a soft edge do not widen the box.
void Canvas::opaqueBounds(int& x, int& y, int& width, int& height) const {
    int minX = width_, minY = height_, maxX = -1, maxY = -1;
    for (int j = 0; j < height_; ++j)
        for (int i = 0; i < width_; ++i)
            if (px_[(std::size_t(j) * std::size_t(width_) + std::size_t(i)) * 4 + 3] * 255.0f >= 1.0f) {
                minX = std::min(minX, i);
                maxX = std::max(maxX, i);
                minY = std::min(minY, j);
                maxY = std::max(maxY, j);
            }
    // With nothing visible all four are 0. Passing that on to cropped() throws, so a caller has to
    // test the width first.
    if (maxX < 0) {
        x = y = width = height = 0;
        return;
    }
    x = minX;
    y = minY;
    // Both ends are included: columns 3 to 7 are 5 wide.
    width = maxX - minX + 1;
    height = maxY - minY + 1;
}

// Divides alpha back out to give the straight colour, with zeros for a transparent pixel, where
// there is nothing to divide by. The position is not checked.
Color Canvas::pixel(int x, int y) const {
    const float* p = &px_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4];
    if (p[3] <= 0) return {0, 0, 0, 0};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

// Values are limited to 0 to 1 here, as the drawing does not hold colours in range. A stored red
// of 0.25 at alpha 0.5 is a straight 0.5 and becomes 128.
std::vector<std::uint8_t> Canvas::rgba8() const {
    std::vector<std::uint8_t> out(std::size_t(width_) * std::size_t(height_) * 4);
    auto byte = [](float v) { return std::uint8_t(std::lround(clamp01(v) * 255.0f)); };
    for (std::size_t i = 0; i < std::size_t(width_) * std::size_t(height_); ++i) {
        const float* p = &px_[i * 4];
        const std::uint8_t a = byte(p[3]);
        // Also guards the divisions below: a byte that is not 0 means an alpha above zero.
        if (a == 0) continue;  // stays all zero
        out[i * 4 + 0] = byte(p[0] / p[3]);
        out[i * 4 + 1] = byte(p[1] / p[3]);
        out[i * 4 + 2] = byte(p[2] / p[3]);
        out[i * 4 + 3] = a;
    }
    return out;
}

// ---- PNG

namespace {

// Highest byte first, the order PNG wants for its numbers: 258 is written as 0, 0, 1, 2.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v >> 24));
    out.push_back(std::uint8_t(v >> 16));
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v));
}

// Writes length, kind, data and checksum. The length counts the data alone while the checksum
// covers kind and data, which is why `start` is taken after the length is written.
void chunk(std::vector<std::uint8_t>& out, const char* kind, const std::vector<std::uint8_t>& data) {
    put32(out, std::uint32_t(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), kind, kind + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0, out.data() + start, uInt(out.size() - start));
    put32(out, std::uint32_t(crc));
}

// Picks the neighbour closest to a + b - c. Ties go to a, then b, and a decoder repeats the same
// choice, so the order of the tests must stay. For 10, 20, 15 the estimate is 15 and c wins.
int paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

}  // namespace

// Eight bytes of width and height, highest byte first, then one bit a pixel, set where alpha is
// 128 or more. The bits run column by column, upwards from the bottom row, without padding between
// columns. At a height of 10, the bottom pixel of column 1 is bit 10: byte 8 + 1, mask 0x80 >> 2 =
// 0x20.
std::vector<std::uint8_t> encodeCollisionBits(const Canvas& picture) {
    const int w = picture.width(), h = picture.height();
    const auto rgba = picture.rgba8();
    // Rounded up to whole bytes: 3 x 3 pixels need 9 bits and so 2 bytes.
    std::vector<std::uint8_t> out(8 + (std::size_t(w) * std::size_t(h) + 7) / 8, 0);
    for (int i = 0; i < 4; ++i) {
        out[std::size_t(i)] = std::uint8_t(std::uint32_t(w) >> (24 - 8 * i));
        out[std::size_t(4 + i)] = std::uint8_t(std::uint32_t(h) >> (24 - 8 * i));
    }
    for (int x = 0; x < w; ++x)
        for (int r = 0; r < h; ++r) {
            if (rgba[(std::size_t(r) * std::size_t(w) + std::size_t(x)) * 4 + 3] < 128) continue;
            const std::size_t bit = std::size_t(x) * std::size_t(h) + std::size_t(h - 1 - r);  // rows count from the bottom
            out[8 + bit / 8] |= std::uint8_t(0x80 >> (bit % 8));
        }
    return out;
}

// Expects exactly width x height x 4 bytes, since the row buffer is sized from the dimensions but
// filled from the data. A picture with every alpha at 255 is written without the alpha channel, a
// quarter less to compress.
std::vector<std::uint8_t> encodePng(const std::vector<std::uint8_t>& rgba, int width, int height) {
    bool opaque = true;
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) {
            opaque = false;
            break;
        }
    const int channels = opaque ? 3 : 4;
    const std::size_t stride = std::size_t(width) * std::size_t(channels);
    std::vector<std::uint8_t> rows(std::size_t(height) * stride);
    for (std::size_t i = 0, o = 0; i < rgba.size(); i += 4) {
        for (int c = 0; c < channels; ++c) rows[o++] = rgba[i + std::size_t(c)];
    }
    // Each row gets the filter whose output has the smallest sum of magnitudes.
    std::vector<std::uint8_t> filtered;
    filtered.reserve(std::size_t(height) * (stride + 1));
    std::vector<std::uint8_t> candidate(stride), best(stride);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = &rows[std::size_t(y) * stride];
        const std::uint8_t* up = y > 0 ? &rows[std::size_t(y - 1) * stride] : nullptr;
        // -1 means no filter has been scored yet, so filter 0 is always taken first. A later one
        // has to be strictly better, and a tie keeps the lower number.
        long bestScore = -1;
        int bestFilter = 0;
        for (int filter = 0; filter < 5; ++filter) {
            long score = 0;
            for (std::size_t i = 0; i < stride; ++i) {
                // The same channel of the pixel to the left, the one above and the one above left.
                // Neighbours outside the picture count as 0, as PNG requires; a decoder assumes
                // the same.
                const int a = i >= std::size_t(channels) ? row[i - std::size_t(channels)] : 0;
                const int b = up ? up[i] : 0;
                const int c = (up && i >= std::size_t(channels)) ? up[i - std::size_t(channels)] : 0;
                int predicted = 0;
                switch (filter) {
                    case 1: predicted = a; break;
                    case 2: predicted = b; break;
                    case 3: predicted = (a + b) / 2; break;
                    case 4: predicted = paeth(a, b, c); break;
                    default: break;
                }
                // The difference wraps at 256, and the decoder's addition wraps back. A value of 5
                // predicted as 10 is stored as 251, which scores 256 - 251 = 5, the size of the
                // step.
                const std::uint8_t v = std::uint8_t(row[i] - predicted);
                candidate[i] = v;
                score += v < 128 ? v : 256 - v;
            }
            if (bestScore < 0 || score < bestScore) {
                bestScore = score;
                bestFilter = filter;
                // Swapping saves a copy. `candidate` then holds old bytes, which the next filter
                // overwrites in full.
                best.swap(candidate);
            }
        }
        // The filter's number goes before its row, which is the extra byte in the stride + 1
        // reserved above.
        filtered.push_back(std::uint8_t(bestFilter));
        filtered.insert(filtered.end(), best.begin(), best.end());
    }
    // The buffer starts at the largest size zlib may need. compress2 puts the real size into
    // packedSize, and the resize below cuts off the unused rest.
    uLongf packedSize = compressBound(uLong(filtered.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, filtered.data(), uLong(filtered.size()), 9) != Z_OK)
        throw std::runtime_error("zlib failed");
    packed.resize(packedSize);

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    put32(header, std::uint32_t(width));
    put32(header, std::uint32_t(height));
    // Eight bits a channel, then the colour type, 2 for RGB or 6 for RGBA, which has to agree with
    // `channels` above. The zeros stand for the standard compression and filter methods and no
    // interlacing.
    header.insert(header.end(), {8, std::uint8_t(opaque ? 2 : 6), 0, 0, 0});
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    return out;
}

}  // namespace artgen
