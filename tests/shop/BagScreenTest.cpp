// The bag: what a touch on a slot does on either gender (wear, take off, preview, refuse), the
// answers to equipping and unequipping (the grid showing the wait, and the item chosen, shown
// and sold agreeing after each), selling gear and stones, the stone tab and its catalogue, the
// table the player keeps his seat at, a finished trade, a bag of many items, and Back.

#include "ShopFixture.h"

#include "core/ObjectRegistry.h"
#include "core/resources/ResourceCache.h"
#include "platform/engine/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "shop/BagScreen.h"
#include "shop/BagScrollView.h"
#include "shop/BuyOrSellItemView.h"
#include "shop/GearInfoView.h"
#include "shop/MagicItemBuyView.h"
#include "shop/MarketItemInfo.h"
#include "shop/MarketScreen.h"
#include "shop/MarketSelectType.h"
#include "shop/ShopUserInfoView.h"
#include "shop/StoneInfoView.h"
#include "support/Pump.h"
#include "views/AvatarCharacter.h"
#include "views/CustomUIButton.h"
#include "views/NPCDialogView.h"

#include <limits>
#include <utility>
#include <vector>

namespace tavix::shop::test {
namespace {

using namespace platform;
using namespace platform::ui;
using Kind = ScreenScenes::Kind;

// The server's answers to the bag's requests: the player's attack changes, the rest stays.
namespace answers = tavix::testing::shop;
// Attack is the one stat a test chooses; the other five are fixed. The 55 passed here is what the
// player panel later prints as "55+0%".
Msg equipped(std::int32_t inventoryId, std::int32_t attack) { return answers::equipped(inventoryId, {attack, 20, 500, 0, 0, 0}); }
Msg unequipped(std::int32_t inventoryId, std::int32_t attack) {
    return answers::unequipped(inventoryId, {attack, 20, 500, 0, 0, 0});
}
using answers::equipRefused;
using answers::sold;
using answers::unequipRefused;

// The tests follow each touch through three things: the requests sent, the marks on the slots and
// what the characters wear. In the request strings 46/5 wears an item, 46/6 takes it off, 46/3
// sells an amount of it and 46/1 asks for the catalogue. The number after the first three is the
// inventory id.
class BagScreenTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        // The worn staff's 10 is already part of the player's attack of 40, so the preview without
        // it shows 30. The spare's 15 then gives 45.
        staff = owned(900, 81, ItemInfo::kStaff, true);
        staff->setAttack(10);
        spare = owned(901, 82, ItemInfo::kStaff);
        spare->setAttack(15);
        high = owned(902, 96, ItemInfo::kStaff);
        // Level 16 is above the player's own, so this staff is dimmed in the grid and a touch on
        // it is refused without asking the server.
        high->setItemLevelRequire(16);
        // The last argument is the gender the item is for: 1 is the player's own, so this hat does
        // not show on the other gender's tab.
        hat = owned(903, 63, ItemInfo::kHat, true, 1);
        stones = owned(904, 199, ItemInfo::kMagicStone);
        // Five is the edge that the selling table tests: 5 may be sold, 6 is too many.
        stones->setCount(5);
        me().itemList() = {staff, spare, high, hat, stones};
    }
    // The opener is stored before the scene is made, and the bag later goes back by it. Reading
    // requests() also empties the list, so the first check after this helper sees just what the
    // test's own touches sent.
    BagScreen& openBag(int opener = BagScreen::kFromShop) {
        GameController::setGoToBagByScreen(opener);
        auto& bag = open<BagScreen>(BagScreen::scene());
        requests();
        return bag;
    }
    static void showTab(BagScreen& bag, std::int32_t type) { tap(*bag.selectTypeView()->tabOfType(type)); }
    // Finds the slot by inventory id among the buttons in view. Hidden buttons are skipped, since
    // the grid reuses its buttons and a hidden one may still hold an item. When nothing matches,
    // the test is marked as failed and the first button is returned so that the reference stays
    // valid; this needs a grid with at least one button.
    static views::CustomUIButton& slot(BagScreen& bag, std::int32_t inventoryId) {
        for (const auto& button : bag.bagScrollView()->buttonList())
            if (!button->isHidden() && button->itemInfo().inventoryItemId() == inventoryId) return *button;
        ADD_FAILURE() << "no slot shows " << inventoryId;
        return *bag.bagScrollView()->buttonList().front();
    }
    // Which slots in view carry the worn marker and which the highlight, by inventory id.
    static std::string marks(BagScreen& bag) {
        // The text follows the order of the button list and ends each entry with a space. "900MH
        // 901 902 " means that 900 is both worn and highlighted while the other two have no mark.
        // An empty text means no slot is in view.
        std::string out;
        for (const auto& button : bag.bagScrollView()->buttonList()) {
            if (button->isHidden()) continue;
            out += std::to_string(button->itemInfo().inventoryItemId());
            out += button->isSelecting() ? "M" : "";
            out += button->isChecking() ? "H" : "";
            out += " ";
        }
        return out;
    }
    // These pointers share their objects with the player's item list, so a change the bag makes to
    // a record, such as the worn flag, can be read here directly.
    std::shared_ptr<ItemInfo> staff, spare, high, hat, stones;
};

TEST_F(BagScreenTest, ItOpensOnTheStaffsOfTheOwnGenderWithTheWornOneSelected) {
    auto& bag = openBag();
    EXPECT_EQ(bag.selectTypeView()->showType(), ItemInfo::kStaff);
    EXPECT_EQ(bag.gender(), 1);
    // The worn staff gets both marks without a touch. The hat and the stones are missing because
    // the grid shows one item type at a time.
    EXPECT_EQ(marks(bag), "900MH 901 902 ");
    EXPECT_EQ(bag.bagScrollView()->getSelectedItem()->inventoryItemId(), 900);
    EXPECT_EQ(bag.itemPanel()->gearInfoView()->itemNameLabel()->text(), "item 81");
    EXPECT_EQ(wearing(bag.mainCharacter()->staff()), picture(81));
    EXPECT_EQ(wearing(bag.mainCharacter()->hat()), picture(63));
    // Slots load over several turns of the loop, so the dimming is read only after both have
    // finished.
    ASSERT_TRUE(tavix::testing::pumpUntil([&] { return slot(bag, 902).isLoaded() && slot(bag, 901).isLoaded(); }));
    EXPECT_FALSE(slot(bag, 902).disableView()->isHidden()) << "above the player's level: dimmed";
    EXPECT_TRUE(slot(bag, 901).disableView()->isHidden());
    EXPECT_FALSE(overlay_->shown);
    EXPECT_TRUE(requests().empty());
}

TEST_F(BagScreenTest, OnTheOwnGenderATouchWearsOrTakesOffAndTheServerDecides) {
    auto& bag = openBag();
    // A touch on an unworn item sends the wish to wear it and locks the grid, so that a second
    // touch cannot overtake the answer. The records change when the answer comes.
    tap(slot(bag, 901));
    EXPECT_EQ(requests(), std::vector<std::string>{"46/5 901"});
    EXPECT_FALSE(bag.bagScrollView()->isUserInteractionEnabled()) << "the grid waits for the answer";
    EXPECT_EQ(bag.bagScrollView()->alpha(), BagScreen::kWaitingAlpha) << "and shows it";
    EXPECT_TRUE(MoneyWaits::waiting(MoneyAction::gear)) << "and so does the player";
    // The answer does all the work at once: it releases the grid, ends the wait, moves the worn
    // flag from 900 to 901, dresses the character and brings the new attack.
    deliver(equipped(901, 55));
    EXPECT_TRUE(bag.bagScrollView()->isUserInteractionEnabled());
    EXPECT_EQ(bag.bagScrollView()->alpha(), 1);
    EXPECT_FALSE(MoneyWaits::waiting(MoneyAction::gear));
    EXPECT_EQ(marks(bag), "900 901MH 902 ");
    EXPECT_EQ(wearing(bag.mainCharacter()->staff()), picture(82));
    EXPECT_TRUE(spare->itemInUsed());
    EXPECT_FALSE(staff->itemInUsed());
    EXPECT_EQ(bag.itemPanel()->shopUserInfoView()->line(ShopUserInfoView::kAttack)->text(), "55+0%");

    // The worn slot again: the previous touch was committed, so it takes the staff off.
    tap(slot(bag, 901));
    EXPECT_EQ(requests(), std::vector<std::string>{"46/6 901"});
    EXPECT_TRUE(MoneyWaits::waiting(MoneyAction::gear));
    deliver(unequipped(901, 40));
    EXPECT_FALSE(MoneyWaits::waiting(MoneyAction::gear));
    // The marker goes but the highlight stays: worn and chosen are separate states, and Sell
    // follows the chosen one.
    EXPECT_EQ(marks(bag), "900 901H 902 ");
    EXPECT_EQ(wearing(bag.mainCharacter()->staff()), "none");
    EXPECT_FALSE(spare->itemInUsed());
    // Taken off, it stays the chosen item, its details shown: Sell sells that one.
    EXPECT_EQ(bag.itemPanel()->gearInfoView()->itemNameLabel()->text(), "item 82");
    // Sell only opens the question. The request goes out on the dialog's OK, with an amount of 1
    // for gear.
    tap(*bag.sellButton());
    ASSERT_NE(bag.sellItemView(), nullptr);
    tap(*bag.sellItemView()->okButton());
    EXPECT_EQ(requests(), std::vector<std::string>{"46/3 901 1"});
    EXPECT_TRUE(notices_->toasts.empty()) << "no \"choose an item first\"";
}

TEST_F(BagScreenTest, TheFirstTouchOnTheWornSlotOnlyResynchronisesAndTheNextTakesItOff) {
    auto& bag = openBag();
    // Opening the bag selects the worn staff but commits no touch. This first touch therefore only
    // reads the record again, and the second one counts as taking off. After an answered wear, as
    // in the test before, one touch is enough.
    tap(slot(bag, 900));
    EXPECT_TRUE(requests().empty()) << "nothing was committed in the grid yet";
    EXPECT_EQ(marks(bag), "900MH 901 902 ") << "the record still says it is worn";
    EXPECT_TRUE(bag.bagScrollView()->isUserInteractionEnabled());
    tap(slot(bag, 900));
    EXPECT_EQ(requests(), std::vector<std::string>{"46/6 900"});
}

TEST_F(BagScreenTest, GearAboveTheLevelIsRefusedAtOnceAndARefusedAnswerShowsTheReason) {
    auto& bag = openBag();
    tap(slot(bag, 902));
    EXPECT_TRUE(requests().empty());
    // The fixture records a toast as its text, a slash and its seconds, here 2.
    EXPECT_EQ(notices_->toasts, std::vector<std::string>{GameResources::textOf("REQUIRE_LEVEL") + "/2"});
    EXPECT_EQ(marks(bag), "900M 901 902H ") << "the touched slot takes the highlight, the marker stays";
    EXPECT_EQ(bag.itemPanel()->gearInfoView()->itemNameLabel()->text(), "item 96");
    // The refused touch on 902 has undone the commitment, so the worn slot needs one touch to
    // resynchronise before another could take it off.
    tap(slot(bag, 900));
    EXPECT_TRUE(requests().empty()) << "after a refused touch the worn slot only resynchronises";

    tap(slot(bag, 901));
    // Drops the wear request itself, since this part is about the answer.
    requests();
    deliver(equipRefused(901, "Not for you."));
    EXPECT_FALSE(MoneyWaits::waiting(MoneyAction::gear)) << "a refusal is an answer";
    ASSERT_NE(bag.alertDialog(), nullptr);
    EXPECT_TRUE(bag.alertDialog()->isShow());
    EXPECT_EQ(bag.alertDialog()->mText()->text(), "Not for you.");
    // After the refusal the marker is back on the staff the record calls worn, while the highlight
    // stays on the one touched.
    EXPECT_EQ(marks(bag), "900M 901H 902 ");
    EXPECT_TRUE(staff->itemInUsed());
    tap(*bag.alertDialog()->okButton());
    EXPECT_FALSE(bag.alertDialog()->isShow());
}

TEST_F(BagScreenTest, ARefusedUnequipPutsTheMarkerBackWhereTheRecordSaysAndAnAnswerDressesByTheItemsType) {
    auto& bag = openBag();
    tap(slot(bag, 900));  // resynchronises
    tap(slot(bag, 900));
    requests();
    // A refused take-off must leave record, marker and clothing as they were before the touch.
    deliver(unequipRefused(900));
    EXPECT_EQ(marks(bag), "900MH 901 902 ") << "still worn";
    EXPECT_EQ(wearing(bag.mainCharacter()->staff()), picture(81));

    tap(slot(bag, 901));
    // The answer names only the inventory id. The bag has to find the slot to dress by the item's
    // own type: going by the open tab, picture 82 would land on the head in place of hat 63.
    showTab(bag, ItemInfo::kHat);  // the tab changes while the staff's answer is out
    deliver(equipped(901, 55));
    EXPECT_EQ(wearing(bag.mainCharacter()->staff()), picture(82)) << "a staff goes into the staff slot";
    EXPECT_EQ(wearing(bag.mainCharacter()->hat()), picture(63));
}

TEST_F(BagScreenTest, TheOtherGenderOnlyPreviewsWithoutAnyRequest) {
    auto& bag = openBag();
    // The other gender has a player record of her own, so the stats below change there while the
    // real player's attack stays at 40.
    bag.changeGender();
    EXPECT_EQ(bag.activeCharacter(), bag.otherGenderCharacter());
    EXPECT_FALSE(bag.sexButton()->isSelected());
    // 40 less the worn staff's 10 is 30.
    EXPECT_EQ(bag.activePlayer().attack(), 30) << "her bare stats: the worn staff taken off";
    EXPECT_EQ(marks(bag), "900 901 902 ") << "she wears no staff";
    tap(slot(bag, 901));
    // 30 plus the spare's 15 is 45. No answer is awaited, so the change can be read at once.
    EXPECT_EQ(bag.activePlayer().attack(), 45);
    EXPECT_EQ(wearing(bag.otherGenderCharacter()->staff()), picture(82));
    EXPECT_EQ(marks(bag), "900 901MH 902 ");
    // One staff replaces the other: the 15 is taken away before the 10 is added, which gives 40
    // and not 55.
    tap(slot(bag, 900));
    EXPECT_EQ(bag.activePlayer().attack(), 40);
    // A preview needs no resynchronising touch: the second touch on the same slot takes the staff
    // off straight away and returns to 30.
    tap(slot(bag, 900));
    EXPECT_EQ(bag.activePlayer().attack(), 30);
    EXPECT_EQ(wearing(bag.otherGenderCharacter()->staff()), "none");
    showTab(bag, ItemInfo::kHair);
    // With no owned hair to show for her, the default one is selected, so the selection is not
    // null on this tab.
    EXPECT_EQ(bag.bagScrollView()->getSelectedItem()->itemId(), 12) << "her default hair";
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(me().attack(), 40);

    bag.changeGender();
    EXPECT_EQ(bag.activeCharacter(), bag.mainCharacter());
    EXPECT_EQ(bag.bagScrollView()->getSelectedItem()->itemId(), 11) << "his default hair";
}

TEST_F(BagScreenTest, SellingGearSellsOneAndTheAnswerEmptiesTheSelection) {
    auto& bag = openBag();
    // The spare is worn first, so that its sale has to undress the character as well as empty its
    // slot.
    tap(slot(bag, 901));
    deliver(equipped(901, 55));
    requests();
    tap(*bag.sellButton());
    ASSERT_NE(bag.sellItemView(), nullptr);
    EXPECT_EQ(bag.sellItemView()->informText()->text(), GameResources::textOf("CONFIRM_SELL"));
    tap(*bag.sellItemView()->okButton());
    EXPECT_EQ(requests(), std::vector<std::string>{"46/3 901 1"});
    // Until its answer the player waits: the sell button is off and no second sale goes out.
    EXPECT_EQ(client_.waitsFor(PlayerWait::forAnswer), 1u);
    EXPECT_FALSE(bag.sellButton()->isEnabled());
    // Called directly because the button is off. The method itself must refuse while an answer is
    // due, or the same item could be sold twice.
    bag.acceptSellItem();
    EXPECT_TRUE(requests().empty());
    // One piece sold for 150 brings the balance to 5150. The slot goes, the panel empties, and the
    // dialog turns from a question into a notice.
    deliver(sold(901, 150, 1));
    EXPECT_EQ(client_.waitsFor(PlayerWait::forAnswer), 0u);
    EXPECT_TRUE(bag.sellButton()->isEnabled());
    EXPECT_EQ(me().gameMoney(), 5150);
    EXPECT_EQ(marks(bag), "900 902 ");
    EXPECT_EQ(wearing(bag.mainCharacter()->staff()), "none") << "the worn staff went with the sale";
    EXPECT_EQ(wearing(bag.mainCharacter()->hat()), picture(63));
    EXPECT_EQ(bag.sellItemView()->textOnlyLabel()->text(), GameResources::textOf("SELL_SUCCESS"));
    EXPECT_TRUE(bag.itemPanel()->gearInfoView()->isHidden()) << "no item in the panel";
    EXPECT_EQ(bag.itemPanel()->shopUserInfoView()->stonePlayer()->text(), "5150");

    // A refusal uses the same notice label, with the server's own words in place of the success
    // text.
    deliver(answers::sellRefused("You cannot sell that."));
    EXPECT_EQ(bag.sellItemView()->textOnlyLabel()->text(), "You cannot sell that.");
}

TEST_F(BagScreenTest, WhatSellSendsOrRefuses) {
    me().itemList().push_back(owned(905, 12, ItemInfo::kHair, false, 0));  // a girl's hair: not shown to him
    auto& bag = openBag();
    showTab(bag, ItemInfo::kHair);
    ASSERT_TRUE(bag.bagScrollView()->getSelectedItem());
    // The default hair is not owned and carries the inventory id -1. Sell has to check for that
    // and not merely for a null selection.
    EXPECT_EQ(bag.bagScrollView()->getSelectedItem()->inventoryItemId(), -1) << "his default hair";
    tap(*bag.sellButton());
    EXPECT_EQ(notices_->toasts, std::vector<std::string>{GameResources::textOf("ASK_CHOOSING_ITEM") + "/4"})
        << "the default hair is nothing to sell";

    // With the stone already in the shop's list the tab opens at once. Otherwise it would send a
    // catalogue request and keep the previous grid, and the touch on 904 would find no slot.
    ObjectRegistry::getInstance().shopItemList() = {item(199, ItemInfo::kMagicStone)};
    showTab(bag, ItemInfo::kMagicStone);
    tap(slot(bag, 904));
    // No amount (nothing typed, 0, below 0) is refused before it goes out, and the player is told why.
    const struct {
        const char* typed;
        std::vector<std::string> sent;
        const char* toast;
        int seconds;
    } cases[] = {{"", {}, "AMOUNT_NOT_POSITIVE", 2},
                 {"0", {}, "AMOUNT_NOT_POSITIVE", 2},
                 {"-1", {}, "AMOUNT_NOT_POSITIVE", 2},
                 {"6", {}, "SELL_NOT_ENOUGH_ITEM", 4},
                 {"5", {"46/3 904 5"}, nullptr, 0}};
    for (const auto& c : cases) {
        notices_->toasts.clear();
        tap(*bag.sellButton());
        // Fetched in each round after Sell, since the dialog exists only once it has been asked
        // for.
        auto* dialog = bag.magicItemSellView();
        ASSERT_NE(dialog, nullptr);
        dialog->inputAmount()->setText(c.typed);
        // The text was set by code and not typed, so the edit handler is called by hand to bring
        // the dialog's amount in line before OK.
        dialog->inputValueChange();
        tap(*dialog->okButton());
        EXPECT_EQ(requests(), c.sent) << c.typed;
        EXPECT_EQ(notices_->toasts.size(), c.toast ? 1u : 0u) << c.typed;
        if (c.toast) {
            EXPECT_EQ(notices_->toasts[0], GameResources::textOf(c.toast) + "/" + std::to_string(c.seconds));
        }
    }
    // Five sold of five leaves no stack, so the entry is removed and not kept with a count of 0.
    deliver(sold(904, 20, 5));
    EXPECT_EQ(marks(bag), "") << "the last stones sold: the stone goes";
}

TEST_F(BagScreenTest, AnItemWhoseSalePriceIsOutsideThePriceRuleIsNotForSale) {
    // Each pair has one price below zero and the other at 0. A single negative price, in either
    // currency, is enough to keep the item from sale.
    for (const auto& [stone, gold] : std::vector<std::pair<std::int32_t, std::int32_t>>{
             {std::numeric_limits<std::int32_t>::min(), 0}, {0, -5}, {-1, 0}}) {
        spare->setItemCost(stone);
        spare->setItemGoldCost(gold);
        auto& bag = openBag();
        // The item has to be the chosen one before Sell. What choosing it sent is dropped below,
        // so the empty list at the end speaks for the sale alone.
        tap(slot(bag, 901));
        deliver(equipped(901, 55));
        requests();
        notices_->toasts.clear();
        tap(*bag.sellButton());
        // The dialog is made on first need, so null and hidden both mean that no question was
        // asked.
        EXPECT_TRUE(bag.sellItemView() == nullptr || !bag.sellItemView()->isShow()) << stone << " / " << gold;
        EXPECT_EQ(notices_->toasts, std::vector<std::string>{GameResources::textOf("NOT_FOR_SALE") + "/4"});
        EXPECT_TRUE(requests().empty());
    }
    // A stack of stones priced so is not sold by the amount either.
    stones->setItemCost(std::numeric_limits<std::int32_t>::min());
    auto& bag = openBag();
    ObjectRegistry::getInstance().shopItemList() = {item(199, ItemInfo::kMagicStone)};
    showTab(bag, ItemInfo::kMagicStone);
    tap(slot(bag, 904));
    requests();
    // Stones go through the amount dialog, a separate path from gear, so the price rule is checked
    // there again.
    tap(*bag.sellButton());
    EXPECT_TRUE(bag.magicItemSellView() == nullptr || !bag.magicItemSellView()->isShow());
    EXPECT_TRUE(requests().empty());
}

TEST_F(BagScreenTest, TheStoneTabWaitsForTheCatalogueOnceAndOpensOnlyWhileItIsChosen) {
    auto& bag = openBag();
    showTab(bag, ItemInfo::kMagicStone);
    // The shop's list holds no stones yet, so the tab has to ask for them. The first 4 is the item
    // type of the magic stone.
    EXPECT_EQ(requests(), std::vector<std::string>{"46/1 4 0 100"});
    EXPECT_EQ(bag.bagScrollView()->activeItemType(), ItemInfo::kStaff) << "the grid keeps the staffs meanwhile";
    EXPECT_TRUE(bag.waitsForStones());
    // Leaving the tab and coming back while the answer is out must not send a second request.
    showTab(bag, ItemInfo::kHat);
    showTab(bag, ItemInfo::kMagicStone);
    EXPECT_TRUE(requests().empty()) << "asked for once";
    showTab(bag, ItemInfo::kHat);
    auto card = item(199, ItemInfo::kMagicStone);
    card->setItemDescription("Inlays fire into a staff.");
    // The answer arrives with the hat tab chosen. It fills the store and ends the wait, but the
    // grid follows the tab chosen now, not the one that asked.
    deliver(catalogue(4, {card}));
    EXPECT_FALSE(bag.waitsForStones());
    EXPECT_EQ(bag.bagScrollView()->activeItemType(), ItemInfo::kHat) << "a late answer does not open the stones";
    showTab(bag, ItemInfo::kMagicStone);
    EXPECT_TRUE(requests().empty()) << "the stones are in the store now";
    EXPECT_EQ(bag.bagScrollView()->activeItemType(), ItemInfo::kMagicStone);
    EXPECT_EQ(bag.sellButton()->frame().origin, (Point{212, 180}));
    // The card and the owned stack share the item id 199, and by that the description finds its
    // way to the player's own stones.
    EXPECT_EQ(stones->itemDescription(), "Inlays fire into a staff.") << "owned stones take the catalogue's description";
    tap(slot(bag, 904));
    EXPECT_EQ(marks(bag), "904MH ");
    EXPECT_EQ(bag.itemPanel()->stoneInfoView()->itemNameLabel()->text(), "item 199");
    // Stones are not worn, so the second touch drops the mark and empties the panel without any
    // request. The highlight stays on the slot.
    tap(slot(bag, 904));
    EXPECT_EQ(marks(bag), "904H ") << "a stone toggles its mark";
    EXPECT_EQ(bag.itemPanel()->stoneInfoView()->itemNameLabel()->text(), "");
    EXPECT_TRUE(requests().empty());
}

TEST_F(BagScreenTest, BackGoesToWhoeverOpenedTheBag) {
    // Room 1 and board 12 come back in the "104/21 1 12" that Back sends for either waiting room.
    GameController::setRoomID(1);
    GameController::setBoardID(12);
    // Only the two waiting rooms send a request, because the player still has a seat there. An
    // opener of 0 matches none of the named ones and leads to the main screen.
    const struct {
        int opener;
        std::vector<std::string> sent;
        std::vector<Kind> opened;
        bool shop;
    } cases[] = {{BagScreen::kFromShop, {}, {}, true},
                 {BagScreen::kFromWaiting, {"104/21 1 12"}, {Kind::WaitingScreen}, false},
                 {BagScreen::kFromBossWaiting, {"104/21 1 12"}, {Kind::WaitingBossScreen}, false},
                 {0, {}, {Kind::MainScreen}, false}};
    for (const auto& c : cases) {
        auto& bag = openBag(c.opener);
        // The scene lists are emptied after opening, so they hold just what Back does.
        opened_.clear();
        replaced_.clear();
        tap(*bag.backButton());
        // Back shows the overlay and sends its request at once. The new scene comes only after
        // later(), so the screen lists are read below that call.
        EXPECT_TRUE(overlay_->shown);
        EXPECT_EQ(requests(), c.sent) << c.opener;
        later();
        EXPECT_EQ(opened_, c.opened) << c.opener;
        // The shop does not appear among the opened kinds; it is recognised by the type of the
        // replaced scene's first child. The two empty checks come first because back() and front()
        // need an element.
        const bool shop = !replaced_.empty() && !replaced_.back()->getChildren().empty() &&
                          dynamic_cast<MarketScreen*>(replaced_.back()->getChildren().front().get());
        EXPECT_EQ(shop, c.shop) << c.opener;
    }
}

TEST_F(BagScreenTest, FromAWaitingRoomItFollowsTheTablesKicksAndReadyMarks) {
    GameController::setRoomID(2);
    GameController::setBoardID(5);
    GameController::setBossChannelId(2);
    auto& registry = ObjectRegistry::getInstance();
    // The id 7 belongs to the player himself and 8 to the other one, as the kicks below show.
    auto mine = views::AvatarCharacter::initWithAvataString("1", 7, "Mia", 5, 0, 0);
    auto theirs = views::AvatarCharacter::initWithAvataString("0", 8, "Lin", 3, 0, 0);
    registry.setPlayerAvataList({mine, theirs});
    // The list gets an entry so that emptying it after the kick can be seen.
    registry.playerList().push_back(std::make_shared<Player>());
    auto& bag = openBag(BagScreen::kFromBossWaiting);
    deliver(Msg(108).i32(8).boolean(true));
    EXPECT_TRUE(theirs->readyMark() && theirs->readyMark()->isVisible());
    // A kick carries the room, the board and then the player. Room and board match here, so the id
    // alone decides that nothing happens.
    deliver(Msg(11).i32(2).i32(5).i32(8));
    EXPECT_TRUE(opened_.empty()) << "another player's kick changes nothing here";
    // Now the id is his own: the bag leaves for the room list, clears both player lists, so that
    // no table is left in the registry, and tells him why.
    deliver(Msg(11).i32(2).i32(5).i32(7));
    EXPECT_EQ(opened_, std::vector<Kind>{Kind::RoomBossScreen}) << "the boss channel's list";
    EXPECT_EQ(GameController::getGoToRoomByScreen(), 1);
    EXPECT_TRUE(registry.playerAvataList().empty());
    EXPECT_TRUE(registry.playerList().empty());
    EXPECT_EQ(notices_->toasts, std::vector<std::string>{GameResources::textOf("KICKED_MESSAGE") + "/4"});
    (void)bag;

    // The way back is chosen by how the room was entered, so the same kick message now leads to
    // the social screen.
    GameController::setBackTypeInWaiting(1);
    opened_.clear();
    openBag(BagScreen::kFromWaiting);
    deliver(Msg(11).i32(2).i32(5).i32(7));
    EXPECT_EQ(opened_, std::vector<Kind>{Kind::SocialScreen}) << "a room entered from the social screen";
}

TEST_F(BagScreenTest, AfterATradeTheOtherGenderForgetsWhatIsGoneAndTheGridShowsTheNewItems) {
    auto& bag = openBag();
    bag.changeGender();
    tap(slot(bag, 901));
    EXPECT_EQ(wearing(bag.otherGenderCharacter()->staff()), picture(82));
    // The trade gave the spare staff away and brought a hat.
    me().itemList() = {staff, high, hat, stones, owned(910, 64, ItemInfo::kHat, false, 0)};
    me().setGameMoney(100);
    bag.resetItem();
    // The preview wore staff 901, which is no longer owned, so she has to be undressed; otherwise
    // she would show an item that can't be chosen.
    EXPECT_EQ(wearing(bag.otherGenderCharacter()->staff()), "none");
    EXPECT_EQ(marks(bag), "900 902 ");
    EXPECT_EQ(bag.itemPanel()->shopUserInfoView()->stonePlayer()->text(), "100");
    showTab(bag, ItemInfo::kHat);
    // Hat 903 is still owned but is for the other gender, so only the new one shows.
    EXPECT_EQ(marks(bag), "910 ");
}

// A sale, a wear or a take-off sent from a bag that was left still waits when the bag opens
// again: what sends it is off, the grid dimmed, until the answer comes.
TEST_F(BagScreenTest, ABagOpenedAgainWhileARequestWaitsShowsTheWait) {
    // The waits are started here without a bag: the function reports the request as sent and sends
    // nothing. A bag opened later has to read the waits instead of relying on its own touches.
    ASSERT_TRUE(MoneyWaits::send(MoneyAction::shopSale, [] { return Sent::out(); }));
    ASSERT_TRUE(MoneyWaits::send(MoneyAction::gear, [] { return Sent::out(); }));
    auto& bag = openBag();
    EXPECT_FALSE(bag.sellButton()->isEnabled());
    EXPECT_FALSE(bag.bagScrollView()->isUserInteractionEnabled());
    EXPECT_EQ(bag.bagScrollView()->alpha(), BagScreen::kWaitingAlpha);
    // The waits end separately: the sale's answer gives back the button, the gear's answer the
    // grid.
    deliver(sold(904, 10, 1));
    EXPECT_TRUE(bag.sellButton()->isEnabled());
    deliver(equipped(901, 55));
    EXPECT_TRUE(bag.bagScrollView()->isUserInteractionEnabled());
    EXPECT_EQ(bag.bagScrollView()->alpha(), 1);
}

// Forty staffs: slots for two pages only, passed on as the pages turn; the worn staff's marker
// goes with it to whichever slot shows it, and a touch there wears another.
TEST_F(BagScreenTest, ABagOfManyItemsHasSlotsForThePagesInViewOnly) {
    std::vector<std::shared_ptr<ItemInfo>> staffs;
    // Inventory ids run from 1000 to 1039 and item ids repeat 81, 82, 83. Index 33 is worn, and as
    // 33 % 3 is 0 its name is "item 81".
    for (int i = 0; i < 40; ++i) staffs.push_back(owned(1000 + i, 81 + i % 3, ItemInfo::kStaff, i == 33));
    me().itemList() = staffs;
    auto& bag = openBag();
    BagScrollView& grid = *bag.bagScrollView();
    // Twelve buttons for two pages makes six a page, so forty items need seven pages, the last one
    // with four.
    EXPECT_EQ(grid.buttonList().size(), 12u) << "two pages' worth";
    EXPECT_EQ(grid.contentSize().width, 7 * grid.frame().size.width + 1) << "seven pages";
    EXPECT_EQ(marks(bag), "1000 1001 1002 1003 1004 1005 1006 1007 1008 1009 1010 1011 ");
    // The selection is kept by item and not by button. The button is null while no slot shows the
    // worn staff, yet the panel can still describe it.
    EXPECT_EQ(grid.lastSelectedButton(), nullptr) << "the worn staff's page is not in view";
    EXPECT_EQ(bag.itemPanel()->gearInfoView()->itemNameLabel()->text(), "item 81") << "yet it is chosen";

    // 33 / 6 is 5, so the worn staff is on the page that starts five widths in, with the indexes
    // 30 to 35. Scrolling hands the existing buttons new items and frames and makes none.
    grid.setContentOffset({5 * grid.frame().size.width, 0});  // the sixth page
    EXPECT_EQ(grid.buttonList().size(), 12u);
    ASSERT_NE(grid.lastSelectedButton(), nullptr);
    EXPECT_EQ(grid.lastSelectedButton()->itemInfo().inventoryItemId(), 1033);
    EXPECT_TRUE(grid.lastSelectedButton()->isSelecting());
    EXPECT_EQ(grid.lastSelectedButton()->frame(), grid.getFrameOfItemAtIndex(33));
    tap(slot(bag, 1034));
    EXPECT_EQ(requests(), std::vector<std::string>{"46/5 1034"});
    deliver(equipped(1034, 60));
    EXPECT_EQ(grid.lastSelectedButton()->itemInfo().inventoryItemId(), 1034);
    EXPECT_FALSE(slot(bag, 1033).isSelecting());
    // The buttons now show other items than before. Each has to take its marks from its new item,
    // or the marker of 1034 would appear on the first page.
    grid.setContentOffset({0, 0});
    EXPECT_EQ(marks(bag), "1000 1001 1002 1003 1004 1005 1006 1007 1008 1009 1010 1011 ") << "no stale marks";
}

}  // namespace
}  // namespace tavix::shop::test
