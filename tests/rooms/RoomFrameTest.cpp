// The chrome of the room lists: its buttons report to the list only once it is listening, and
// the strip under the cards positions the row by the finger's place along it.

#include "rooms/RoomsFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "rooms/RoomListView.h"
#include "rooms/RoomScrollView.h"
#include "rooms/RoomView.h"

namespace tavix::rooms::test {
namespace {

using platform::Point;

class RoomFrameTest : public RoomsTest {};

TEST_F(RoomFrameTest, ButtonsSendNothingBeforeATargetIsSetAndThenExactlyTheirOwnAction) {
    auto view = std::make_shared<RoomView>();
    gl().addSubview(view);
    EXPECT_FALSE(view->hasOtherThings()) << "the backdrop alone until the list is shown";
    view->initOtherThings();
    std::vector<std::string> heard;
    view->setBackAction([&] { heard.push_back("back"); });
    view->setPlayNowAction([&] { heard.push_back("play now"); });
    view->setMakeRoomAction([&] { heard.push_back("make room"); });
    view->setGotoRoomAction([&] { heard.push_back("go to room"); });
    view->setRefreshRoomAction([&] { heard.push_back("refresh"); });

    const auto touchAll = [&] {
        for (auto* button : {view->backButton(), view->playNowButton(), view->makeRoomButton(), view->gotoRoomButton(),
                             view->refreshButton()})
            tap(button->convertToWindow(Point(button->bounds().midX(), button->bounds().midY())));
    };
    touchAll();
    EXPECT_TRUE(heard.empty());

    view->setTarget(layer);
    touchAll();
    EXPECT_EQ(heard, (std::vector<std::string>{"back", "play now", "make room", "go to room", "refresh"}));

    // The captions fill their buttons; back has none.
    const auto caption = [](platform::ui::Button* button) {
        for (const auto& sub : button->subviews())
            if (auto* label = dynamic_cast<platform::ui::Label*>(sub.get())) return label->text();
        return std::string("(none)");
    };
    EXPECT_EQ(caption(view->playNowButton()), "Play now");
    EXPECT_EQ(caption(view->refreshButton()), "Refresh");
    EXPECT_EQ(caption(view->backButton()), "(none)");
    view->removeFromSuperview();
}

TEST_F(RoomFrameTest, TheStripPositionsTheRowByTheFingersPlaceAlongIt) {
    auto frame = std::make_shared<RoomListView>();
    gl().addSubview(frame);
    std::vector<RoomInfo> rooms;
    for (int i = 1; i <= 8; ++i) rooms.push_back(room(i));
    frame->addRooms(rooms);
    RoomScrollView& row = *frame->roomScrollView();
    const float content = row.contentSize().width;
    const float strip = frame->scrollBarStrip()->frame().size.width;
    const auto stripPoint = [&](float x) {
        return frame->scrollBarStrip()->convertToWindow(Point(x, frame->scrollBarStrip()->bounds().midY()));
    };

    // Half way along: half the row less the lead, and the finger drags it on.
    platform::Director::instance().touchesBegan({{1, stripPoint(strip / 2)}});
    frames(30);  // the row glides there in 0.3 s
    EXPECT_FLOAT_EQ(row.contentOffset().x, (content - 420) / 2 - 20);
    platform::Director::instance().touchesMoved({{1, stripPoint(strip / 4)}});
    frames(30);  // the row glides there in 0.3 s
    EXPECT_FLOAT_EQ(row.contentOffset().x, (content - 420) / 4 - 20);
    platform::Director::instance().touchesEnded({{1, stripPoint(strip / 4)}});

    // The strip's ends move nothing.
    for (float x : {0.0f, strip}) {
        const float before = row.contentOffset().x;
        frame->moveRoomScrollViewWithxTouch(x);
        frames(30);  // the row glides there in 0.3 s
        EXPECT_FLOAT_EQ(row.contentOffset().x, before) << x;
    }

    // A short row is moved to the formula's offsets as they are, below zero too.
    frame->addRooms({room(1)});
    frame->moveRoomScrollViewWithxTouch(strip / 2);
    frames(30);  // the row glides there in 0.3 s
    EXPECT_FLOAT_EQ(row.contentOffset().x, (row.contentSize().width - 420) / 2 - 20);

    // An empty list leaves an empty row in the frame.
    frame->addRooms({});
    EXPECT_TRUE(row.cards().empty());
    EXPECT_EQ(row.superview(), frame.get());
    frame->removeFromSuperview();
}

TEST_F(RoomFrameTest, AnotherRowTakesThePlaceOfTheOneBefore) {
    auto frame = std::make_shared<RoomListView>();
    const auto old = frame->roomScrollView()->shared_from_this();  // kept to look at after it goes
    auto other = std::make_shared<RoomScrollView>(old->frame());
    frame->set_roomScrollView(other);
    EXPECT_EQ(frame->roomScrollView(), other.get());
    EXPECT_EQ(old->superview(), nullptr) << "the old row leaves the frame";
    ASSERT_EQ(other->superview(), frame.get());
    EXPECT_EQ(frame->subviews().front().get(), other.get()) << "under the curtains and the strip";
    frame->addRooms({room(1), room(2)});
    EXPECT_EQ(other->cards().size(), 2u);

    frame->set_roomScrollView(nullptr);
    EXPECT_EQ(other->superview(), nullptr);
    frame->addRooms({room(1)});                  // nothing to fill
    frame->moveRoomScrollViewWithxTouch(10);     // nothing to move
    frame->set_roomScrollView(other);
    EXPECT_EQ(frame->subviews().front().get(), other.get());
}

}  // namespace
}  // namespace tavix::rooms::test
