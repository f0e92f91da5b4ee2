#pragma once
// A mutable two-dimensional float vector: positions, directions, bounds, gravity and wind.
// Every operation changes the receiver in place unless it returns a value.

namespace tavix {

class Vector2 {
public:
    Vector2() = default;                                  // (0, 0)
    Vector2(float x, float y) : x_(x), y_(y) {}           // initWithX:withY:

    void add(const Vector2& other) { x_ += other.x_; y_ += other.y_; }
    void addOtherY(float x, float y) { x_ += x; y_ += y; }  // add:otherY:
    void subtract(const Vector2& other) { x_ -= other.x_; y_ -= other.y_; }
    void multiply(float factor) { x_ *= factor; y_ *= factor; }
    void set(const Vector2& other) { x_ = other.x_; y_ = other.y_; }
    void setYValue(float x, float y) { x_ = x; y_ = y; }  // set:yValue:
    float length() const;                                 // square root taken in double
    float length2() const { return x_ * x_ + y_ * y_; }
    float normalize();                                    // returns the length before; (0, 0) stays
    void zero() { x_ = 0; y_ = 0; }

    float x() const { return x_; }
    float y() const { return y_; }

    bool operator==(const Vector2&) const = default;

private:
    float x_ = 0;
    float y_ = 0;

public:
    // The part of this class's interface that only the tests use.
    void multiplyWithVector(const Vector2& other) { x_ *= other.x_; y_ *= other.y_; }
    void divide(float value);                             // by 0: unchanged
    float dot(const Vector2& other) const { return x_ * other.x_ + y_ * other.y_; }
    float distance2(const Vector2& other) const;
    void flipHorizontal(float width) { x_ = width - x_; }
    void flipVertical(float height) { y_ = height - y_; }

    // The rest of this class's interface, which the game does not use.
    void setX(float x) { x_ = x; }
    void setY(float y) { y_ = y; }
};

}  // namespace tavix
