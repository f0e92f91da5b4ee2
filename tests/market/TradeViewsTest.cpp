// The trade invitation pop-up and the trade view: the answers they send, the trade's state as the
// server's messages change it, the finished trade booked and the host told, and the ways the view
// closes (its own, and taken away from outside).

#include "market/MarketFixture.h"

#include "core/model/ServerBounds.h"
#include "handlers/GlobalLogicHandler.h"
#include "market/CustomItem.h"
#include "market/MarketTradeViews.h"
#include "market/TransactionController.h"
#include "market/TransactionScreen.h"
#include "platform/engine/Overlay.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>

namespace tavix::market::test {
namespace {

using platform::ui::Button;
using platform::ui::Label;
using platform::ui::TextField;

// A screen under the overlays that answers the host operations and the redraws.
class HostScreen : public Screen, public SubViewHost, public UpdateMoney, public ResetItem {
public:
    void enterSubView() override { calls.push_back("enterSubView"); }
    void exitFromSubView() override { calls.push_back("exitFromSubView"); }
    void updateMoney() override { calls.push_back("updateMoney"); }
    void resetItem() override { calls.push_back("resetItem"); }
    std::vector<std::string> calls;
};

class TradeViewsTest : public MarketTest {
protected:
    void SetUp() override {
        MarketTest::SetUp();
        GameController::setScreen(&host);
    }

    std::shared_ptr<TransactionScreen> openTrade() {
        MarketTradeViews().openTrade(31, "bob", 40);
        auto* view = dynamic_cast<TransactionScreen*>(GameController::getTransactionScreen());
        EXPECT_NE(view, nullptr);
        return view ? std::static_pointer_cast<TransactionScreen>(view->shared_from_this()) : nullptr;
    }

    // The 126/62 a request carries: key, confirm, then gold, stone, item and count when confirming.
    static std::string offer(Message m) {
        const int subCommand = m.readByte();
        std::string out = std::to_string(subCommand) + " key " + std::to_string(m.readInt());
        const bool confirm = m.readBool();
        out += confirm ? " confirm" : " withdraw";
        if (!confirm) return out;
        out += " gold " + std::to_string(m.readLong());
        out += " stone " + std::to_string(m.readLong());
        out += " item " + std::to_string(m.readInt());
        return out + " count " + std::to_string(m.readInt());
    }

    HostScreen host;
};

TEST_F(TradeViewsTest, EachInvitationAnswersForItsOwnKeyAndGoes) {
    MarketTradeViews views;
    views.showInvitation(31, "ann wants to trade");
    views.showInvitation(32, "bob wants to trade");
    auto popups = [] {
        std::vector<TransactionController*> out;
        for (const auto& v : gl().subviews())
            if (auto* p = dynamic_cast<TransactionController*>(v.get())) out.push_back(p);
        return out;
    };
    ASSERT_EQ(popups().size(), 2u);
    EXPECT_EQ(popups()[0]->tag(), GameController::kInviteTransactionTag);
    press(*popups()[1]->yesButton());   // the one on top: accepted
    auto* backdrop = dynamic_cast<Button*>(popups()[0]->subviews()[0].get());
    ASSERT_NE(backdrop, nullptr);
    press(*backdrop);                   // the other: a tap beside the panel refuses
    EXPECT_TRUE(popups().empty());
    views.showInvitation(33, "again?");
    press(*popups()[0]->noButton());
    views.showInvitation(35, "and now?");
    platform::Director::instance().keyDown(platform::KeyEscape);  // NO

    std::vector<std::string> answers;
    for (Message m : takeRequests()) {
        EXPECT_EQ(m.commandId(), 126);
        EXPECT_EQ(m.readByte(), 61);
        const int key = m.readInt();
        answers.push_back(std::to_string(key) + (m.readBool() ? " yes" : " no"));
    }
    EXPECT_EQ(answers, (std::vector<std::string>{"32 yes", "31 no", "33 no", "35 no"}));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"enterSubView", "enterSubView", "exitFromSubView", "exitFromSubView",
                                                    "enterSubView", "exitFromSubView", "enterSubView",
                                                    "exitFromSubView"}));

    // A pop-up taken away from outside answers nothing.
    views.showInvitation(34, "later");
    GameController::removeInviteTransactionPopup();
    EXPECT_TRUE(popups().empty());
    EXPECT_TRUE(takeRequests().empty());
}

TEST_F(TradeViewsTest, OffersStandOnlyWhenTheServerSaysSo) {
    me().setGold(800);
    me().setGameMoney(5'000'000'000LL);
    me().itemList() = {item(501, 3001, ItemInfo::kClothes), item(502, 241, ItemInfo::kMagicStone)};
    auto view = openTrade();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->tag(), GameController::kTransactionScreenTag);
    EXPECT_EQ(host.calls, std::vector<std::string>{"enterSubView"});
    EXPECT_EQ(view->stoneAtOpening(), 5'000'000'000LL) << "balances stay 64-bit";
    ASSERT_EQ(view->myItemList().size(), 2u);
    EXPECT_EQ(view->myItemList()[0]->inventoryItemId(), 502) << "magic stones first";
    // My confirm button says what it does while my offer is open; the confirmed picture's check
    // mark says it once the offer stands.
    auto* confirm = dynamic_cast<Button*>(view->control(TransactionScreen::kMyConfirm));
    ASSERT_NE(confirm, nullptr);
    const std::string confirmTitle = text("TRANSACTION_CONFIRM");
    EXPECT_FALSE(confirmTitle.empty());
    EXPECT_EQ(confirm->currentTitle(), confirmTitle);

    // Choose the clothes and type 950 gold: the backdrop cuts it to the 800 owned.
    view->doPickItem();
    auto cells = [&] {
        std::vector<CustomItem*> out;
        for (const auto& v : view->control(TransactionScreen::kItemGrid)->subviews())
            if (auto* c = dynamic_cast<CustomItem*>(v.get())) out.push_back(c);
        return out;
    }();
    ASSERT_EQ(cells.size(), 2u);
    press(*cells[1]->btnItem());
    EXPECT_EQ(view->nowInventoryID(), 501);
    EXPECT_FALSE(view->control(TransactionScreen::kMyGender)->isHidden()) << "clothes for girls: the mark";
    view->textFieldDidBeginEditing(*view->goldField());
    view->goldField()->setText("950");
    view->doneEditing();
    EXPECT_EQ(view->goldField()->text(), "800");
    EXPECT_EQ(dynamic_cast<Label*>(view->control(TransactionScreen::kGoldLeft))->text(), "0");
    view->stoneField()->setText("300");
    view->doConfirmItem();
    auto sent = takeRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(offer(sent[0]), "62 key 31 confirm gold 800 stone 300 item 501 count 1");
    EXPECT_FALSE(view->confirmedStatus()) << "the flags change only with the server's answer";
    EXPECT_FALSE(confirm->isEnabled()) << "off until the answer";
    view->doConfirmItem();
    EXPECT_TRUE(takeRequests().empty()) << "one offer at a time";

    // The server confirms mine: locked; then the partner's with his item: the do-trade button shows.
    deliver(answers::offerConfirmed(kMe, 800, 300, 501, nullptr));
    EXPECT_TRUE(confirm->isEnabled());
    EXPECT_TRUE(view->confirmedStatus());
    EXPECT_EQ(confirm->currentTitle(), "");
    EXPECT_FALSE(view->goldField()->isEnabled());
    EXPECT_TRUE(view->doTradeButton()->isHidden());
    const answers::Goods theirs{4001, ItemInfo::kHat, "red hat"};
    deliver(answers::offerConfirmed(40, 0, 25, 777, &theirs));
    EXPECT_FALSE(view->doTradeButton()->isHidden());
    EXPECT_EQ(dynamic_cast<Label*>(view->control(TransactionScreen::kHisName))->text(), "red hat");
    EXPECT_EQ(dynamic_cast<TextField*>(view->control(TransactionScreen::kHisStone))->text(), "25");
    EXPECT_TRUE(view->control(TransactionScreen::kHisGender)->isHidden()) << "a hat anyone wears: no gender mark";

    // Do-trade once: 63; the partner's own 63 makes it blink; his withdrawal hides it and leaves
    // my offer locked; my second press would withdraw mine.
    view->doConfirmTransaction();
    sent = takeRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(name(sent[0]), "126/63");
    deliver(answers::tradeConfirmed(kMe));
    EXPECT_FALSE(view->myPanelTakesTouches());
    deliver(answers::tradeConfirmed(40));
    EXPECT_TRUE(view->blinking());
    frames(30);
    deliver(answers::offerWithdrawn(40));
    EXPECT_FALSE(view->blinking());
    EXPECT_TRUE(view->doTradeButton()->isHidden());
    EXPECT_TRUE(view->confirmedStatus());
    EXPECT_FALSE(view->isConfirmTransaction());
    EXPECT_FALSE(view->myPanelTakesTouches()) << "my panel waits for my own withdrawal";
    EXPECT_EQ(dynamic_cast<Label*>(view->control(TransactionScreen::kHisName))->text(), "red hat")
        << "his last offer stays shown";
    view->doConfirmTransaction();
    EXPECT_FALSE(view->doTradeButton()->isEnabled()) << "off until the answer";
    view->doConfirmTransaction();  // before its answer: nothing
    sent = takeRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(name(sent[0]), "126/63");
    deliver(answers::tradeConfirmed(kMe));
    view->doConfirmTransaction();  // the second press withdraws my offer
    sent = takeRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(offer(sent[0]), "62 key 31 withdraw");
    deliver(answers::offerWithdrawn(kMe));
    EXPECT_EQ(confirm->currentTitle(), confirmTitle) << "withdrawn: the offer can be confirmed again";
    EXPECT_TRUE(view->goldField()->isEnabled());
    EXPECT_TRUE(view->myPanelTakesTouches());
}

// A bag of forty items: the item list has cells for the rows in view only, passed on as it
// scrolls, and a cell picked after scrolling offers the item it shows.
TEST_F(TradeViewsTest, TheItemListOfABigBagHasCellsForTheRowsInViewOnly) {
    std::vector<std::shared_ptr<ItemInfo>> items;
    for (int i = 0; i < 40; ++i) items.push_back(item(600 + i, 3001 + i % 3, ItemInfo::kClothes));
    me().itemList() = items;
    auto view = openTrade();
    ASSERT_TRUE(view);
    view->doPickItem();
    auto* grid = dynamic_cast<platform::ui::ScrollView*>(view->control(TransactionScreen::kItemGrid));
    ASSERT_NE(grid, nullptr);
    const auto cells = [&] {
        std::vector<CustomItem*> out;
        for (const auto& v : grid->subviews())
            if (auto* c = dynamic_cast<CustomItem*>(v.get()); c && !c->isHidden()) out.push_back(c);
        return out;
    };
    EXPECT_EQ(cells().size(), 16u) << "three rows in view and the next";
    EXPECT_EQ(grid->contentSize().height, 10 * kCellSize);
    grid->setContentOffset({0, 6 * kCellSize});  // rows 6 to 9: items 24 to 39
    std::vector<int> shown;
    for (auto* cell : cells()) shown.push_back(cell->itemID());
    std::sort(shown.begin(), shown.end());
    ASSERT_EQ(shown.size(), 16u);
    EXPECT_EQ(shown.front(), 624);
    EXPECT_EQ(shown.back(), 639);
    for (auto* cell : cells()) {
        if (cell->itemID() != 630) continue;
        EXPECT_EQ(cell->center().y, 7 * kCellSize + kCellSize / 2);
        press(*cell->btnItem());
    }
    EXPECT_EQ(view->nowInventoryID(), 630);
}

// A bag at its bound takes no item: the do-trade is not sent while the partner offers one (a toast
// says why), and a finished trade that brings one all the same books nothing, its money neither.
TEST_F(TradeViewsTest, ABagAtItsBoundTakesNoTradedItem) {
    me().setGold(100);
    me().itemList() = {item(501, 3001, ItemInfo::kClothes)};
    auto view = openTrade();
    ASSERT_TRUE(view);
    const answers::Goods hat{4001, ItemInfo::kHat, "red hat"};
    deliver(answers::offerConfirmed(40, 0, 25, 777, &hat));
    view->doConfirmItem();  // no item of mine, no amounts
    deliver(answers::offerConfirmed(kMe, 0, 0, -1, nullptr));
    takeRequests();
    ASSERT_FALSE(view->doTradeButton()->isHidden());
    while (me().itemList().size() < std::size_t(bounds::kOwnedItems))
        me().itemList().push_back(item(int(10'000 + me().itemList().size()), 3001, ItemInfo::kClothes));

    view->doConfirmTransaction();
    EXPECT_TRUE(takeRequests().empty());
    EXPECT_TRUE(toastShows(text("BAG_FULL")));
    EXPECT_FALSE(view->isConfirmTransaction());

    deliver(answers::tradeDone(3'000'000'000LL, 12, 778, &hat, -1, 0));
    EXPECT_EQ(me().gold(), 100) << "nothing booked";
    EXPECT_EQ(me().itemList().size(), std::size_t(bounds::kOwnedItems));
    EXPECT_EQ(view->superview(), nullptr) << "the trade is over all the same";
}

TEST_F(TradeViewsTest, AFinishedTradeIsBookedTheHostRedrawsAndTheViewCloses) {
    me().setGold(100);
    me().itemList() = {item(501, 3001, ItemInfo::kClothes), item(601, 241, ItemInfo::kMagicStone)};
    me().itemList()[1]->setCount(5);
    auto view = openTrade();
    ASSERT_TRUE(view);
    GameController::setScreen(nullptr);  // another screen meanwhile: the redraw still goes to the host
    auto received = item(777, 4001, ItemInfo::kHat);
    view->onFinishTransactionWithGold(3'000'000'000LL, 12, received, 601, 1);
    EXPECT_EQ(me().gold(), 3'000'000'000LL);
    EXPECT_EQ(me().gameMoney(), 12);
    ASSERT_EQ(me().itemList().size(), 3u);
    EXPECT_EQ(me().itemList()[1]->count(), 4) << "one stone of the stack went";
    EXPECT_EQ(me().itemList()[2]->inventoryItemId(), 777);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"enterSubView", "resetItem", "updateMoney", "exitFromSubView"}));
    EXPECT_EQ(GameController::getTransactionScreen(), nullptr);
    EXPECT_EQ(view->superview(), nullptr);
    EXPECT_TRUE(takeRequests().empty()) << "a finished trade sends nothing";
}

TEST_F(TradeViewsTest, LeavingClosesAndAViewTakenAwayTellsTheServer) {
    auto view = openTrade();
    ASSERT_TRUE(view);
    view->onLeaveTransactionWithKey(99);  // the partner left: whatever the key
    EXPECT_EQ(view->superview(), nullptr);
    EXPECT_TRUE(takeRequests().empty());

    view = openTrade();
    press(*dynamic_cast<Button*>(view->control(TransactionScreen::kBack)));
    auto sent = takeRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(name(sent[0]), "126/64");

    // Taken away from outside (the screen under it went): the server hears that the player left.
    view = openTrade();
    GameController::removeTransactionScreen();
    EXPECT_EQ(view->superview(), nullptr);
    EXPECT_EQ(GameController::getTransactionScreen(), nullptr);
    sent = takeRequests();
    ASSERT_EQ(sent.size(), 1u);
    Message leave = sent[0];
    EXPECT_EQ(leave.readByte(), 64);
    EXPECT_EQ(leave.readInt(), 31);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"enterSubView", "exitFromSubView", "enterSubView", "exitFromSubView",
                                                    "enterSubView"}));
}

TEST_F(TradeViewsTest, AmountsTakeFiveDigitsAtMost) {
    auto view = openTrade();
    ASSERT_TRUE(view);
    TextField& gold = *view->goldField();
    gold.setText("12345");
    EXPECT_FALSE(view->shouldChangeCharactersInRange(gold, {5, 0}, "6"));
    EXPECT_EQ(gold.text(), "12345");
    gold.setText("");
    EXPECT_FALSE(view->shouldChangeCharactersInRange(gold, {0, 0}, "123456789"));
    EXPECT_EQ(gold.text(), "12345");
    EXPECT_TRUE(view->shouldChangeCharactersInRange(gold, {0, 5}, "9"));
}

}  // namespace
}  // namespace tavix::market::test
