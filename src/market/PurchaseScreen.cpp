// The top-up view's frame: background, tabs and switching between them, the server's option
// lists, the alerts of every tab, and closing. The tabs' own views are in PurchaseSms.cpp,
// PurchaseCard.cpp, PurchaseInApp.cpp and PurchaseExchange.cpp.

#include "market/PurchaseScreen.h"

#include "core/GameResources.h"
#include "handlers/InAppPurchaseHelper.h"
#include "handlers/LoginLoadingView.h"
#include "market/MarketRules.h"
#include "market/PaymentController.h"
#include "net/GlobalService.h"
#include "platform/foundation/BundleInfo.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "views/AlertDialog.h"
#include "views/TextControls.h"
#include "views/Widgets.h"

#include <algorithm>

namespace tavix::market {

using namespace platform::ui;
using platform::Rect;
using platform::Size;

PurchaseScreen::PurchaseScreen(int tab) : tavix::PurchaseScreen(Rect(0, 0, 480, 320)) {
    purchaseFailed_ = platform::NotificationCenter::Registration(
        InAppPurchaseHelper::kPurchaseFailed, [self = LifeGuard(*this), this](const platform::Notification& n) {
            if (!self.alive()) return;
            if (const auto* transaction = std::any_cast<platform::StoreTransaction>(&n.object))
                productPurchaseFailed(*transaction);
        });
    purchaseEnded_ = platform::NotificationCenter::Registration(
        InAppPurchaseHelper::kPurchaseEnded, [self = LifeGuard(*this), this](const platform::Notification&) {
            if (self.alive()) productPurchaseEnded();
        });
    tabInit_ = tab;
    exchangeGivesGold_ = tab == kGoldTopUpTab;
    initBackground();
    initAllButton();
    readJSon();
    selectTab(tabThatPays(tabInit_));
    // The other tabs list what the server's answer brings; the exchange needs none of it.
    if (selected_ == PurchaseTab::Exchange) initGetStoneView();
}

PurchaseScreen::~PurchaseScreen() {
    if (lastAlert_) lastAlert_->removeFromSuperview();  // a question of this view goes with it
}

void PurchaseScreen::setTarget(const LifeGuard& target, std::function<void()> actionClose) {
    targetAction_ = target;
    actionClose_ = std::move(actionClose);
}

// ---- frame

void PurchaseScreen::initBackground() {
    for (const bool mirrored : {false, true}) {
        auto half = make<ImageView>(Rect(mirrored ? 240.0f : 0.0f, 0, 240, 320));
        half->setImage(views::picture("i_bg_login.png"));
        if (mirrored) half->setTransform(ViewTransform::scale(-1, 1));
        addSubview(half);
    }
    // The panel holds the tabs' content (the exchange's OK ends 15 points above the content's
    // foot): the picture, shared with the room list's frame, is drawn that much taller here.
    constexpr float kPanelTop = 24;
    Size panel = views::imageSize("i_khung_to_nen_room.png", {220, 280});
    panel.height = std::max(panel.height, kContent.maxY() - 4 - kPanelTop);
    for (const bool mirrored : {false, true}) {
        auto half = make<ImageView>(Rect(mirrored ? 240.0f : 240.0f - panel.width, kPanelTop, panel.width, panel.height));
        half->setImage(views::picture("i_khung_to_nen_room.png"));
        if (mirrored) half->setTransform(ViewTransform::scale(-1, 1));
        addSubview(half);
    }
    addSubview(views::imageView("i_hoa_van_nap_tien.png", {200, 12}, {80, 30}));
    back_ = views::imageButton("i_back.png", "i_back_click.png", {0, -4}, {40, 40});
    back_->addTarget(*this, TouchUpInside, [this](Control&) { backTouched(); });
    back_->setCancelControl(true);
    addSubview(back_);
    setModal(true);  // a panel over its host: Tab stays in it, Escape is Back
}

void PurchaseScreen::checkShowBtn() {
    const OfferedTabs tabs = checkShowBtn(GlobalService::PROVIDER(), GameController::build_AppStore(),
                                          GameResources::isVietNamLocale(), GameResources::flatformIsIphone());
    showSMS_ = tabs.sms;
    showCard_ = tabs.card;
    showInApp_ = tabs.inApp;
}

void PurchaseScreen::initAllButton() {
    checkShowBtn();
    mShowButton_ = offered().count();
    const Size size = views::imageSize("i_tab_normal.png", {86, 28});
    mBtnW_ = size.width;
    mBtnH_ = size.height;
    xButonPos_ = static_cast<int>((480 - (mTabDis_ * float(mShowButton_ - 1) + mBtnW_)) / 2);
    yButonPos_ = static_cast<int>(kTabY);
    auto tab = [&](bool offered, const char* titleKey, void (PurchaseScreen::*action)()) -> std::shared_ptr<Button> {
        if (!offered) return nullptr;
        auto b = make<Button>(Rect(float(xButonPos_), float(yButonPos_), mBtnW_, mBtnH_));
        b->setBackgroundImage(views::picture("i_tab_normal.png"));
        b->setBackgroundImage(views::picture("i_tab_click.png"), Selected);
        b->setBackgroundImage(views::picture("i_tab_click.png"), Selected | Highlighted);
        b->setTitle(GameResources::textOf(titleKey));
        b->setTitleFont({"Windsor", 10});
        b->setTitleColor(views::kGold);
        b->addTarget(*this, TouchUpInside, [this, action](Control&) { (this->*action)(); });
        addSubview(b);
        xButonPos_ += static_cast<int>(mTabDis_);
        return b;
    };
    smsButton_ = tab(showSMS_, "PURCHASE_SMS_TEXT", &PurchaseScreen::smsClick);
    cardButton_ = tab(showCard_, "PURCHASE_CARD_TEXT", &PurchaseScreen::cardClick);
    inAppButton_ = tab(showInApp_, "PURCHASE_INAPP_TEXT", &PurchaseScreen::inAppClick);
    getStoneButton_ = tab(true, "PURCHASE_GETSTONE_TEXT", &PurchaseScreen::getStoneClick);
    for (const auto& b : {inAppButton_, cardButton_, smsButton_})
        if (b) bringSubviewToFront(b.get());
}

Button* PurchaseScreen::tabButton(PurchaseTab tab) const {
    switch (tab) {
        case PurchaseTab::Sms: return smsButton_.get();
        case PurchaseTab::Card: return cardButton_.get();
        case PurchaseTab::InApp: return inAppButton_.get();
        case PurchaseTab::Exchange: return getStoneButton_.get();
        default: return nullptr;
    }
}

void PurchaseScreen::readJSon() {
    // The option lists are asked for once the price file is in (it is fetched on first use), so
    // each answer is joined with it and drawn the moment it arrives.
    PaymentController::getInstance().whenLoaded([self = LifeGuard(*this), this] {
        if (!self.alive()) return;
        GlobalService::getInstance().getSysPayment(0, GlobalService::PROVIDER());
        if (showInApp_) GlobalService::getInstance().getSysPayment(1, GlobalService::PROVIDER());
    });
}

PurchaseTab PurchaseScreen::tabThatPays(int tab) const {
    return initialTab(tab, offered(), platform::PurchaseStore::installed()->canPay(), platform::SmsComposer::available());
}

void PurchaseScreen::selectTab(PurchaseTab tab) {
    selected_ = tab;
    for (const PurchaseTab each : {PurchaseTab::Sms, PurchaseTab::Card, PurchaseTab::InApp, PurchaseTab::Exchange}) {
        if (Button* b = tabButton(each)) b->setSelected(each == tab);
    }
    if (Button* b = tabButton(tab)) bringSubviewToFront(b);
}

// ---- switching tabs

void PurchaseScreen::smsClick() { switchTo(PurchaseTab::Sms); }
void PurchaseScreen::cardClick() { switchTo(PurchaseTab::Card); }
void PurchaseScreen::inAppClick() { switchTo(PurchaseTab::InApp); }
void PurchaseScreen::getStoneClick() { switchTo(PurchaseTab::Exchange); }

void PurchaseScreen::switchTo(PurchaseTab tab) {
    if (selected_ == tab || !tabButton(tab)) return;
    selectTab(tab);
    removeLastView();
    switch (tab) {
        case PurchaseTab::Sms: initSMSView(); break;
        case PurchaseTab::Card: initCardView(); break;
        case PurchaseTab::InApp: GlobalService::getInstance().getSysPayment(1, GlobalService::PROVIDER()); break;
        case PurchaseTab::Exchange: initGetStoneView(); break;
        default: break;
    }
}

void PurchaseScreen::turnToShortfall(int tab) {
    turnExchangeToGive(tab == kGoldTopUpTab);
    // The tab the player left (the store's that fails here, a text message this computer cannot
    // send, a card half typed) gives way to the one a new view opens on.
    if (const PurchaseTab pays = tabThatPays(tab); pays != PurchaseTab::None) switchTo(pays);
}

void PurchaseScreen::endEditing() {
    for (auto* field : {static_cast<TextField*>(goldInput_.get()), static_cast<TextField*>(stoneValue_.get()),
                        static_cast<TextField*>(rechargeText_.get()), static_cast<TextField*>(serialText_.get())})
        if (field) field->resignFirstResponder();
}

void PurchaseScreen::removeLastView() {
    endEditing();
    if (activeView_ && activeView_ == cardInputView_) forgetCard();  // the card's numbers do not stay behind
    if (activeView_) activeView_->removeFromSuperview();
    activeView_.reset();
}

void PurchaseScreen::showContent(const std::shared_ptr<View>& view) {
    if (activeView_ && activeView_ != view) activeView_->removeFromSuperview();
    if (view->superview() != this) addSubview(view);
    view->setHidden(false);
    activeView_ = view;
}

// ---- the server's option lists

void PurchaseScreen::onSysPaymentData(int paymentType, const std::string&, const std::string& data) {
    const auto list = optionData(data);
    const nlohmann::json entries = list ? *list : nlohmann::json::array();
    if (paymentType == 0) {
        parseSmsCardServerData(entries, GameController::build_Brosk(), dataSMS_, dataCard_);
    } else {
        dataInApp_ = parseInAppServerData(entries, platform::BundleInfo::stringValue("CFBundleIdentifier"));
    }
    refreshOpenTab();
    if (auto overlay = LoginLoadingView::getInstance()) overlay->hideLoading();
}

void PurchaseScreen::refreshOpenTab() {
    auto& prices = PaymentController::getInstance();
    if (!prices.isLoaded()) {
        // The lists are joined with the price file: the open tab is drawn once it has come.
        if (waitingForPrices_) return;
        waitingForPrices_ = true;
        prices.whenLoaded([self = LifeGuard(*this), this] {
            if (!self.alive()) return;
            waitingForPrices_ = false;
            refreshOpenTab();
        });
        return;
    }
    switch (selected_) {
        case PurchaseTab::Sms: initSMSView(); break;
        case PurchaseTab::InApp: initIn_App_PurchaseView(); break;
        case PurchaseTab::Exchange: initGetStoneView(); break;
        default: break;  // an open card tab stays as it is
    }
}

// ---- alerts

std::shared_ptr<views::AlertDialog> PurchaseScreen::alert(const std::string& title, const std::string& message, int tag,
                                                          bool withCancel) {
    std::vector<std::string> buttons;
    if (withCancel) buttons.push_back(GameResources::textOf("CANCEL"));
    buttons.push_back(GameResources::textOf("OK"));
    std::function<void(int)> answer;
    if (tag != kNoAnswer) {
        answer = [self = LifeGuard(*this), this, tag](int index) {
            if (self.alive()) alertView(tag, index);
        };
    }
    lastAlert_ = views::AlertDialog::show(title, message, std::move(buttons), std::move(answer));
    return lastAlert_;
}

void PurchaseScreen::alertView(int tag, int buttonIndex) {
    switch (tag) {
        case kCardConfirm:
            if (buttonIndex == 1) sendCard();
            break;
        case kExchangeConfirm:
            if (buttonIndex == 1) sendExchange();
            break;
        case kSmsConfirm:
            if (buttonIndex == 1) sendSMSWithData(smsContent_, smsPhone_);
            break;
        case kInAppConfirm:
            if (buttonIndex == 1) buyInApp();
            break;
        case kExchangeWarning: fillWholeBalance(); break;
        default: break;
    }
}

void PurchaseScreen::addPriceAndGold(Button& row, const std::string& price, std::int32_t gold) {
    // Wide enough for the dearest amounts the price rule offers (ten digits each); the gold ends
    // short of the plate's rounded right end, before its coin.
    const float height = row.bounds().size.height;
    row.addSubview(views::gameLabel(Rect(0, 0, 175, height), price, 18, views::kGold));
    auto amount = views::gameLabel(Rect(175, 0, 114, height), std::to_string(gold), 18, views::kGold);
    amount->setTextAlignment(TextAlign::Right);
    row.addSubview(amount);
    auto icon = views::imageView("i_icon_vang_nap_tien.png", {300, 0}, {24, 24});
    icon->setCenter({icon->center().x, height / 2});
    row.addSubview(icon);
}

// ---- closing

void PurchaseScreen::backTouched() {
    endEditing();
    if (actionClose_ && targetAction_.alive()) actionClose_();
    setHidden(true);
}

void PurchaseScreen::touchesBegan(const ViewTouch& touch) {
    if (goldInput_) goldInput_->resignFirstResponder();
    if (stoneValue_) stoneValue_->resignFirstResponder();
    tavix::PurchaseScreen::touchesBegan(touch);
}

// ---- the typed fields (card form and exchange)

bool PurchaseScreen::textFieldShouldBeginEditing(TextField& field) {
    // The exchange's field that shows what the amount buys never takes the keyboard (a Tab to it,
    // say): the paying field alone holds what OK asks for.
    const bool exchangeField = &field == goldInput_.get() || &field == stoneValue_.get();
    return !exchangeField || payingField(field);
}

bool PurchaseScreen::shouldChangeCharactersInRange(TextField& field, TextRange range, const std::string& replacement) {
    return !fitTypedChange(field.text(), range, replacement, kFormLimit);  // a change past the limit is refused whole
}

bool PurchaseScreen::textFieldShouldReturn(TextField& field) {
    field.resignFirstResponder();
    return true;
}

}  // namespace tavix::market
