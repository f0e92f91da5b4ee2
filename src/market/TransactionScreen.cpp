/*
 * Runs one trade with one partner, with my offer on the left paper, his on the right, and the
 * button that completes the trade over both. The item picked and the amounts typed go out together
 * in doConfirmItem; the two confirmed flags and the papers' looks change when
 * onConfirmItemTransactionWithID or onUnconfirmItemTransactionWithID is called. With both flags
 * set the trade button appears, and doConfirmTransaction asks for completion.
 * onFinishTransactionWithGold books the result, refreshes the screen underneath and closes.
 * Controls are found by tag, and closing_ makes the closing work run once, whichever way the view
 * goes.
 */
#include "market/TransactionScreen.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/model/Player.h"
#include "core/social/ChatController.h"
#include "handlers/ItemBooks.h"
#include "handlers/LoginLoadingView.h"
#include "handlers/MarketHandlers.h"
#include "handlers/MoneyWaits.h"
#include "market/CustomItem.h"
#include "market/MarketLooks.h"
#include "market/MarketRules.h"
#include "net/GlobalService.h"
#include "net/requests/TypedAmount.h"
#include "platform/foundation/Timers.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "views/TextFormat.h"
#include "views/Toast.h"
#include "views/Widgets.h"

#include <algorithm>
#include <cmath>

namespace tavix::market {

using namespace platform::ui;
using platform::Color4B;
using platform::Point;
using platform::Rect;
using platform::TextAlign;
using platform::Size;

namespace {

// Two papers of this width fill the 480 point screen side by side, so their centres are at 120 and
// 360.
constexpr float kPanelWidth = 240;
constexpr float kPanelHeight = 320;
constexpr Point kChatCentre{240, 100};  // between the papers, clear of their rollers and items

// Tags of a panel's item block, counted from its level label (mine -1000, his -980).
enum Offset : int {
    // These offsets are added to a panel's base tag. Mine run from -1000 to -986 and must stay
    // below -980, where the partner's block starts; a new offset must also keep clear of the other
    // tags used in the same panel.
    kLevel = 0, kName = 1, kUpgrade = 2, kInlay = 3, kAttack = 4, kDefend = 5, kStrength = 6, kHp = 7,
    kAccuracy = 8, kEvade = 9, kGold = 10, kStone = 11, kPicture = 12, kInlayIcon = 13, kGender = 14,
};
// A base plus an offset names one control of one panel: kHis + kName is -980 + 1 = -979, the
// partner's item name.
constexpr int kMine = TransactionScreen::kMyLevel;
constexpr int kHis = TransactionScreen::kHisLevel;

// Turns twentieths of the panel's height into points, 16 for each: row(3) is 48 and row(12.5f) is
// 200. Both panels place their parts with it, so their rows line up.
float row(float twentieths) { return kPanelHeight * twentieths / 20; }

std::shared_ptr<Label> label(const Rect& frame, int tag, TextAlign alignment = TextAlign::Left) {
    auto l = views::gameLabel(frame, {}, kTextFont.size, kInk);
    l->setTextAlignment(alignment);
    l->setTag(tag);
    return l;
}

// An amount field on its picture: white centred digits, "0" at first.
std::shared_ptr<TextField> amountField(const char* background, const Rect& frame, int tag) {
    auto f = make<TextField>(frame);
    f->setBackground(views::picture(background));
    f->setFont(kTextFont);
    f->setTextColor(views::kWhite);
    f->setTextAlignment(TextAlign::Center);
    f->setText("0");
    f->setTag(tag);
    return f;
}

std::shared_ptr<ImageView> imageAt(const std::string& name, Point origin, int tag = 0) {
    auto view = views::imageView(name, origin, {16, 16});
    view->setTag(tag);
    return view;
}

// Gives null both when no direct subview has the tag and when the one found is of another type, so
// callers test the result before using it.
template <class T>
T* tagged(View& in, int tag) {
    return dynamic_cast<T*>(TransactionScreen::getControlByTag(tag, in));
}

}  // namespace

TransactionScreen::TransactionScreen(std::int32_t transactionKey, std::string userName, std::int32_t userID)
    : View(Rect(0, 0, 480, 320)), key_(transactionKey), uName_(std::move(userName)), uID_(userID) {
    Screen* current = GameController::getScreen();
    // The screen underneath is told that it is covered, and del_ remembers it so that doExit can
    // tell it again and a finished trade can refresh it.
    if (auto* host = dynamic_cast<SubViewHost*>(current)) host->enterSubView();
    del_.set(current);
    if (const auto me = GameController::myInfo()) {
        gold_ = me->gold();
        stone_ = me->gameMoney();
    }
    // Registers this view as the current trade screen; doExit and didMoveToWindow take the entry
    // back.
    GameController::setTransactionScreen(this);
    textFont_ = kTextFont;
    setModal(true);  // a panel over the screen: Tab stays in it, Escape is Back (leaving the trade)

    auto background = make<ImageView>(Rect(0, 0, 480, 320));
    background->setImage(views::picture("i_bg_cho_troi.png"));
    addSubview(background);

    // Later subviews lie over earlier ones, so the list and the buttons are added after the two
    // papers. Methods that raise a view later have to raise again whatever must stay reachable
    // above it.
    buildMyPanel();
    buildOtherPanel();
    buildItemList();
    buildScreenButtons();

    // Centred at the bottom edge: a picture of 140 by 40 gives a frame at 170, 280. The button
    // belongs to the screen and not to my panel, so it still takes touches when my panel is
    // switched off.
    const Size doTradeSize = views::imageSize(kDoTradeImage, {140, 40});
    auto doTrade = make<Button>(Rect(240 - doTradeSize.width / 2, 320 - doTradeSize.height, doTradeSize.width,
                                     doTradeSize.height));
    views::dressButton(*doTrade, kDoTradeImage, kDoTradeImage, GameResources::textOf("TRANSACTION_DOTRANSACTION"),
                       textFont_, views::kGold);
    doTrade->setTag(kDoTrade);
    // Hidden until showDoTradeIfBothConfirmed finds both offers confirmed.
    doTrade->setHidden(true);
    doTrade->addTarget(*this, TouchUpInside, [this](Control&) { doConfirmTransaction(); });
    addSubview(doTrade);

    setTag(GameController::kTransactionScreenTag);
    ChatController::getInstance().hideChat();
    if (auto overlay = LoginLoadingView::getInstance()) overlay->hideLoading();
}

TransactionScreen::~TransactionScreen() {
    // A blink still pending would otherwise fire after the view is gone. The timer's own LifeGuard
    // check covers the same case.
    if (blinkTimer_ != 0) platform::Timers::cancel(blinkTimer_);
}

// ---- building

void TransactionScreen::buildItemBlock(View& panel, int tagBase) {
    // Builds the same item block for either side, told apart by the base tag. My side also gets
    // the button that opens the item list and the one that takes the item back; the partner's only
    // displays. The labels start empty, and the panel builders fill them through clearMyItemInfo
    // or clearOtherItemInfoWithGold.
    const bool mine = tagBase == kMine;
    auto title = imageAt(mine ? "i_title_giao_dich.png" : "i_title_giao_dich1.png", {0, 2});
    title->setCenter({kPanelWidth / 2, title->center().y});
    auto titleText = label(title->bounds(), 0, TextAlign::Center);
    titleText->setTextColor(views::kWhite);
    if (mine) {
        const auto me = GameController::myInfo();
        titleText->setText(me ? me->username() : std::string());
    } else {
        titleText->setText(uName_);
    }
    title->addSubview(titleText);
    panel.addSubview(title);

    panel.addSubview(label(Rect(20, row(1.5f), 200, 20), tagBase + kName, TextAlign::Center));
    auto frame = imageAt("i_khung_hien_vat_pham.png", {0, row(3)});
    frame->setCenter({kPanelWidth / 2, frame->center().y});
    panel.addSubview(frame);
    // The item picture and my item button share this centre and the same scale, so the picture
    // lies exactly on the button.
    const Point itemCentre = frame->center();

    auto picture = make<ImageView>(Rect(0, 0, 64, 64));
    picture->setCenter(itemCentre);
    picture->setTransform(ViewTransform::scale(0.75f));
    picture->setTag(tagBase + kPicture);
    picture->setHidden(true);
    // The picture is added after my item button and covers it. Without this it would take the taps
    // meant for the button beneath.
    picture->setUserInteractionEnabled(false);
    if (mine) {
        auto itemButton = make<Button>(Rect(0, 0, 64, 64));
        itemButton->setCenter(itemCentre);
        itemButton->setTransform(ViewTransform::scale(0.75f));
        itemButton->setBackgroundImage(views::picture("i_ncuu_khung_vat_pham.png"));
        itemButton->setImage(views::picture(kBagImage));
        itemButton->setTag(kMyItemButton);
        itemButton->addTarget(*this, TouchUpInside, [this](Control&) { doPickItem(); });
        panel.addSubview(itemButton);
        auto remove = views::imageButton("giao_dich_icon_close.png", "giao_dich_icon_close_click.png", {0, 0}, {26, 26});
        remove->setCenter({frame->frame().maxX(), frame->frame().origin.y + 4});
        remove->setTag(kMyRemove);
        remove->setHidden(true);
        // Starts at a fifth of its size because doExit(Control&) lets it grow to full size once an
        // item is chosen, and doRemoveItem shrinks it back to this scale.
        remove->setTransform(ViewTransform::scale(0.2f));
        remove->addTarget(*this, TouchUpInside, [this](Control&) { doRemoveItem(); });
        panel.addSubview(remove);
    }
    panel.addSubview(picture);
    auto gender = imageAt("i_icon_gioi_tinh2_nho.png", {frame->frame().maxX() + 6, row(6)}, tagBase + kGender);
    gender->setHidden(true);
    panel.addSubview(gender);

    // The line at 16 * 8 = 128 points holds the level, the upgrade level and the inlay. The
    // inlay's icon and text stay hidden until showItem meets an item with a magic type.
    const float infoY = row(8);
    auto lv = label(Rect(20, infoY, 20, 20), 0);
    lv->setText("Lv");
    panel.addSubview(lv);
    panel.addSubview(label(Rect(38, infoY, 46, 20), tagBase + kLevel));
    panel.addSubview(imageAt("i_icon_cuong_hoa_nho.png", {88, infoY + 3}));
    panel.addSubview(label(Rect(104, infoY, 36, 20), tagBase + kUpgrade));
    auto inlayIcon = imageAt("i_da_hoa.png", {142, infoY + 3}, tagBase + kInlayIcon);
    inlayIcon->setHidden(true);
    panel.addSubview(inlayIcon);
    auto inlay = label(Rect(158, infoY, 80, 20), tagBase + kInlay);
    inlay->setHidden(true);
    panel.addSubview(inlay);

    auto separator = [&](float y) {
        auto line = imageAt("i_thanh_ngan_cach_giao_dich.png", {0, y});
        line->setCenter({kPanelWidth / 2, line->center().y});
        panel.addSubview(line);
    };
    separator(row(9) + 2);
    // The position is that of the icon's column and row; the value's label is set 18 points to the
    // right of it and 2 points higher.
    struct Stat {
        const char* icon;
        int offset;
        float x;
        float y;
    };
    // The first row is at 16 * 9 + 10 = 154 and the others follow at 170 and 186. The lines above
    // and below the block are at 146 and 206.
    const float top = row(9) + 10;
    for (const Stat& s : {Stat{"i_icon_cong.png", kAttack, 24, top}, Stat{"i_icon_thu.png", kDefend, 24, top + 16},
                          Stat{"i_icon_mau.png", kHp, 24, top + 32}, Stat{"i_icon_chinh_xac.png", kAccuracy, 126, top},
                          Stat{"i_icon_ne_tranh.png", kEvade, 126, top + 16},
                          Stat{"i_icon_nang_luong.png", kStrength, 126, top + 32}}) {
        panel.addSubview(imageAt(s.icon, {s.x, s.y + 1}));
        panel.addSubview(label(Rect(s.x + 18, s.y - 2, 80, 18), tagBase + s.offset));
    }
    separator(top + 52);
}

void TransactionScreen::buildMyPanel() {
    // The paper keeps its picture's width but is always centred at 120, so a wider picture spreads
    // evenly to both sides of its half.
    const Size paper = views::imageSize("i_giay_nen_giao_dich_cua_minh.png", {kPanelWidth, kPanelHeight});
    vMyView_ = make<View>(Rect(0, 0, paper.width, kPanelHeight));
    vMyView_->setCenter({120, 160});
    vMyView_->setBackgroundImage(views::picture("i_giay_nen_giao_dich_cua_minh.png"));
    addSubview(vMyView_);
    buildItemBlock(*vMyView_, kMine);

    auto money = views::imageButton("i_button_mua.png", "i_button_mua_click.png", {12, row(13) + 6}, {96, 32});
    money->addSubview(imageAt("i_icon_vang.png", {30, 8}));
    money->addSubview(imageAt("i_icon_da.png", {52, 8}));
    money->addTarget(*this, TouchUpInside, [this](Control&) { showMyMoney(); });
    vMyView_->addSubview(money);

    auto field = [&](const char* background, float y, int tag) {
        auto f = amountField(background, Rect(122, y, 100, 24), tag);
        f->setKeyboardType(KeyboardType::NumberPad);
        // Makes this screen receive the editing calls: the first touch raises the panel, and typed
        // changes pass through shouldChangeCharactersInRange.
        f->setDelegate(this);
        vMyView_->addSubview(f);
    };
    field("i_khung_nhap_da.png", row(12.5f) + 8, kMyStone);
    field("i_khung_nhap_vang.png", row(14) + 6, kMyGold);

    auto confirm = views::imageButton(kConfirmImage, kWaitingImage, {0, row(16) + 8}, {90, 28});
    confirm->setCenter({kPanelWidth / 2, confirm->center().y});
    confirm->setTitle(GameResources::textOf("TRANSACTION_CONFIRM"));
    confirm->setTitleFont(textFont_);
    confirm->setTitleColor(views::kGold);
    confirm->setTag(kMyConfirm);
    confirm->addTarget(*this, TouchUpInside, [this](Control&) { doConfirmItem(); });
    vMyView_->addSubview(confirm);

    // Comes after the block and the fields, since it finds the controls by tag in the finished
    // panel. It also sets nowInventoryID_ to -1, which means that no item is offered.
    clearMyItemInfo();
    buildMoneyView();
}

void TransactionScreen::buildScreenButtons() {
    // On the screen itself, over both panels: the chat in the gap between the two papers, below
    // their rollers (between the rollers' knobs it was half under the partner's paper).
    auto chat = views::imageButton("i_icon_chat.png", "i_icon_chat_click.png", {0, 0}, {40, 40});
    chat->setCenter(kChatCentre);
    chat->setTag(kChat);
    chat->addTarget(*this, TouchUpInside, [this](Control&) { doChat(); });
    addSubview(chat);
    auto back = views::imageButton("i_back.png", "i_back_click.png", {0, 0}, {40, 40});
    back->setTag(kBack);
    back->addTarget(*this, TouchUpInside, [this](Control&) { doLeaveTransaction(); });
    back->setCancelControl(true);
    addSubview(back);
}

void TransactionScreen::buildMoneyView() {
    vMyMoneyView_ = make<View>(GameController::getResourceRectByKey("TRANSACTION_MONEY_VIEW"));
    auto title = label(Rect(0, 0, vMyMoneyView_->bounds().size.width, 20), 0, TextAlign::Center);
    title->setText(GameResources::textOf("TRANSACTION_MY_MONEY"));
    vMyMoneyView_->addSubview(title);
    vMyMoneyView_->addSubview(imageAt("i_icon_da_giao_dich.png", GameController::getResourcePositionByKey("TRANSACTION_MONEY_STONE")));
    const Point stoneLeft = GameController::getResourcePositionByKey("TRANSACTION_MONEY_STONE_VL");
    vMyMoneyView_->addSubview(label(Rect(stoneLeft.x, stoneLeft.y, 80, 20), kStoneLeft));
    vMyMoneyView_->addSubview(imageAt("i_icon_vang_giao_dich.png", GameController::getResourcePositionByKey("TRANSACTION_MONEY_GOLD")));
    const Point goldLeft = GameController::getResourcePositionByKey("TRANSACTION_MONEY_GOLD_VL");
    vMyMoneyView_->addSubview(label(Rect(goldLeft.x, goldLeft.y, 80, 20), kGoldLeft));
    vMyMoneyView_->setHidden(true);
    vMyView_->addSubview(vMyMoneyView_);
    // Nothing is offered yet, so the labels start with the whole balances.
    updateMyMoneyWithGold(0, 0);
}

void TransactionScreen::buildOtherPanel() {
    const Size paper = views::imageSize("i_giay_nen_giao_dich.png", {kPanelWidth, kPanelHeight});
    vOtherView_ = make<View>(Rect(0, 0, paper.width, kPanelHeight));
    vOtherView_->setCenter({360, 160});
    vOtherView_->setBackgroundImage(views::picture("i_giay_nen_giao_dich.png"));
    addSubview(vOtherView_);
    buildItemBlock(*vOtherView_, kHis);

    auto amount = [&](const char* background, float y, int tag) {
        auto f = amountField(background, Rect(70, y, 100, 24), tag);
        // The partner's amounts use the same kind of field as mine but are only written by the
        // refresh and clear methods, so they take no touches.
        f->setUserInteractionEnabled(false);
        vOtherView_->addSubview(f);
    };
    amount("i_khung_nhap_da.png", row(12.5f) + 8, kHisStone);
    amount("i_khung_nhap_vang.png", row(14) + 6, kHisGold);

    auto status = views::imageButton(kWaitingImage, kWaitingImage, {0, row(16) + 8}, {90, 28});
    status->setCenter({kPanelWidth / 2, status->center().y});
    status->setTitle("...");
    status->setTitleFont(textFont_);
    status->setTitleColor(views::kGold);
    status->setUserInteractionEnabled(false);
    status->setTag(kHisStatus);
    vOtherView_->addSubview(status);
    // Sets the empty state: no item, zero statistics and both amounts at 0.
    clearOtherItemInfoWithGold(0, 0);
}

void TransactionScreen::buildItemList() {
    // Waits just beyond the right edge of the 480 point screen; doPickItem() slides it in and
    // doExit(Control&) puts it back here.
    vMyItemListView_ = make<View>(Rect(480, 0, kListWidth, kListHeight));
    auto background = make<ImageView>(Rect(0, 0, kListWidth, views::imageSize("i_khung_san_pham_to.png", {280, 210}).height));
    background->setImage(views::picture("i_khung_san_pham_to.png"));
    vMyItemListView_->addSubview(background);
    auto grid = make<ScrollView>(Rect(0, 0, kListWidth, kListHeight));
    grid->setPagingEnabled(true);
    grid->setTag(kItemGrid);
    vMyItemListView_->addSubview(grid);
    auto ring = make<ImageView>(Rect(0, 0, kCellSize, kCellSize));
    ring->setImage(views::picture("i_ncuu_khung_vat_pham_chon.png"));
    ring->setHidden(true);
    ring->setUserInteractionEnabled(false);
    imgPickItem_ = ring;

    // The list is filled once, at opening. Cells refer to items by their index in it, so its order
    // must not change afterwards without a reload of the cells.
    if (const auto me = GameController::myInfo()) myItemList_ = me->itemList();
    // A stable sort keeps items of equal type in the order the bag had them.
    std::stable_sort(myItemList_.begin(), myItemList_.end(),
                     [](const auto& a, const auto& b) { return a->compareByItemType(*b) < 0; });
    // Only the rows in view have cells, passed on as the list scrolls.
    grid->setDelegate(this);
    // Rounding up gives a partly visible last row its cells too.
    views::RecyclingCells::Shape rows;
    rows.rowExtent = kCellSize;
    rows.itemsPerRow = kColumns;
    rows.rowsInView = int(std::ceil(kListHeight / kCellSize));
    // The cell maker is owned by itemCells_ and holds the grid only weakly, so it does not keep
    // the grid alive.
    std::weak_ptr<View> weakGrid = grid;
    itemCells_ = std::make_unique<views::RecyclingCells>(
        *grid, rows,
        [this, weakGrid] {
            auto cell = CustomItem::initWithBackGroundImage("i_ncuu_khung_vat_pham.png", "", CustomItem::kEmpty, 0, kCellSize,
                                                            LifeGuard(*this), [this](Button& sender) { doPickItem(sender); });
            // New cells go beneath the selection ring, which would otherwise be covered by them.
            if (auto list = weakGrid.lock()) list->insertSubviewBelow(cell, imgPickItem_.get());
            return cell;
        },
        [this](int index, View& view) {
            // Runs again whenever a cell is handed to another index, so it must set everything
            // that depends on the item, including the place. The index passed on here is what
            // doPickItem(Button&) expects to read back from the cell's tag.
            const ItemInfo& item = *myItemList_[std::size_t(index)];
            auto& cell = static_cast<CustomItem&>(view);
            cell.showItem(GameResources::getItemObject(item.itemIdForImage()), item.inventoryItemId(), index);
            // The remainder gives the column and the whole quotient the row. With four columns,
            // index 5 would be in column 1 of row 1, its centre one and a half cells from the left
            // and from the top.
            cell.setCenter({float(index % kColumns) * kCellSize + kCellSize / 2, float(index / kColumns) * kCellSize + kCellSize / 2});
        });
    // The ring joins the grid before the reload because cells are inserted relative to it.
    grid->addSubview(ring);
    // Adding kColumns - 1 before dividing rounds up to whole rows: 9 items in rows of 4 would give
    // (9 + 3) / 4 = 3.
    grid->setContentSize({kListWidth, kCellSize * float((myItemList_.size() + kColumns - 1) / kColumns)});
    itemCells_->reload(int(myItemList_.size()));
    addSubview(vMyItemListView_);
}

void TransactionScreen::scrollViewDidScroll(ScrollView&) {
    // The grid gets its delegate before itemCells_ exists, so a scroll reported in between has
    // nothing to update.
    if (itemCells_) itemCells_->scrolled();
}

// ---- showing an item

void TransactionScreen::showItem(View& panel, int tagBase, const ItemInfo& item) {
    // Writes one item into either panel, the base tag choosing whose. Each control is tested on
    // its own, so a missing one leaves the others correct. The amounts of gold and stone are not
    // touched here.
    if (auto* l = tagged<Label>(panel, tagBase + kName)) l->setText(item.itemName());
    if (auto* l = tagged<Label>(panel, tagBase + kLevel)) l->setText(std::to_string(item.itemLevelRequire()));
    if (auto* l = tagged<Label>(panel, tagBase + kUpgrade)) l->setText(std::to_string(item.increaseStatsLevel()));
    const std::pair<int, std::string> stats[] = {
        {kAttack, statText(item.attack(), item.extraAttack())},       {kDefend, statText(item.defend(), item.extraDefend())},
        {kHp, statText(item.hp(), item.extraHp())},                   {kStrength, statText(item.strength(), item.extraStrength())},
        {kAccuracy, statText(item.accuracy(), item.extraAccuaracy())}, {kEvade, statText(item.evade(), item.extraEvade())}};
    for (const auto& [offset, text] : stats)
        if (auto* l = tagged<Label>(panel, tagBase + offset)) l->setText(text);
    auto* inlayIcon = tagged<ImageView>(panel, tagBase + kInlayIcon);
    auto* inlay = tagged<Label>(panel, tagBase + kInlay);
    const bool magic = item.magicType() != 0;
    if (inlayIcon && inlay) {
        if (magic) {
            const auto name =
                GameResources::getImageNameOf("UPGRADE_INFO_MAGIC_ITEM_ICON_" + std::to_string(item.magicType()));
            inlayIcon->setImage(views::picture(name.value_or("")));
            // A magic level of 3 with 10 basic and 5 extra points reads "3(10% + 5%)".
            inlay->setText(std::to_string(item.magicLevel()) + "(" + std::to_string(item.magicBasicPoint()) + "% + " +
                           std::to_string(item.magicExtraPoint()) + "%)");
        }
        // Set in both cases, because the panel may still show the inlay of the item before.
        inlayIcon->setHidden(!magic);
        inlay->setHidden(!magic);
    }
    if (auto* picture = tagged<ImageView>(panel, tagBase + kPicture)) {
        // Emptied first so that the former item's picture cannot stay if showItemPicture puts
        // nothing in its place.
        picture->setImage({});
        views::showItemPicture(*picture, GameResources::getItemObject(item.itemIdForImage()));
        picture->setHidden(false);
    }
    if (auto* gender = tagged<ImageView>(panel, tagBase + kGender)) {
        const std::string_view mark = genderMark(item.itemGenderRequire());
        gender->setHidden(item.itemType() == ItemInfo::kMagicStone || mark.empty());  // anyone wears it: no mark
        if (!mark.empty()) gender->setImage(views::picture(std::string(mark)));
    }
}

void TransactionScreen::clearItem(View& panel, int tagBase) {
    // Texts become blank but statistics become "0", and the pictures are hidden rather than
    // emptied. showItem unhides the item picture and decides about the inlay and the gender mark
    // anew.
    for (int offset : {kName, kLevel, kUpgrade})
        if (auto* l = tagged<Label>(panel, tagBase + offset)) l->setText("");
    for (int offset : {kAttack, kDefend, kHp, kStrength, kAccuracy, kEvade})
        if (auto* l = tagged<Label>(panel, tagBase + offset)) l->setText("0");
    for (int offset : {kInlayIcon, kInlay, kPicture, kGender})
        if (View* v = getControlByTag(tagBase + offset, panel)) v->setHidden(true);
}

void TransactionScreen::refreshMyItemInfo(const ItemInfo& item) {
    // This is the item that doConfirmItem will offer. The bag picture goes from the button because
    // the item's own picture now lies over it.
    nowInventoryID_ = item.inventoryItemId();
    if (auto* button = tagged<Button>(*vMyView_, kMyItemButton)) button->setImage({});
    showItem(*vMyView_, kMine, item);
}

void TransactionScreen::refreshOtherItemInfo(const ItemInfo& item, std::int64_t gold, std::int64_t stone) {
    showItem(*vOtherView_, kHis, item);
    if (auto* f = tagged<TextField>(*vOtherView_, kHisGold)) f->setText(decimal(gold));
    if (auto* f = tagged<TextField>(*vOtherView_, kHisStone)) f->setText(decimal(stone));
}

void TransactionScreen::clearMyItemInfo() {
    clearItem(*vMyView_, kMine);
    nowInventoryID_ = -1;
    // The bag picture returns as the sign that an item can be chosen.
    if (auto* button = tagged<Button>(*vMyView_, kMyItemButton)) button->setImage(views::picture(kBagImage));
}

void TransactionScreen::clearOtherItemInfoWithGold(std::int64_t gold, std::int64_t stone) {
    clearItem(*vOtherView_, kHis);
    if (auto* f = tagged<TextField>(*vOtherView_, kHisGold)) f->setText(decimal(gold));
    if (auto* f = tagged<TextField>(*vOtherView_, kHisStone)) f->setText(decimal(stone));
}

void TransactionScreen::updateMyMoneyWithGold(std::int64_t gold, std::int64_t stone) {
    // Shows what remains of the balances taken at opening: with 300 gold owned and 120 offered the
    // label reads 180. The player's own record is not changed by an offer.
    if (auto* l = tagged<Label>(*vMyMoneyView_, kGoldLeft)) l->setText(decimal(gold_ - gold));
    if (auto* l = tagged<Label>(*vMyMoneyView_, kStoneLeft)) l->setText(decimal(stone_ - stone));
}

// ---- choosing my item

void TransactionScreen::doPickItem() {
    // Opens the item list; the overload with a Button chooses an item in it. The backdrop covers
    // the whole screen, Back and chat included, and a tap on it closes the list.
    listBackdrop_ = make<Button>(Rect(0, 0, 480, 320));
    listBackdrop_->setBackgroundColor(Color4B{0, 0, 0, 255});
    listBackdrop_->setAlpha(0);
    listBackdrop_->addTarget(*this, TouchUpInside, [this](Control& sender) { doExit(sender); });
    addSubview(listBackdrop_);
    // With no item offered, a ring left from an earlier choice would mark an item that was since
    // removed.
    if (nowInventoryID_ == -1) imgPickItem_->setHidden(true);
    bringSubviewToFront(vMyItemListView_.get());
    animate(0.15, [this] {
        // The move is relative: from its resting place at 480 the list's left edge goes to 480 -
        // kListWidth. It therefore counts on the list having been put back by doExit(Control&).
        vMyItemListView_->setCenter({vMyItemListView_->center().x - kListWidth, vMyItemListView_->center().y});
        listBackdrop_->setAlpha(0.5f);
    });
}

void TransactionScreen::doPickItem(Button& cell) {
    const int index = cell.tag();
    // The tag is used as an index, so one outside the list is turned away before anything is read.
    if (index < 0 || static_cast<std::size_t>(index) >= myItemList_.size()) return;
    const auto& item = myItemList_[static_cast<std::size_t>(index)];
    auto* grid = getControlByTag(kItemGrid, *vMyItemListView_);
    if (!grid) return;
    // Only rows near the view have cells; without one there is nothing to place the ring on, yet
    // the item is still chosen. The list stays open, so another item can be tapped at once.
    if (View* each = itemCells_ ? itemCells_->cellOf(index) : nullptr) {
        imgPickItem_->setCenter(each->center());
        grid->bringSubviewToFront(imgPickItem_.get());
        imgPickItem_->setHidden(false);
    }
    refreshMyItemInfo(*item);
}

void TransactionScreen::doExit(Control&) {
    // Closes only the item list, unlike doExit() without an argument, which ends the whole screen.
    if (listBackdrop_) listBackdrop_->removeFromSuperview();
    listBackdrop_.reset();
    View* remove = getControlByTag(kMyRemove, *vMyView_);
    // The remove button appears only when an item is chosen, and then grows from a fifth to its
    // full size.
    if (remove && nowInventoryID_ != -1) remove->setHidden(false);
    animate(0.25, [this, remove] {
        if (remove) remove->setTransform({});
        vMyItemListView_->setFrame(Rect(480, 0, kListWidth, kListHeight));
    });
}

void TransactionScreen::doRemoveItem() {
    View* remove = getControlByTag(kMyRemove, *vMyView_);
    if (remove) {
        // The button is hidden only when the shrinking has ended, and held weakly because the
        // panel may be gone by then.
        std::weak_ptr<View> weak = remove->shared_from_this();
        animate(0.25, [remove] { remove->setTransform(ViewTransform::scale(0.2f)); },
                [weak](bool) {
                    if (auto view = weak.lock()) view->setHidden(true);
                });
    }
    clearMyItemInfo();
}

// ---- typing the amounts

TextField* TransactionScreen::goldField() const { return tagged<TextField>(*vMyView_, kMyGold); }
TextField* TransactionScreen::stoneField() const { return tagged<TextField>(*vMyView_, kMyStone); }
Button* TransactionScreen::doTradeButton() const {
    // The const_cast is needed only because the tag search takes a View it could change; nothing
    // is changed here.
    return tagged<Button>(const_cast<TransactionScreen&>(*this), kDoTrade);
}

// A missing field counts as 0, the same as an amount that was not entered.
std::int64_t TransactionScreen::typedGold() const { return goldField() ? typedWholeNumber(goldField()->text()) : 0; }
std::int64_t TransactionScreen::typedStone() const { return stoneField() ? typedWholeNumber(stoneField()->text()) : 0; }

void TransactionScreen::textFieldDidBeginEditing(TextField& field) {
    if (field.text() == "0") field.setText("");  // the amount is typed, not added to the 0 shown
    // Moving from one amount to the other calls this again while the backdrop is still there; the
    // check prevents a second backdrop and a second lift.
    if (!getControlByTag(kEditingBackdrop, *this)) {
        auto backdrop = make<Button>(Rect(0, 0, 480, 320));
        backdrop->setBackgroundColor(Color4B{0, 0, 0, 128});
        backdrop->setTag(kEditingBackdrop);
        backdrop->addTarget(*this, TouchUpInside, [this](Control&) { doneEditing(); });
        addSubview(backdrop);
        // The panel must rise above the new backdrop, or the fields could not be touched. Back and
        // chat are then raised above both, below, so that the trade can be left while typing.
        bringSubviewToFront(vMyView_.get());
        isExistBtnExit_ = true;
        const float lift = Window::keyboardLift(kEditLift);  // above an on-screen keyboard; none on a desktop
        animate(0.25, [this, lift] { setCenter({240, 160 - lift}); });
    }
    if (View* back = getControlByTag(kBack, *this)) bringSubviewToFront(back);
    if (View* chat = getControlByTag(kChat, *this)) bringSubviewToFront(chat);
}

bool TransactionScreen::shouldChangeCharactersInRange(TextField& field, TextRange range, const std::string& replacement) {
    // Return arrives as a line break: it ends the editing and must not enter the amount.
    if (replacement == "\n") {
        field.resignFirstResponder();
        return false;
    }
    // When a fitted text comes back it is set here, and false keeps the field from applying the
    // same change a second time. Without one the field makes the change itself.
    if (auto fitted = fitTypedChange(field.text(), range, replacement, kAmountDigits)) {
        field.setText(*fitted);
        return false;
    }
    return true;
}

bool TransactionScreen::textFieldShouldReturn(TextField& field) {
    field.resignFirstResponder();
    return true;
}

void TransactionScreen::endEditingAndSlideBack() {
    // Either field may be the one being edited, so both give up the keyboard. One left empty gets
    // its 0 back, which textFieldDidBeginEditing had cleared.
    for (auto* f : {goldField(), stoneField()}) {
        if (!f) continue;
        f->resignFirstResponder();
        if (f->text().empty()) f->setText("0");
    }
    // 240, 160 is the centre of the 480 by 320 screen, undoing the lift for the keyboard.
    animate(0.25, [this] { setCenter({240, 160}); });
    if (View* backdrop = getControlByTag(kEditingBackdrop, *this)) backdrop->removeFromSuperview();
    isExistBtnExit_ = false;
}

void TransactionScreen::doneEditing() {
    endEditingAndSlideBack();
    // What I owned at opening is the most I can offer.
    if (typedGold() > gold_) goldField()->setText(decimal(gold_));
    // The limit is applied to each amount before the remainder is shown. With 300 stone owned and
    // 500 typed, the field becomes 300 and the label of what is left reads 0.
    if (typedStone() > stone_) stoneField()->setText(decimal(stone_));
    updateMyMoneyWithGold(typedGold(), typedStone());
}

void TransactionScreen::showMyMoney() {
    // Each press swaps the two views of my money: the remaining amounts take the place of the
    // fields, and the fields come back on the next press.
    isShowMyMoney_ = !isShowMyMoney_;
    vMyMoneyView_->setHidden(!isShowMyMoney_);
    if (auto* f = goldField()) f->setHidden(isShowMyMoney_);
    if (auto* f = stoneField()) f->setHidden(isShowMyMoney_);
}

// ---- offers

namespace {

// A request of the trade waits for its answer: the offer's or the confirmation's.
bool tradeWaits() {
    return MoneyWaits::waiting(MoneyAction::tradeOffer) || MoneyWaits::waiting(MoneyAction::tradeConfirmation);
}

}  // namespace

void TransactionScreen::doConfirmItem() {
    // A second press while an answer is awaited does nothing, so a confirmation and its withdrawal
    // cannot cross.
    if (tradeWaits()) return;
    const std::int64_t gold = typedGold();
    const std::int64_t stone = typedStone();
    // Compared while still 64 bits wide, ahead of the narrowing to 32 bits in the request.
    if (gold > kMostOfferedPrice || stone > kMostOfferedPrice) {  // past what any amount may be: nothing is sent
        views::Toast::makeText(views::formatKey("AMOUNT_TOO_LARGE", {kMostOfferedPrice}), 2);
        return;
    }
    // One button both confirms and withdraws: the request carries the opposite of the present
    // state. The flag itself is not changed here but when the answer is handled.
    const bool confirm = !confirmedStatus_;
    const std::int32_t item = nowInventoryID_;
    // The request takes copies of the key, the amounts and the item, so later changes to the
    // fields cannot alter it. An item of -1 goes out when only money is offered.
    sendTrade(MoneyAction::tradeOffer, [key = key_, confirm, gold, stone, item] {
        return GlobalService::getInstance().doConfirmItemTransaction(key, confirm, static_cast<std::int32_t>(gold),
                                                              static_cast<std::int32_t>(stone), item, 1);
    });
    endEditingAndSlideBack();
}

void TransactionScreen::sendTrade(MoneyAction action, const std::function<Sent()>& request) {
    // The callback can come after this screen has gone, hence the LifeGuard. It asks tradeWaits()
    // again instead of simply enabling, because the other of the two requests may still be
    // waiting.
    const bool sent = MoneyWaits::send(action, request, [self = LifeGuard(*this), this] {
        if (self.alive()) enableTradeButtons(!tradeWaits());
    });
    // When nothing was sent the buttons stay as they were, so the player can press again.
    if (sent) enableTradeButtons(false);
}

void TransactionScreen::enableTradeButtons(bool enabled) {
    if (auto* confirm = tagged<Button>(*vMyView_, kMyConfirm)) confirm->setEnabled(enabled);
    if (auto* button = doTradeButton()) button->setEnabled(enabled);
}

void TransactionScreen::lockItem() {
    // A confirmed offer must stay as it was sent, so the item button and both amounts are switched
    // off. The confirm button is left alone here, since it is also the way to withdraw.
    for (int tag : {kMyItemButton, kMyGold, kMyStone})
        if (auto* c = tagged<Control>(*vMyView_, tag)) c->setEnabled(false);
    if (View* remove = getControlByTag(kMyRemove, *vMyView_)) remove->setHidden(true);
}

void TransactionScreen::unLockItem() {
    for (int tag : {kMyItemButton, kMyGold, kMyStone})
        if (auto* c = tagged<Control>(*vMyView_, tag)) c->setEnabled(true);
    // Without an item there is nothing to remove, so the button stays hidden.
    if (View* remove = getControlByTag(kMyRemove, *vMyView_)) remove->setHidden(nowInventoryID_ == -1);
    // Undoes the switching off of the whole panel in onConfirmTransactionWithID.
    vMyView_->setUserInteractionEnabled(true);
}

void TransactionScreen::showDoTradeIfBothConfirmed() {
    // Called after either side's confirmation, so the order in which the two arrive does not
    // matter.
    if (!confirmedStatus_ || !otherConfirmedStatus_) return;
    if (auto* button = doTradeButton()) {
        // The papers and the list may have been raised since the button was added, so it is
        // brought back over them.
        bringSubviewToFront(button);
        button->setHidden(false);
    }
}

void TransactionScreen::onConfirmItemTransactionWithID(int userId, std::int64_t gold, std::int64_t stone,
                                                       const std::shared_ptr<ItemInfo>& item) {
    const auto me = GameController::myInfo();
    // The same call reports both sides, told apart by the user's id. For mine only the amounts are
    // used, as my item is already shown; for the partner the item is drawn from what arrives. Any
    // other id changes nothing.
    if (me && userId == me->IDDB()) {
        if (auto* confirm = tagged<Button>(*vMyView_, kMyConfirm)) {
            confirm->setBackgroundImage(views::picture(kConfirmedImage));
            confirm->setTitle("");  // the confirmed picture carries its check mark
        }
        confirmedStatus_ = true;
        lockItem();
        updateMyMoneyWithGold(gold, stone);
    } else if (userId == uID_) {
        if (auto* status = tagged<Button>(*vOtherView_, kHisStatus)) {
            status->setBackgroundImage(views::picture(kConfirmedImage));
            status->setTitle("");
        }
        // Either a null item or an inventory id of -1 means that the partner offers money only.
        // The flag is kept for the check of the bag in doConfirmTransaction.
        hisOfferHasItem_ = item && item->inventoryItemId() != -1;
        if (hisOfferHasItem_)
            refreshOtherItemInfo(*item, gold, stone);
        else
            clearOtherItemInfoWithGold(gold, stone);
        otherConfirmedStatus_ = true;
    }
    showDoTradeIfBothConfirmed();
}

void TransactionScreen::onUnconfirmItemTransactionWithID(int userId) {
    const auto me = GameController::myInfo();
    // Withdraws the confirmation of the side named. The partner's last offer stays visible, with
    // only his status going back to waiting.
    if (me && userId == me->IDDB()) {
        if (auto* confirm = tagged<Button>(*vMyView_, kMyConfirm)) {
            confirm->setBackgroundImage(views::picture(kConfirmImage));
            confirm->setTitle(GameResources::textOf("TRANSACTION_CONFIRM"));
        }
        confirmedStatus_ = false;
        unLockItem();
    } else if (userId == uID_) {
        if (auto* status = tagged<Button>(*vOtherView_, kHisStatus)) {
            status->setBackgroundImage(views::picture(kWaitingImage));
            status->setTitle("...");
        }
        otherConfirmedStatus_ = false;
    }
    // One withdrawal is enough to end the agreement, so the trade button goes whichever side it
    // was. Its normal picture is set here because my own confirmation may have left the pressed
    // one, which stopBlink does not undo when there was no blinking.
    if (auto* button = doTradeButton()) {
        button->setHidden(true);
        button->setBackgroundImage(views::picture(kDoTradeImage));
    }
    stopBlink();
    isConfirmTransaction_ = false;
}

// ---- completing the trade

void TransactionScreen::doConfirmTransaction() {
    if (tradeWaits()) return;
    // The first press asks to complete the trade and a second one takes that back.
    if (!isConfirmTransaction_) {
        // A bag at its bound takes no item the partner offers: the trade is not asked for.
        const auto me = GameController::myInfo();
        if (hisOfferHasItem_ && me && !item_books::takesTradedItem(*me, nowInventoryID_, 1)) {
            views::Toast::makeText(GameResources::textOf("BAG_FULL"), 2);
            return;
        }
        sendTrade(MoneyAction::tradeConfirmation,
                  [key = key_] { return GlobalService::getInstance().doConfirmTransaction(key); });
        isConfirmTransaction_ = true;
    } else {
        // confirmedStatus_ is true by now, so doConfirmItem sends its opposite.
        doConfirmItem();  // my offer is confirmed: this withdraws it
        isConfirmTransaction_ = false;
    }
}

void TransactionScreen::onConfirmTransactionWithID(int userId) {
    const auto me = GameController::myInfo();
    // My own confirmation shows the button pressed and shuts my whole panel, its confirm button
    // included; withdrawing then goes through the trade button, which lies outside the panel. The
    // partner's confirmation makes that button blink instead, to ask for mine.
    if (me && userId == me->IDDB()) {
        if (auto* button = doTradeButton()) button->setBackgroundImage(views::picture(kDoTradePressedImage));
        vMyView_->setUserInteractionEnabled(false);
    } else if (userId == uID_) {
        blink();
    }
}

void TransactionScreen::blink() {
    stopBlink_ = false;
    // Drops a step still pending, so that a repeated confirmation does not start a second chain of
    // timers beside the first.
    if (blinkTimer_ != 0) platform::Timers::cancel(blinkTimer_);
    red();
}

// The pressed look, then after 0.15 s the normal one, and again while the blinking goes on.
void TransactionScreen::red() {
    if (auto* button = doTradeButton()) button->setBackgroundImage(views::picture(kDoTradePressedImage));
    // red() and green() start each other in turn, with one timer pending at a time; its id is kept
    // so that stopBlink can cancel it.
    blinkTimer_ = platform::Timers::after(kBlinkSeconds, [self = LifeGuard(*this), this] {
        if (self.alive()) green();
    });
}

void TransactionScreen::green() {
    // The timer that led here has fired, so its id is forgotten before anything could try to
    // cancel it.
    blinkTimer_ = 0;
    if (auto* button = doTradeButton()) button->setBackgroundImage(views::picture(kDoTradeImage));
    if (stopBlink_) return;
    blinkTimer_ = platform::Timers::after(kBlinkSeconds, [self = LifeGuard(*this), this] {
        if (self.alive()) {
            blinkTimer_ = 0;
            if (!stopBlink_) red();
        }
    });
}

void TransactionScreen::stopBlink() {
    // Remembered before the flag changes: the normal picture is put back only when blinking was
    // on, so that the pressed look of my own confirmation is not wiped by stopping nothing.
    const bool wasBlinking = !stopBlink_;
    stopBlink_ = true;
    if (blinkTimer_ != 0) {
        platform::Timers::cancel(blinkTimer_);
        blinkTimer_ = 0;
    }
    if (auto* button = doTradeButton(); button && wasBlinking) button->setBackgroundImage(views::picture(kDoTradeImage));
}

void TransactionScreen::onFinishTransactionWithGold(std::int64_t gold, std::int64_t stone,
                                                   const std::shared_ptr<ItemInfo>& item, int inventoryId, int amount) {
    // Booked whole, or (a received item the bag cannot take) not at all.
    const auto me = GameController::myInfo();
    if (me && !item_books::bookTrade(*me, gold, stone, item, inventoryId, amount))
        views::Toast::makeText(GameResources::textOf("BAG_FULL"), 2);
    // The screens under the trade show different things, so each is asked which refresh it offers.
    // del_ is read anew before the later ones, as a refresh could take the screen away, and a cast
    // of null simply skips the call. All this must come before doExit, which clears del_.
    if (Screen* host = del_.get()) {
        if (auto* workshop = dynamic_cast<DrawAllMyItems*>(host)) workshop->drawAllMyItems(0);
        if (auto* bag = dynamic_cast<ResetItem*>(del_.get())) bag->resetItem();
        if (auto* market = dynamic_cast<UpdateMoney*>(del_.get())) market->updateMoney();
    }
    doExit();
}

// ---- leaving and closing

void TransactionScreen::doLeaveTransaction() {
    // The server is told first, then the view closes; doExit itself sends no leave request.
    GlobalService::getInstance().doLeaveTransaction(key_);
    doExit();
}

// Closes without sending a leave request of its own.
void TransactionScreen::onLeaveTransactionWithKey(int) { doExit(); }

void TransactionScreen::onChatTransactionWithID(int userId, const std::string& content) {
    const auto me = GameController::myInfo();
    // A message not from the partner is taken as mine. With no player record the name is empty,
    // but the text is still kept.
    const std::string name = userId == uID_ ? uName_ : (me ? me->username() : std::string());
    chatHistory_.push_back(name + ": " + content);
}

void TransactionScreen::doChat() { ChatController::getInstance().showWithFriendId(uID_, uName_); }

void TransactionScreen::doExit() {
    // Set before the view is removed, because the removal leads to didMoveToWindow, which would
    // otherwise send a leave request for a trade already ended.
    if (closing_) return;
    closing_ = true;
    MarketHandlers::endTradeWaits();
    stopBlink();
    if (auto* host = dynamic_cast<SubViewHost*>(del_.get())) host->exitFromSubView();
    del_.clear();
    // Cleared only if the entry is still this view, so that another trade screen registered since
    // is not lost.
    if (GameController::getTransactionScreen() == this) GameController::setTransactionScreen(nullptr);
    // Has to stay the last step, as no member may be used once the view may have been destroyed.
    removeFromSuperview();  // the game view held this view: it goes now
}

void TransactionScreen::didMoveToWindow() {
    // Entering a window and a closing by doExit both end here; only a removal from outside goes
    // on.
    if (window() != nullptr || closing_) return;
    // Taken away from outside (the screen under it went, or the connection was lost): the
    // server must not hold the trade open for a view that is gone.
    closing_ = true;
    MarketHandlers::endTradeWaits();
    stopBlink();
    // With the connection lost there is nobody to tell, so the request is left out.
    if (GlobalService::isConnected()) GlobalService::getInstance().doLeaveTransaction(key_);
    if (GameController::getTransactionScreen() == this) GameController::setTransactionScreen(nullptr);
}

// ---- tags

View* TransactionScreen::getControlByTag(int tag, View& view) {
    // Looks at direct subviews only and gives the first match, or null. A control must therefore
    // be sought in the view that holds it: the amounts left are in vMyMoneyView_, not in my panel.
    // Decorations share tag 0 and are not meant to be found.
    for (const auto& sub : view.subviews())
        if (sub->tag() == tag) return sub.get();
    return nullptr;
}

// The part of this class's interface that only the tests use.

View* TransactionScreen::control(int tag) {
    // Picks the view to search from the tag's range. The two labels of the money view are tested
    // first because they lie one level deeper than the rest of my panel.
    if (tag == kGoldLeft || tag == kStoneLeft) return getControlByTag(tag, *vMyMoneyView_);
    if (tag >= kMyLevel && tag <= kMyItemButton) return getControlByTag(tag, *vMyView_);
    if (tag >= kHisLevel && tag <= kHisStatus) return getControlByTag(tag, *vOtherView_);
    if (tag == kItemGrid) return getControlByTag(tag, *vMyItemListView_);
    return getControlByTag(tag, *this);
}

bool TransactionScreen::myPanelTakesTouches() const { return vMyView_->isUserInteractionEnabled(); }

// The rest of this class's interface, which the game does not use.

void TransactionScreen::showErrorMessage(const std::string& text) { views::Toast::makeText(text, 4); }

}  // namespace tavix::market
