/*
 * Moves a knob along a track in proportion to a content offset. Both bars measure their track when
 * built and need setMapDistance before setBar, since without a positive distance the knob stays at
 * its start. The horizontal bar places its knob at once; the vertical one queues a move that
 * runAnimations plays.
 */
#include "views/ScrollBar.h"

#include "core/GameResources.h"
#include "platform/foundation/Log.h"

#include <algorithm>
#include <cstdio>

namespace tavix::views {

using namespace platform;

// ---- horizontal

ScrollBar::ScrollBar() {
    initSprite();
    setPosition(0, 0);
}

// The travel is the track's width less kKnobRoom: a track 248 wide leaves 200.
void ScrollBar::initSprite() {
    line_ = GameResources::createSprite("SCROLLBAR_LINE");
    barSprite_ = GameResources::createSprite("SCROLLBAR_BAR");
    addChild(line_);
    addChild(barSprite_);
    moveDistance_ = line_->getContentSize().width - kKnobRoom;
    startXBar_ = line_->getPosition().x / 2 + 3;
}

// With a travel of 200 and a map distance of 400, offset 100 puts the knob 50 past startXBar_. A
// negative travel counts as 0, because std::clamp needs its bounds in order.
void ScrollBar::setBar(int offset) {
    const float x = std::clamp(along(float(offset)) + startXBar_, startXBar_,
                               startXBar_ + std::max(moveDistance_, 0.0f));
    barSprite_->setPosition(x, kKnobY);
}

// ---- vertical

VerticalScrollBar::VerticalScrollBar() {
    initSprite();
    setPosition(0, 0);
}

void VerticalScrollBar::initSprite() {
    consoleDebug("init scrollbar");
    line_ = GameResources::createSpriteWithoutPosition("SHOP_SPELL_SCROLLBAR_LINE");
    barSprite_ = GameResources::createSpriteWithoutPosition("SHOP_SPELL_SCROLLBAR_BAR");
    line_->setPosition(0, 0);
    barSprite_->setPosition(0, 0);
    addChild(line_);
    addChild(barSprite_);
    moveDistance_ = line_->getContentSize().height;
    startXBar_ = getPosition().y + line_->getContentSize().height / 2;
}

// The height grows by 1.4, from 100 to 140 for example, and is read from the current size, so a
// second call enlarges it again.
void VerticalScrollBar::makeBigger() {
    line_->setScale(kBigger);
    barSprite_->setScale(kBigger);
    const Size track = line_->getContentSize();
    line_->setContentSize({track.width, track.height * kBigger * 2});
    const float height = line_->getContentSize().height;
    startXBar_ = getPosition().y - height / 2;
    moveDistance_ = height;
    barSprite_->setPosition(0, kBiggerKnobY);
    char line[96];
    std::snprintf(line, sizeof line, "moveDistance %f startXBar %f", double(moveDistance_), double(startXBar_));
    consoleDebug(line);
}

// y falls as the offset grows: from a start of 100, with travel 200, map distance 400 and zero
// location 0, offset 100 gives y 50.
void VerticalScrollBar::setBar(int offset) {
    const float y = std::clamp(startXBar_ - along(float(offset) - zeroLocation_),
                               startXBar_ - std::max(moveDistance_, 0.0f), startXBar_);
    currentMoves_.push_back(MoveTo::create(float(kMoveSeconds), {0, y}));
    runAnimations();
}

void VerticalScrollBar::runAnimations() {
    auto next = getNextAnimation();
    if (!next) return;
    // The callback holds the bar weakly, so a pending move neither keeps it alive nor calls into a
    // destroyed one.
    std::weak_ptr<Node> self = weak_from_this();
    barSprite_->runAction(Sequence::create({next, CallFunc::create([self] {
                                                if (auto bar = std::static_pointer_cast<VerticalScrollBar>(self.lock()))
                                                    bar->runAnimations();
                                            })}));
}

std::shared_ptr<FiniteTimeAction> VerticalScrollBar::getNextAnimation() {
    if (currentMoves_.empty()) return nullptr;
    auto head = std::move(currentMoves_.front());
    currentMoves_.pop_front();
    return head;
}

// The fraction is cut off, so 12.9 becomes 12; queued moves stay queued.
void VerticalScrollBar::updatePos(float y) {
    consoleDebug("per form selector");
    barSprite_->setPosition(0, float(int(y)));
}

}  // namespace tavix::views
