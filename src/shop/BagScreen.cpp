#include "shop/BagScreen.h"

#include "core/AvatarCharacter.h"
#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/ObjectRegistry.h"
#include "core/ScreenScenes.h"
#include "core/model/Money.h"
#include "core/model/Player.h"
#include "handlers/ItemBooks.h"
#include "handlers/MoneyWaits.h"
#include "net/GlobalService.h"
#include "platform/ui/Button.h"
#include "shop/BagScrollView.h"
#include "shop/BuyOrSellItemView.h"
#include "shop/MagicItemBuyView.h"
#include "shop/MarketItemInfo.h"
#include "shop/MarketScreen.h"
#include "shop/MarketScrollView.h"
#include "shop/MarketSelectType.h"
#include "shop/TryOn.h"
#include "views/AvatarCharacter.h"
#include "views/OffWhileWaiting.h"
#include "views/TextFormat.h"
#include "views/Widgets.h"

namespace tavix::shop {

using namespace platform;
using namespace platform::ui;

namespace {

constexpr const char* kBackKey = "bag-back";

std::int32_t ownLevel() {
    const auto player = GameController::myInfo();
    return player ? player->level().lv() : 0;
}

bool isDefaultEntry(const ItemInfo* item) { return item && item->inventoryItemId() == -1; }

// Every seated avatar of the table that shows `playerId`.
template <class Action>
void forAvatarsOf(std::int32_t playerId, Action action) {
    for (const auto& avatar : ObjectRegistry::getInstance().playerAvataList())
        if (auto* dressed = dynamic_cast<views::AvatarCharacter*>(avatar.get()); dressed && dressed->playerID() == playerId)
            action(*dressed);
}

}  // namespace

std::shared_ptr<Scene> BagScreen::scene() { return ScreenLayer::scene<BagScreen>(); }

BagScreen::BagScreen() {
    initBackground(kBackgroundKey);
    initPName();
    initAvatar();
    initPlayerInfo();
    initMarketItemInfo();
    initBagItemBackground();
    initScrollView();
    loadWeapon();
    // A sale, a wear or a take-off sent on an earlier visit may still wait for its answer: what
    // sent it stays off, and shows it, till then.
    views::offWhileWaiting(*sell_, MoneyAction::shopSale);
    if (MoneyWaits::waiting(MoneyAction::gear)) {
        bagScrollView_->setCanInteract(false);  // the answer's callback lets it take touches again
        dimGridWhileGearWaits();
    }
    setTouchEnabled(true);
    hideOverlay();
}

void BagScreen::initAvatar() {
    initMainCharacter();
    initOtherCharacter();
}

void BagScreen::initPlayerInfo() {
    otherPlayer_ = std::make_unique<Player>();
    if (const auto player = GameController::myInfo()) try_on::takeBareFigures(*otherPlayer_, *player);
}

void BagScreen::initMarketItemInfo() { initItemPanel(activePlayer()); }

void BagScreen::initScrollView() {
    bagScrollView_ = BagScrollView::init();
    bagScrollView_->setTarget(*this);
    bagScrollView_->setAction([this] { changeItem(); });
    addView(bagScrollView_);  // above the screen's view
}

void BagScreen::initBagItemBackground() {
    initItemBackground([this] { hatTouched(); }, [this] { clothesTouched(); }, [this] { weaponTouched(); },
                       [this] { hairTouched(); }, [this] { stoneTouched(); }, [this] { changeGender(); },
                       [this] { backTouched(); });
    sell_ = screenButton("i_button_mua.png", "i_button_mua_click.png", kSellCorner, [this] { sellTouched(); });
    views::dressButton(*sell_, "i_button_mua.png", "i_button_mua_click.png", GameResources::textOf("SELL_TEXT"),
                       Font{"Windsor", 15}, views::kGold);
    sell_->setTitleOffset(Point(3.5f, 0));
}

void BagScreen::loadWeapon() {
    // The staff tab on the player's own gender.
    selectTypeView_->setDefaultType(ItemInfo::kStaff);
    bagScrollView_->resetItemUsedListWithGender(gender());
    bagScrollView_->resetItemListWithType(ItemInfo::kStaff, gender());
    fillPanel(bagScrollView_->getSelectedItem());
}

void BagScreen::addItemToChar(views::AvatarCharacter& avatar, const ItemInfo& item) {
    try_on::dress(avatar, item.itemType(), item.itemIdForImage());
}

const Player& BagScreen::activePlayer() const {
    static const Player nobody;
    if (!showingOwnGender()) return *otherPlayer_;
    const auto player = GameController::myInfo();
    return player ? *player : nobody;
}

void BagScreen::fillPanel(ItemPtr item) {
    if (const auto player = GameController::myInfo()) {  // the other gender's record follows the balances too
        otherPlayer_->setGameMoney(player->gameMoney());
        otherPlayer_->setGold(player->gold());
    }
    itemInfo_->resetItemInfo(item.get(), activePlayer());
    panelItem_ = std::move(item);  // what Sell sells
}

void BagScreen::fillPanelWithSelection() {
    const ItemPtr selected = bagScrollView_->getSelectedItem();
    // The default clothes are no item to show; the default hair is shown as it is.
    const bool defaultClothes = selected && selected->itemType() == ItemInfo::kClothes && isDefaultEntry(selected.get());
    fillPanel(defaultClothes ? nullptr : selected);
}

void BagScreen::moveSellBtn(float y) {
    Rect frame = sell_->frame();
    frame.origin = Point(kSellCorner.x, y);
    sell_->setFrame(frame);
}

void BagScreen::relist() {
    const auto player = GameController::myInfo();
    bagScrollView_->resetItemUsedListWithGender(player ? player->userProfile().gender() : mainGender());
    bagScrollView_->resetItemListWithType(selectTypeView_->showType(), gender());
}

// ---- tabs

void BagScreen::gearTabTouched(std::int32_t type) {
    moveSellBtn(kSellCorner.y);
    bagScrollView_->resetItemListWithType(type, gender());
    itemInfo_->setLastItemIsMagic(false);
    fillPanelWithSelection();
}

void BagScreen::stoneTouched() {
    if (const auto player = GameController::myInfo())
        std::erase_if(player->itemList(), [](const ItemPtr& item) {
            return item && item->itemType() == ItemInfo::kMagicStone && item->count() < 1;
        });
    if (MarketScrollView::shopAlreadyLoadType(ItemInfo::kMagicStone)) {
        activeMagicItemTab();
        return;
    }
    // The grid keeps the previous tab until the catalogue's stones have come.
    if (waitingForStones_) return;
    waitingForStones_ = true;
    stonesWait_.begin();
    GlobalService::getInstance().getShopItemListWithShopType(ItemInfo::kMagicStone, 0, MarketScrollView::kCatalogueLimit);
}

void BagScreen::onLoadShopWithType(int itemType, int, const ItemVector&) {
    if (itemType != ItemInfo::kMagicStone) return;
    waitingForStones_ = false;
    stonesWait_.end();
    // A late answer opens the stones only while their tab is still the one chosen.
    if (selectTypeView_->showType() == ItemInfo::kMagicStone) activeMagicItemTab();
}

void BagScreen::activeMagicItemTab() {
    if (const auto player = GameController::myInfo()) {
        const auto& catalogue = ObjectRegistry::getInstance().shopItemList();
        for (const auto& owned : player->itemList()) {
            if (!owned || owned->itemType() != ItemInfo::kMagicStone || !owned->itemDescription().empty()) continue;
            for (const auto& item : catalogue) {
                if (item && item->itemId() == owned->itemId()) {
                    owned->setItemDescription(item->itemDescription());
                    break;
                }
            }
        }
    }
    moveSellBtn(kSellStoneY);
    bagScrollView_->resetItemListWithType(ItemInfo::kMagicStone, gender());
    itemInfo_->setLastItemIsMagic(true);
    fillPanel(bagScrollView_->getSelectedItem());
}

// ---- touches on the grid

void BagScreen::acceptTouchOnScrollView(bool ok) {
    bagScrollView_->acceptTouched(ok);
    bagScrollView_->setCanInteract(true);
}

void BagScreen::changeItem() {
    const ItemPtr selected = bagScrollView_->getSelectedItem();
    if (selected) {
        if (selected->itemType() == ItemInfo::kMagicStone) {
            fillPanel(selected);
            acceptTouchOnScrollView(true);
        } else if (!showingOwnGender()) {
            preview();
        } else if (selected->itemLevelRequire() > ownLevel()) {
            showToast(GameResources::textOf("REQUIRE_LEVEL"), kLevelToastSeconds);
            acceptTouchOnScrollView(false);
            fillPanel(bagScrollView_->getCheckedItem());
        } else {
            const std::int32_t id = selected->inventoryItemId();
            sendGear([id] { return GlobalService::getInstance().equipGearWithItemId(id); });  // the answer decides
        }
        return;
    }
    // The worn slot was touched again.
    const ItemPtr last = bagScrollView_->getLastSelectedItem();
    if (last && last->itemType() == ItemInfo::kMagicStone) {
        fillPanel(nullptr);
        acceptTouchOnScrollView(true);
    } else if (!showingOwnGender()) {
        preview();
    } else if (last && ownLevel() >= last->itemLevelRequire() && bagScrollView_->lastCheckSuccess()) {
        const std::int32_t id = last->inventoryItemId();
        sendGear([id] { return GlobalService::getInstance().unEquipGearWithItemId(id); });
    } else {
        // Not sure the slot shows what is worn: take the worn lists from the player record again.
        acceptTouchOnScrollView(true);
        relist();
        fillPanel(bagScrollView_->getCheckedItem());
    }
}

void BagScreen::sendGear(const std::function<Sent()>& request) {
    if (MoneyWaits::send(MoneyAction::gear, request)) {
        dimGridWhileGearWaits();  // the grid already takes no touch till the answer
        return;
    }
    // Refused before it went out (told why), or a wear or take-off sent on an earlier visit still
    // waits: this touch changes nothing.
    acceptTouchOnScrollView(false);
    relist();
    fillPanel(bagScrollView_->getCheckedItem());
}

void BagScreen::dimGridWhileGearWaits() {
    const bool waits = MoneyWaits::whenEnded(MoneyAction::gear, [self = LifeGuard(*this), this] {
        if (self.alive()) bagScrollView_->setAlpha(1);
    });
    if (waits) bagScrollView_->setAlpha(kWaitingAlpha);
}

void BagScreen::preview() {
    const ItemPtr selected = bagScrollView_->getSelectedItem();
    const ItemPtr last = bagScrollView_->getLastSelectedItem();
    if (auto* avatar = activeCharacter())
        changeAvatar(*avatar, selectTypeView_->showType(), selected.get(), gender() != 0);
    resetPlayerInfoWithItem(last.get(), selected.get());
    fillPanel(bagScrollView_->getCheckedItem());
    acceptTouchOnScrollView(true);
}

void BagScreen::changeAvatar(views::AvatarCharacter& avatar, std::int32_t type, const ItemInfo* item, bool male) {
    try_on::dress(avatar, type, try_on::slotPicture(type, item, nullptr, male));
}

void BagScreen::resetPlayerInfoWithItem(const ItemInfo* oldItem, const ItemInfo* newItem) {
    if (newItem) try_on::moveItem(*otherPlayer_, *newItem, 1, false);
    if (oldItem) try_on::moveItem(*otherPlayer_, *oldItem, -1, false);
}

// ---- equip and unequip answers

void BagScreen::onEquipGearForChar(bool success, int inventoryId) {
    const auto player = GameController::myInfo();
    const auto item = player ? item_books::findByInventoryId(player->itemList(), inventoryId) : nullptr;
    if (success && item) {
        // The player wears it: his own avatar, in the slot of the item's own type.
        changeAvatar(*mainCharacter(), item->itemType(), item.get(), mainGender() != 0);
        fillPanel(item);
    }
    acceptTouchOnScrollView(true);
    bagScrollView_->hideLoading();
}

void BagScreen::onEquipGearForCharFailWithMessage(const std::string& reason) {
    acceptTouchOnScrollView(false);
    bagScrollView_->hideLoading();
    fillPanel(bagScrollView_->getCheckedItem());
    openAlertWithMessage(reason, [this] { okAlert(); });
}

void BagScreen::onUnEquipGearForChar(bool success, int inventoryId) {
    if (success) {
        const auto player = GameController::myInfo();
        const auto item = player ? item_books::findByInventoryId(player->itemList(), inventoryId) : nullptr;
        const std::int32_t type = item ? item->itemType() : selectTypeView_->showType();
        changeAvatar(*mainCharacter(), type, nullptr, mainGender() != 0);
        fillPanel(bagScrollView_->getCheckedItem());
    }
    acceptTouchOnScrollView(true);
    // Refused, the item is still worn: the marker goes back where the record says.
    if (!success) relist();
    bagScrollView_->hideLoading();
}

// ---- the gender switch

void BagScreen::changeGender() {
    setGender(gender() == 0 ? 1 : 0);
    sexButton()->setSelected(gender() != 0);
    bagScrollView_->resetItemListWithType(selectTypeView_->showType(), gender());
    activeMainCharacter(showingOwnGender());
    fillPanel(bagScrollView_->getSelectedItem());
    bagScrollView_->hideLoading();
}

// ---- selling

void BagScreen::sellTouched() {
    if (MoneyWaits::waiting(MoneyAction::shopSale)) return;  // a sale waits for its answer
    // Sell sells the item the panel shows: the chosen one, whatever the last answer was.
    const ItemPtr selected = panelItem_;
    // A default hair or clothes entry is nothing the player owns.
    if (!selected || isDefaultEntry(selected.get())) {
        showToast(GameResources::textOf("ASK_CHOOSING_ITEM"), kToastSeconds);
        return;
    }
    // A sale price outside the price rule is no offer: nothing to confirm.
    if (!selected->hasOfferedPrices()) {
        showToast(GameResources::textOf("NOT_FOR_SALE"), kToastSeconds);
        return;
    }
    if (selected->itemType() != ItemInfo::kMagicStone)
        showAskSell();
    else
        amountDialog([this] { acceptSellMagicItem(); }, "SELL_TITLE")
            .showWithItemInfo(*selected, GameResources::textOf("CONFIRM_SELL"));
}

void BagScreen::showAskSell() {
    const ItemPtr selected = panelItem_;
    if (!selected) return;
    itemDialog([this] { acceptSellItem(); }).showWithItemInfo(*selected, GameResources::textOf("CONFIRM_SELL"));
}

void BagScreen::acceptSellItem() {
    if (itemDialog_) itemDialog_->closeDialog();
    const ItemPtr item = panelItem_;
    if (!item || isDefaultEntry(item.get()) || !item->hasOfferedPrices()) return;
    sendSale(item->inventoryItemId(), 1);
}

void BagScreen::sendSale(std::int32_t inventoryId, std::int32_t amount) {
    const bool sent = MoneyWaits::send(
        MoneyAction::shopSale, [&] { return GlobalService::getInstance().sellShopWithItemId(inventoryId, amount); },
        [self = LifeGuard(*this), this] {
            if (self.alive()) sell_->setEnabled(true);
        });
    if (sent) sell_->setEnabled(false);
}

void BagScreen::acceptSellMagicItem() {
    const std::int32_t amount = closeAmountDialog();
    const ItemPtr stone = panelItem_;
    if (!stone || !stone->hasOfferedPrices()) return;
    if (amount < 1) {  // no amount to sell: the request refuses it and the player is told why
        sendSale(stone->inventoryItemId(), amount);
        return;
    }
    if (amount > stone->count()) {
        showToast(GameResources::textOf("SELL_NOT_ENOUGH_ITEM"), kToastSeconds);
        return;
    }
    // A sale whose total the price rule does not offer is not asked for: no answer could pay it.
    if (!isOfferedPrice(std::int64_t{stone->itemCost()} * amount) ||
        !isOfferedPrice(std::int64_t{stone->itemGoldCost()} * amount)) {
        showToast(views::formatKey("AMOUNT_TOO_LARGE", {kMostOfferedPrice}), kToastSeconds);
        return;
    }
    sendSale(stone->inventoryItemId(), amount);
}

void BagScreen::onSellItem(const std::string& text, int, int, int) {
    itemDialog([this] { acceptSellItem(); }).showTextOnly(text);
    relist();
    // A worn piece that was sold is off the player: his own avatar wears what the record says.
    if (const auto player = GameController::myInfo())
        for (std::int32_t type = ItemInfo::kStaff; type <= ItemInfo::kHair; ++type)
            changeAvatar(*mainCharacter(), type, try_on::wornItemOfType(*player, type).get(), mainGender() != 0);
    // The grid marks and lights the worn item again: the panel, and so Sell, show that one.
    fillPanelWithSelection();
}

// ---- the table the player keeps his seat at

void BagScreen::onKickBySO(int playerId) {
    const auto player = GameController::myInfo();
    if (!player || playerId != player->IDDB()) return;  // another player's kick changes nothing here
    setUserReady(false);
    showToast(GameResources::textOf("KICKED_MESSAGE"), kToastSeconds);
    backToOldScreen();
}

void BagScreen::setUserReady(bool ready) {
    if (const auto player = GameController::myInfo())
        forAvatarsOf(player->IDDB(), [ready](views::AvatarCharacter& avatar) { avatar.ready(ready); });
}

void BagScreen::backToOldScreen() {
    auto& registry = ObjectRegistry::getInstance();
    for (const auto& avatar : registry.playerAvataList())
        if (auto* node = dynamic_cast<Node*>(avatar.get())) node->removeFromParent(true);
    registry.playerList().clear();
    registry.playerAvataList().clear();
    if (GameController::getBackTypeInWaiting() == 1) {
        GameController::openScreen(ScreenScenes::Kind::SocialScreen);
        return;
    }
    GameController::setGoToRoomByScreen(1);
    // The list of the channel the table was in: the boss channel's for a boss table.
    const bool boss = GameController::getRoomID() == GameController::getBossChannelId();
    GameController::openScreen(boss ? ScreenScenes::Kind::RoomBossScreen : ScreenScenes::Kind::RoomScreen);
}

void BagScreen::onReady(int playerId, bool ready) {
    forAvatarsOf(playerId, [ready](views::AvatarCharacter& avatar) { avatar.ready(ready); });
}

// ---- after a trade

void BagScreen::resetItem() {
    bagScrollView_->resetOtherList();
    if (auto* other = otherGenderCharacter()) {
        const bool otherMale = mainGender() == 0;
        other->changeStaff(0);
        other->changeHat(0);
        other->changeHair(try_on::defaultHair(otherMale));
        other->changeClothes(try_on::defaultClothes(otherMale));
        for (const auto& entry : bagScrollView_->itemUsedListOther())
            if (entry) addItemToChar(*other, *entry);
    }
    bagScrollView_->resetItemListWithType(selectTypeView_->showType(), gender());
    fillPanel(bagScrollView_->getSelectedItem());
}

// ---- back

void BagScreen::backTouched() {
    const int opener = GameController::getGoToBagByScreen();
    if (opener == kFromWaiting || opener == kFromBossWaiting)
        GlobalService::getInstance().requestAvatarWithRoomId(GameController::getRoomID(), GameController::getBoardID());
    switch (opener) {
        case kFromShop: afterOverlay(kBackKey, [this] { moveToMarketScreen(); }); return;
        case kFromWaiting: afterOverlay(kBackKey, [this] { moveToWaitingScreen(); }); return;
        case kFromBossWaiting: afterOverlay(kBackKey, [this] { moveToWaitingBossScreen(); }); return;
        default:  // opened from nowhere the bag knows: the main menu
            afterOverlay(kBackKey, [] {
                if (!GameController::openScreen(ScreenScenes::Kind::MainScreen)) hideOverlay();
            });
            return;
    }
}

void BagScreen::moveToMarketScreen() {
    unschedule(kBackKey);
    GameController::changeScreen(MarketScreen::scene());
}

void BagScreen::moveToWaitingScreen() {
    unschedule(kBackKey);
    if (!GameController::openScreen(ScreenScenes::Kind::WaitingScreen)) hideOverlay();
}

void BagScreen::moveToWaitingBossScreen() {
    unschedule(kBackKey);
    if (!GameController::openScreen(ScreenScenes::Kind::WaitingBossScreen)) hideOverlay();
}

}  // namespace tavix::shop
