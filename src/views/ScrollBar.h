#pragma once
// Scroll-position indicators drawn as engine nodes, for a scrolled list in an engine scene:
//   ScrollBar          a horizontal track with a knob (layout entries "SCROLLBAR_LINE" and
//                      "SCROLLBAR_BAR"); the knob stands at y 39.
//   VerticalScrollBar  a vertical one ("SHOP_SPELL_SCROLLBAR_LINE" and "..._BAR") whose knob
//                      glides to each new position in 0.1 s and which can be enlarged; larger
//                      offsets move the knob down.
// Each maps a content offset (points of the scrolled content, 0 to mapDistance) onto its track,
// held to the track's ends. Main thread.
// The game does not use these classes; they complete the interface.

#include "platform/engine/Action.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"

#include <deque>
#include <memory>

namespace tavix::views {

// What both bars share: a track, a knob over it, and the mapping's distances.
class ScrollTrack : public platform::Node {
public:
    float mapDistance() const { return mapDistance_; }
    void setMapDistance(float distance) { mapDistance_ = distance; }
    float moveDistance() const { return moveDistance_; }
    float startXBar() const { return startXBar_; }
    platform::Sprite* line() const { return line_.get(); }
    platform::Sprite* bar() const { return barSprite_.get(); }

protected:
    // The knob's travel for `offset` of the content: 0 while the distance is not positive.
    float along(float offset) const { return mapDistance_ > 0 ? offset * moveDistance_ / mapDistance_ : 0; }

    std::shared_ptr<platform::Sprite> line_;
    std::shared_ptr<platform::Sprite> barSprite_;
    float mapDistance_ = 0;
    float moveDistance_ = 0;
    float startXBar_ = 0;  // the horizontal knob's x, the vertical knob's y, at the start
};

class ScrollBar : public ScrollTrack {
public:
    static constexpr float kKnobY = 39;
    static constexpr float kKnobRoom = 48;  // of the track's width the knob cannot travel

    ScrollBar();
    void setBar(int offset);

private:
    void initSprite();
};

class VerticalScrollBar : public ScrollTrack {
public:
    static constexpr double kMoveSeconds = 0.1;
    static constexpr float kBigger = 0.7f;
    static constexpr float kBiggerKnobY = 59.75f;

    VerticalScrollBar();

    float zeroLocation() const { return zeroLocation_; }
    void setZeroLocation(float location) { zeroLocation_ = location; }

    void makeBigger();
    void setBar(int offset);  // queues a glide there and starts the queue
    void updatePos(float y);  // the knob there at once
    void runAnimations();
    std::shared_ptr<platform::FiniteTimeAction> getNextAnimation();  // the queue's head, taken off; null when empty
    std::size_t queuedMoves() const { return currentMoves_.size(); }

private:
    void initSprite();

    std::deque<std::shared_ptr<platform::FiniteTimeAction>> currentMoves_;
    float zeroLocation_ = 0;
};

}  // namespace tavix::views
