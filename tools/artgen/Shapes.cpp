/*
 * Builds shapes as functions from a point to a signed distance, negative inside, zero on the edge
 * and positive outside, paired with a box around the area they cover. The combining functions
 * capture copies of their operands, so a composed shape is a chain of closures evaluated anew at
 * each queried point, while its box is worked out once when it is built. Moves, turns and scalings
 * map the queried point back into the operand's own space but carry the box forward. Curves are
 * first sampled into points and then treated as polygons or runs of segments.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace artgen {

namespace {

// Projects the point onto the segment and clamps to its ends, so beyond an end this is the
// distance to that end. A segment of zero length takes t = 0 and measures to a, which keeps
// repeated points in a path from dividing by zero.
float segmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float length2 = dx * dx + dy * dy;
    float t = length2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / length2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(px - ax - dx * t, py - ay - dy * t);
}

// Starts inverted so that the first point sets all four sides; with no points the box stays
// inverted.
Box pointsBox(const std::vector<Point>& points) {
    Box b{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
          std::numeric_limits<float>::lowest()};
    for (const auto& [x, y] : points) {
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x);
        b.y1 = std::max(b.y1, y);
    }
    return b;
}

// Each segment runs from p1 to p2, with p0 and p3 shaping the tangents, so the curve passes
// through the given points. Four points at 8 samples give 32 points closed and 25 open. Fewer than
// two points come back unchanged.
std::vector<Point> catmullRom(const std::vector<Point>& p, bool closed, int samples) {
    std::vector<Point> out;
    const int n = int(p.size());
    if (n < 2) return p;
    const int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        // Neighbours past the ends wrap around on a closed curve and repeat the end point on an
        // open one. The second % is needed because -1 % 4 is -1 in C++; adding 4 makes it index 3.
        auto at = [&](int k) {
            if (closed) return p[std::size_t(((k % n) + n) % n)];
            return p[std::size_t(std::clamp(k, 0, n - 1))];
        };
        const Point p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        // t stops short of 1 because the next segment's t = 0 yields that same point; a duplicate
        // would only add an empty segment.
        for (int s = 0; s < samples; ++s) {
            const float t = float(s) / float(samples), t2 = t * t, t3 = t2 * t;
            auto f = [&](float a, float b, float c, float d) {
                return 0.5f * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
            };
            out.emplace_back(f(p0.first, p1.first, p2.first, p3.first), f(p0.second, p1.second, p2.second, p3.second));
        }
    }
    // No segment follows the last one of an open curve, so its end point has to be added by hand.
    if (!closed) out.push_back(p.back());
    return out;
}

}  // namespace

// The distance is a constant far inside, so there is no edge to measure and intersecting with it
// keeps the other shape's distance wherever that is above -1000.
Shape everywhere(const Box& box) {
    return Shape([](float, float) { return -1000.0f; }, box);
}

Shape circle(float cx, float cy, float r) {
    return Shape([=](float x, float y) { return std::hypot(x - cx, y - cy) - r; }, {cx - r, cy - r, cx + r, cy + r});
}

Shape ellipse(float cx, float cy, float rx, float ry) {
    return Shape(
        [=](float x, float y) {
            const float nx = (x - cx) / rx, ny = (y - cy) / ry;
            const float k = std::hypot(nx, ny);
            // At the centre the gradient would be 0 / 0, so the shorter radius, the true depth
            // there, is returned directly.
            if (k == 0) return -std::min(rx, ry);
            // Distance scaled by the gradient length: exact on the edge, close nearby.
            const float gradient = std::hypot(nx / rx, ny / ry) / k;
            // With radii 10 and 5, a point 20 right of the centre has k = 2 and gradient 0.1,
            // giving 10.
            return (k - 1) / gradient;
        },
        {cx - rx, cy - ry, cx + rx, cy + ry});
}

// r is the middle of the band, which reaches width / 2 to either side of it.
Shape ring(float cx, float cy, float r, float width) {
    const float outer = r + width / 2;
    return Shape([=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - width / 2; },
                 {cx - outer, cy - outer, cx + outer, cy + outer});
}

Shape rrect(float x, float y, float w, float h, float radius) {
    const float cx = x + w / 2, cy = y + h / 2, hw = w / 2, hh = h / 2;
    // Caps the radius at half the shorter side: a 100 by 40 box asked for radius 50 gets 20 and
    // becomes a pill.
    const float r = std::min({radius, hw, hh});
    return Shape(
        [=](float px, float py) {
            // Folds the four quadrants into one and measures from the centre of the corner's
            // circle. Only past that centre on both axes does the hypot round the corner;
            // elsewhere the nearest straight side decides.
            const float qx = std::fabs(px - cx) - hw + r, qy = std::fabs(py - cy) - hh + r;
            const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
            return outside + std::min(std::max(qx, qy), 0.0f) - r;
        },
        {x, y, x + w, y + h});
}

Shape capsule(float ax, float ay, float bx, float by, float r) {
    return Shape([=](float x, float y) { return segmentDistance(x, y, ax, ay, bx, by) - r; },
                 {std::min(ax, bx) - r, std::min(ay, by) - r, std::max(ax, bx) + r, std::max(ay, by) + r});
}

// The radius is interpolated at the point's projection on the axis, so the value is an exact
// distance only when both radii are equal.
Shape taperedCapsule(float ax, float ay, float ra, float bx, float by, float rb) {
    return Shape(
        [=](float x, float y) {
            const float dx = bx - ax, dy = by - ay;
            const float length2 = dx * dx + dy * dy;
            float t = length2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / length2 : 0;
            t = std::clamp(t, 0.0f, 1.0f);
            return std::hypot(x - ax - dx * t, y - ay - dy * t) - (ra + (rb - ra) * t);
        },
        {std::min(ax - ra, bx - rb), std::min(ay - ra, by - rb), std::max(ax + ra, bx + rb), std::max(ay + ra, by + rb)});
}

Shape polygon(std::vector<Point> points) {
    // Must come before the capture below, which moves the points away.
    const Box box = pointsBox(points);
    return Shape(
        [points = std::move(points)](float px, float py) {
            float d = std::numeric_limits<float>::max();
            bool inside = false;
            const std::size_t n = points.size();
            // j trails i and starts at the last point, so the closing edge is included without
            // repeating the first point.
            for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
                const auto [ax, ay] = points[j];
                const auto [bx, by] = points[i];
                d = std::min(d, segmentDistance(px, py, ax, ay, bx, by));
                // Even-odd rule: each edge crossed to the right of the point flips inside, so
                // doubly covered areas of a self-crossing outline count as outside. Comparing both
                // ends with > counts a shared vertex once and skips horizontal edges, which keeps
                // by - ay from being zero.
                if ((ay > py) != (by > py) && px < ax + (py - ay) * (bx - ax) / (by - ay)) inside = !inside;
            }
            return inside ? -d : d;
        },
        box);
}

// Tips and notches alternate, so five points make ten vertices 36 degrees apart. The first tip
// lies at turn, which by default points up.
Shape star(float cx, float cy, float outer, float inner, int points, float turn) {
    std::vector<Point> pts;
    for (int i = 0; i < points * 2; ++i) {
        const float r = i % 2 == 0 ? outer : inner;
        const float a = turn + float(i) * kPi / float(points);
        pts.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return polygon(std::move(pts));
}

Shape arc(float cx, float cy, float r, float width, float from, float to) {
    const float ax = cx + r * std::cos(from), ay = cy + r * std::sin(from);
    const float bx = cx + r * std::cos(to), by = cy + r * std::sin(to);
    const float outer = r + width / 2;
    return Shape(
        [=](float x, float y) {
            float a = std::atan2(y - cy, x - cx);
            // Angles measured from `from`, in [0, 2 pi).
            float rel = std::fmod(a - from, 2 * kPi);
            if (rel < 0) rel += 2 * kPi;
            float span = std::fmod(to - from, 2 * kPi);
            // The sweep goes from `from` towards growing angles, clockwise on screen. From 0 to
            // -pi/2 therefore covers three quarters of a turn, and equal angles give the full
            // ring.
            if (span <= 0) span += 2 * kPi;
            if (rel <= span) return std::fabs(std::hypot(x - cx, y - cy) - r) - width / 2;
            // Outside the sweep the nearer end point counts, which gives the arc round caps.
            return std::min(std::hypot(x - ax, y - ay), std::hypot(x - bx, y - by)) - width / 2;
        },
        {cx - outer, cy - outer, cx + outer, cy + outer});
}

// For a = (0, 0) and b = (10, 0) the value is -y, so the inside is below the line on screen. The
// points must differ, since their distance divides.
Shape halfPlane(float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay, length = std::hypot(dx, dy);
    return Shape([=](float x, float y) { return ((x - ax) * dy - (y - ay) * dx) / length; },
                 {-100000, -100000, 100000, 100000});
}

Shape blob(const std::vector<Point>& points, int samplesPerSegment) {
    return polygon(catmullRom(points, true, samplesPerSegment));
}

// Taking the nearest of all segments gives round joins and ends. A single point forms no segment
// and so draws nothing.
Shape stroke(const std::vector<Point>& points, float width, int samplesPerSegment) {
    const std::vector<Point> path = catmullRom(points, false, samplesPerSegment);
    Box box = pointsBox(path).grown(width / 2);
    return Shape(
        [path, width](float x, float y) {
            float d = std::numeric_limits<float>::max();
            for (std::size_t i = 1; i < path.size(); ++i)
                d = std::min(d, segmentDistance(x, y, path[i - 1].first, path[i - 1].second, path[i].first, path[i].second));
            return d - width / 2;
        },
        box);
}

namespace {

// Distance from a point to a box (0 inside): never more than the distance to a shape it bounds.
float boxDistance(const Box& b, float x, float y) {
    const float dx = std::max({b.x0 - x, 0.0f, x - b.x1}), dy = std::max({b.y0 - y, 0.0f, y - b.y1});
    return std::hypot(dx, dy);
}

}  // namespace

Shape unite(const Shape& a, const Shape& b) {
    return uniteAll({a, b});
}

Shape uniteAll(const std::vector<Shape>& given) {
    std::vector<Shape> shapes;
    // Empty parts are dropped first so that their boxes cannot stretch the common one.
    for (const auto& s : given)
        if (!s.empty()) shapes.push_back(s);
    if (shapes.empty()) return {};
    if (shapes.size() == 1) return shapes.front();
    Box box = shapes.front().bounds();
    for (const auto& s : shapes) box = unite(box, s.bounds());
    return Shape(
        [shapes](float x, float y) {
            float d = std::numeric_limits<float>::max();
            for (const auto& s : shapes) {
                // A part whose box lies farther than the nearest part so far cannot be nearer.
                const float away = boxDistance(s.bounds(), x, y);
                // Inside a box the part must still be evaluated, as it may be deeper than the
                // nearest so far; without away > 0 a negative d would skip it.
                if (away > 0 && away >= d) continue;
                d = std::min(d, s(x, y));
            }
            return d;
        },
        box);
}

Shape subtract(const Shape& a, const Shape& b) {
    if (b.empty()) return a;
    return Shape([a, b](float x, float y) { return std::max(a(x, y), -b(x, y)); }, a.bounds());
}

// Boxes that do not overlap, such as 0..10 and 20..30, leave an inverted one, 20..10.
Shape intersect(const Shape& a, const Shape& b) {
    const Box ba = a.bounds(), bb = b.bounds();
    const Box box{std::max(ba.x0, bb.x0), std::max(ba.y0, bb.y0), std::min(ba.x1, bb.x1), std::min(ba.y1, bb.y1)};
    return Shape([a, b](float x, float y) { return std::max(a(x, y), b(x, y)); }, box);
}

// A negative amount keeps the old box, which still encloses the shrunken shape.
Shape grow(const Shape& a, float by) {
    return Shape([a, by](float x, float y) { return a(x, y) - by; }, a.bounds().grown(std::max(by, 0.0f)));
}

Shape outline(const Shape& a, float width) {
    return Shape([a, width](float x, float y) { return std::fabs(a(x, y)) - width / 2; }, a.bounds().grown(width / 2));
}

Shape translate(const Shape& a, float dx, float dy) {
    const Box b = a.bounds();
    return Shape([a, dx, dy](float x, float y) { return a(x - dx, y - dy); }, {b.x0 + dx, b.y0 + dy, b.x1 + dx, b.y1 + dy});
}

// A positive angle turns clockwise on screen, y being downward. The box is that of the turned box,
// so it can be looser than the shape and loosens further with repeated turns.
Shape rotate(const Shape& a, float cx, float cy, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    const Box b = a.bounds();
    // The turned box's corners bound the turned shape.
    std::vector<Point> corners;
    for (const auto& [x, y] : std::vector<Point>{{b.x0, b.y0}, {b.x1, b.y0}, {b.x0, b.y1}, {b.x1, b.y1}})
        corners.emplace_back(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c);
    return Shape(
        [a, cx, cy, c, s](float x, float y) {
            const float dx = x - cx, dy = y - cy;
            // Turns the point by -angle, the inverse of what was done to the corners.
            return a(cx + dx * c + dy * s, cy - dx * s + dy * c);
        },
        pointsBox(corners));
}

Shape scale(const Shape& a, float cx, float cy, float sx, float sy) {
    const Box b = a.bounds();
    // The smaller factor keeps an exact distance from being overstated when the factors differ,
    // which the skipping in uniteAll relies on. Factors must not be zero; negative ones flip the
    // shape, hence fabs here and the sorted sides below.
    const float k = std::min(std::fabs(sx), std::fabs(sy));
    const float x0 = cx + (b.x0 - cx) * sx, x1 = cx + (b.x1 - cx) * sx;
    const float y0 = cy + (b.y0 - cy) * sy, y1 = cy + (b.y1 - cy) * sy;
    return Shape([a, cx, cy, sx, sy, k](float x, float y) { return a(cx + (x - cx) / sx, cy + (y - cy) / sy) * k; },
                 {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)});
}

// Mirroring swaps the sides of the box: 10..20 about axis 50 becomes 80..90.
Shape mirrorX(const Shape& a, float axis) {
    const Box b = a.bounds();
    return Shape([a, axis](float x, float y) { return a(2 * axis - x, y); }, {2 * axis - b.x1, b.y0, 2 * axis - b.x0, b.y1});
}

}  // namespace artgen
