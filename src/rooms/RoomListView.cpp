/*
 * Places the card row, curtains and strip in one frame and turns a finger's place on the strip
 * into a scroll offset of the row. Subviews are added from back to front: the row, the two
 * curtains, then the strip. One flag carries the drag: a touch that begins inside the strip sets
 * it, moves read it, and end or cancel clears it.
 */
#include "rooms/RoomListView.h"

#include "core/GameController.h"
#include "platform/ui/ImageView.h"
#include "rooms/RoomScrollView.h"
#include "views/Widgets.h"

namespace tavix::rooms {

using namespace platform;
using namespace platform::ui;

RoomListView::RoomListView() : View(GameController::getResourceRectByKey("ROOM_SCREEN_LIST_VIEW")) {
    initScrollView();
    touchOnScrollBar_ = false;
}

void RoomListView::initScrollView() {
    roomScrollView_ = std::make_shared<RoomScrollView>(GameController::getResourceRectByKey("ROOM_SCREEN_SCROLL"));
    addSubview(roomScrollView_);

    const Image curtain = views::picture(kCurtain);
    auto left = make<ImageView>(Rect(GameController::getResourcePositionByKey("ROOM_SCREEN_MANCHE_LEFT"), curtain.size()));
    left->setImage(curtain);
    left->setUserInteractionEnabled(false);
    addSubview(left);
    auto right = make<ImageView>(Rect(GameController::getResourcePositionByKey("ROOM_SCREEN_MANCHE_RIGHT"), curtain.size()));
    right->setImage(curtain);
    right->setTransform(ViewTransform::scale(-1, 1));
    right->setUserInteractionEnabled(false);
    addSubview(right);

    // The strip takes no touches itself: they come to the frame, which starts the drag.
    scrollBar_ = make<View>(GameController::getResourceRectByKey("ROOM_SCREEN_SCROOLBAR_TOUCH_RECT"));
    scrollBar_->setBackgroundColor(views::kClear);
    addSubview(scrollBar_);
}

void RoomListView::addRooms(const std::vector<RoomInfo>& rooms) {
    // After set_roomScrollView(nullptr) there is no row, and the list is dropped: a row set later
    // starts without it.
    if (roomScrollView_) roomScrollView_->initListRooms(rooms);
}

float RoomListView::stripX(const ViewTouch& touch) const { return scrollBar_->convertFromWindow(touch.location).x; }

void RoomListView::touchesBegan(const ViewTouch& touch) {
    const Point local = scrollBar_->convertFromWindow(touch.location);
    if (!scrollBar_->bounds().contains(local)) return;  // a curtain or the frame's edge
    touchOnScrollBar_ = true;
    moveRoomScrollViewWithxTouch(local.x);
}

// Only the start of a touch is tested against the strip's bounds, so a finger that strays above or
// below it goes on dragging.
void RoomListView::touchesMoved(const ViewTouch& touch) {
    if (touchOnScrollBar_) moveRoomScrollViewWithxTouch(stripX(touch));
}

void RoomListView::touchesEnded(const ViewTouch&) { touchOnScrollBar_ = false; }

// A cancelled touch gets no touchesEnded; with the flag left set, moves of a later touch begun on
// a curtain would drag the row.
void RoomListView::touchesCancelled(const ViewTouch&) { touchOnScrollBar_ = false; }

void RoomListView::moveRoomScrollViewWithxTouch(float x) {
    const float width = scrollBar_->frame().size.width;
    // With a strip of zero width no x passes this test, so the division below has a positive
    // divisor.
    if (!roomScrollView_ || !(x > 0 && x < width)) return;
    const float content = roomScrollView_->contentSize().width;
    // With a strip 300 wide and content 1020 wide, x = 150 gives 150 * 600 / 300 - 20 = 280.
    roomScrollView_->setContentOffset(Point(x * (content - kShownWidth) / width - kLead,
                                            roomScrollView_->contentOffset().y),
                                      true);
}

// The part of this class's interface that only the tests use.

void RoomListView::set_roomScrollView(std::shared_ptr<RoomScrollView> roomScrollView) {
    // Without this return the row already in place would be removed again below.
    if (roomScrollView == roomScrollView_) return;
    if (roomScrollView) {
        // The new row takes its depth from the old one, which must therefore still be a subview
        // here and is removed only afterwards.
        if (roomScrollView_)
            insertSubviewBelow(roomScrollView, roomScrollView_.get());
        else
            insertSubview(roomScrollView, 0);  // under the curtains and the strip
    }
    if (roomScrollView_) roomScrollView_->removeFromSuperview();
    roomScrollView_ = std::move(roomScrollView);
}

}  // namespace tavix::rooms
