// The row of room cards: where the cards go, what each card draws, the thumbnails read once per
// map, the marker along the scroll bar, and a touched card reported to the room list.

#include "rooms/RoomsFixture.h"

#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "rooms/RoomButton.h"
#include "rooms/RoomScrollView.h"

#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace tavix::rooms::test {
namespace {

using platform::Point;
using platform::Rect;
using platform::ui::Image;

class RoomCardsTest : public RoomsTest {
protected:
    void SetUp() override {
        RoomsTest::SetUp();
        row_ = std::make_shared<RoomScrollView>(GameController::getResourceRectByKey("ROOM_SCREEN_SCROLL"));
        // Each read answers when the test says, as a read off the main thread comes later.
        row_->setThumbnailLoader([this](std::int32_t mapId, const platform::LifeGuard& owner,
                                        std::function<void(Image)> done) {
            // Counted when the read is asked for, not when it is answered, so a second request for
            // a map still being read would show as 2.
            ++reads_[mapId];
            // The closure owns its callback and guard, as it outlives this call. Map 99 plays the
            // unreadable one and answers with an empty image; other maps get the same plain
            // picture. The guard is asked at answer time, so an answer whose owner has gone in the
            // meantime is dropped instead of calling into it.
            unanswered_.push_back([mapId, owner, done = std::move(done)] {
                if (owner.alive()) done(mapId == 99 ? Image() : solidPicture(200, 120, {40, 120, 200, 255}));
            });
        });
        gl().addSubview(row_);
        // Taken from the layout, so the expected card places follow a changed layout.
        pitch_ = GameController::getResourcePositionByKey("ROOM_BUTTON_POS").x;
    }
    void TearDown() override {
        // gl() holds its own reference to the row, so resetting row_ alone would leave the row in
        // the view for whatever runs next.
        row_->removeFromSuperview();
        row_.reset();
        RoomsTest::TearDown();
    }

    // Good until the next initListRooms, which replaces the cards; ask again after it. An index
    // past the end throws instead of reading beyond the list.
    RoomButton* card(std::size_t i) const { return row_->cards().at(i); }
    // Tells colours by comparing pictures: an empty image gives "?", the taken lamp "red", and
    // whatever else is there "green", without a comparison with the free lamp.
    static std::vector<std::string> lamps(const RoomButton& card) {
        std::vector<std::string> names;
        for (const auto& lamp : card.seatLamps())
            names.push_back(lamp->image().empty() ? "?" : lamp->image() == views::picture(RoomButton::kLampTaken) ? "red"
                                                                                                                 : "green");
        return names;
    }

    std::shared_ptr<RoomScrollView> row_;
    void answerThumbnailReads() {
        // The queue is swapped out before the answers run, so a read requested from within an
        // answer lands in the new queue and does not grow the vector being walked.
        const auto answers = std::exchange(unanswered_, {});
        for (const auto& answer : answers) answer();
    }

    std::map<std::int32_t, int> reads_;
    std::vector<std::function<void()>> unanswered_;
    float pitch_ = 0;
};

TEST_F(RoomCardsTest, EveryListReplacesTheCardsOnePitchApartAndSetsTheContentWidth) {
    row_->initListRooms({});
    EXPECT_TRUE(row_->cards().empty());
    EXPECT_EQ(row_->contentSize().width, 0);

    std::vector<RoomInfo> six;
    // Room numbers start at 1 and cards at 0, so card i must hold room i + 1.
    for (int i = 1; i <= 6; ++i) six.push_back(room(i));
    row_->initListRooms(six);
    ASSERT_EQ(row_->cards().size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(card(i)->frame().origin.x, pitch_ * float(i));
        EXPECT_EQ(card(i)->roomInfo().roomID(), int(i) + 1);
    }
    // The width counts a full pitch for the last card too: six cards start at 0 to 5 pitches and
    // the content ends at 6.
    EXPECT_EQ(row_->contentSize().width, pitch_ * 6);

    row_->initListRooms({room(9)});
    ASSERT_EQ(row_->cards().size(), 1u) << "the old cards go";
    EXPECT_EQ(card(0)->roomInfo().roomID(), 9);
    EXPECT_EQ(row_->scrollBar()->superview(), row_.get()) << "the marker stays";
    EXPECT_EQ(row_->icon()->superview(), nullptr) << "the spinner shows only while the cards are built";
}

TEST_F(RoomCardsTest, SeatLampsShowTakenSeatsInRedThenFreeSeatsInGreen) {
    const struct {
        int players, seats;
        std::vector<std::string> lamps;
    } cases[] = {
        {1, 4, {"red", "green", "green", "green"}},
        {2, 2, {"red", "red"}},
        {0, 2, {"green", "green"}},
        {5, 4, {"red", "red", "red", "red", "red"}},  // more players than seats: no green lamp
    };
    for (const auto& c : cases) {
        row_->initListRooms({room(1, c.players, c.seats)});
        EXPECT_EQ(lamps(*card(0)), c.lamps) << c.players << " of " << c.seats;
    }
    // The row is centred on the card for its seats, 3 points between lamps.
    row_->initListRooms({room(1, 1, 4)});
    const auto& four = card(0)->seatLamps();
    // Four lamps have three gaps, 9 points together, and half of what remains is the left margin.
    // A card 130 wide with lamps of 10 would start them at (130 - 40 - 9) / 2 = 40.5.
    const float lamp = four[0]->frame().size.width;
    EXPECT_FLOAT_EQ(four[0]->frame().origin.x, (card(0)->frame().size.width - 4 * lamp - 9) / 2);
    EXPECT_FLOAT_EQ(four[1]->frame().origin.x - four[0]->frame().origin.x, lamp + 3);
    EXPECT_FLOAT_EQ(four[0]->frame().origin.y, RoomButton::kSeatRowY);
}

// A lamp is a view of its own, so a raw count of 2147483647 must be cut to the card's width before
// the views are made.
TEST_F(RoomCardsTest, SeatCountsFromTheServerDrawNoMoreLampsThanTheCardHolds) {
    row_->initListRooms({room(1)});
    const float width = card(0)->frame().size.width;
    const float lamp = views::picture(RoomButton::kLampFree).size().width;
    const int fit = RoomButton::lampsThatFit(width, lamp);
    ASSERT_GE(fit, 4) << "a four-seat table fits";
    // n lamps take n widths but n - 1 gaps, hence the 3 taken off at the end.
    ASSERT_LE(float(fit) * (lamp + 3) - 3, width);

    const struct {
        int players, seats;
        int red, green;
    } cases[] = {
        {1, 2147483647, 1, fit - 1},           // the frozen client's room
        {1000000000, 4, fit, 0},
        {2147483647, 2147483647, fit, 0},
        {-5, -2147483647 - 1, 0, 0},           // below 0 is none
        {3, -1, 3, 0},
        {-1, 3, 0, 3},
    };
    // Red lamps take their places first and green ones share what is left. Players below 0 count
    // as 0 before the free seats are worked out: -1 of 3 gives 3 green lamps, where a plain
    // subtraction would give 4.
    for (const auto& c : cases) {
        row_->initListRooms({room(1, c.players, c.seats)});
        const auto names = lamps(*card(0));
        EXPECT_EQ(std::count(names.begin(), names.end(), "red"), c.red) << c.players << " of " << c.seats;
        EXPECT_EQ(std::count(names.begin(), names.end(), "green"), c.green) << c.players << " of " << c.seats;
        for (const auto& view : card(0)->seatLamps()) {
            EXPECT_GE(view->frame().origin.x, 0) << c.players << " of " << c.seats;
            EXPECT_LE(view->frame().maxX(), width) << c.players << " of " << c.seats;
        }
    }
    EXPECT_EQ(RoomButton::lampsThatFit(0, lamp), 0);
    // Ten lamps of 10 with nine gaps of 3 need 127 points; an eleventh would need 140.
    EXPECT_EQ(RoomButton::lampsThatFit(130, 10), 10);
}

TEST_F(RoomCardsTest, ACardShowsBattleLockAndBetAsTheRoomHasThem) {
    auto playing = room(2, 4);
    playing.setIsPlaying(true);
    auto locked = room(3);
    locked.setCheckPass(true);
    auto gold = room(4);
    gold.setBetType(1);
    gold.setBetMoney(500);
    auto stone = room(5);
    stone.setBetType(0);
    stone.setBetMoney(300);
    row_->initListRooms({room(1), playing, locked, gold, stone});

    EXPECT_EQ(card(0)->battleLamp()->image(), views::picture("i_den_xanh_to.png"));
    EXPECT_EQ(card(0)->backgroundView()->image(), views::picture("i_khung_map_chua_day.png"));
    EXPECT_EQ(card(1)->battleLamp()->image(), views::picture("i_den_do_to.png"));
    EXPECT_EQ(card(1)->backgroundView()->image(), views::picture("i_khung_map_day.png"));

    // A room without a password has no lock view at all, while a missing stake leaves its icon in
    // place but hidden. Code using lock() must therefore expect null.
    EXPECT_EQ(card(0)->lock(), nullptr);
    ASSERT_NE(card(2)->lock(), nullptr);
    EXPECT_FLOAT_EQ(card(2)->lock()->frame().midX(), card(2)->frame().size.width / 2);

    EXPECT_EQ(card(0)->numberLabel()->text(), "Room: 1");
    EXPECT_EQ(card(0)->nameLabel()->text(), "Table 1");
    EXPECT_EQ(card(0)->levelLabel()->text(), "Lv 3");
    EXPECT_EQ(card(0)->betLabel()->text(), "-");
    EXPECT_TRUE(card(0)->betIcon()->isHidden());
    EXPECT_TRUE(card(0)->betLabel()->backgroundImage().empty()) << "no plate without a stake: the dash on the paper";
    EXPECT_EQ(card(0)->betLabel()->textColor(), views::kPaperInk);
    EXPECT_EQ(card(3)->betLabel()->text(), "500");
    EXPECT_FALSE(card(3)->betLabel()->backgroundImage().empty()) << "a stake on its dark plate";
    EXPECT_FALSE(card(3)->betIcon()->isHidden());
    EXPECT_EQ(card(3)->betIcon()->image(), views::picture("i_icon_vang_nap_tien.png"));
    EXPECT_EQ(card(4)->betIcon()->image(), views::picture("i_icon_da_nap_tien.png"));
    EXPECT_FLOAT_EQ(card(4)->betIcon()->frame().size.width, views::picture("i_icon_da_nap_tien.png").size().width / 2)
        << "a quarter of the icon's pixels";

    // The thumbnail keeps to its frame's rounded corners.
    EXPECT_EQ(card(0)->thumpMapView()->cornerRadius(), 5);
    EXPECT_TRUE(card(0)->thumpMapView()->clipsToBounds());
}

// The dearest stake the rule offers shows whole on its card, in either currency, and a card
// without a stake shows its dash on the paper (the layout check finds any cut or faint text).
TEST_F(RoomCardsTest, TheDearestStakeShowsWholeOnItsCardAndNoStakeADash) {
    // The largest signed 32-bit number, ten digits long, so the label has to find room for them
    // beside the icon.
    auto gold = room(4);
    gold.setBetType(1);
    gold.setBetMoney(2'147'483'647);
    auto stone = room(5);
    stone.setBetType(0);
    stone.setBetMoney(2'147'483'647);
    row_->initListRooms({gold, stone, room(6)});
    // No thumbnail read is answered in this test, so the cards are drawn without their map
    // pictures.
    settle();
    EXPECT_TRUE(capture("room-cards-dearest.png"));
    EXPECT_EQ(card(0)->betLabel()->text(), "2147483647");
    EXPECT_EQ(card(1)->betLabel()->text(), "2147483647");
}

TEST_F(RoomCardsTest, TheBossChannelShowsNoBets) {
    // Set before the list is given, so the cards are built with the boss channel current. The room
    // does carry a stake of 500, which leaves the channel as the reason for showing none; label
    // and icon are then null, not hidden.
    GameController::setRoomID(kBossChannel);
    auto gold = room(4);
    gold.setBetType(1);
    gold.setBetMoney(500);
    row_->initListRooms({gold});
    EXPECT_EQ(card(0)->betLabel(), nullptr);
    EXPECT_EQ(card(0)->betIcon(), nullptr);
}

TEST_F(RoomCardsTest, AMapThumbnailIsReadOnceForTheLifeOfTheRowEvenWhenItCannotBeRead) {
    auto unreadable = room(3);
    unreadable.setMapID(99);
    auto sameMap = room(2);
    // Two rooms on one map: a single read has to serve both cards.
    sameMap.setMapID(room(1).mapID());
    row_->initListRooms({room(1), sameMap, unreadable});
    row_->initListRooms({room(1), sameMap, unreadable});  // a refresh rebuilds every card
    // Two lists with two cards of this map make four wishes for its picture, and the later three
    // join the read already begun.
    EXPECT_EQ(reads_[room(1).mapID()], 1) << "one read under way";
    EXPECT_EQ(reads_[99], 1);
    EXPECT_TRUE(card(0)->thumpMapView()->image().empty()) << "no thumbnail while it is read";
    // The reads were asked for while the first list was in place, yet the pictures must reach the
    // cards of the second.
    answerThumbnailReads();
    EXPECT_FALSE(card(0)->thumpMapView()->image().empty()) << "the cards of the map show it once it has come";
    EXPECT_FALSE(card(1)->thumpMapView()->image().empty());
    EXPECT_TRUE(card(2)->thumpMapView()->image().empty()) << "a card without a picture";
    row_->initListRooms({room(1), unreadable});
    EXPECT_EQ(reads_[room(1).mapID()], 1);
    // The empty answer is remembered as well; otherwise an unreadable map would be read again at
    // every refresh.
    EXPECT_EQ(reads_[99], 1);
    EXPECT_FALSE(card(0)->thumpMapView()->image().empty()) << "known from then on";
    EXPECT_TRUE(unanswered_.empty());
}

TEST_F(RoomCardsTest, TheMarkerStaysOnScreenAtRestAndSlidesTheLineAsTheRowScrolls) {
    std::vector<RoomInfo> six;
    for (int i = 1; i <= 6; ++i) six.push_back(room(i));
    row_->initListRooms(six);
    const Rect rest = row_->scrollBar()->frame();
    const float line = views::picture("i_thanh_keo_room.png").size().width;
    // The furthest offset: the content's width less the part in view.
    const float end = row_->contentSize().width - row_->frame().size.width;

    row_->setContentOffset(Point(end, 0));
    // Its place in the content moves with the offset, so on screen it moved by the line alone.
    EXPECT_FLOAT_EQ(row_->scrollBar()->frame().origin.x - end, rest.origin.x + line);
    row_->setContentOffset(Point(end / 2, 0));
    EXPECT_FLOAT_EQ(row_->scrollBar()->frame().origin.x - end / 2, rest.origin.x + line / 2);
    EXPECT_EQ(row_->scrollBar()->frame().origin.y, rest.origin.y);

    // A row no wider than the view: the marker keeps its place on screen.
    row_->initListRooms({room(1)});
    // Such a row has no scrolling range to take a share of, so the line adds nothing: at offset
    // -20 the marker stands at rest - 20 in the content.
    row_->setContentOffset(Point(-20, 0));
    EXPECT_FLOAT_EQ(row_->scrollBar()->frame().origin.x + 20, rest.origin.x);
}

TEST_F(RoomCardsTest, ATouchedCardPulsesAndIsReportedWithItsRoom) {
    int reported = 0;
    row_->setTarget({}, [&] { ++reported; });
    row_->initListRooms({room(1), room(2)});
    RoomButton& second = *card(1);
    // A copy, as the pulse changes the view's frame and the old one is needed for both
    // comparisons.
    const Rect thumb = second.thumpMapView()->frame();

    // Called directly, with no frame run in between, so the report and the enlarged thumbnail are
    // both seen at the very start of the pulse.
    row_->button_touched(second);
    EXPECT_EQ(reported, 1) << "at once, while the pulse plays";
    ASSERT_TRUE(row_->activeRoom());
    EXPECT_EQ(row_->activeRoom()->roomID(), 2);
    // Five points on every side: the origin moves back by 5 and the size grows by 10, which keeps
    // the centre where it was.
    EXPECT_EQ(second.thumpMapView()->frame(), Rect(thumb.origin.x - 5, thumb.origin.y - 5, thumb.size.width + 10,
                                                   thumb.size.height + 10));
    settle();
    EXPECT_EQ(second.thumpMapView()->frame(), thumb) << "and back";

    // The card keeps its own copy: the room reported is the one it was built with.
    row_->initListRooms({room(7)});
    // The list was replaced after room 2 had been reported, so activeRoom() must move on to the
    // new card's room.
    row_->button_touched(*card(0));
    EXPECT_EQ(row_->activeRoom()->roomID(), 7);
}

}  // namespace
}  // namespace tavix::rooms::test
