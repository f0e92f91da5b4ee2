// The flea market: construction, the two views and the flip between them, the kind tabs and
// the list requests, the sort buttons, the grid, the item and seller panels, the money and
// the way back. Trading is in FlaeMarketTrading.cpp.

#include "market/FlaeMarketScreen.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/model/Player.h"
#include "handlers/LoginLoadingView.h"
#include "market/CustomItem.h"
#include "market/MarketLooks.h"
#include "market/MarketRules.h"
#include "net/GlobalService.h"
#include "platform/engine/Sprite.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "views/AlertDialog.h"
#include "views/Toast.h"
#include "views/Widgets.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavix::market {

using namespace platform::ui;
using platform::Color4B;
using platform::Point;
using platform::Rect;
using platform::Size;
using platform::TextAlign;

namespace {

// One row per kind tab: the layout key for its place, its two pictures and the method its press
// runs. The table drives building, resetting and highlighting the tabs, so a new row also needs
// its own case in tabOf. Without one it falls to the default there and takes over the slot of
// btnOther_.
struct TabSpec {
    std::int32_t kind;
    const char* key;
    const char* normal;
    const char* pressed;
    void (FlaeMarketScreen::*action)();
};
constexpr TabSpec kTabs[] = {
    {ItemInfo::kStaff, "CHOTROI_BTN_STAFF", "i_icon_gay.png", "i_icon_gay_click.png", &FlaeMarketScreen::doViewStaff},
    {ItemInfo::kHat, "CHOTROI_BTN_HAT", "i_icon_non.png", "i_icon_non_click.png", &FlaeMarketScreen::doViewHat},
    {ItemInfo::kClothes, "CHOTROI_BTN_CLOTHES", "i_icon_ao.png", "i_icon_ao_click.png", &FlaeMarketScreen::doViewClothes},
    {ItemInfo::kHair, "CHOTROI_BTN_HAIR", "i_icon_toc.png", "i_icon_toc_click.png", &FlaeMarketScreen::doViewHair},
    {ItemInfo::kMagicStone, "CHOTROI_BTN_OTHER", "i_icon_da1.png", "i_icon_da1_click.png", &FlaeMarketScreen::doViewOther},
};

Point position(std::string_view key) { return GameController::getResourcePositionByKey(key); }
Rect rect(std::string_view key) { return GameController::getResourceRectByKey(key); }

// Place and size both come from the layout entry here, while initImageWithPosition takes only a
// point. Touches are turned off so that the picture does not take those meant for the controls
// around it.
std::shared_ptr<ImageView> imageIn(std::string_view key, const std::string& name) {
    auto view = make<ImageView>(rect(key));
    view->setImage(views::picture(name));
    view->setUserInteractionEnabled(false);
    return view;
}

// A title left-aligned with a 10-point inset, or centred.
void setSwitchTitle(Button& button, const std::string& title, bool leftAligned) {
    button.setTitle(title);
    if (!leftAligned) {
        button.setTitleOffset({0, 0});
        return;
    }
    // The offset counts from the centred position. On a button 100 wide, a title 40 wide leaves 30
    // on each side when centred, so the offset is 10 - 30 = -20 and the text starts 10 from the
    // left edge.
    const float textWidth = views::measureText(title, button.titleFont()).width;
    button.setTitleOffset({10 - (button.bounds().size.width - textWidth) / 2, 0});
}

}  // namespace

// A button at a point, half its picture's size, its action on touch-up-inside (none when empty).
std::shared_ptr<Button> FlaeMarketScreen::initButtonWithPosition(Point position, const std::string& backgroundImage,
                                                                 const std::string& clickImage, std::function<void()> action) {
    auto b = views::imageButton(backgroundImage, clickImage, position, {40, 32});
    b->setTitleFont(textFont_);
    b->setTitleColor(views::kGold);
    // Calling an empty std::function throws, so a button without an action gets no target at all.
    // The name plate in the seller panel is made that way.
    if (action) b->addTarget(*this, TouchUpInside, [action = std::move(action)](Control&) { action(); });
    return b;
}

// A picture at a point, half its size, not touchable.
std::shared_ptr<ImageView> FlaeMarketScreen::initImageWithPosition(Point position, const std::string& image) {
    return views::imageView(image, position, {16, 16});
}

// A left-aligned label at the frame's origin, 80 x 20 unless the frame gives a size.
std::shared_ptr<Label> FlaeMarketScreen::initLabelWithPosition(Rect frame, const std::string& text) {
    if (frame.size.empty()) frame.size = {80, 20};
    auto l = views::gameLabel(frame, text, textFont_.size, kInk);
    l->setTextAlignment(TextAlign::Left);
    return l;
}

std::shared_ptr<platform::Scene> FlaeMarketScreen::scene() { return ScreenLayer::scene<FlaeMarketScreen>(); }

// The order of the steps matters. mainView_ must exist before the panels are added to it, and the
// seller panel must be built before the item panel, whose setup ends in setDefaultItemInfo and
// touches the seller's widgets. The grid's panel comes last because it sends the first list
// request, and the answer resets both info panels.
FlaeMarketScreen::FlaeMarketScreen() : delegates_(std::make_shared<Delegates>(*this)) {
    mainView_ = make<platform::ui::View>(Rect(0, 0, 480, 320));
    addView(mainView_);

    // Two copies of one picture make the background. The second is flipped and starts at x 240,
    // the middle of the 480-point width, so the halves mirror each other there.
    for (const bool mirrored : {false, true}) {
        auto half = platform::Sprite::create("i_bg_cho_troi.png");
        half->setScale(0.5f);
        half->setAnchorPoint({0, 0});
        half->setFlipX(mirrored);
        half->setPosition(mirrored ? 240.0f : 0.0f, 0.0f);
        addChild(half);
    }

    refreshMyItemInfo();
    // Must be set before any panel is built, because the button and label helpers read it.
    textFont_ = kTextFont;
    vSellerInfo_ = make<platform::ui::View>(rect("CHOTROI_VIEW_SELLER_INFO"));
    vItemInfo_ = make<platform::ui::View>(rect("CHOTROI_VIEW_ITEM_INFO"));
    vItemList_ = make<platform::ui::View>(rect("CHOTROI_VIEW_ITEM_LIST"));
    mainView_->addSubview(vSellerInfo_);
    mainView_->addSubview(vItemInfo_);
    mainView_->addSubview(vItemList_);
    // The three panels are built here, on the main thread, where views may be made; the item
    // pictures of the grid are read on worker threads (CustomItem).
    initViewSellerInfo();
    initViewItemInfo();
    // openTab branches on this, so it must be set before initViewItemList opens the first tab. In
    // the market view that tab asks the server for its list instead of showing the player's own
    // items.
    itemType_ = kMarketView;
    initViewItemList();
    isBtnExit_ = false;
    holdActionWhileTradingWaits();
    if (auto overlay = LoginLoadingView::getInstance()) overlay->hideLoading();
}

FlaeMarketScreen::~FlaeMarketScreen() = default;

void FlaeMarketScreen::onExit() {
    platform::consoleDebug(" -= Dealloced: FlaeMarketScreen =-");
    GameController::removeTransactionScreen();  // an open trade goes with the market
    // The confirmation dialog may never have been made, hence the check. Taking it off its
    // superview keeps it from staying on show after the screen has gone.
    if (confirm_) confirm_->removeFromSuperview();
    ScreenLayer::onExit();
}

// ---- the panels

void FlaeMarketScreen::initViewItemList() {
    btnSwitch_ = initButtonWithPosition(position("CHOTROI_BTN_SWITCH_ITEM"), "icon_ve_lai_cho_troi.png",
                                        "icon_ve_lai_cho_troi_click.png", [this] { doSwitch(); });
    setSwitchTitle(*btnSwitch_, GameResources::textOf("BLACK_MARKET_INVENTORY"), true);
    // The bag sits on the button's top edge at its right end (x 80), clear of the title however
    // long the language makes it.
    constexpr float kIconSide = 24;
    iconSwitch_ = make<ImageView>(Rect(80, -btnSwitch_->bounds().size.height / 2, kIconSide, kIconSide));
    iconSwitch_->setImage(views::picture("i_icon_tui_do.png"));
    iconSwitch_->setUserInteractionEnabled(false);
    btnSwitch_->addSubview(iconSwitch_);

    btnExit_ = initButtonWithPosition(position("CHOTROI_BTN_BACK"), "i_back.png", "i_back_click.png", [this] { doExit(); });

    for (const TabSpec& spec : kTabs) {
        // tabOf returns a reference to the member, so the assignment at the end of the loop body
        // fills btnStaff_, btnHat_ and the others. The normal picture is set as the image as well
        // as the background because highlighting a tab later changes only the image.
        auto tab = initButtonWithPosition(position(spec.key), spec.normal, spec.pressed,
                                          [this, action = spec.action] { (this->*action)(); });
        tab->setImage(views::picture(spec.normal));
        tabOf(spec.kind) = tab;
    }

    // The tag holds the order a button currently stands for. A press reads the tag, the matching
    // pressSort function turns it into the order to apply, and applySort writes that order back
    // for the next press.
    auto makeSortButton = [&](const char* key, const char* titleKey, std::int32_t tag, void (FlaeMarketScreen::*action)()) {
        auto b = initButtonWithPosition(position(key), "i_khung_xep_thu_tu_select.png", "i_khung_xep_thu_tu_click.png",
                                        [this, action] { (this->*action)(); });
        b->setTitle(GameResources::textOf(titleKey));
        b->setTag(tag);
        return b;
    };
    btnSortNew_ = makeSortButton("CHOTROI_BTN_SORT_NEW", "CHO_TROI_SORT_NEW", kNewest, &FlaeMarketScreen::doSortNew);
    btnSortPrize_ = makeSortButton("CHOTROI_BTN_SORT_PRIZE", "CHO_TROI_SORT_PRIZE", kDearest, &FlaeMarketScreen::doSortPrize);
    btnSortStar_ = makeSortButton("CHOTROI_BTN_SORT_STAR", "CHO_TROI_SORT_STAR", kMostStars, &FlaeMarketScreen::doSortStar);
    btnSortStar_->setHidden(true);  // the stars order is never offered

    vScrollList_ = make<platform::ui::View>(rect("CHOTROI_SCROLL_ITEM_LIST"));
    const Size gridPaper = views::imageSize("i_khung_san_pham_to.png", {280, 210});
    // The width is fixed at 280 and only the height follows the picture. doSwitch sizes its
    // turning sheet from these bounds, so the two sheets match.
    imgBgItemList_ = make<ImageView>(Rect(0, 0, 280, gridPaper.height));
    imgBgItemList_->setImage(views::picture("i_khung_san_pham_to.png"));
    srcSellItems_ = make<ScrollView>(rect("CHOTROI_SCROLL_VIEW_ITEM_LIST"));
    srcSellItems_->setPagingEnabled(true);
    srcSellItems_->setShowsHorizontalScrollIndicator(false);
    srcSellItems_->setDelegate(delegates_.get());
    views::RecyclingCells::Shape rows;
    rows.rowExtent = kCellSize;
    rows.itemsPerRow = kColumns;
    // Rounded up so that a partly visible row counts as a whole one: a view 3.2 cells high needs 4
    // rows.
    rows.rowsInView = int(std::ceil(srcSellItems_->bounds().size.height / kCellSize));
    // The first callback makes an empty cell and the second fills one for an index, because the
    // same cell shows different items as the grid scrolls. Every cell made here is a CustomItem,
    // which is what makes the static_cast in the second callback valid. All taps arrive at
    // doPickItem with the cell as the sender.
    gridCells_ = std::make_unique<views::RecyclingCells>(
        *srcSellItems_, rows,
        [this] {
            auto cell = CustomItem::initWithBackGroundImage(kCellFrame, "", CustomItem::kEmpty, 0, kCellSize, LifeGuard(*this),
                                                            [this](Button& sender) { doPickItem(sender); });
            srcSellItems_->addSubview(cell);
            return cell;
        },
        [this](int index, View& cell) { fillCell(index, static_cast<CustomItem&>(cell)); });
    // The mark of the picked item is a child of the scroll view, so it moves with the cells when
    // the grid scrolls.
    imgPickItem_ = views::imageView("i_ncuu_khung_vat_pham_chon.png", {0, 0}, {64, 64});
    imgPickItem_->setHidden(true);
    srcSellItems_->addSubview(imgPickItem_);
    lblMyVang_ = initLabelWithPosition(rect("CHOTROI_LBL_MY_VANG"));
    lblMyDa_ = initLabelWithPosition(rect("CHOTROI_LBL_MY_DA"));
    for (auto* l : {lblMyVang_.get(), lblMyDa_.get()}) {
        l->setTextAlignment(TextAlign::Center);
        l->setTextColor(views::kGold);
    }
    // The paper goes in first so that it lies behind the grid. The switch button is also a child
    // of this view, so it turns and fades together with the list during a flip.
    vScrollList_->addSubview(imgBgItemList_);
    vScrollList_->addSubview(srcSellItems_);
    vScrollList_->addSubview(imageIn("CHOTROI_IMG_MY_VANG", "i_khung_nhap_vang.png"));
    vScrollList_->addSubview(imageIn("CHOTROI_IMG_MY_DA", "i_khung_nhap_da.png"));
    vScrollList_->addSubview(lblMyVang_);
    vScrollList_->addSubview(lblMyDa_);
    vScrollList_->addSubview(btnSwitch_);

    imgSort_ = views::imageView("arrow.png", {0, 0}, {10, 10});
    imgSort_->setHidden(true);  // shown by the first sort

    for (auto* b : {btnSortNew_.get(), btnSortPrize_.get(), btnSortStar_.get()}) vItemList_->addSubview(b->shared_from_this());
    vItemList_->addSubview(vScrollList_);
    vItemList_->addSubview(btnExit_);
    for (const TabSpec& spec : kTabs) vItemList_->addSubview(tabOf(spec.kind));
    // The arrow shares its parent with the sort buttons, which lets applySort place it straight
    // from a button's frame. Being added last, it is drawn over them.
    vItemList_->addSubview(imgSort_);

    // Must come before the tab is opened, since onViewList sorts the answer by this value.
    itemSort_ = kNewest;
    doViewHat();
    // Adding zero leaves the player's totals as they are, so this call only fills the two money
    // labels.
    refreshMoneyWithStoneGet(0, 0);
}

// Builds the item panel from back to front: the paper and icons, then the value labels, then the
// price fields and buttons. It leaves the panel cleared and hidden until an item is shown. The
// seller panel must already exist, because setDefaultItemInfo clears the seller's name and
// disables the trade button.
void FlaeMarketScreen::initViewItemInfo() {
    auto paper = imageIn("CHOTROI_IMG_BG_ITEM_INFO", "i_cuon_giay_cho_troi.png");
    vItemInfo_->addSubview(paper);
    vItemInfo_->addSubview(initLabelWithPosition(rect("CHOTROI_LBL_LEVEL"), "Lv"));
    vItemInfo_->addSubview(imageIn("CHOTROI_IMG_ITEMBG", "i_khung_hien_vat_pham.png"));
    const Rect itemFrame = rect("CHOTROI_IMG_ITEMBG");
    // The item picture sits 10 points inside its plate on each side, so a 60 x 60 plate holds a 40
    // x 40 picture.
    imgItem_ = make<ImageView>(Rect(itemFrame.origin.x + 10, itemFrame.origin.y + 10, itemFrame.size.width - 20,
                                    itemFrame.size.height - 20));
    imgItem_->setImage(views::picture(kCellFrame));
    imgItem_->setUserInteractionEnabled(false);
    vItemInfo_->addSubview(imgItem_);
    vItemInfo_->addSubview(initImageWithPosition(position("CHOTROI_IMG_CUONG"), "i_icon_cuong_hoa_nho.png"));
    imgKhamNam_ = initImageWithPosition(position("CHOTROI_IMG_KHAM"), "i_da_hoa.png");
    vItemInfo_->addSubview(imgKhamNam_);
    imgGioiTinh_ = initImageWithPosition(position("CHOTROI_IMG_GENDER"), "i_icon_gioi_tinh2_nho.png");
    vItemInfo_->addSubview(imgGioiTinh_);
    const std::pair<const char*, const char*> icons[] = {
        {"CHOTROI_IMG_CONG", "i_icon_cong.png"},         {"CHOTROI_IMG_THU", "i_icon_thu.png"},
        {"CHOTROI_IMG_MAU", "i_icon_mau.png"},           {"CHOTROI_IMG_MANA", "i_icon_nang_luong.png"},
        {"CHOTROI_IMG_NETRANH", "i_icon_ne_tranh.png"}, {"CHOTROI_IMG_CHINHXAC", "i_icon_chinh_xac.png"}};
    for (const auto& [key, name] : icons) vItemInfo_->addSubview(initImageWithPosition(position(key), name));
    vItemInfo_->addSubview(imageIn("CHOTROI_IMG_VANG", "i_khung_nhap_vang.png"));
    vItemInfo_->addSubview(imageIn("CHOTROI_IMG_DA", "i_khung_nhap_da.png"));

    lblLevel_ = initLabelWithPosition(rect("CHOTROI_LBL_LEVEL_VALUE"));
    lblKhamNam_ = initLabelWithPosition(rect("CHOTROI_LBL_KHAM"));
    lblCuongHoa_ = initLabelWithPosition(rect("CHOTROI_LBL_CUONG"));
    lblCong_ = initLabelWithPosition(rect("CHOTROI_LBL_CONG"));
    lblThu_ = initLabelWithPosition(rect("CHOTROI_LBL_THU"));
    lblMana_ = initLabelWithPosition(rect("CHOTROI_LBL_MANA"));
    lblMau_ = initLabelWithPosition(rect("CHOTROI_LBL_MAU"));
    lblNeTranh_ = initLabelWithPosition(rect("CHOTROI_LBL_NETRANH"));
    lblChinhXac_ = initLabelWithPosition(rect("CHOTROI_LBL_CHINHXAC"));
    lblVang_ = initLabelWithPosition(rect("CHOTROI_LBL_VANG"));
    lblDa_ = initLabelWithPosition(rect("CHOTROI_LBL_DA"));
    for (auto* l : {lblVang_.get(), lblDa_.get()}) {
        l->setTextAlignment(TextAlign::Center);
        l->setTextColor(Color4B{255, 255, 255, 255});
        l->setFont(kPriceFont);  // the dearest price the rule offers (ten digits) fits its plate
    }
    for (const auto& l : {lblLevel_, lblKhamNam_, lblCuongHoa_, lblCong_, lblThu_, lblMana_, lblMau_, lblNeTranh_,
                          lblChinhXac_, lblVang_, lblDa_})
        vItemInfo_->addSubview(l);

    // Each field takes the exact frame of the price label it covers, and only one of the two is
    // shown at a time. The market view shows the labels; the own-items view shows the fields,
    // where the player types a price. The fields start hidden because the screen opens on the
    // market.
    auto priceField = [&](const Label& over) {
        auto field = make<TextField>(over.frame());
        field->setFont(textFont_);
        field->setTextColor(Color4B{255, 255, 255, 255});
        field->setText("0");
        field->setTextAlignment(TextAlign::Center);
        field->setDelegate(delegates_.get());
        field->setKeyboardType(KeyboardType::NumberPad);
        field->setHidden(true);
        vItemInfo_->addSubview(field);
        return field;
    };
    txtInputGold_ = priceField(*lblVang_);
    txtInputStone_ = priceField(*lblDa_);

    btnBuy_ = initButtonWithPosition(position("CHOTROI_BTN_BUY"), "i_button_mua_cho_troi.png",
                                     "i_button_mua_cho_troi_click.png", [this] { doBuy(); });
    btnBuy_->setTitle(GameResources::textOf("BLACK_MARKET_BUY"));
    vItemInfo_->addSubview(btnBuy_);

    const Size plate = views::imageSize("i_khung_ten.png", {124, 12});
    btnItemName_ = make<Button>(Rect(0, 0, plate.width, plate.height));
    // Only the height of the name plate comes from the layout; across, it is centred on the panel
    // whatever the picture's width.
    btnItemName_->setCenter({vItemInfo_->bounds().size.width / 2, position("CHOTROI_BTN_ITEM_NAME").y});
    btnItemName_->setBackgroundImage(views::picture("i_khung_ten.png"));
    btnItemName_->setTitleFont(textFont_);
    btnItemName_->setTitleColor(Color4B{255, 255, 255, 255});
    // A button is used here only to draw a title over a picture, so it takes no touches.
    btnItemName_->setUserInteractionEnabled(false);
    vItemInfo_->addSubview(btnItemName_);

    buyStatus_ = kBuy;
    setDefaultItemInfo();
    vItemInfo_->setHidden(true);
}

void FlaeMarketScreen::initViewSellerInfo() {
    vSellerInfo_->addSubview(imageIn("CHOTROI_IMG_BG_SELLER_INFO", "i_khung_title_nho.png"));
    btnTrade_ = initButtonWithPosition(position("CHOTROI_BTN_TRADE"), "i_icon_giao_dich.png", "i_icon_giao_dich_click.png",
                                       [this] { doTrade(); });
    // Trading stays disabled while no seller is chosen. setDefaultItemInfo disables it again
    // whenever the pick is dropped, and sets the seller id back to 0 as well.
    btnTrade_->setEnabled(false);
    btnChat_ = initButtonWithPosition(position("CHOTROI_BTN_VIEW_INFO"), "i_tin_nhan.png", "i_tin_nhan_click.png",
                                      [this] { doChat(); });
    btnSellerName_ = initButtonWithPosition(position("CHOTROI_BTN_SELLER_NAME"), "i_khung_ten_nhan_vat.png",
                                            "i_khung_ten_nhan_vat.png", {});
    btnSellerName_->setTitleColor(Color4B{255, 255, 255, 255});
    btnSellerName_->setUserInteractionEnabled(false);
    vSellerInfo_->addSubview(btnSellerName_);
    vSellerInfo_->addSubview(btnTrade_);
    vSellerInfo_->addSubview(btnChat_);
    nowSellerID_ = 0;
    vSellerInfo_->setHidden(true);
}

// The item and seller panels appear and disappear together. refreshItemInfo shows them and
// setDefaultItemInfo hides them through hideInfoView.
void FlaeMarketScreen::showInfoView() {
    vItemInfo_->setHidden(false);
    vSellerInfo_->setHidden(false);
}

void FlaeMarketScreen::hideInfoView() {
    vItemInfo_->setHidden(true);
    vSellerInfo_->setHidden(true);
}

// ---- way out

void FlaeMarketScreen::doExit() {
    // With the main view gone, none of its buttons can be pressed during the wait. The member
    // still holds the view, so pointers to its children stay valid.
    mainView_->removeFromSuperview();
    if (auto overlay = LoginLoadingView::getInstance()) overlay->showLoading();
    // The wait of 0.016 seconds is about one frame at 60 frames a second. It moves the screen
    // change out of the button's own touch handling and gives the loading overlay a chance to be
    // drawn first.
    scheduleOnce("back-to-main", [this](float) { backToMainScreen(); }, 0.016);
}

void FlaeMarketScreen::backToMainScreen() {
    // If this is called directly while the timer is still pending, cancelling the timer keeps the
    // main screen from being opened a second time.
    unschedule("back-to-main");
    GameController::openScreen(ScreenScenes::Kind::MainScreen);
}

// ---- tabs and lists

void FlaeMarketScreen::doViewStaff() { openTab(ItemInfo::kStaff); }
void FlaeMarketScreen::doViewHat() { openTab(ItemInfo::kHat); }
void FlaeMarketScreen::doViewClothes() { openTab(ItemInfo::kClothes); }
void FlaeMarketScreen::doViewHair() { openTab(ItemInfo::kHair); }
void FlaeMarketScreen::doViewOther() { openTab(ItemInfo::kMagicStone); }

// Returns the member itself, not a copy, so that initViewItemList can assign to it. A kind without
// a case gets the "other" tab, whereas ownListOf and tab answer null for it.
std::shared_ptr<Button>& FlaeMarketScreen::tabOf(std::int32_t itemKind) {
    switch (itemKind) {
        case ItemInfo::kStaff: return btnStaff_;
        case ItemInfo::kClothes: return btnClothes_;
        case ItemInfo::kHat: return btnHat_;
        case ItemInfo::kHair: return btnHair_;
        default: return btnOther_;
    }
}

void FlaeMarketScreen::resetAllTabToDefault() {
    for (const TabSpec& spec : kTabs) tabOf(spec.kind)->setImage(views::picture(spec.normal));
}

// Marks the tab at once, then takes one of two paths. With the own items shown, the list is
// already at hand and the grid is refilled immediately. In the market view a request goes out and
// the grid keeps its contents until onViewList receives the answer.
void FlaeMarketScreen::openTab(std::int32_t itemKind) {
    resetAllTabToDefault();
    for (const TabSpec& spec : kTabs)
        if (spec.kind == itemKind) tabOf(itemKind)->setImage(views::picture(spec.pressed));
    shownKind_ = itemKind;
    if (itemType_ == kMyItemsView) {
        // This copies the list of pointers, so sorting itemList_ later leaves the order of the own
        // list untouched. For a kind without a list, itemList_ keeps what it had.
        if (Items* list = ownListOf(itemKind)) itemList_ = *list;
        // Records that itemList_ is the own list in its own order. refreshMyItemInfo relies on
        // this to know it may replace itemList_ after a rebuild.
        showingOwnList_ = true;
        refreshListItem();
        return;
    }
    // The wait begun here ends in onViewList or, when the server answers with an error, in
    // showErrorMessage.
    listingsWait_.begin();
    GlobalService::getInstance().doGetItemList(static_cast<std::int8_t>(itemKind));  // the grid waits for the answer
}

void FlaeMarketScreen::onViewList(const Listings& listings) {
    // The wait ends before the view is checked, because an answer that is then dropped has still
    // arrived. Returning first would leave the wait open.
    listingsWait_.end();
    // The answer of a market tab: while the own items are shown it has nothing to show.
    if (itemType_ == kMyItemsView) return;
    itemList_ = listings;
    showingOwnList_ = false;
    // The entries must be numbered while they still stand in the order the server sent them, so
    // this comes before the sort. The sort then applies the order last chosen and refills the grid
    // through applySort.
    markItemSortNew();
    doSortItemBy(itemSort_);
}

// Numbers the entries by their place in the list. A null entry is skipped but still uses up its
// number: for an item, a null and another item, the two items get 0 and 2.
void FlaeMarketScreen::markItemSortNew() {
    for (std::size_t i = 0; i < itemList_.size(); ++i)
        if (itemList_[i]) itemList_[i]->setItemSortNew(static_cast<std::int32_t>(i));
}

// ---- sorting

void FlaeMarketScreen::doSortNew() { applySort(*btnSortNew_, pressSortNew(btnSortNew_->tag())); }
void FlaeMarketScreen::doSortPrize() { applySort(*btnSortPrize_, pressSortPrize(btnSortPrize_->tag())); }
void FlaeMarketScreen::doSortStar() { applySort(*btnSortStar_, pressSortStar(btnSortStar_->tag())); }

// Applies an order by replaying a button press. The tag is first set to the value it has before a
// press that leads to this order, and then the button's own action runs. Tag, frame and arrow so
// end up as after a real tap. An order without such a tag changes nothing.
void FlaeMarketScreen::doSortItemBy(std::int32_t sort) {
    const auto tag = tagBeforePress(sort);
    if (!tag) return;
    if (sort == kNewest || sort == kOldest) {
        btnSortNew_->setTag(*tag);
        doSortNew();
    } else if (sort == kDearest || sort == kCheapest) {
        btnSortPrize_->setTag(*tag);
        doSortPrize();
    } else {
        btnSortStar_->setTag(*tag);
        doSortStar();
    }
}

void FlaeMarketScreen::resetAllSortToDefault() {
    for (auto* b : {btnSortNew_.get(), btnSortPrize_.get(), btnSortStar_.get()})
        b->setBackgroundImage(views::picture("i_khung_xep_thu_tu.png"));
}

// Both real presses and doSortItemBy end here. It sorts the list already held, without a new
// request, and finishes with refreshListItem, which also drops the picked item and scrolls back to
// the top.
void FlaeMarketScreen::applySort(Button& button, std::int32_t sort) {
    resetAllSortToDefault();
    button.setBackgroundImage(views::picture("i_khung_xep_thu_tu_select.png"));
    const Rect frame = button.frame();
    const Size arrow = imgSort_->bounds().size;
    // The half turn of an earlier sort is cleared before the arrow is placed. For a button at
    // (100, 20) that is 60 wide, and an arrow of 10 x 10, the centre goes to (150, 30), near the
    // top right corner.
    imgSort_->setTransform({});
    imgSort_->setCenter({frame.origin.x + frame.size.width - arrow.width, frame.origin.y + arrow.height});
    itemList_ = sortedListings(itemList_, sort);
    // From here on itemList_ is a sorted copy, so refreshMyItemInfo must no longer overwrite it
    // with the own list.
    showingOwnList_ = false;
    imgSort_->setTransform(arrowTurned(sort) ? ViewTransform::rotate(std::numbers::pi_v<float>) : ViewTransform{});
    imgSort_->setHidden(false);
    // The tag makes the next press continue from this order, and itemSort_ carries the order over
    // to the next list the server sends.
    button.setTag(sort);
    itemSort_ = sort;
    refreshListItem();
}

// ---- the grid

std::vector<CustomItem*> FlaeMarketScreen::cells() const {
    // Collects only the cells that currently show an index, padding cells included; a negative
    // index marks a cell not in use. They are sorted by index because the pool's own order need
    // not follow the grid.
    std::vector<std::pair<int, CustomItem*>> shown;
    for (const auto& cell : gridCells_->cells())
        if (const int index = gridCells_->itemOf(*cell); index >= 0)
            shown.emplace_back(index, static_cast<CustomItem*>(cell.get()));
    std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<CustomItem*> out;
    for (const auto& [index, cell] : shown) out.push_back(cell);
    return out;
}

// Finds cells on display only. An item whose row is scrolled away has no cell, so null does not
// mean that the item is missing from itemList_.
CustomItem* FlaeMarketScreen::cellWithId(std::int32_t id) const {
    for (auto* cell : cells())
        if (cell->itemID() == id) return cell;
    return nullptr;
}

void FlaeMarketScreen::refreshListItem() {
    // Whole pages of cells, the last padded with empty ones; only the rows in view have cells.
    const int total = paddedCellCount(int(itemList_.size()));
    // The pick goes first, because the mark and the info panels still belong to the previous list.
    setDefaultItemInfo();
    srcSellItems_->setContentSize({280, gridContentHeight(total)});
    srcSellItems_->setContentOffset({0, 0});
    // The total includes the padding, so fillCell is also called with indexes past the end of
    // itemList_.
    gridCells_->reload(total);
    sellingItemEffect();
}

void FlaeMarketScreen::gridDidScroll() {
    // The scroll view gets its delegate before gridCells_ is created, so a scroll event may arrive
    // while the pointer is still null.
    if (gridCells_) gridCells_->scrolled();
}

// Cells are reused, so everything the previous item may have changed has to be set again here. An
// index past the list, or a null entry, gives an empty cell with the id kEmpty.
void FlaeMarketScreen::fillCell(int index, CustomItem& cell) {
    std::string picture;
    int id = CustomItem::kEmpty;
    const ItemInfo* entry = nullptr;
    if (index < int(itemList_.size()) && itemList_[std::size_t(index)]) {
        entry = itemList_[std::size_t(index)].get();
        picture = GameResources::getItemObject(entry->itemIdForImage());
        // Own items are identified by their inventory id and market listings by their item id, so
        // an id read back from a cell means something only together with the current view.
        id = itemType_ == kMyItemsView ? entry->inventoryItemId() : entry->itemId();
    }
    cell.showItem(picture, id, index);
    // The index turns into a column by remainder and a row by division. With 4 columns, for
    // example, index 6 is column 2 of row 1, so its centre lies 2.5 cells across and 1.5 cells
    // down.
    cell.setCenter({kCellSize * float(index % kColumns) + kCellSize / 2, kCellSize * float(index / kColumns) + kCellSize / 2});
    cell.setAlpha(1);  // after a flip that faded it
    if (entry && isOwnListing(*entry)) cell.setAroundEffect();
}

// ---- the panels' contents

void FlaeMarketScreen::refreshItemInfo(const ItemInfo& item) {
    // This method only fills and shows the widgets. It does not set nowItemID_ or nowSellerID_ and
    // does not enable the trade button, so the caller has to see to those.
    showInfoView();
    btnItemName_->setTitle(item.itemName());
    btnSellerName_->setTitle(item.sellerName());
    lblLevel_->setText(GameController::formatText(item.itemLevelRequire()));
    lblCuongHoa_->setText(GameController::formatText(item.increaseStatsLevel()));
    lblVang_->setText(GameController::formatText(item.itemFlaeGoldCost()));
    lblDa_->setText(GameController::formatText(item.itemFlaeStoneCost()));
    lblCong_->setText(statText(item.attack(), item.extraAttack()));
    lblThu_->setText(statText(item.defend(), item.extraDefend()));
    lblMau_->setText(statText(item.hp(), item.extraHp()));
    lblMana_->setText(statText(item.strength(), item.extraStrength()));
    lblNeTranh_->setText(statText(item.evade(), item.extraEvade()));
    lblChinhXac_->setText(statText(item.accuracy(), item.extraAccuaracy()));
    // A magic type of 0 means the item has none. The icon and text then keep their old contents
    // but are hidden below.
    const bool magic = item.magicType() != 0;
    if (magic) {
        const auto icon = GameResources::getImageNameOf("UPGRADE_INFO_MAGIC_ITEM_ICON_" + std::to_string(item.magicType()));
        imgKhamNam_->setImage(views::picture(icon.value_or("")));
        // Level 3 with a basic value of 5 and an extra value of 2 reads "3(5%+2%)".
        lblKhamNam_->setText(std::to_string(item.magicLevel()) + "(" + std::to_string(item.magicBasicPoint()) + "%+" +
                             std::to_string(item.magicExtraPoint()) + "%)");
    }
    imgKhamNam_->setHidden(!magic);
    lblKhamNam_->setHidden(!magic);
    // Clearing the image first keeps the previous item's picture from showing under the new item's
    // name if the new picture is late or cannot be found.
    imgItem_->setImage({});
    views::showItemPicture(*imgItem_, GameResources::getItemObject(item.itemIdForImage()));
    imgItem_->setHidden(false);
    const std::string_view mark = genderMark(item.itemGenderRequire());
    if (!mark.empty()) imgGioiTinh_->setImage(views::picture(std::string(mark)));
    imgGioiTinh_->setHidden(mark.empty());  // an item anyone wears shows no mark
}

// Drops the current pick: empties both info panels, hides them and the mark in the grid, and
// resets the ids to "none", which is -1 for the item and 0 for the seller. It runs on every refill
// of the grid, so a pick and any typed prices do not survive a change of tab or order.
void FlaeMarketScreen::setDefaultItemInfo() {
    btnItemName_->setTitle("");
    btnSellerName_->setTitle("");
    for (const auto& l : {lblLevel_, lblKhamNam_, lblCuongHoa_, lblCong_, lblThu_, lblMana_, lblMau_, lblNeTranh_,
                          lblChinhXac_, lblVang_, lblDa_})
        l->setText("0");
    imgKhamNam_->setImage(views::picture("0"));
    imgKhamNam_->setHidden(true);
    lblKhamNam_->setHidden(true);
    imgItem_->setHidden(true);
    if (imgPickItem_) imgPickItem_->setHidden(true);  // the grid's panel may come after this one
    imgGioiTinh_->setHidden(true);
    nowItemID_ = -1;
    txtInputGold_->setText("0");
    txtInputStone_->setText("0");
    nowSellerID_ = 0;
    btnTrade_->setEnabled(false);
    hideInfoView();
}

void FlaeMarketScreen::refreshMyItemInfo() {
    // Without a player the split works on an empty list, so all five own lists become empty
    // instead of keeping old items.
    const auto me = GameController::myInfo();
    OwnItems own = splitOwnItems(me ? me->itemList() : Items{});
    itemMyStaffList_ = std::move(own.staff);
    itemMyHatList_ = std::move(own.hat);
    itemMyClothesList_ = std::move(own.clothes);
    itemMyHairList_ = std::move(own.hair);
    itemMyOtherList_ = std::move(own.other);
    // The own list shown unsorted is the list itself: it follows the rebuild.
    if (itemType_ == kMyItemsView && showingOwnList_)
        if (Items* list = ownListOf(shownKind_)) itemList_ = *list;
}

Items* FlaeMarketScreen::ownListOf(std::int32_t itemKind) {
    switch (itemKind) {
        case ItemInfo::kStaff: return &itemMyStaffList_;
        case ItemInfo::kClothes: return &itemMyClothesList_;
        case ItemInfo::kHat: return &itemMyHatList_;
        case ItemInfo::kHair: return &itemMyHairList_;
        case ItemInfo::kMagicStone: return &itemMyOtherList_;
        default: return nullptr;
    }
}

void FlaeMarketScreen::showMoney() {
    const auto me = GameController::myInfo();
    lblMyVang_->setText(decimal(me ? me->gold() : 0));
    lblMyDa_->setText(decimal(me ? me->gameMoney() : 0));
}

// Mind the order of the arguments: stones first, then gold. Both are amounts to add to the local
// player's totals, not new totals. Without a player nothing is added and the labels show 0.
void FlaeMarketScreen::refreshMoneyWithStoneGet(std::int32_t stoneGet, std::int32_t goldGet) {
    if (const auto me = GameController::myInfo()) {
        me->addGold(goldGet);
        me->addGameMoney(stoneGet);
    }
    showMoney();
}

void FlaeMarketScreen::showErrorMessage(const std::string& text) {
    // An error may come in place of the list that was asked for, so the wait has to end here too.
    listingsWait_.end();  // the server has spoken
    views::Toast::makeText(text, 4);
}

// ---- the flip between the views

void FlaeMarketScreen::doSwitch() {
    // Stays set until finishFlip. A second flip started in between would read the old itemType_
    // and animate in the wrong direction.
    if (flipping_) return;
    flipping_ = true;
    // A second sheet with the same paper lies over the list. It starts turned to one side and
    // comes flat while the real list turns to the other side and fades out, so the two together
    // look like one sheet turning over.
    auto flip = make<ImageView>(Rect(vScrollList_->frame().origin, imgBgItemList_->bounds().size));
    flip->setImage(views::picture("i_khung_san_pham_to.png"));
    vItemList_->addSubview(flip);
    // itemType_ still names the view being left; finishFlip changes it when the animation ends.
    const bool toMine = itemType_ == kMarketView;
    if (toMine) {
        rotateScrollRight(*flip);
        setSwitchTitle(*btnSwitch_, GameResources::textOf("BLACK_MARKET_BACK_SHOP"), false);
        setActionTitle(kSell);
        // The own lists are rebuilt before the flip ends, so the tab that finishFlip opens shows
        // the current bag.
        refreshMyItemInfo();
    } else {
        rotateScrollLeft(*flip);
        setSwitchTitle(*btnSwitch_, GameResources::textOf("BLACK_MARKET_INVENTORY"), true);
        setActionTitle(kBuy);
    }
    btnSwitch_->setTitleColor(views::kClear);
    btnSwitch_->setEnabled(false);
    imgPickItem_->setHidden(true);

    // These are plain pointers to the cells now on display, needed only by the animation block
    // below.
    const std::vector<CustomItem*> flipping = cells();
    std::weak_ptr<ImageView> weakFlip = flip;
    // The first block captures locals by reference, so it has to run before doSwitch returns. The
    // completion block runs later, and therefore holds only a guard for the screen and a weak
    // pointer to the sheet.
    animate(kFlipSeconds,
            [&, toMine] {
                if (toMine) {
                    rotateScrollLeft(*vScrollList_);
                    vSellerInfo_->setTransform(ViewTransform::translate(0, -60));
                    // The chat button is a child of the seller panel, which moves up by 60, so
                    // this shift is added to that one. A button 40 wide and 32 high goes 20 left
                    // and 32 down inside the panel, which makes 28 up on the screen.
                    btnChat_->setTransform(
                        ViewTransform::translate(-btnChat_->bounds().size.width / 2, btnChat_->bounds().size.height));
                    for (auto* b : {btnSortNew_.get(), btnSortPrize_.get(), btnSortStar_.get()})
                        b->setTransform(ViewTransform::translate(0, -40));
                    // The arrow is faded instead of hidden because applySort unhides it after
                    // every sort. With alpha 0 it stays invisible in the own-items view.
                    imgSort_->setAlpha(0);
                    txtInputGold_->setHidden(false);
                    txtInputStone_->setHidden(false);
                    lblVang_->setHidden(true);
                    lblDa_->setHidden(true);
                } else {
                    rotateScrollRight(*vScrollList_);
                    vSellerInfo_->setTransform({});
                    btnChat_->setTransform({});
                    for (auto* b : {btnSortNew_.get(), btnSortPrize_.get(), btnSortStar_.get()}) b->setTransform({});
                    imgSort_->setAlpha(1);
                    txtInputGold_->setHidden(true);
                    txtInputStone_->setHidden(true);
                    lblVang_->setHidden(false);
                    lblDa_->setHidden(false);
                }
                // fillCell sets the alpha of each cell back to 1 when the cell is used again.
                for (auto* cell : flipping) cell->setAlpha(0);
                vScrollList_->setAlpha(0);
                flip->setTransform({});
                flip->setAlpha(1);
            },
            [self = LifeGuard(*this), this, weakFlip](bool) {
                // The screen may be closed while the animation runs, so the guard is checked
                // before any member is touched.
                if (!self.alive()) return;
                if (auto view = weakFlip.lock()) view->removeFromSuperview();
                finishFlip();
            });
}

ViewTransform FlaeMarketScreen::get3DTransformRight(bool right) {
    // Only the perspective of the result is used. It is -0.002 for the right and +0.00208 for the
    // left, and the opposite signs make the two turns recede in opposite directions.
    return ViewTransform::turned(0, right ? 1.0f / -500.0f : -1.04f / -500.0f, 0);
}

// A turn of pi / 4 (45 degrees) about the vertical axis, after a shift of 80 points aside.
void FlaeMarketScreen::rotateScrollLeft(View& view) {
    view.setTransform(ViewTransform::turned(std::numbers::pi_v<float> / 4, get3DTransformRight(false).perspective, -80));
}

// The angle is the same as in rotateScrollLeft. The opposite shift and the opposite sign of the
// perspective make it the counterpart on the other side.
void FlaeMarketScreen::rotateScrollRight(View& view) {
    view.setTransform(ViewTransform::turned(std::numbers::pi_v<float> / 4, get3DTransformRight(true).perspective, 80));
}

void FlaeMarketScreen::finishFlip() {
    vScrollList_->setTransform({});
    vScrollList_->setAlpha(1);
    // The view changes here and not in doSwitch. It has to happen before doViewHat at the end,
    // because openTab chooses between the own list and a server request by this value.
    itemType_ = itemType_ == kMarketView ? kMyItemsView : kMarketView;
    iconSwitch_->setHidden(itemType_ == kMyItemsView);
    btnSwitch_->setTitleColor(views::kGold);
    btnSwitch_->setEnabled(true);
    // On the way back to the market the new list arrives only with the server's answer, so
    // emptying the grid now keeps the player's own items from showing in the market view until
    // then.
    gridCells_->reload(0);  // the new view's tab fills the grid anew
    flipping_ = false;
    doViewHat();
}

// The part of this class's interface that only the tests use.

Button* FlaeMarketScreen::sortButton(int which) const {
    switch (which) {
        case 0: return btnSortNew_.get();
        case 1: return btnSortPrize_.get();
        case 2: return btnSortStar_.get();
        default: return nullptr;
    }
}

// Unlike tabOf, this gives null for an unknown kind, so a wrong kind is not mistaken for the
// "other" tab.
Button* FlaeMarketScreen::tab(int itemKind) const {
    switch (itemKind) {
        case ItemInfo::kStaff: return btnStaff_.get();
        case ItemInfo::kClothes: return btnClothes_.get();
        case ItemInfo::kHat: return btnHat_.get();
        case ItemInfo::kHair: return btnHair_.get();
        case ItemInfo::kMagicStone: return btnOther_.get();
        default: return nullptr;
    }
}

}  // namespace tavix::market
