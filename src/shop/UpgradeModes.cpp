// The workshop's five modes on the shared frame (UpgradeScreen.cpp): the first step when the
// screen opens, the cost answers, what each mode does when an item is shown, its list at the
// right (looks, levels, elements), what its confirmation shows and the request OK sends.

#include "shop/UpgradeScreen.h"

#include "core/ConfigController.h"
#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/model/Player.h"
#include "handlers/MoneyWaits.h"
#include "net/GlobalService.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "shop/UpgradeParts.h"
#include "views/CustomUIButton.h"
#include "views/PopupView.h"
#include "views/Widgets.h"

#include <algorithm>
#include <cmath>

namespace tavix::shop {

using namespace platform;
using namespace platform::ui;
using namespace upgrade;

namespace {

constexpr float kElementRowGap = 12;   // between the element list's rows
constexpr float kLevelRowGap = 5;      // above, between and below the level list's rows
constexpr float kOwnLevelAlpha = 0.45f;  // the row of the item's own level, standing back
constexpr float kLevelFontSize = 10;
constexpr Color4B kInlayLevelColour{16, 39, 47, 255};
constexpr Color4B kPriceColour{144, 35, 38, 255};
constexpr const char* kGoldIcon = "i_icon_vang.png";
constexpr const char* kStoneIcon = "i_icon_da.png";
// Where the level row's pieces stand from its left edge: the level, the gold icon and price,
// the stone icon and price.
constexpr float kLevelX = 7, kGoldIconX = 33, kGoldX = 51, kStoneIconX = 69, kStoneX = 86;
// Left after each piece, before the place where the next one may start.
constexpr float kPieceGap = 1;
constexpr float kSecondLine = 11;  // a level row's second line, below its first

GlobalService& service() { return GlobalService::getInstance(); }

using upgrade_parts::hideOverlay;

std::string elementKey(const char* prefix, int element) { return prefix + std::to_string(element); }

// The number 0 stands for no element, both in an item's magicType and in magicItemSelected_, and
// has to stay outside this range.
bool isElement(int element) { return element >= kFirstElement && element <= kLastElement; }

void clearList(View& list) {
    // Loops over a copy, because removeFromSuperview takes the view out of the list being walked.
    for (const auto& view : std::vector<std::shared_ptr<View>>(list.subviews())) view->removeFromSuperview();
}

}  // namespace

// ---- opening

void UpgradeScreen::initUpgradeClothesScreen() {
    initBackgroundMenu();
    initInfoBoard();
    // The wait begins before the request leaves, so an answer always finds it open. No item is
    // drawn yet: onLoadTransformClothesCost does that once the price is known.
    costWait_.begin();
    service().getTransformClothesCost();
    hideOverlay();
}

void UpgradeScreen::initUpgradeLevelScreen() {
    initBackgroundMenu();
    initInfoBoard();
    // The items can be shown before the costs come, because only the list of levels needs them;
    // onLoadTransformLevelCost adds it for the item shown by then.
    drawAllMyItems(0);
    costWait_.begin();
    service().getTransformlevelCost();
    hideOverlay();
}

void UpgradeScreen::initUpgradeCuongHoaScreen() {
    initBackgroundMenu();
    initInfoBoard();
    costWait_.begin();
    service().getIncreasestatsCost();
    hideOverlay();
}

void UpgradeScreen::initUpgradeKhamNamScreen() {
    initBackgroundMenu();
    initInfoBoard();
    costWait_.begin();
    service().getAddMagicCost();
    hideOverlay();
}

void UpgradeScreen::initResetScreen() {
    initBackgroundMenu();
    initInfoBoard();
    drawAllMyItems(0);  // no price; nothing to reset leaves the button off
    hideOverlay();
}

void UpgradeScreen::onLoadTransformClothesCost(int stone, int gold) {
    // An answer meant for another mode is dropped before it touches the wait or the price. The
    // other cost answers begin with the same check.
    if (mode_ != kTransferClothes) return;
    costWait_.end();
    transferClothesPrice_ = offeredPrice(stone, gold);
    drawTransferCost(transferClothesPrice_);
    // The items follow the price, because showing the first one draws transferClothesPrice_ again
    // through showItemForMode and then asks for that item's looks.
    drawAllMyItems(0);
}

void UpgradeScreen::onLoadTransformLevelCost(std::shared_ptr<std::map<int, LevelCost>> costs, int maxLevel) {
    if (mode_ != kTransferLevel) return;
    costWait_.end();
    arrayTransferLevelCost_ = std::move(costs);
    maxLevelCurrent_ = maxLevel;
    // The list is drawn for the item already on show. With none shown the costs are only kept, and
    // showItemForMode draws the list when an item comes.
    if (shownItem_) drawAllLevelItemsTransferWithType(shownItem_->itemType());
}

void UpgradeScreen::onLoadIncreaseItemStatCost(std::shared_ptr<std::map<int, LevelCost>> costs, int maxLevel) {
    if (mode_ != kIncreaseStats) return;
    costWait_.end();
    arrayIncreaseItemStatCost_ = std::move(costs);
    maxLevelIncreaseStatCurrent_ = maxLevel;
    const auto player = GameController::myInfo();
    // With no item that can be strengthened, the costs are kept but no price or item is drawn and
    // the button is not switched on. A missing player counts as an empty bag.
    if (eligibleItems(player ? player->itemList() : ItemVector{}, mode_).empty()) return;
    drawTransferCost(increaseStatsPrice(arrayIncreaseItemStatCost_.get(), 0));
    drawAllMyItems(0);  // the first item's own price replaces it
    setActionEnabled(true);
}

void UpgradeScreen::onLoadMagicCost(const std::vector<MagicCost>& costs, int maxLevel) {
    if (mode_ != kAddMagic) return;
    costWait_.end();
    arrayMagicCost_ = costs;
    maxLevelMagicCurrent_ = maxLevel;
    const auto player = GameController::myInfo();
    if (eligibleItems(player ? player->itemList() : ItemVector{}, mode_).empty()) {
        setActionEnabled(false);
        return;
    }
    drawAllMyItems(0);
}

// Takes the catalogue of one item type, either as the server's answer or handed back from the
// cache by showItemForMode, and turns it into the looks offered for the shown item.
void UpgradeScreen::onLoadShopWithType(int itemType, int, const ItemVector& items) {
    if (mode_ != kTransferClothes) return;
    // The first answer for a type is the one kept. When showItemForMode passes the cached vector
    // itself, the key is already there and nothing is inserted, so `items` stays valid.
    itemsListCached_.try_emplace(itemType, items);
    // A late answer for another type than the shown item's fills the cache only.
    if (!shownItem_ || shownItem_->itemType() != itemType) return;
    // The chosen index counts in the old list, so it is dropped before that list is replaced.
    transferItemsSelected_.reset();
    const auto player = GameController::myInfo();
    arrayTransferItems_ = transferTargets(*shownItem_, items, player ? player->userProfile().gender() : 1);
    drawAllTransferItems();
    setActionEnabled(false);
}

// ---- showing an item

void UpgradeScreen::showItemForMode(const ItemPtr& item, const ItemPtr& before) {
    switch (mode_) {
        case kTransferClothes: {
            drawTransferCost(transferClothesPrice_);
            setActionEnabled(false);  // a look must be touched first
            const auto cached = itemsListCached_.find(item->itemType());
            if (cached != itemsListCached_.end()) {
                // A cached catalogue takes the same path as a fresh answer: the looks are worked
                // out anew, because they depend on the item itself and not only on its type.
                onLoadShopWithType(item->itemType(), static_cast<int>(cached->second.size()), cached->second);
                return;
            }
            // The looks shown so far are another item's: none until the catalogue answers.
            transferItemsSelected_.reset();
            arrayTransferItems_.clear();
            drawAllTransferItems();
            service().getShopItemListWithShopType(static_cast<std::int8_t>(item->itemType()), 0, kCatalogueLimit);
            return;
        }
        case kTransferLevel:
            // Comes before a possible redraw, since it unmarks the old row by its index in the
            // present levelButtons_.
            clearLevelSelection();
            // The rows and their prices depend on the item's type alone, so another item of the
            // same type keeps them. Without costs the list waits for onLoadTransformLevelCost.
            if ((!before || before->itemType() != item->itemType()) && arrayTransferLevelCost_)
                drawAllLevelItemsTransferWithType(item->itemType());
            // Needed for an item of the same type, whose rows were not redrawn but whose own level
            // may differ.
            markOwnLevel();
            return;
        case kIncreaseStats:
            drawTransferCost(increaseStatsPrice(arrayIncreaseItemStatCost_.get(), item->increaseStatsLevel()));
            // While the cost table has not come, the button is left as it is;
            // onLoadIncreaseItemStatCost switches it on.
            if (arrayIncreaseItemStatCost_) setActionEnabled(true);
            return;
        case kAddMagic:
            drawTransferCost(addMagicPrice(arrayMagicCost_, maxLevelMagicCurrent_, item->magicLevel()));
            drawMagicItemsListWithType(item->magicType());
            setActionEnabled(isElement(item->magicType()));  // an inlaid element is already the choice
            return;
        default: setActionEnabled(true); return;  // reset: always ready while an item is shown
    }
}

// ---- the confirmation's row and the request

Price UpgradeScreen::levelPrice(int level) const {
    // levelBase_ belongs to the type last drawn by drawAllLevelItemsTransferWithType, so the
    // result holds for the rows now in the list.
    return levelTransferPrice(levelBase_, level, ConfigController::getInstance().gold_to_stone_ratio());
}

// Fills in what the popup shows for the current mode, and returns false when the price is not
// offered or a needed choice has not been made. Each refusal comes before the first write, so on
// false `row` is just as the caller passed it.
bool UpgradeScreen::fillConfirmation(const ItemPtr& item, views::PopupView::Confirmation& row) const {
    if (!priceOffered()) return false;  // nothing to confirm at a price outside the price rule
    switch (mode_) {
        case kTransferClothes: {
            if (!transferItemsSelected_ || *transferItemsSelected_ >= arrayTransferItems_.size()) return false;
            const ItemPtr& target = arrayTransferItems_[*transferItemsSelected_];
            row.title = GameResources::textOf("UPGRADE_TRANSFORM_CLOTHES_TITLE");
            row.text = GameResources::textOf("UPGRADE_TEXT_TRANSFORM_ITEM");
            row.transformItemPicture = GameResources::getItemObject(target->itemIdForImage());
            row.transformItemName = target->itemName();
            row.gold = goldTransform();
            row.stone = stoneTransform();
            return true;
        }
        case kTransferLevel: {
            if (transferItemLevelSelected_ <= 0) return false;
            // Worked out from the chosen level rather than read from price_, which the level mode
            // leaves empty. sendRequest computes it the same way, so the price shown and the price
            // recorded agree.
            const Price price = levelPrice(transferItemLevelSelected_);
            row.title = GameResources::textOf("UPGRADE_TRANSFORM_LEVEL_TITLE");
            row.text = GameResources::textOf("UPGRADE_TEXT_TRANSFORM_ITEM");
            row.transforItemLevel = transferItemLevelSelected_;
            row.gold = price.gold;
            row.stone = price.stone;
            return true;
        }
        case kIncreaseStats:
            row.title = GameResources::textOf("UPGRADE_CUONGHOA_TITLE");
            row.text = GameResources::textOf("UPGRADE_TEXT_CUONGHOA_ITEM");
            row.gold = goldTransform();
            row.stone = stoneTransform();
            return true;
        case kAddMagic:
            if (!isElement(magicItemSelected_)) return false;
            row.title = GameResources::textOf("UPGRADE_KHAMNAM_TITLE");
            row.text = GameResources::textOf("UPGRADE_TEXT_KHAMNAM_ITEM");
            row.khamNamInfo = GameResources::textOf(elementKey("UPGRADE_MAGIC_INFO_WITH_TYPE_", magicItemSelected_));
            row.gold = goldTransform();
            row.stone = stoneTransform();
            // The card's picture is set only when the check for this element's card succeeds;
            // otherwise magicImage keeps the caller's value.
            if (GameController::checkMagicCard(magicItemSelected_))
                row.magicImage = views::layoutPicture(elementKey("UPGRADE_INFO_MAGIC_ITEM_ICON_", magicItemSelected_));
            return true;
        default:
            row.title = GameResources::textOf("UPGRADE_RESET_ITEM");
            row.text = GameResources::textOf("UPGRADE_TEXT_RESET_ITEM");
            row.gold = 0;
            row.stone = 0;
            row.itemInfo = item;
            return true;
    }
}

// Turns the confirmed choice into one server call and remembers what it was sent for. `tag` tells
// which button was pressed: in the level mode 0 pays with stone and anything else with gold, with
// magic 1 uses the card, and the other modes ignore it. The checks of fillConfirmation are
// repeated here, so a choice lost in the meantime sends nothing.
void UpgradeScreen::sendRequest(const ItemInfo& item, int tag) {
    if (!priceOffered()) return;
    const std::int32_t inventoryId = item.inventoryItemId();
    std::function<Sent()> request;
    // The price on show, with no currency chosen, suits most modes. The level mode replaces it
    // with the level's price and the currency used, and the reset mode with an empty record, as it
    // costs nothing.
    Request paid{price_, std::nullopt};
    switch (mode_) {
        case kTransferClothes: {
            if (!transferItemsSelected_ || *transferItemsSelected_ >= arrayTransferItems_.size()) return;
            // The first look's record carries the item's original id as its catalogue id.
            const std::int32_t look = arrayTransferItems_[*transferItemsSelected_]->itemId();
            request = [inventoryId, look] { return service().transferItemClothes(inventoryId, look); };
            break;
        }
        case kTransferLevel: {
            if (transferItemLevelSelected_ <= 0) return;
            const std::int32_t level = transferItemLevelSelected_;
            const Price price = levelPrice(level);
            const bool stone = tag == 0;
            if (!stone && !price.gold) return;  // gold cannot pay while there is no exchange ratio
            usingStone_ = stone;
            request = [inventoryId, level, stone] { return service().transferItemLevel(inventoryId, level, stone ? 1 : 0); };
            paid = Request{price, stone};
            break;
        }
        case kIncreaseStats: request = [inventoryId] { return service().increaseItemStat(inventoryId); }; break;
        case kAddMagic: {
            if (!isElement(magicItemSelected_)) return;
            // Tag 1 is the card's button, offered only while the card is held.
            const std::int32_t element = magicItemSelected_;
            // The card argument repeats the element's number when the card is used and is 0 when
            // it is not.
            const std::int32_t card = tag == 1 ? element : 0;
            request = [inventoryId, element, card] { return service().addMagicItem(inventoryId, element, card); };
            break;
        }
        default:
            request = [inventoryId] { return service().resetItemWithId(inventoryId); };
            paid = Request{};
            break;
    }
    // One action at a time: the action button stays off until its answer has come.
    const bool sent = MoneyWaits::send(MoneyAction::workshop, request, [self = LifeGuard(*this), this] {
        if (self.alive()) setActionEnabled(actionChosen_);
    });
    // A request that did not leave changes nothing: lastRequest_ still describes the one before.
    if (!sent) return;
    lastRequest_ = paid;
    // The same value once more, so that the button takes account of the wait that has just begun.
    setActionEnabled(actionChosen_);
}

// ---- transfer clothes: the looks

void UpgradeScreen::drawAllTransferItems() {
    if (!transferItemsScrollView_) transferItemsScrollView_ = makeList();
    // The list is taken off the screen while it is refilled, and placeBelowPopup puts it back, so
    // that it does not cover an open popup.
    transferItemsScrollView_->removeFromSuperview();
    transferCells_ = layItems(*transferItemsScrollView_, arrayTransferItems_, 0, &UpgradeScreen::transferItemSelected,
                              "UPGRADE_TRANSFERITEMS_SCROLL_RECT");
    placeBelowPopup(transferItemsScrollView_);
}

void UpgradeScreen::transferItemSelected(std::size_t index) {
    // An index past the cells and a second touch on the chosen look both do nothing.
    if (index >= transferCells_.size() || transferItemsSelected_ == index) return;
    if (transferItemsSelected_ && *transferItemsSelected_ < transferCells_.size())
        transferCells_[*transferItemsSelected_]->setSelectedState(false);
    transferCells_[index]->setSelectedState(true);
    // The index counts in transferCells_ and arrayTransferItems_ alike: here it marks the cell,
    // while fillConfirmation and sendRequest use it to find the look.
    transferItemsSelected_ = index;
    setActionEnabled(true);
}

// ---- transfer level: the levels

void UpgradeScreen::drawAllLevelItemsTransferWithType(std::int32_t type) {
    if (!itemsLevelTransferScrollView_) itemsLevelTransferScrollView_ = makeList();
    itemsLevelTransferScrollView_->removeFromSuperview();
    clearList(*itemsLevelTransferScrollView_);
    levelButtons_.clear();
    transferItemLevelSelected_ = 0;
    price_ = {};  // each level has its own price, from the type's base amount
    levelBase_ = 0;
    if (arrayTransferLevelCost_) {
        const auto entry = arrayTransferLevelCost_->find(type);
        if (entry != arrayTransferLevelCost_->end()) levelBase_ = entry->second.gold();
    }

    const Size shelf = shelfSize();
    const Size rowSize = views::imageSize(kLevelImage, Size(100, 24));
    const Size gold = views::imageSize(kGoldIcon, Size(16, 16));
    const Size stone = views::imageSize(kStoneIcon, Size(16, 16));
    // Cut to whole points: a row 100 wide on a shelf 125 wide starts at 12, not 12.5.
    const float x = std::trunc(shelf.width / 2 - rowSize.width / 2);
    const float half = rowSize.height / 2;
    const Font font{"Windsor", kLevelFontSize};
    // Each piece at its place, or further right when the piece before it is wider, centred on the
    // line's middle; the right edge it leaves.
    const auto text = [&](Button& row, std::string value, float left, float middle, Color4B colour) {
        const Size size = views::measureText(value, font);
        auto label = make<Label>(Rect(left, middle - size.height / 2, size.width, size.height), std::move(value));
        label->setFont(font);
        label->setTextColor(colour);
        label->setBackgroundColor(views::kClear);
        label->setUserInteractionEnabled(false);
        row.addSubview(label);
        return left + size.width + kPieceGap;
    };
    const auto icon = [&](Button& row, const char* name, Size size, float left, float middle) {
        auto view = make<ImageView>(Rect(left, middle - size.height / 2, size.width, size.height));
        view->setImage(views::picture(name));
        view->setUserInteractionEnabled(false);
        row.addSubview(view);
        return left + size.width + kPieceGap;
    };
    // The level, the gold price and the stone price on one line; when they do not fit the row
    // (the dearest prices the rule offers), the row grows and the stone price takes a second line
    // under the gold.
    const auto lay = [&](Button& row, int level, const Price& price, bool twoLines) {
        const float first = half;
        const float second = twoLines ? half + kSecondLine : half;
        float x = text(row, "Lv" + std::to_string(level), kLevelX, first, kInlayLevelColour);
        // With a level text 12 wide, x is 7 + 12 + 1 = 20 and the icon keeps its place at 33. A
        // text 30 wide gives 38 and pushes the icon there.
        x = icon(row, kGoldIcon, gold, std::max(kGoldIconX, x), first);
        x = text(row, goldText(price) + (twoLines ? "" : "/"), std::max(kGoldX, x), first, kPriceColour);
        // The second line starts again under the gold icon: with a stone icon 16 wide, x becomes
        // 33 + 16 + 1 = 50, so the stone price stands at 51, right under the gold price.
        if (twoLines) x = kGoldIconX;
        x = icon(row, kStoneIcon, stone, std::max(twoLines ? kGoldIconX : kStoneIconX, x), second);
        return text(row, stoneText(price), std::max(twoLines ? kGoldX : kStoneX, x), second, kPriceColour);
    };
    const int levels = std::max(0, maxLevelCurrent_);
    float y = kLevelRowGap;
    // With rows 24 high the tops are 5, 34 and 63. A negative maxLevelCurrent_ counts as 0 and
    // gives an empty list.
    for (int level = 1; level <= levels; ++level) {
        auto row = make<Button>(Rect(x, y, rowSize.width, rowSize.height));
        row->setBackgroundImage(views::picture(kLevelImage));
        row->setBackgroundImage(views::picture(kLevelSelectedImage), Selected);
        row->setTag(level);
        row->addTarget(*this, TouchUpInside, [this, level](Control&) { transferItemLevelSelected(level); });
        const Price price = levelPrice(level);
        // The row is laid out once on a single line, and the right edge that comes back decides.
        // If it is too wide, the pieces are removed before the second layout, or both sets would
        // show on top of each other.
        if (lay(*row, level, price, false) > rowSize.width) {
            for (const auto& piece : std::vector<std::shared_ptr<View>>(row->subviews())) piece->removeFromSuperview();
            // A row of 24 grows to 35, with its lines centred at 12 and 23.
            row->setFrame(Rect(x, y, rowSize.width, rowSize.height + kSecondLine));
            lay(*row, level, price, true);
        }
        row->setAdjustsImageWhenDisabled(false);  // the whole row fades instead (markOwnLevel)
        itemsLevelTransferScrollView_->addSubview(row);
        levelButtons_.push_back(row);
        // Uses the row's real height, so a grown row moves those after it down by its extra 11
        // points.
        y += row->frame().size.height + kLevelRowGap;
    }
    markOwnLevel();
    const Rect area = GameController::getResourceRectByKey("UPGRADE_TRANSFERITEMS_SCROLL_RECT");
    itemsLevelTransferScrollView_->setFrame(Rect(area.origin.x, area.origin.y, shelf.width, area.size.height));
    // y already holds the gap below the last row, so the list can be scrolled until that gap
    // shows.
    itemsLevelTransferScrollView_->setContentSize(Size(shelf.width, y));
    placeBelowPopup(itemsLevelTransferScrollView_);
}

void UpgradeScreen::transferItemLevelSelected(int level) {
    // Levels count from 1 and the buttons from 0, so level 1 is levelButtons_[0].
    if (level < 1 || static_cast<std::size_t>(level) > levelButtons_.size()) return;
    if (!levelButtons_[level - 1]->isEnabled()) return;  // the item's own level
    // The earlier choice is a valid index here, because the list's rebuilding sets it back to 0
    // together with the buttons.
    if (transferItemLevelSelected_ > 0) levelButtons_[transferItemLevelSelected_ - 1]->setSelected(false);
    levelButtons_[level - 1]->setSelected(true);
    transferItemLevelSelected_ = level;
    setActionEnabled(true);
}

void UpgradeScreen::markOwnLevel() {
    // The level the shown item already has is no transfer: its row stands back and takes no touch.
    const std::int32_t own = shownItem_ ? shownItem_->itemLevelRequire() : 0;
    for (std::size_t i = 0; i < levelButtons_.size(); ++i) {
        // For an item of level 3 the row with i = 2 is refused. With no item shown `own` is 0,
        // which matches no row, so all are offered.
        const bool offered = static_cast<std::int32_t>(i + 1) != own;
        levelButtons_[i]->setEnabled(offered);
        levelButtons_[i]->setAlpha(offered ? 1.0f : kOwnLevelAlpha);
    }
}

void UpgradeScreen::clearLevelSelection() {
    if (transferItemLevelSelected_ > 0 && static_cast<std::size_t>(transferItemLevelSelected_) <= levelButtons_.size())
        levelButtons_[transferItemLevelSelected_ - 1]->setSelected(false);
    transferItemLevelSelected_ = 0;
    // In another mode the button follows another choice and is left alone.
    if (mode_ == kTransferLevel) setActionEnabled(false);  // a level must be touched again
}

// ---- add magic: the elements

void UpgradeScreen::drawMagicItemsListWithType(std::int32_t element) {
    magicItemSelected_ = 0;
    if (!magicItemsListView_) {
        magicItemsListView_ = make<View>();
        keepView(magicItemsListView_);
    }
    magicItemsListView_->removeFromSuperview();
    clearList(*magicItemsListView_);
    magicCells_.clear();
    const Size cell = cellSize();
    const Size shelf = shelfSize();
    const Image select = views::picture(kSelectImage);
    for (int e = kFirstElement; e <= kLastElement; ++e) {
        // Two cells to a row: k = 3 gives row 1 and column 1, with its top one cell height plus 12
        // points down.
        const int k = e - kFirstElement;
        const float row = float(k / 2), column = float(k % 2);
        const float top = (cell.height + kElementRowGap) * row;
        // One shelf for each row, added ahead of that row's cells so that it lies behind them.
        if (column == 0) addShelf(*magicItemsListView_, top + cell.height - kShelfDrop);
        const bool open = element == 0;
        auto button = views::CustomUIButton::initWithFrame(
            Rect(cell.width * column, top, cell.width, cell.height), open || element == e,
            views::layoutPicture(elementKey("UPGRADE_INFO_MAGIC_ITEM_ICON_THUMP_", e)), select);
        button->setTag(e);
        if (open) {
            button->addTarget(*this, TouchUpInside, [this, e](Control&) { magicItemSelected(e); });
        } else {
            button->setUserInteractionEnabled(false);  // the inlaid element stays
            if (element == e) {
                button->setSelectedState(true);
                magicItemSelected_ = e;
            }
        }
        magicItemsListView_->addSubview(button);
        magicCells_.push_back(button);
    }
    const Rect area = GameController::getResourceRectByKey("UPGRADE_TRANSFERITEMS_SCROLL_RECT");
    magicItemsListView_->setFrame(Rect(area.origin.x, area.origin.y, shelf.width, area.size.height));
    placeBelowPopup(magicItemsListView_);
}

void UpgradeScreen::magicItemSelected(int element) {
    if (!isElement(element) || element == magicItemSelected_) return;
    // The cells were added in element order, so an element's cell is found by its distance from
    // kFirstElement. With nothing chosen yet there is no cell to unmark.
    if (isElement(magicItemSelected_)) magicCells_[magicItemSelected_ - kFirstElement]->setSelectedState(false);
    magicCells_[element - kFirstElement]->setSelectedState(true);
    magicItemSelected_ = element;
    setActionEnabled(true);
    // An open confirmation follows the new choice.
    if (alert_ && alert_->tag() == kAddMagic && alert_->superview() != nullptr) transferSelected();
}

}  // namespace tavix::shop
