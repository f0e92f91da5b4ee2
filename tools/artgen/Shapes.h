#pragma once
// Signed-distance shapes for the canvas (pixels, y downward) and ways to combine them.

#include "Canvas.h"

#include <utility>
#include <vector>

namespace artgen {

inline constexpr float kPi = 3.14159265f;

using Point = std::pair<float, float>;

Shape everywhere(const Box& box);  // fills the whole box
Shape circle(float cx, float cy, float r);
Shape ellipse(float cx, float cy, float rx, float ry);  // approximate distance, exact edge
Shape ring(float cx, float cy, float r, float width);
Shape rrect(float x, float y, float w, float h, float radius);
Shape capsule(float ax, float ay, float bx, float by, float r);
Shape taperedCapsule(float ax, float ay, float ra, float bx, float by, float rb);  // round ends of two radii
Shape polygon(std::vector<Point> points);
Shape star(float cx, float cy, float outer, float inner, int points, float turn = -1.5707963f);
Shape arc(float cx, float cy, float r, float width, float from, float to);  // angles in radians, y down
Shape halfPlane(float ax, float ay, float bx, float by);  // inside: left of a->b (y down: the side the normal points away from)
// A smooth closed curve through the points (Catmull-Rom, sampled), as a polygon.
Shape blob(const std::vector<Point>& points, int samplesPerSegment = 8);
// A smooth open stroke through the points, of one width.
Shape stroke(const std::vector<Point>& points, float width, int samplesPerSegment = 8);

Shape unite(const Shape& a, const Shape& b);
Shape uniteAll(const std::vector<Shape>& shapes);
Shape subtract(const Shape& a, const Shape& b);
Shape intersect(const Shape& a, const Shape& b);
Shape grow(const Shape& a, float by);  // negative shrinks
Shape outline(const Shape& a, float width);  // a band of the given width centred on the edge
Shape translate(const Shape& a, float dx, float dy);
Shape rotate(const Shape& a, float cx, float cy, float angle);  // turns the shape about (cx, cy)
Shape scale(const Shape& a, float cx, float cy, float sx, float sy);  // distances scaled by the smaller factor
Shape mirrorX(const Shape& a, float axis);  // mirrored about the vertical line x = axis

}  // namespace artgen
