// The workshop's frame, shared by its five modes: the layout, the grid of the player's items, the
// preview and the board, the confirmation and the answer, the top-up view and the way back.
// The modes' own parts are in UpgradeModes.cpp.

#include "shop/UpgradeScreen.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/PurchaseScreen.h"
#include "core/model/Player.h"
#include "handlers/MoneyWaits.h"
#include "handlers/Notices.h"
#include "platform/engine/Menu.h"
#include "platform/engine/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "shop/UpgradeInfo.h"
#include "shop/UpgradeMenuScreen.h"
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

// Names the one delayed opening of the top-up view, so that it can be cancelled or replaced.
constexpr const char* kWorkshopTopUpKey = "workshop-top-up";
constexpr Color4B kTitleColour{253, 227, 158, 255};
constexpr Color4B kDescriptionColour{238, 216, 162, 255};
constexpr float kTitleSize = 10;
constexpr float kBalanceInset = 20;  // the figure starts after the board's icon
constexpr float kCellGap = 2;        // the grid's left margin and its gap between columns
constexpr float kPreviewScale = 0.9f;

// What each mode shows of the frame.
struct ModeLook {
    const char* npc;          // the result's speaker
    const char* rightTitle;   // the title over the mode's list
    const char* button;       // the action button, and its pressed picture with "_CLICK"
    bool costBoards;          // the price at the bottom right
};

// Indexed by the mode number, so the rows must keep the order of UpgradeMode.
const ModeLook kLooks[kModeCount] = {
    {"UPGRADE_NPC_TRANSFER_CLOTHES", "UPGRADE_TITLE_TRANSFORM_ITEM_RIGHT", "UPGRADE_TRANSFER_BUTTON", true},
    {"UPGRADE_NPC_TRANSFER_LEVEL", "UPGRADE_TITLE_TRANSFORM_LEVEL_RIGHT", "UPGRADE_TRANSFER_BUTTON", false},
    {"UPGRADE_NPC_INCREASE_STATS", "UPGRADE_TITLE_INCREASE_STATS_RIGHT", "UPGRADE_CUONGHOA_BUTTON", true},
    {"UPGRADE_NPC_ADD_MAGIC", "UPGRADE_TITLE_ADD_MAGIC_RIGHT", "UPGRADE_CUONGHOA_BUTTON", true},
    {"UPGRADE_NPC_RESET_ITEMS", "", "UPGRADE_RESET_BUTTON", false},
};

using upgrade_parts::hideOverlay;
using upgrade_parts::showOverlay;

// An image view of a picture at half its pixel size; mirrored left to right when asked.
std::shared_ptr<ImageView> board(const Image& image, Point origin, bool mirrored) {
    auto view = make<ImageView>(Rect(origin, image.size()));
    view->setImage(image);
    view->setUserInteractionEnabled(false);
    // The cost boards on the right reuse the left boards' pictures, turned over by a negative
    // horizontal scale.
    if (mirrored) view->setTransform(ViewTransform::scale(-1, 1));
    return view;
}

}  // namespace

// ---- opening

std::shared_ptr<Scene> UpgradeScreen::scene(int mode) {
    auto scene = Scene::create();
    // An unknown mode gives an empty scene and leaves screenCurrent as it was.
    if (!isMode(mode)) return scene;
    screenCurrent = mode;
    GameController::setScreen(nullptr);
    std::shared_ptr<UpgradeScreen> layer;
    switch (mode) {
        case kTransferClothes: layer = clothesScreen(); break;
        case kTransferLevel: layer = levelScreen(); break;
        case kIncreaseStats: layer = cuongHoaScreen(); break;
        case kAddMagic: layer = khamNamScreen(); break;
        // isMode has ruled out every other number, so only kResetItem arrives here.
        default: layer = resetScreen(); break;
    }
    scene->addChild(layer);
    return scene;
}

// The constructor only settles the mode and clears the current screen; the rest waits for the init
// call on the finished object. The four factories below follow the same two steps.
std::shared_ptr<UpgradeScreen> UpgradeScreen::clothesScreen() {
    auto layer = std::make_shared<UpgradeScreen>(kTransferClothes);
    layer->initUpgradeClothesScreen();
    return layer;
}

std::shared_ptr<UpgradeScreen> UpgradeScreen::levelScreen() {
    auto layer = std::make_shared<UpgradeScreen>(kTransferLevel);
    layer->initUpgradeLevelScreen();
    return layer;
}

std::shared_ptr<UpgradeScreen> UpgradeScreen::cuongHoaScreen() {
    auto layer = std::make_shared<UpgradeScreen>(kIncreaseStats);
    layer->initUpgradeCuongHoaScreen();
    return layer;
}

std::shared_ptr<UpgradeScreen> UpgradeScreen::khamNamScreen() {
    auto layer = std::make_shared<UpgradeScreen>(kAddMagic);
    layer->initUpgradeKhamNamScreen();
    return layer;
}

std::shared_ptr<UpgradeScreen> UpgradeScreen::resetScreen() {
    auto layer = std::make_shared<UpgradeScreen>(kResetItem);
    layer->initResetScreen();
    return layer;
}

// Equal levels keep their incoming order because the sort is stable. The comparison reads both
// pointers without a check, so the list must hold no null items; eligibleItems filters them out
// before calling.
void UpgradeScreen::sortItemWithLevel_fix(ItemVector& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const ItemPtr& a, const ItemPtr& b) { return a->itemLevelRequire() < b->itemLevelRequire(); });
}

// A number outside the modes becomes kResetItem, which keeps every later lookup in kLooks[mode_]
// within the table.
UpgradeScreen::UpgradeScreen(int mode) : mode_(isMode(mode) ? mode : kResetItem) {
    GameController::setScreen(nullptr);  // the workshop's answers come through its own slot
}

// Covers a layer that is destroyed without onExit. After onExit this is a second call, which finds
// alert_ already empty.
UpgradeScreen::~UpgradeScreen() { removeObjects(); }

// The popup, the preview and the top-up view are taken off the game view first, while the base
// class has not yet let go of anything.
void UpgradeScreen::onExit() {
    removeObjects();
    ScreenLayer::onExit();  // the views it keeps, and the workshop slot
}

void UpgradeScreen::removeObjects() {
    // What lies on the game view without being kept: made anew as the player goes.
    discardPopup();
    if (myItemAvatar_) myItemAvatar_->removeFromSuperview();
    if (pur_) pur_->removeFromSuperview();
}

void UpgradeScreen::initBackgroundMenu() {
    GameController::setUpgradeScreen(this);
    // This picture is handed to the preview and to the cells layItems builds, so it has to be
    // loaded before either is made.
    buttonSelect_ = views::picture(kSelectImage);
    auto background = GameResources::createSprite("UPGRADE_CLOTHES_BACKGROUND");
    addChild(background, 0);
    auto mirror = GameResources::createSpriteFlipX(true, "UPGRADE_CLOTHES_BACKGROUND");
    // The flipped copy stands one picture width to the right, so the two halves meet: a half 240
    // wide puts the copy 240 further on.
    mirror->setPosition(background->getPosition() + Point(mirror->getContentSize().width, 0));
    addChild(mirror, 0);

    // The action button, in an engine menu at the layer's origin.
    const ModeLook& look = kLooks[mode_];
    const std::string pressed = std::string(look.button) + "_CLICK";
    // The handler is always transferSelected; what the action does in each mode is settled later
    // by fillConfirmation and sendRequest.
    btnTransfer_ = MenuItemSprite::create(GameResources::createSpriteWithoutPosition(look.button),
                                          GameResources::createSpriteWithoutPosition(pressed),
                                          [this](MenuItem*) { transferSelected(); });
    // The place comes from one key whatever picture the mode uses, so the button stands at the
    // same point in all five modes.
    btnTransfer_->setPosition(GameResources::getPositionOf("UPGRADE_TRANSFER_BUTTON"));
    allButton_ = Menu::create({btnTransfer_});
    allButton_->setPosition(0, 0);
    addChild(allButton_, 1);
    // Resetting can be confirmed straight away, while the other modes start with the button off.
    // The call swaps the pictures of btnTransfer_, so it must come after the button is made.
    setActionEnabled(mode_ == kResetItem);
    // An action sent on an earlier visit may still wait for its answer: the button shows it.
    MoneyWaits::whenEnded(MoneyAction::workshop, [self = LifeGuard(*this), this] {
        if (self.alive()) setActionEnabled(actionChosen_);
    });

    btnBack_ = upgrade_parts::backButton(*this, [this] { backTouched(); });
    addView(btnBack_);

    // Only the strengthen mode has this text. Without a line limit and with word wrap, it fills as
    // many lines as the wording takes.
    if (mode_ == kIncreaseStats) {
        cuonghoa_content_inside_ = make<Label>(GameController::getResourceRectByKey("UPGRADE_INCREASE_CONTENT_RECT"));
        cuonghoa_content_inside_->setNumberOfLines(0);
        cuonghoa_content_inside_->setLineBreakMode(LineBreak::WordWrap);
        cuonghoa_content_inside_->setText(GameResources::textOf("UPGRADE_CUONGHOA_CONTENT_INSITE"));
        cuonghoa_content_inside_->setFont({"Windsor", kTitleSize});
        cuonghoa_content_inside_->setTextColor(kDescriptionColour);
        cuonghoa_content_inside_->setTextAlignment(TextAlign::Left);
        cuonghoa_content_inside_->setBackgroundColor(views::kClear);
        cuonghoa_content_inside_->setUserInteractionEnabled(false);
        addView(cuonghoa_content_inside_);
    }
}

void UpgradeScreen::initInfoBoard() {
    const Image background = views::layoutPicture("UPGRADE_INFO_BOARD");
    const Size size = background.size();
    // Centres the board and drops the fraction: on a screen 480 wide, a board of 201 would start
    // at 240 - 100.5 = 139.5, cut to 139.
    const float x = std::trunc(kScreenWidth / 2 - size.width / 2);
    upgradeInfoBoard_ = make<UpgradeInfo>(
        Rect(x, GameController::getResourcePositionByKey("UPGRADE_INFO_BOARD_POS").y, size.width, size.height), background);
    upgradeInfoBoard_->setHidden(true);  // until an item is shown
    addView(upgradeInfoBoard_);
    lbTuido_ = titleLabel(GameController::getResourceRectByKey("UPGRADE_KHUNGTEXT_LEFT_RECT"),
                          GameResources::textOf("UPGRADE_TITLE_TRANSFORM_ITEM"));
    // The reset mode has an empty title key; it is tested below so that an empty key is never
    // looked up and the label is simply blank.
    const char* right = kLooks[mode_].rightTitle;
    lbDoMuonchuyen_ = titleLabel(GameController::getResourceRectByKey("UPGRADE_KHUNGTEXT_RIGHT_RECT"),
                                 *right ? GameResources::textOf(right) : std::string());
    initBalanceBoards();
    // In modes without cost boards the two cost labels stay null. drawTransferCost and
    // showNothingSelected test for that before they write.
    if (kLooks[mode_].costBoards) initCostBoards();
}

std::shared_ptr<Label> UpgradeScreen::titleLabel(const Rect& frame, std::string text) {
    auto label = views::gameLabel(frame, std::move(text), kTitleSize, kTitleColour);
    addView(label);
    return label;
}

// Each figure's label starts 20 after its plate and is 20 narrower, so both end at the same right
// edge. A plate at x 10 and 100 wide gives a label from 30 to 110.
void UpgradeScreen::initBalanceBoards() {
    const auto balance = [this](const char* image, const char* position, std::shared_ptr<ImageView>& plate) {
        const Image picture = views::layoutPicture(image);
        plate = board(picture, GameController::getResourcePositionByKey(position), false);
        addView(plate);
        const Rect at = plate->frame();
        auto label = views::gameLabel(Rect(at.origin.x + kBalanceInset, at.origin.y, picture.size().width - kBalanceInset,
                                           picture.size().height),
                                      "", kTitleSize, kTitleColour);
        addView(label);
        return label;
    };
    lbMystone_ = balance("UPGRADE_STONE_BOARD_LEFT", "UPGRADE_STONE_BOARD_LEFT_POS", stoneBoardLeftView_);
    lbMymoney_ = balance("UPGRADE_GOLD_BOARD_LEFT", "UPGRADE_GOLD_BOARD_LEFT_POS", goldBoardLeftView_);
    // drawBalances writes to both labels unchecked, so it can run only now that the two exist.
    drawBalances();
}

void UpgradeScreen::initCostBoards() {
    const Image stone = views::layoutPicture("UPGRADE_STONE_BOARD_LEFT");
    const Image gold = views::layoutPicture("UPGRADE_GOLD_BOARD_LEFT");
    // Both cost labels take their size from the stone picture, so the two figures have equal room.
    const Size labelSize(stone.size().width - kBalanceInset, stone.size().height);
    const auto cost = [&](const Image& picture, const char* position, std::shared_ptr<ImageView>& plate) {
        plate = board(picture, GameController::getResourcePositionByKey(position), true);
        addView(plate);
        // The plate is mirrored, so its icon is on the right: the label starts at the plate's own
        // left edge and stops 20 short of the stone picture's width.
        auto label = views::gameLabel(Rect(plate->frame().origin, labelSize), "", kTitleSize, kTitleColour);
        addView(label);
        return label;
    };
    lbStonetransferCost_ = cost(stone, "UPGRADE_STONE_BOARD_RIGHT_POS", stoneBoardRightView_);
    lbMoneytransferCost_ = cost(gold, "UPGRADE_GOLD_BOARD_RIGHT_POS", goldBoardRightView_);
}

// The level mode prices the chosen level afresh instead of reading price_; with no level chosen, 0
// or below, there is nothing to refuse. Resetting shows no price and always passes. The other
// modes go by the price last drawn.
bool UpgradeScreen::priceOffered() const {
    if (mode_ == kTransferLevel) return transferItemLevelSelected_ <= 0 || levelPrice(transferItemLevelSelected_).offered;
    return mode_ == kResetItem || price_.offered;
}

void UpgradeScreen::setActionEnabled(bool enabled) {
    // Keeps what the caller asked for, apart from what the button ends up showing in
    // actionEnabled_. When a wait ends, this wish is applied again, so a button held back only by
    // the wait comes on by itself.
    actionChosen_ = enabled;
    // A price not offered is never confirmed; an action waiting for its answer is not sent again,
    // and the button shows the wait, dimmed.
    const bool waits = MoneyWaits::waiting(MoneyAction::workshop);
    enabled = enabled && priceOffered() && !waits;
    const ModeLook& look = kLooks[mode_];
    const std::string pressed = std::string(look.button) + "_CLICK";
    // The disabled look swaps the two pictures.
    btnTransfer_->setNormalImage(GameResources::createSpriteWithoutPosition(enabled ? look.button : pressed));
    btnTransfer_->setSelectedImage(GameResources::createSpriteWithoutPosition(enabled ? pressed : look.button));
    btnTransfer_->setEnabled(enabled);
    // White leaves the picture's own colours unchanged, so this also takes off the tint of an
    // earlier wait.
    btnTransfer_->setColor(waits ? kWaitingTint : Color3B{255, 255, 255});
    actionEnabled_ = enabled;
}

// Lists and the preview are put on the game view anew while a popup may be open, as when an answer
// rebuilds the grid under its result. Placing them beneath the popup keeps it visible and in
// reach. A popup that is not on the game view does not count.
void UpgradeScreen::placeBelowPopup(const std::shared_ptr<View>& view) {
    View& game = views::glView();
    if (alert_ && alert_->superview() == &game) game.insertSubviewBelow(view, alert_.get());
    else game.addSubview(view);
}

// The list is only made and kept here; it is not yet on the game view. drawAllMyItems puts the
// item grid there once its cells are laid.
std::shared_ptr<ScrollView> UpgradeScreen::makeList() {
    auto list = make<ScrollView>();
    list->setShowsHorizontalScrollIndicator(false);
    list->setShowsVerticalScrollIndicator(false);
    list->setClipsToBounds(true);  // the rows beyond its height stay hidden until scrolled to
    keepView(list);
    return list;
}

// Makes a sprite just to measure it, so the callers ask once and keep the result for their loops.
Size UpgradeScreen::cellSize() const {
    return GameResources::createSprite("SHOP_ITEM_BACKGROUND")->getContentSize();
}

// The shelf's width is also the width given to the lists in layItems and layMyItems.
Size UpgradeScreen::shelfSize() const { return views::imageSize(kShelfImage, Size(134, 14)); }

// Fills a list two to a row, in item order. Item 3 gets row 1 and column 1: its x is gap + (cell
// width + gap) and its y one cell height. Each button reports its index, so the cells are good
// only for the vector they were laid from. The items must not be null.
std::vector<std::shared_ptr<views::CustomUIButton>> UpgradeScreen::layItems(ScrollView& list, const ItemVector& items,
                                                                           float gap,
                                                                           void (UpgradeScreen::*touched)(std::size_t),
                                                                           const char* area) {
    // Runs over a copy, because removing a view changes the list's own collection during the loop.
    for (const auto& view : std::vector<std::shared_ptr<View>>(list.subviews())) view->removeFromSuperview();
    std::vector<std::shared_ptr<views::CustomUIButton>> cells;
    const Size cell = cellSize();
    const Size shelf = shelfSize();
    for (std::size_t k = 0; k < items.size(); ++k) {
        const float row = float(k / 2), column = float(k % 2);
        // One shelf for each row, added ahead of the row's first cell so that the cells are drawn
        // over it.
        if (column == 0) addShelf(list, row * cell.height + cell.height - kShelfDrop);
        auto button = views::CustomUIButton::initWithFrame(
            Rect(gap + (cell.width + gap) * column, row * cell.height, cell.width, cell.height), *items[k], true, buttonSelect_);
        button->addTarget(*this, TouchUpInside, [this, touched, k](Control&) { (this->*touched)(k); });
        list.addSubview(button);
        cells.push_back(button);
    }
    const Rect place = GameController::getResourceRectByKey(area);
    list.setFrame(Rect(place.origin.x, place.origin.y, shelf.width, place.size.height));
    // An odd count still needs its last row: 5 items give (5 + 1) / 2 = 3 rows.
    list.setContentSize(Size(shelf.width, cell.height * float((items.size() + 1) / 2)));
    return cells;
}

void UpgradeScreen::addShelf(View& list, float y) {
    const Size shelf = shelfSize();
    auto view = make<ImageView>(Rect(0, y, shelf.width, shelf.height));
    view->setImage(views::picture(kShelfImage));
    view->setUserInteractionEnabled(false);
    list.addSubview(view);
}

// ---- balances and prices

void UpgradeScreen::drawBalances() {
    // The figures are kept as well as drawn, because a refusal is later weighed against what the
    // player was seeing. Without a player both are 0.
    const auto player = GameController::myInfo();
    stoneShown_ = player ? player->gameMoney() : 0;
    goldShown_ = player ? player->gold() : 0;
    lbMystone_->setText(std::to_string(stoneShown_));
    lbMymoney_->setText(std::to_string(goldShown_));
}

void UpgradeScreen::drawTransferCost(const Price& price) {
    // Stored before the check for boards, since priceOffered and a shortfall without a stored
    // request read price_.
    price_ = price;
    if (!lbStonetransferCost_) return;
    lbStonetransferCost_->setText(stoneText(price));
    lbMoneytransferCost_->setText(goldText(price));
}

// ---- the grid

void UpgradeScreen::drawAllMyItems(int index) {
    // The selected item's id has to be read before the vector is replaced, as the same index may
    // mean another item afterwards. An index out of range, such as -1, remembers nothing.
    std::optional<std::int32_t> remembered;
    if (index >= 0 && static_cast<std::size_t>(index) < myArrayItems_.size() && myArrayItems_[index])
        remembered = myArrayItems_[index]->inventoryItemId();
    const auto player = GameController::myInfo();
    myArrayItems_ = eligibleItems(player ? player->itemList() : ItemVector{}, mode_);
    arrayTransferItems_.clear();
    itemsListCached_.clear();

    // The list and its recyclers are made once; later rebuilds only lay them out again for the new
    // items.
    if (!myItemsScrollView_) {
        myItemsScrollView_ = makeList();
        makeMyItemCells();
    }
    // Laying the cells compares each index with myItemSelected_, so an old index left here would
    // mark whichever item now stands at that place.
    myItemSelected_.reset();
    layMyItems();

    if (const auto chosen = selectionAfterRebuild(myArrayItems_, remembered, index)) {
        // The preview is drawn while myItemSelected_ is still empty, unlike after a touch, so
        // showItemForMode has to go by the item it is passed.
        drawItemWithInfo(myArrayItems_[*chosen]);
        myItemSelected_ = chosen;
        showMyItemSelection();
    } else {
        showNothingSelected();
    }

    // Taken off and put back so that the list lies above the other game views but still beneath an
    // open popup.
    myItemsScrollView_->removeFromSuperview();
    placeBelowPopup(myItemsScrollView_);
}

// Brings the whole screen to its empty state: preview, board, prices and each mode's second
// choice. The mode lists are taken off the game view but kept.
void UpgradeScreen::showNothingSelected() {
    // The item the grid showed is no longer owned (or there is none): nothing to work on.
    if (myItemAvatar_) {
        myItemAvatar_->removeFromSuperview();
        myItemAvatar_.reset();
    }
    shownItem_.reset();
    myItemSelectedBefore_.reset();
    upgradeInfoBoard_->setHidden(true);
    // initCostBoards makes both cost labels together, so testing one of them is enough.
    if (lbStonetransferCost_) {
        lbStonetransferCost_->setText("");
        lbMoneytransferCost_->setText("");
    }
    price_ = {};
    transferItemsSelected_.reset();
    if (transferItemsScrollView_) transferItemsScrollView_->removeFromSuperview();
    clearLevelSelection();
    if (itemsLevelTransferScrollView_) itemsLevelTransferScrollView_->removeFromSuperview();
    magicItemSelected_ = 0;
    if (magicItemsListView_) magicItemsListView_->removeFromSuperview();
    // Last, and it also clears the remembered choice: otherwise the end of a wait could switch the
    // button on with no item selected.
    setActionEnabled(false);
}

void UpgradeScreen::myItemSelected(std::size_t index) {
    // A touch on the cell already selected is ignored, so the preview and the mode's list are not
    // built again for it.
    if (index >= myArrayItems_.size() || myItemSelected_ == index) return;
    myItemSelected_ = index;
    showMyItemSelection();
    drawItemWithInfo(myArrayItems_[index]);
}

// Sets up two recyclers over one scroll view, one for the shelves and one for the item cells. Both
// are given a function that makes a view and one that places it for a row or an item. They keep a
// reference to the list, so the list must outlive them.
void UpgradeScreen::makeMyItemCells() {
    ScrollView& list = *myItemsScrollView_;
    const Size cell = cellSize();
    const Size shelf = shelfSize();
    const Rect place = GameController::getResourceRectByKey("UPGRADE_MYITEMS_SCROLL_RECT");
    // A partly visible row counts as a whole one: 200 / 60 = 3.33 gives 4. The lower bound of 1
    // prevents a division by zero when the cell picture has no height.
    const int rowsInView = int(std::ceil(place.size.height / std::max(cell.height, 1.0f)));
    views::RecyclingCells::Shape rows{false, cell.height, 1, rowsInView};
    myShelves_ = std::make_unique<views::RecyclingCells>(
        list, rows,
        [&list, shelf] {
            auto view = make<ImageView>(Rect(0, 0, shelf.width, shelf.height));
            view->setImage(views::picture(kShelfImage));
            view->setUserInteractionEnabled(false);
            list.insertSubview(view, 0);  // behind every cell
            return view;
        },
        [cell, shelf](int row, View& view) {
            view.setFrame(Rect(0, float(row) * cell.height + cell.height - kShelfDrop, shelf.width, shelf.height));
        });
    // The same shape serves both: one shelf to a row above, two cells to a row from here.
    rows.itemsPerRow = 2;
    myItemCells_ = std::make_unique<views::RecyclingCells>(
        list, rows,
        [this, &list, cell] {
            // The first item is only a start for the new button, since the placing function shows
            // the right one. Cells may therefore be made only while the grid holds an item.
            auto button = views::CustomUIButton::initWithFrame(Rect(Point(), cell), *myArrayItems_.front(), true,
                                                               views::picture(kSelectImage));
            // A plain pointer, because a shared one inside the button's own handler would keep the
            // button alive for good.
            views::CustomUIButton* raw = button.get();
            button->addTarget(*this, TouchUpInside, [this, raw](Control&) {
                // A recycled button stands for different items in turn, so the index is asked for
                // at the touch and not captured. A negative answer means that it shows none.
                const int index = myItemCells_->itemOf(*raw);
                if (index >= 0) myItemSelected(std::size_t(index));
            });
            list.addSubview(button);
            return button;
        },
        [this, cell](int index, View& view) {
            auto& button = static_cast<views::CustomUIButton&>(view);
            const float row = float(index / 2), column = float(index % 2);
            // Content, place and mark are all set again, as the button may come from another item.
            // With cells 60 wide, index 3 lands at x = 2 + 62 = 64, one cell height down.
            button.showItem(*myArrayItems_[std::size_t(index)], true);
            button.setFrame(Rect(kCellGap + (cell.width + kCellGap) * column, row * cell.height, cell.width, cell.height));
            // A reused button still carries the mark of its former item, so the mark is worked out
            // from myItemSelected_ each time.
            const bool selected = myItemSelected_ == std::size_t(index);
            if (button.isSelecting() != selected) button.setSelectedState(selected);
        });
    // Only the cells' recycler is set as the list's delegate; the shelves are tied to it as a
    // follower.
    myItemCells_->setFollower(myShelves_.get());
    list.setDelegate(myItemCells_.get());
}

void UpgradeScreen::layMyItems() {
    const Size cell = cellSize();
    const Size shelf = shelfSize();
    const Rect place = GameController::getResourceRectByKey("UPGRADE_MYITEMS_SCROLL_RECT");
    const int count = int(myArrayItems_.size());
    myItemsScrollView_->setFrame(Rect(place.origin.x, place.origin.y, shelf.width, place.size.height));
    // Counts rows as layItems does, rounding up, and the shelves below are reloaded for the same
    // number: 5 items make 3 rows, 3 shelves and 5 cells.
    myItemsScrollView_->setContentSize(Size(shelf.width, cell.height * float((count + 1) / 2)));
    myShelves_->reload((count + 1) / 2);
    myItemCells_->reload(count);
}

// Goes only through the cells that exist now. Items outside them need nothing here, because a cell
// takes its mark when it is placed. Spare cells have a negative index and end up unmarked.
void UpgradeScreen::showMyItemSelection() {
    for (const auto& view : myItemCells_->cells()) {
        auto& button = static_cast<views::CustomUIButton&>(*view);
        const int index = myItemCells_->itemOf(button);
        const bool selected = index >= 0 && myItemSelected_ == std::size_t(index);
        if (button.isSelecting() != selected) button.setSelectedState(selected);
    }
}

void UpgradeScreen::drawItemWithInfo(const ItemPtr& item) {
    if (!item) return;
    // The item shown until now is saved before it is overwritten, so that showItemForMode can
    // compare the two.
    myItemSelectedBefore_ = shownItem_;
    shownItem_ = item;
    if (myItemAvatar_) myItemAvatar_->removeFromSuperview();
    const Size cell = cellSize();
    // Half of the scaled size is taken from the centre: a cell 60 wide becomes 54 and starts 27
    // left of kPreviewCentre.x.
    myItemAvatar_ = views::CustomUIButton::initWithFrame(
        Rect(kPreviewCentre.x - cell.width * kPreviewScale / 2, kPreviewCentre.y - cell.height * kPreviewScale / 2,
             cell.width * kPreviewScale, cell.height * kPreviewScale),
        *item, true, buttonSelect_);
    myItemAvatar_->setUserInteractionEnabled(false);
    placeBelowPopup(myItemAvatar_);
    upgradeInfoBoard_->updateWithItemInfo(*item);
    upgradeInfoBoard_->setHidden(false);
    // The mode's own part comes last, when the preview and the board already show the new item.
    showItemForMode(item, myItemSelectedBefore_);
}

// Compares the pointers and not the ids, so an item whose record was replaced counts as gone too.
// The callers then rebuild the grid, which finds the item again by its inventory id if it is still
// there.
ItemPtr UpgradeScreen::selectedOwnedItem() const {
    if (!myItemSelected_ || *myItemSelected_ >= myArrayItems_.size()) return nullptr;
    const ItemPtr& item = myArrayItems_[*myItemSelected_];
    const auto player = GameController::myInfo();
    if (!item || !player) return nullptr;
    for (const auto& owned : player->itemList())
        if (owned == item) return item;
    return nullptr;  // sold or traded away since the grid was built
}

// ---- confirming and sending

void UpgradeScreen::discardPopup() {
    // May be called with no popup open, so the callers need not check first.
    if (!alert_) return;
    alert_->removeFromSuperview();
    alert_.reset();
}

void UpgradeScreen::transferSelected() {
    if (MoneyWaits::waiting(MoneyAction::workshop)) return;  // an action waits for its answer
    discardPopup();
    // Ownership is checked at the touch, as the player's list may have changed since the grid was
    // built.
    const ItemPtr item = selectedOwnedItem();
    if (!item) {  // no longer owned: show what is
        drawAllMyItems(myItemSelected_ ? static_cast<int>(*myItemSelected_) : 0);
        return;
    }
    views::PopupView::Confirmation row;
    row.myItemPicture = GameResources::getItemObject(item->itemIdForImage());
    row.myItemName = item->itemName();
    // When the mode declines, no popup opens; the former one is already gone.
    if (!fillConfirmation(item, row)) return;
    alert_ = views::PopupView::workshopConfirmation();
    // The mode number doubles as the popup's role: okAlert takes a tag from 0 to 4 for a
    // confirmation that is to be sent.
    alert_->setTag(mode_);
    openAlertWithMessage(row);
}

// Needs alert_ to be set already. The popup is filled first and then put on top of the game view.
void UpgradeScreen::openAlertWithMessage(const views::PopupView::Confirmation& row) {
    alert_->setTitle(row, *this, [this](Button& button) { okAlert(button); });
    views::glView().addSubview(alert_);
}

// Handles the buttons of confirmations and of plain results, telling them apart by the popup's
// tag. A confirmation sends the request, a success in the level mode drops the chosen level, and
// either way the popup closes.
void UpgradeScreen::okAlert(Button& button) {
    if (!alert_) return;
    // The result roles must stay outside 0 to 4; otherwise closing a result would send a request.
    const int role = alert_->tag();
    const int tag = button.tag();
    if (isMode(role)) {
        // Checked a second time, since the item can go while the confirmation is open. In that
        // case nothing is sent and the grid is drawn again.
        if (const ItemPtr item = selectedOwnedItem()) {
            // The touched button's tag goes along, which leaves its meaning to the mode's own
            // sendRequest.
            sendRequest(*item, tag);
        } else {
            discardPopup();
            drawAllMyItems(myItemSelected_ ? static_cast<int>(*myItemSelected_) : 0);
            return;
        }
    } else if (role == kSuccessRole && mode_ == kTransferLevel) {
        clearLevelSelection();
    }
    discardPopup();
}

// Null while no popup is open. The screen keeps ownership, so the pointer is good only until the
// popup is discarded or replaced.
UpdateWithItemInfo* UpgradeScreen::alert() { return alert_.get(); }

// ---- the answer

std::optional<ShortfallNotice> UpgradeScreen::shortfallOfLastRequest(std::int64_t stone, std::int64_t gold) const {
    // The request's own price (the player may have touched another item since); without one,
    // the price shown.
    const Request request = lastRequest_.value_or(Request{price_, std::nullopt});
    // Weighs the balances passed in, not the ones on the boards, which have been redrawn by the
    // time an answer is judged.
    return shortfall(mode_, stone, gold, request.price, request.paidWithStone);
}

// Replaces any open popup with one spoken by the mode's character, but does not show it.
// openAlertWithMessage has to follow to fill it and put it on the game view.
void UpgradeScreen::openResult(int role) {
    discardPopup();
    alert_ = views::PopupView::initPopupWith_NPCImageResource(kLooks[mode_].npc);
    alert_->setTag(role);
}

void UpgradeScreen::openAlertWithMessage(const std::string& text, const std::string& title, std::function<void()> ok) {
    // Whichever button calls back, the same function runs; the button itself is not looked at.
    alert_->setTitle(title, text, *this, [ok = std::move(ok)](Button&) { ok(); });
    views::glView().addSubview(alert_);
}

void UpgradeScreen::transformItemResponse(const std::string& text, bool success) {
    // Both figures are copied before drawBalances overwrites them, because the shortfall is judged
    // by what was shown before this answer.
    const std::int64_t stoneBefore = stoneShown_;
    const std::int64_t goldBefore = goldShown_;
    drawBalances();
    // Passes the popup's own OK button to okAlert, which then acts by the role: it closes the
    // result and, after a level transfer that succeeded, clears the chosen level.
    const auto ok = [this] {
        if (!alert_) return;
        okAlert(*alert_->okButton());
    };
    if (success) {
        openResult(kSuccessRole);
        openAlertWithMessage(text, GameResources::textOf("UPGRADE_NOTIFICATION"), ok);
    } else if (const auto notice = shortfallOfLastRequest(stoneBefore, goldBefore)) {
        openResult(kShortfallRole);
        // OK opens the top-up view on the tab that would help: exchange, gold, or the general one
        // for the remaining case.
        openAlertWithMessage(GameResources::textOf(notice->textKey), "", [this, tab = notice->topUpTab] {
            if (tab == PurchaseScreen::kExchangeTab) sendGetStoneScreenOnBoard();
            else if (tab == PurchaseScreen::kGoldTopUpTab) sendGetGoldScreenOnBoard();
            else sendPurchaseScreenOnBoard();
        });
        alert_->setAsksQuestion(true);  // "Would you like to top up?": Return never says yes
    } else {
        openResult(kRefusalRole);
        openAlertWithMessage(text, GameResources::textOf("UPGRADE_NOTIFICATION"), ok);
    }
    // Dropped only after shortfallOfLastRequest has read it, so that a later answer is not judged
    // by this request's price.
    lastRequest_.reset();
    if (mode_ == kTransferLevel) clearLevelSelection();
    // Comes after the result is open, and placeBelowPopup keeps the new grid beneath it. With
    // nothing selected, -1 leads to the first cell.
    drawAllMyItems(myItemSelected_ ? static_cast<int>(*myItemSelected_) : -1);
}

void UpgradeScreen::showErrorMessage(const std::string& text) {
    costWait_.end();  // the server has spoken
    hideOverlay();
    // Without installed notices the text is dropped, but the wait and the overlay have ended all
    // the same.
    if (auto notices = Notices::installed()) notices->makeText(text, kToastSeconds);
}

// ---- the top-up view

void UpgradeScreen::sendPurchaseScreenOnBoard() {
    // The tab is stored now and read by loadPurchaseScreen only after the delay. The next two
    // functions differ from this one just in the tab.
    touchMGoldTab_ = PurchaseScreen::kTopUpTab;
    mGoldTouched();
    discardPopup();
}

void UpgradeScreen::sendGetStoneScreenOnBoard() {
    touchMGoldTab_ = PurchaseScreen::kExchangeTab;
    mGoldTouched();
    discardPopup();
}

void UpgradeScreen::sendGetGoldScreenOnBoard() {
    touchMGoldTab_ = PurchaseScreen::kGoldTopUpTab;
    mGoldTouched();
    discardPopup();
}

// The overlay covers the time until the view opens. Cancelling before scheduling means that a
// second request starts the delay again and the view opens once, on the tab asked for last.
void UpgradeScreen::mGoldTouched() {
    showOverlay();
    GameController::setScreen(nullptr);
    unschedule(kWorkshopTopUpKey);
    scheduleOnce(kWorkshopTopUpKey, [this](float) { loadPurchaseScreen(); }, kTopUpDelay);
}

void UpgradeScreen::loadPurchaseScreen() {
    unschedule(kWorkshopTopUpKey);
    // The menu and the lists are switched off while the top-up view is open; mGoldClose or the
    // failure branch below switches them on again.
    enableScreen(false);
    if (pur_) pur_->removeFromSuperview();  // a new view opens on the tab asked for
    pur_ = PurchaseScreen::initWithTab(touchMGoldTab_);
    if (!pur_) {  // no payment screens: the workshop stays as it is
        hideOverlay();
        enableScreen(true);
        return;
    }
    // The close callback is tied to this layer's life, since the top-up view lies on the game view
    // and not inside the layer.
    pur_->setTarget(LifeGuard(*this), [this] { mGoldClose(); });
    views::glView().addSubview(pur_);
    hideOverlay();  // the view is there to be closed, whether or not its payment options ever come
}

// The balances are drawn again because a top-up or an exchange may have changed them while the
// view was open.
void UpgradeScreen::mGoldClose() {
    enableScreen(true);
    drawBalances();
}

// Switches the menu as a whole and leaves the action button's own state alone, so switching on
// again does not offer an action that setActionEnabled has refused. Lists not made yet are
// skipped.
void UpgradeScreen::enableScreen(bool enabled) {
    allButton_->setEnabled(enabled);
    for (View* list : {static_cast<View*>(myItemsScrollView_.get()), static_cast<View*>(itemsLevelTransferScrollView_.get()),
                       static_cast<View*>(transferItemsScrollView_.get())})
        if (list) list->setUserInteractionEnabled(enabled);
}

// Passed on to the top-up view; before one has been opened, the news is ignored.
void UpgradeScreen::exchangeSuccess() {
    if (pur_) pur_->exchangeSuccess();
}

// Handed on unchanged, and dropped while there is no top-up view.
void UpgradeScreen::onSysPaymentData(int kind, const std::string& thumpUrl, const std::string& data) {
    if (pur_) pur_->onSysPaymentData(kind, thumpUrl, data);
}

// ---- leaving

void UpgradeScreen::backTouched() {
    // Stops a further touch on the action button while the scenes change.
    allButton_->setEnabled(false);
    GameController::changeScreen(UpgradeMenuScreen::scene());
}

// The part of this class's interface that only the tests use.

std::vector<std::shared_ptr<views::CustomUIButton>> UpgradeScreen::itemCells() const {
    // Recycled cells do not have to stand in item order, so each is paired with its index and the
    // pairs are sorted. Spare cells, with a negative index, are left out.
    std::vector<std::pair<int, std::shared_ptr<views::CustomUIButton>>> shown;
    if (myItemCells_)
        for (const auto& view : myItemCells_->cells())
            if (const int index = myItemCells_->itemOf(*view); index >= 0)
                shown.emplace_back(index, std::static_pointer_cast<views::CustomUIButton>(view));
    std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::shared_ptr<views::CustomUIButton>> cells;
    for (auto& [index, button] : shown) cells.push_back(std::move(button));
    return cells;
}

// Tells what the button really allows, after the price and the wait were weighed, and not only
// what was chosen.
bool UpgradeScreen::actionEnabled() const { return actionEnabled_; }

// The rest of this class's interface, which the game does not use.
void UpgradeScreen::setAlert(std::shared_ptr<views::PopupView> alert) {
    // Passing the popup that is already kept leaves it on the view. A new one is only stored here,
    // not shown.
    if (alert_ && alert_ != alert) alert_->removeFromSuperview();
    alert_ = std::move(alert);
}

void UpgradeScreen::responseInAppPayment(int, const std::string&) {}  // no in-app answer reaches the workshop

}  // namespace tavix::shop
