/*
 * Checks the network before login and shows the matching warning, with a language picker over it
 * when one is needed. The constructor builds the notice first, because the check writes straight
 * into its text and buttons. Each check ends in one of three warning setters, which set the text,
 * the visible buttons and the OK button's tag together. That tag is the screen's state: it decides
 * whether the next OK goes on to login or checks again. Choosing a language relabels the buttons
 * and repeats the check, so that the warning is also shown in the new language.
 */
#include "entry/InformationScreen.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/ScreenScenes.h"
#include "entry/BusyOverlay.h"
#include "entry/EntryNetwork.h"
#include "entry/TextTables.h"
#include "handlers/LoginLoadingView.h"
#include "platform/engine/Sprite.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "views/Widgets.h"

namespace tavix::entry {

using namespace platform;
using namespace platform::ui;
using views::gameLabel;
using views::imageSize;

namespace {

constexpr Color4B kCaptionColour{16, 39, 47};
constexpr Color4B kFlagCaptionColour{14, 40, 33};
constexpr Color4B kWarningColour{74, 44, 22};
constexpr const char* kLocationTable = "ResourceLocation.plist";

// Takes a control's frame from the layout table; an empty rectangle there gives way to the
// built-in one, so the control still has a place and a size.
Rect layoutRect(const char* key, Rect fallback) {
    const Rect r = GameResources::entryFrame(GameResources::entry("INFO_ITEM", kLocationTable)[key]);
    return r.empty() ? fallback : r;
}

}  // namespace

// ---- the language picker

InforScreenLanguage::InforScreenLanguage(const Rect& frame, const LifeGuard& target, std::function<void()> closeAction)
    : View(frame), targetClose_(target), closeAction_(std::move(closeAction)) {
    // The panel is added before the title and the flags, so that it lies beneath them.
    initBackground();
    initTitle();
    vn_ = resetButtonWithFrame(layoutRect("VN_LANG", {130, 112, 80, 56}), "i_ngon_ngu_tieng_viet_mhng.png",
                               "i_ngon_ngu_tieng_viet_mhng_click.png", &InforScreenLanguage::touchVN);
    en_ = resetButtonWithFrame(layoutRect("ENG_LANG", {270, 112, 80, 56}), "i_ngon_ngu_tieng_anh_mhng.png",
                               "i_ngon_ngu_tieng_anh_mhng_click.png", &InforScreenLanguage::touchUSA);
    // Each caption is twice as wide as its flag and centred on it. For the fallback frame (130,
    // 112, 80, 56) the middle is 170, so the label starts at x = 90, is 160 wide and begins at y =
    // 198, 30 below the flag.
    for (const auto& [button, caption] : {std::pair{vn_, "Tiếng việt"}, std::pair{en_, "English"}}) {
        const Rect b = button->frame();
        addSubview(gameLabel(Rect(b.midX() - b.size.width, b.maxY() + 30, b.size.width * 2, 20), caption, 16,
                             kFlagCaptionColour));
    }
}

void InforScreenLanguage::initBackground() {
    const std::string name = GameResources::getImageNameOf("CHAT_BACKGROUND").value_or("chat_background.png");
    const Size size = imageSize(name, {360, 240});
    // Centred on the point (240, 160): a 360 by 240 picture gets its corner at (60, 40).
    auto background = make<ImageView>(Rect(240 - size.width / 2, 160 - size.height / 2, size.width, size.height));
    background->setImage(views::picture(name));
    addSubview(background);
}

void InforScreenLanguage::initTitle() {
    const std::string name = GameResources::getImageNameOf("POPUP_TITLE_IMAGE").value_or("popup_title.png");
    const Size size = imageSize(name, {240, 40});
    auto plate = make<ImageView>(Rect(240 - size.width / 2, 30, size.width, size.height));
    plate->setImage(views::picture(name));
    // Before a language is chosen the title asks in both, each in its own words.
    auto title = gameLabel(Rect(0, 0, size.width, size.height), kTitle, 14, Color4B{255, 255, 255, 255});
    // The title text holds a line break, one line for each language.
    title->setNumberOfLines(2);
    plate->addSubview(title);
    addSubview(plate);
}

std::shared_ptr<Button> InforScreenLanguage::resetButtonWithFrame(const Rect& frame, const std::string& normalImage,
                                                                  const std::string& selectImage,
                                                                  void (InforScreenLanguage::*action)()) {
    auto button = make<Button>(frame);
    button->setBackgroundImage(views::picture(normalImage));
    button->setBackgroundImage(views::picture(selectImage), Highlighted);
    button->setAdjustsImageWhenHighlighted(false);
    // The member pointer lets this one maker serve both flags. The picker itself is the target,
    // which ties the action to its lifetime.
    button->addTarget(*this, TouchUpInside, [this, action](Control&) { (this->*action)(); });
    addSubview(button);
    return button;
}

void InforScreenLanguage::touchVN() { choose(kVietnamese); }
void InforScreenLanguage::touchUSA() { choose(kEnglish); }

// The language is set before the close action runs, since that action reads its texts again. If
// the owner is already gone the action is skipped, but the picker is still removed.
void InforScreenLanguage::choose(const char* textTable) {
    GameController::setLanguage(textTable);
    auto keep = shared_from_this();  // removing itself must not end it while it still runs
    if (targetClose_.alive() && closeAction_) closeAction_();
    removeFromSuperview();
}

// ---- the screen

std::shared_ptr<Scene> InformationScreen::scene() { return ScreenLayer::scene<InformationScreen>(); }

// The flag passed here changes only the text that setWarningData() shows; the network check itself
// is the same.
std::shared_ptr<Scene> InformationScreen::connectFailScene() { return ScreenLayer::scene<InformationScreen>(true); }

InformationScreen::InformationScreen(bool connectFailed) : connectFailed_(connectFailed) {
    initAllImage();
    initBackground();
    initWarning();
    connectToServer();
    // Comes last so that the picker is added after the notice and covers it.
    initLanguage();
}

void InformationScreen::initBackground() {
    if (auto left = GameResources::createSprite("INFO_BACKGROUND")) {
        left->setPosition(120, 160);
        addChild(left, 0);
        if (auto right = GameResources::createSpriteFlipX(true, "INFO_BACKGROUND")) {
            // The mirrored copy is placed one picture width to the right of the first. With a
            // picture 240 wide that puts it at x = 360, and the two halves meet at 240. If the
            // first sprite is missing, the second is not tried.
            right->setPosition(120 + left->getContentSize().width, 160);
            addChild(right, 0);
        }
    }
    if (auto panel = GameResources::createSprite("CHAT_BACKGROUND")) {
        panel->setPosition(240, 160);
        addChild(panel, 1);
    }
}

// The button goes into notice_, which must already exist. It starts hidden, and the warning
// setters decide which buttons appear.
std::shared_ptr<Button> InformationScreen::warningButton(const char* layoutKey, int tag) {
    auto button = make<Button>(layoutRect(layoutKey, {185, 222, 110, 36}));
    button->setBackgroundImage(views::picture("button_confirm.png"));
    button->setBackgroundImage(views::picture("button_confirm_click.png"), Highlighted);
    button->setAdjustsImageWhenHighlighted(false);
    button->setTag(tag);
    button->setHidden(true);
    notice_->addSubview(button);
    return button;
}

void InformationScreen::initWarning() {
    // The warning and its buttons: a notice, modal on the desktop, whose Escape is its OK alone.
    notice_ = make<View>(Rect(0, 0, kScreenWidth, kScreenHeight));
    notice_->setModal(true);
    addView(notice_);
    txtWarning_ = make<TextView>(layoutRect("WARNING_TXT", {84, 64, 312, 150}));
    txtWarning_->setEditable(false);
    txtWarning_->setFont({"Windsor", 14});
    txtWarning_->setTextColor(kWarningColour);
    txtWarning_->setTextAlignment(TextAlign::Center);
    notice_->addSubview(txtWarning_);

    // One frame serves all three captions, in the coordinates of the button that holds each.
    const Rect captionFrame = layoutRect("LBL_WIFI", {0, 0, 110, 36});
    btnOk_ = warningButton("BTN_OK", kGoOn);
    btnOk_->addTarget(*this, TouchUpInside, [this](Control&) { touchYes(); });
    btnOk_->setCancelControl(true);  // shown alone: the network choice has two answers and no Escape
    lbOk_ = gameLabel(captionFrame, GameResources::textOf("OK"), 13, kCaptionColour);
    btnOk_->addSubview(lbOk_);

    btnUseWifi_ = warningButton("BTN_WIFI", kWifi);
    // The handler passes the constant instead of reading the tag. kWifi and kCheckAgain are both
    // 1, but they do not clash, because touchYes() reads only the OK button's tag.
    btnUseWifi_->addTarget(*this, TouchUpInside, [this](Control&) { networkSelected(kWifi); });
    lbUseWifi_ = gameLabel(captionFrame, GameResources::textOf("WIFI"), 13, kCaptionColour);
    btnUseWifi_->addSubview(lbUseWifi_);

    btnUseCarrierNetwork_ = warningButton("BTN_CNET", kCarrier);
    btnUseCarrierNetwork_->addTarget(*this, TouchUpInside, [this](Control&) { networkSelected(kCarrier); });
    lbUseCarrierNetwork_ = gameLabel(captionFrame, GameResources::textOf("CARRIER NETWORK"), 13, kCaptionColour);
    btnUseCarrierNetwork_->addSubview(lbUseCarrierNetwork_);
}

// Server reachability is asked first; the kind of network matters only once that holds. A
// reachable server without a local network leads to the choice between Wi-Fi and carrier.
void InformationScreen::connectToServer() {
    if (serversReachable()) {
        if (localNetworkReachable())
            setWarningData();
        else
            setWarningSelectNetwork();
    } else {
        setWarningNoNetwork();
    }
}

void InformationScreen::setWarningData() {
    // The network is there: after a failed connection the fault is the game server's, and the
    // player is told so rather than warned of data charges.
    txtWarning_->setText(GameResources::textOf(connectFailed_ ? "CONNECT_SERVER_FAIL" : "INFORSCREEN_FIRST_WARNING"));
    btnOk_->setHidden(false);
    // Sets the tag back, as an earlier no-network warning may have left it at kCheckAgain.
    btnOk_->setTag(kGoOn);
    btnUseWifi_->setHidden(true);
    btnUseCarrierNetwork_->setHidden(true);
    hideOverlay();
}

void InformationScreen::setWarningSelectNetwork() {
    txtWarning_->setText(GameResources::textOf("WARNING_SWITCH_NETWORK"));
    // OK is hidden here, so the player has to answer with one of the two network buttons. A failed
    // connection is not mentioned until setWarningData() follows that answer.
    btnOk_->setHidden(true);
    btnUseWifi_->setHidden(false);
    btnUseCarrierNetwork_->setHidden(false);
    hideOverlay();
}

void InformationScreen::setWarningNoNetwork() {
    txtWarning_->setText(GameResources::textOf("NETWORK_SETTINGS"));
    btnOk_->setHidden(false);
    // The same OK button now repeats the check instead of leading to login.
    btnOk_->setTag(kCheckAgain);
    btnUseWifi_->setHidden(true);
    btnUseCarrierNetwork_->setHidden(true);
    hideOverlay();
}

void InformationScreen::touchYes() {
    switch (btnOk_->tag()) {
    case kGoOn:
        // The network may have gone since the warning was shown, so it is asked again before
        // leaving.
        if (serversReachable()) {
            txtWarning_->removeFromSuperview();
            btnOk_->removeFromSuperview();
            comeToLoginScreen();
        } else {
            // The loading view may be absent. Where it is shown, the check that follows ends in a
            // warning setter, and each of those calls hideOverlay().
            if (auto overlay = LoginLoadingView::getInstance()) overlay->showLoading();
            connectToServer();
        }
        break;
    case kCheckAgain:
        connectToServer();
        break;
    default:
        break;
    }
}

void InformationScreen::networkSelected(int tag) {
    // Carrier is accepted as it is, while Wi-Fi needs a local network. This goes directly to
    // setWarningData(), because connectToServer() would offer the same choice again to a player on
    // the carrier network.
    if (tag == kCarrier || (tag == kWifi && localNetworkReachable())) {
        if (serversReachable())
            setWarningData();
        else
            setWarningNoNetwork();
        return;
    }
    // Wi-Fi was chosen without a local network: only an alert appears and the choice stays open,
    // so the player can connect and press again. Other tags do nothing.
    if (tag == kWifi) {
        auto alert = std::make_shared<AlertView>("", GameResources::textOf("WARNING_SWITCH_WIFI"), nullptr, GameResources::textOf("OK"));
        alert->show();
    }
}

void InformationScreen::initLanguage() {
    const auto language = GameController::getLanguage();
    // With either known language stored no picker is made and lang_ stays null. A missing or
    // unknown language makes one.
    if (language && (*language == kVietnamese || *language == kEnglish)) return;
    lang_ = make<InforScreenLanguage>(Rect(0, 0, kScreenWidth, kScreenHeight), *this, [this] { closePopup(); });
    // On later runs the picker exists but is not added to the screen, so a set lang_ does not mean
    // that it is visible.
    if (GameController::isNotFirstTime()) return;
    addView(lang_);
    GameController::setNotFirstTime(false, true);
}

// The captions were written in the language in force at construction, so they are set again here.
// The warning text is renewed by the check, which picks it afresh.
void InformationScreen::closePopup() {
    lbOk_->setText(GameResources::textOf("OK"));
    lbUseWifi_->setText(GameResources::textOf("WIFI"));
    lbUseCarrierNetwork_->setText(GameResources::textOf("CARRIER NETWORK"));
    connectToServer();
}

void InformationScreen::comeToLoginScreen() { GameController::openScreen(ScreenScenes::Kind::LoginScreen); }

}  // namespace tavix::entry
