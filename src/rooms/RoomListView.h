#pragma once
// The frame round a room list: the row of room cards between two curtains, and under it the
// strip along which a finger positions the row directly (the row also scrolls by dragging
// itself). The room list screens hand it each new list (addRooms). Main thread.

#include "core/model/RoomRecords.h"
#include "platform/ui/View.h"

#include <memory>
#include <vector>

namespace tavix::platform::ui {
class ImageView;
}

namespace tavix::rooms {

class RoomScrollView;

class RoomListView : public platform::ui::View {
public:
    static constexpr const char* kCurtain = "i_man_che_chon_room.png";
    static constexpr float kShownWidth = 420;  // the drag's measures: the row's width and lead
    static constexpr float kLead = 20;

    RoomListView();

    void addRooms(const std::vector<RoomInfo>& rooms);
    RoomScrollView* roomScrollView() const { return roomScrollView_.get(); }

    // A drag starts on the strip; x is then taken in the strip's own points.
    void touchesBegan(const platform::ui::ViewTouch& touch) override;
    void touchesMoved(const platform::ui::ViewTouch& touch) override;
    void touchesEnded(const platform::ui::ViewTouch& touch) override;
    void touchesCancelled(const platform::ui::ViewTouch& touch) override;
    // The row to x (W - 420) / B - 20 for strip points 0 < x < B (B the strip's width, W the
    // row's content width), animated; nothing for x outside the strip.
    void moveRoomScrollViewWithxTouch(float x);

private:
    void initScrollView();
    float stripX(const platform::ui::ViewTouch& touch) const;

    std::shared_ptr<RoomScrollView> roomScrollView_;
    std::shared_ptr<platform::ui::View> scrollBar_;
    bool touchOnScrollBar_ = false;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::View* scrollBarStrip() const { return scrollBar_.get(); }
    // Another row of cards in the frame, in the place of the one before (none: an empty frame,
    // whose strip then moves nothing).
    void set_roomScrollView(std::shared_ptr<RoomScrollView> roomScrollView);
};

}  // namespace tavix::rooms
