// The way back to the table after a battle without a server: the result board the room lays
// over itself (its rows, winners first, with their marks, experience, balances and rewards),
// the room put away beneath it for its 3 s, the room restored afterwards as the lists then say,
// the level-up reward opened in the same return, and a room that goes before the board closes.

#include "rooms/WaitingFixture.h"

#include "core/GameResources.h"
#include "core/model/Reward.h"
#include "handlers/ItemCallbacks.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "rooms/InviteButtonView.h"
#include "rooms/ResultScreen.h"
#include "rooms/WaitingReadyButton.h"
#include "rooms/WaitingView.h"
#include "support/LayoutShots.h"
#include "support/Pump.h"
#include "support/ResourceFolder.h"
#include "support/ScreenProbe.h"
#include "support/TownMessages.h"

namespace tavix::rooms::test {
namespace {

using platform::Color4B;
using platform::Rect;
using platform::Size;

namespace town = tavix::testing::town;

constexpr int kBoardFrames = int(ResultScreen::kShowSeconds * 60);

class ResultBoardTest : public WaitingTest {
protected:
    void TearDown() override {
        RewardScenes::install(nullptr);
        WaitingTest::TearDown();
    }
    // The player's table (team 0 with Linh, Bao in team 1), a battle won by team 0, and the way
    // back: the room built again with the result to show. `meanwhile` runs before the way back.
    WaitingRoom* backFromBattle(const std::function<void()>& meanwhile = {}) {
        join(kGameChannel, kMe, {mine(), seated(9001, "Bao"), seated(9002, "Linh", false, "0")},
             {{kMe, 0}, {9001, 1}, {9002, 0}});
        testing::deliver(table::mapList(0, normalMaps()));
        table::ResultRow alice{kMe, 7, 1800, 50, 20, 150, 50, 0, {{201, 2}, {203, 1}}};
        table::ResultRow linh{9002, 6, 5'000'000'000, 50, 20, 40, 60, 30, {}};
        table::ResultRow bao{9001, 6, 900, 0, 5, 0, 0, 0, {}};
        testing::deliver(table::finish(kGameChannel, kBoard, 0, {alice, linh}, {bao}));
        sentLines();
        if (meanwhile) meanwhile();
        GameController::setShowWinnerScreen(true);
        GameController::backToWaitingScreen();
        frames(1);
        return dynamic_cast<WaitingRoom*>(GameController::getScreen());
    }
    static int bubbles() {
        int count = 0;
        for (const auto& view : gl().subviews()) count += view->tag() == WaitingRoom::kBubbleTag;
        return count;
    }
    static std::vector<std::string> rewardTexts(const ResultItemView& row) {
        std::vector<std::string> texts;
        for (const auto& slot : row.rewards())
            texts.push_back(std::to_string(int(slot->frame().minX())) + ":" + slot->number()->text());
        return texts;
    }
};

TEST_F(ResultBoardTest, TheBoardListsWinnersThenLosersWithTheirMarksAndRewards) {
    auto* room = backFromBattle();
    ASSERT_NE(room, nullptr);
    auto* board = room->resultBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getZOrder(), 100);
    EXPECT_EQ(board->title()->text(), "Battle result");
    EXPECT_EQ(board->title()->superview(), &gl());

    const auto& rows = board->rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->nameLabel()->text(), "alice");
    EXPECT_EQ(rows[1]->nameLabel()->text(), "Linh");
    EXPECT_EQ(rows[2]->nameLabel()->text(), "Bao");
    // The layout's y is the pitch below a top margin of 24; a line over every row but the first.
    const Rect pitch = GameController::getResourceRectByKey("RESULT_ITEM_RECT");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->frame(), Rect(pitch.minX(), 24 + float(i) * pitch.minY(), pitch.size.width, pitch.size.height));
        EXPECT_EQ(rows[i]->separator() != nullptr, i != 0);
        EXPECT_EQ(rows[i]->superview(), &gl());
    }
    // The own row stands out: its backdrop and a teal name; the others are red.
    EXPECT_TRUE(rows[0]->isMine());
    EXPECT_NE(rows[0]->mineBackground(), nullptr);
    EXPECT_EQ(rows[0]->nameLabel()->textColor(), (Color4B{13, 99, 106, 255}));
    EXPECT_EQ(rows[2]->mineBackground(), nullptr);
    EXPECT_EQ(rows[2]->nameLabel()->textColor(), (Color4B{182, 0, 9, 255}));
    // Marks: the winners' cup, the loser's mark in its place; the level-up mark where the level
    // rose (alice 6 -> 7).
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->winIcon()->isHidden(), i == 2) << i;
        EXPECT_EQ(rows[i]->loseIcon()->isHidden(), i != 2) << i;
        EXPECT_FLOAT_EQ(rows[i]->loseIcon()->frame().midX(), rows[i]->winIcon()->frame().midX());
    }
    EXPECT_FALSE(rows[0]->levelUpIcon()->isHidden());
    EXPECT_TRUE(rows[1]->levelUpIcon()->isHidden());
    EXPECT_EQ(rows[0]->levelLabel()->text(), "Lv 7");
    // Experience: 150 of 200 is three quarters of the bar; nothing of nothing is 0.
    const float bar = views::imageSize(ResultItemView::kExpFill, {}).width;
    EXPECT_EQ(rows[0]->expLabel()->text(), "75.00%");
    EXPECT_FLOAT_EQ(rows[0]->expFill()->frame().size.width, bar * 0.75f);
    EXPECT_EQ(rows[2]->expLabel()->text(), "0.00%");
    EXPECT_FLOAT_EQ(rows[2]->expFill()->frame().size.width, 0);
    EXPECT_EQ(rows[1]->expLabel()->text(), "40.00%");
    // A balance beyond 32 bits in full.
    EXPECT_EQ(rows[1]->stoneLabel()->text(), "5000000000");
    // Rewards: stone and experience, gold only when won, then the items, side by side from 165.
    const Rect slot = GameController::getResourceRectByKey("RESULT_ITEM_BONUS_RECT");
    const int step = int(slot.minX() + slot.size.width);
    EXPECT_EQ(rewardTexts(*rows[0]), (std::vector<std::string>{"165:50", std::to_string(165 + step) + ":20",
                                                               std::to_string(165 + 2 * step) + ":2",
                                                               std::to_string(165 + 3 * step) + ":1"}));
    EXPECT_EQ(rewardTexts(*rows[1]), (std::vector<std::string>{"165:50", std::to_string(165 + step) + ":20",
                                                               std::to_string(165 + 2 * step) + ":30"}));
    // A currency's icon is its picture shown at its fitted size in the middle of its place, its
    // amount a little wider than the layout's; an item's is its picture read for an item's place
    // off the main thread, stretched over the whole place.
    const Rect icon = GameController::getResourceRectByKey("RESULT_ITEM_VIEW_ICON");
    const Rect number = GameController::getResourceRectByKey("RESULT_ITEM_VIEW_NUM");
    const auto& stone = *rows[0]->rewards()[0];
    const Size fitted = ItemView::fittedSize(views::imageSize("i_iconStone.png", {}), icon.size);
    ASSERT_FALSE(fitted.empty());
    EXPECT_EQ(stone.itemIcon()->image().texture(), views::picture("i_iconStone.png").texture());
    EXPECT_EQ(stone.itemIcon()->frame().size, fitted);
    EXPECT_FLOAT_EQ(stone.itemIcon()->frame().midX(), icon.midX());
    EXPECT_FLOAT_EQ(stone.itemIcon()->frame().midY(), icon.midY());
    EXPECT_EQ(stone.number()->frame(), Rect(number.minX() - 8, number.minY(), number.size.width + 16, number.size.height));
    const auto& item = *rows[0]->rewards()[2];
    ASSERT_TRUE(tavix::testing::pumpUntilPicturesShown());
    const auto itemPicture = tavix::testing::pictureReadFor(GameResources::getItemObject(201), views::kItemPicturePixels);
    ASSERT_NE(itemPicture, nullptr);
    EXPECT_EQ(item.itemIcon()->image().texture(), itemPicture);
    EXPECT_EQ(item.itemIcon()->frame(), icon);
    EXPECT_EQ(item.number()->frame(), number);
}

TEST_F(ResultBoardTest, ThePictureOfARewardIsFittedByItsLongerSide) {
    const struct {
        Size picture, box, fitted;
    } cases[] = {
        {{60, 30}, {28, 28}, {28, 14}},      // wide: to the width
        {{20, 40}, {28, 28}, {14, 28}},      // tall: to the height
        {{30, 30}, {40, 28}, {28, 28}},      // square: to the height
        {{45.5f, 20.9f}, {28.7f, 28.7f}, {28, 12}},  // whole points throughout
        {{0, 10}, {28, 28}, {0, 0}},         // no picture
    };
    for (const auto& c : cases)
        EXPECT_EQ(ItemView::fittedSize(c.picture, c.box), c.fitted) << c.picture.width << "x" << c.picture.height;
    // Redrawn so, into the icon's place.
    const auto picture = views::picture("i_iconStone.png");
    const Size icon = GameController::getResourceRectByKey(ItemView::kIconPlace).size;
    const auto scaled = ItemView::scaleImage(picture);
    ASSERT_FALSE(scaled.empty());
    EXPECT_EQ(scaled.size(), ItemView::fittedSize(picture.size(), icon));
}

TEST_F(ResultBoardTest, TheRoomWaitsBeneathTheBoardForThreeSecondsThenStandsAsTheListsSay) {
    auto rewards = std::make_shared<RecordingRewards>();
    RewardScenes::install(rewards);
    auto* room = backFromBattle([] {
        // The level-up gifts came during the battle.
        GameController::setGiftList({std::make_shared<GiftBonusItem>()});
        GameController::setBonusTypeCurrent(1);
    });
    auto* board = room->resultBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(rewards->opened.empty()) << "the board is read first";
    // A gift list that arrives now waits as well; so does Bao's line, kept but not shown.
    testing::deliver(town::giftOffer(1, {{1, 300, 1}}));
    EXPECT_TRUE(rewards->opened.empty());
    testing::deliver(table::chat(kGameChannel, kBoard, 9001, "gg"));
    EXPECT_EQ(bubbles(), 0);
    EXPECT_EQ(room->chatHistory().size(), 1u);
    // Beneath the board: no controls, no touches, no names or marks, and the table's news wait.
    EXPECT_TRUE(room->isShowWinnerScreen());
    EXPECT_TRUE(room->buttonBar()->isHidden());
    EXPECT_TRUE(room->readyButton()->isHidden());
    EXPECT_TRUE(room->inviteButtons()->isHidden());
    EXPECT_TRUE(room->nameView()->isHidden());
    EXPECT_FALSE(room->touchesOn());
    auto* bao = room->getAvatarWithPlayerId(9001);
    EXPECT_FALSE(bao->readyMark()->isVisible());
    testing::deliver(table::ready(9001, true));
    EXPECT_FALSE(bao->readyMark()->isVisible());
    testing::deliver(table::someoneLeft(9002, kMe));  // Linh leaves meanwhile
    EXPECT_NE(room->getAvatarWithPlayerId(9002), nullptr) << "the room waits for the board";
    const auto rows = board->rows();

    frames(kBoardFrames - 2);
    EXPECT_NE(room->resultBoard(), nullptr) << "not before its 3 s";
    frames(3);
    EXPECT_EQ(room->resultBoard(), nullptr);
    for (const auto& row : rows) EXPECT_EQ(row->superview(), nullptr);
    EXPECT_EQ(rewards->opened, std::vector<std::string>{"1 gifts, type 1"}) << "the reward, once the board has closed";
    EXPECT_EQ(bubbles(), 1) << "and the line said meanwhile";
    EXPECT_FALSE(GameController::getShowWinnerScreen());
    EXPECT_FALSE(room->isShowWinnerScreen());
    EXPECT_FALSE(room->buttonBar()->isHidden());
    EXPECT_FALSE(room->readyButton()->isHidden());
    EXPECT_FALSE(room->nameView()->isHidden());
    EXPECT_EQ(room->getAvatarWithPlayerId(9002), nullptr) << "whoever left has no figure";
    EXPECT_EQ(room->seats(), (waiting::Seats{kMe, -1, 9001, -1}));
    EXPECT_TRUE(room->getAvatarWithPlayerId(9001)->readyMark()->isVisible()) << "the marks follow the stored flags";
    // The icon over Linh's seat is back for the owner; touches come back a little later.
    EXPECT_FALSE(room->inviteButtons()->isHidden());
    EXPECT_FALSE(room->inviteButtons()->emptySlot(1)->isHidden());
    rewards->close();  // the gift is chosen
    frames(8);
    EXPECT_TRUE(room->touchesOn());
}

TEST_F(ResultBoardTest, ARoomThatGoesBeforeTheBoardClosesIsNeverCalledAndLeavesNothingBehind) {
    auto* room = backFromBattle();
    ASSERT_NE(room->resultBoard(), nullptr);
    EXPECT_EQ(sentLines(), Lines{"ready 3 4 no"});
    const auto rows = room->resultBoard()->rows();
    std::weak_ptr<platform::ui::View> title;
    for (const auto& view : gl().subviews())
        if (view.get() == room->resultBoard()->title()) title = view;
    // The connection is lost: another screen replaces the room within the board's time.
    GameController::changeScreen(platform::Scene::create());
    frames(kBoardFrames + 10);
    EXPECT_EQ(GameController::getScreen(), nullptr);
    EXPECT_TRUE(GameController::getShowWinnerScreen()) << "no close reached a room that is gone";
    for (const auto& row : rows) EXPECT_EQ(row->superview(), nullptr);
    EXPECT_TRUE(title.expired() || title.lock()->superview() == nullptr);
    EXPECT_TRUE(sentLines().empty());
}

TEST_F(ResultBoardTest, TheBoardIsDrawnOverTheRoom) {
    auto rewards = std::make_shared<RecordingRewards>();
    RewardScenes::install(rewards);
    backFromBattle([] {
        GameController::setGiftList({std::make_shared<GiftBonusItem>()});
        GameController::setBonusTypeCurrent(1);
    });
    // A line said over the board and the level-up reward wait until it has been read.
    testing::deliver(table::chat(kGameChannel, kBoard, 9001, testing::inTestLanguage("Well played, everyone!", "Chơi hay lắm, mọi người!")));
    auto picture = shot("result-board.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(bubbles(), 0);
    EXPECT_TRUE(rewards->opened.empty());
    const auto paper = [](Color4B c) { return c.r > 170 && c.g > 140 && c.b < c.r; };
    EXPECT_TRUE(testing::regionHas(*picture, 30, 30, 60, 40, paper)) << "the board's paper, left half";
    EXPECT_TRUE(testing::regionHas(*picture, 390, 30, 60, 40, paper)) << "and its mirror";
    EXPECT_TRUE(testing::regionHas(*picture, 150, 6, 180, 14, [](Color4B c) { return c.r > 230 && c.g > 230 && c.b > 230; }))
        << "the white title";
    // The level plates write in the game's gold.
    EXPECT_TRUE(testing::regionHas(*picture, 30, 52, 36, 18, [](Color4B c) { return c.r > 200 && c.g > 180 && c.b < 170; }))
        << "the first row's level";

    frames(kBoardFrames + 10);
    EXPECT_EQ(bubbles(), 1);
    EXPECT_EQ(rewards->opened, std::vector<std::string>{"1 gifts, type 1"});
    ASSERT_TRUE(shot("result-board-closed.png"));
}

}  // namespace
}  // namespace tavix::rooms::test
