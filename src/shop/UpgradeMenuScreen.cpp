/*
 * Shows the workshop's entrance and leads from a touch to another screen or view. The constructor
 * builds the hall, the endlessly turning gear and the buttons from a table. A mode's button fills
 * one reused dialog, whose tag carries the mode number to okAlert. From there, as from the top-up
 * and back buttons, afterOverlay shows the busy overlay and schedules the move under a key. The
 * move cancels its key first, then changes the screen or shows the top-up view.
 */
#include "shop/UpgradeMenuScreen.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/PurchaseScreen.h"
#include "core/ScreenScenes.h"
#include "platform/engine/Layer.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "shop/UpMenuSceneBtn.h"
#include "shop/UpgradeParts.h"
#include "shop/UpgradeRules.h"
#include "shop/UpgradeScreen.h"
#include "views/NPCDialogView.h"
#include "views/Widgets.h"

#include <numbers>

namespace tavix::shop {

using namespace platform;
using namespace platform::ui;

namespace {

// One key for each kind of move, so a repeated touch replaces its own pending move and leaves the
// others alone.
constexpr const char* kModeKey = "workshop-menu-mode";
constexpr const char* kMenuTopUpKey = "workshop-menu-top-up";
constexpr const char* kMenuBackKey = "workshop-menu-back";
constexpr Point kChain{367, 196};
constexpr Point kGear{161, -112.25f};

// One row of the button table. The places are in mainView_'s coordinates, and `title` is a text
// key that GameResources::textOf turns into the words shown.
struct MenuButton {
    const char* picture;
    const char* title;
    Point topLeft;
    float plateTop;
    void (UpgradeMenuScreen::*action)();
};

// In the order they are made and stacked (UpgradeMenuScreen::Entry).
const MenuButton kButtons[UpgradeMenuScreen::kEntries] = {
    {"i_icon_chuyen_hinh.png", "UPGRADE_TRANSFORM_CLOTHES_TITLE", {20, 38}, 137, &UpgradeMenuScreen::shapeTouched},
    {"i_icon_kham_nam.png", "UPGRADE_KHAMNAM_TITLE", {179, 42}, 137, &UpgradeMenuScreen::addMagicTouched},
    {"i_icon_chuyen_lv.png", "UPGRADE_TRANSFORM_LEVEL_TITLE", {320, 53}, 137, &UpgradeMenuScreen::lvTouched},
    {"i_icon_cuong_hoa.png", "UPGRADE_CUONGHOA_TITLE", {182, 176}, 264, &UpgradeMenuScreen::incStatTouched},
    {"i_icon_nap_tien_knc.png", "UPGRADE_RECHARGE_TITLE", {16, 172}, 264, &UpgradeMenuScreen::purchaseTouched},
    {"i_icon_reset.png", "UPGRADE_RESET_ITEM", {333, 162}, 264, &UpgradeMenuScreen::resetTouched},
};

// The keeper who explains each mode, by mode number.
struct Explanation {
    const char* portrait;
    const char* content;
    const char* title;
};

// openExplanation indexes this table without a range check, so a new mode needs its row here and
// its entry in okAlert's kOpen at the same position.
const Explanation kExplanations[upgrade::kModeCount] = {
    {"npc_chuyen_hinh_dang.png", "UPGRADE_TRANSFORM_CLOTHES_CONTENT", "UPGRADE_TRANSFORM_CLOTHES_TITLE"},
    {"npc_chuyen_lv.png", "UPGRADE_TRANSFORM_LEVEL_CONTENT", "UPGRADE_TRANSFORM_LEVEL_TITLE"},
    {"npc_cuong_hoa.png", "UPGRADE_CUONGHOA_CONTENT", "UPGRADE_CUONGHOA_TITLE"},
    {"npc_kham_nam.png", "UPGRADE_KHAMNAM_CONTENT", "UPGRADE_KHAMNAM_TITLE"},
    {"NPC_reset.png", "UPGRADE_RESET_ITEM_CONTENT", "UPGRADE_RESET_ITEM"},
};

using upgrade_parts::hideOverlay;
using upgrade_parts::showOverlay;

}  // namespace

std::shared_ptr<Scene> UpgradeMenuScreen::scene() { return ScreenLayer::scene<UpgradeMenuScreen>(); }

UpgradeMenuScreen::UpgradeMenuScreen() {
    GameController::setUpgradeScreen(this);  // and the current screen, as every screen

    mainView_ = make<View>(Rect(0, 0, kScreenWidth, kScreenHeight));
    addView(mainView_);
    const Image hall = views::picture(kBackground);
    auto left = make<ImageView>(Rect(0, 0, kScreenWidth / 2, kScreenHeight));
    left->setImage(hall);
    mainView_->addSubview(left);
    auto right = make<ImageView>(Rect(kScreenWidth / 2, 0, kScreenWidth / 2, kScreenHeight));
    right->setImage(hall);
    // The same picture as on the left, mirrored, so the two halves meet in a symmetrical hall.
    right->setTransform(ViewTransform::scale(-1, 1));
    mainView_->addSubview(right);
    mainView_->addSubview(views::imageView("i_xich.png", kChain, Size(30, 124)));
    gear_ = views::imageView("i_banh_rang.png", kGear, Size(160, 160));
    mainView_->addSubview(gear_);
    AnimationOptions turning;
    turning.duration = kGearTurnSeconds;
    turning.curve = AnimationCurve::Linear;
    turning.repeatCount = AnimationOptions::kForever;
    turning.allowUserInteraction = true;
    // A full turn ends at the angle it began with, so each repeat joins the one before without a
    // jump.
    animate(turning, [this] { gear_->setTransform(ViewTransform::rotate(-2 * std::numbers::pi_v<float>)); });

    for (std::size_t i = 0; i < kEntries; ++i) {
        const MenuButton& entry = kButtons[i];
        buttons_[i] = make<UpMenuSceneBtn>(views::picture(entry.picture), GameResources::textOf(entry.title),
                                           entry.topLeft, entry.plateTop);
        // The member pointer is copied into the lambda, which therefore keeps no reference to the
        // loop's entry.
        buttons_[i]->setTarget(*this, [this, action = entry.action] { (this->*action)(); });
        mainView_->addSubview(buttons_[i]);
    }

    back_ = upgrade_parts::backButton(*this, [this] { backTouched(); });
    mainView_->addSubview(back_);
    // Last, once everything stands: a busy overlay still up from the change to this screen goes
    // now.
    hideOverlay();
}

UpgradeMenuScreen::~UpgradeMenuScreen() {
    // The animation repeats forever and has no end of its own, so it is stopped together with the
    // screen.
    if (gear_) Animator::cancelAnimations(*gear_);
}

// ---- the modes

void UpgradeMenuScreen::shapeTouched() { openExplanation(upgrade::kTransferClothes); }
void UpgradeMenuScreen::addMagicTouched() { openExplanation(upgrade::kAddMagic); }
void UpgradeMenuScreen::lvTouched() { openExplanation(upgrade::kTransferLevel); }
void UpgradeMenuScreen::incStatTouched() { openExplanation(upgrade::kIncreaseStats); }
void UpgradeMenuScreen::resetTouched() { openExplanation(upgrade::kResetItem); }

void UpgradeMenuScreen::openExplanation(int mode) {
    if (!mDialog_) {
        mDialog_ = make<views::NPCWithTextDialog>();
        keepView(mDialog_);
    }
    const Explanation& explanation = kExplanations[mode];
    mDialog_->setNPCWithImg(views::picture(explanation.portrait));
    // The tag is how okAlert learns the mode, so it has to be set before the dialog opens. The one
    // dialog serves all modes, and each opening overwrites the portrait, tag, texts and OK of the
    // last.
    mDialog_->setTag(mode);
    openAlertWithMessage(GameResources::textOf(explanation.content), GameResources::textOf(explanation.title),
                         &UpgradeMenuScreen::okAlert);
}

void UpgradeMenuScreen::openAlertWithMessage(const std::string& text, const std::string& title,
                                             void (UpgradeMenuScreen::*ok)()) {
    mDialog_->setContent(text);
    mDialog_->setTitle(title);
    mDialog_->setTarget(*this, [this, ok] { (this->*ok)(); });
    mDialog_->addToOpenGLView();
}

void UpgradeMenuScreen::afterOverlay(const char* key, double delay, std::function<void()> action) {
    showOverlay();
    // A call still pending under this key is dropped first: two quick touches run the action once,
    // with the delay counted from the second.
    unschedule(key);
    scheduleOnce(key, [action = std::move(action)](float) { action(); }, delay);
}

void UpgradeMenuScreen::okAlert() {
    if (!mDialog_) return;
    // Ordered by mode number, like kExplanations: tag 2 explained strengthening there and opens
    // moveToUpgradeCuongHoaScreen here.
    static constexpr void (UpgradeMenuScreen::*kOpen[upgrade::kModeCount])() = {
        &UpgradeMenuScreen::moveToUpgradeClothesScreen, &UpgradeMenuScreen::moveToUpgradeLevelScreen,
        &UpgradeMenuScreen::moveToUpgradeCuongHoaScreen, &UpgradeMenuScreen::moveToUpgradeKhamHoaScreen,
        &UpgradeMenuScreen::moveToUpgradeResetScreen};
    // The mode is read before the dialog closes. A tag that is no mode closes the dialog and
    // schedules nothing.
    const int mode = mDialog_->tag();
    if (upgrade::isMode(mode)) afterOverlay(kModeKey, kModeDelay, [this, open = kOpen[mode]] { (this->*open)(); });
    mDialog_->closeDialog();
}

// Each opening cancels its schedule and changes to the workshop, which hides the overlay.
void UpgradeMenuScreen::moveToUpgradeClothesScreen() {
    unschedule(kModeKey);
    GameController::changeScreen(UpgradeScreen::scene(upgrade::kTransferClothes));
}

void UpgradeMenuScreen::moveToUpgradeLevelScreen() {
    unschedule(kModeKey);
    GameController::changeScreen(UpgradeScreen::scene(upgrade::kTransferLevel));
}

void UpgradeMenuScreen::moveToUpgradeCuongHoaScreen() {
    unschedule(kModeKey);
    GameController::changeScreen(UpgradeScreen::scene(upgrade::kIncreaseStats));
}

void UpgradeMenuScreen::moveToUpgradeKhamHoaScreen() {
    unschedule(kModeKey);
    GameController::changeScreen(UpgradeScreen::scene(upgrade::kAddMagic));
}

void UpgradeMenuScreen::moveToUpgradeResetScreen() {
    unschedule(kModeKey);
    GameController::changeScreen(UpgradeScreen::scene(upgrade::kResetItem));
}

// ---- the top-up view

void UpgradeMenuScreen::purchaseTouched() { afterOverlay(kMenuTopUpKey, kSwitchDelay, [this] { purchaseHandle(); }); }

void UpgradeMenuScreen::purchaseHandle() {
    unschedule(kMenuTopUpKey);
    // A view made earlier is only shown again. If initWithTab returns null, pur_ stays null,
    // nothing is added, and the next touch tries once more.
    if (pur_) {
        pur_->setHidden(false);
    } else if ((pur_ = PurchaseScreen::initWithTab(PurchaseScreen::kTopUpTab))) {
        addView(pur_);  // over everything
    }
    // Reached on every path, also when no view could be made, because the menu stays open under
    // the top-up view and must not remain covered.
    hideOverlay();
}

void UpgradeMenuScreen::exchangeSuccess() {
    if (pur_) pur_->exchangeSuccess();
}

void UpgradeMenuScreen::onSysPaymentData(int kind, const std::string& thumpUrl, const std::string& data) {
    if (pur_) pur_->onSysPaymentData(kind, thumpUrl, data);
}

// ---- back

void UpgradeMenuScreen::backTouched() { afterOverlay(kMenuBackKey, kSwitchDelay, [this] { moveToMainScene(); }); }

void UpgradeMenuScreen::moveToMainScene() {
    unschedule(kMenuBackKey);
    // The slot holds a bare pointer to this menu, so it is emptied before the change that takes
    // the menu away.
    GameController::setUpgradeScreen(nullptr);
    // After a successful change the overlay is left to the next screen. Only a failed one hides it
    // here, since the menu would otherwise stay covered.
    if (!GameController::openScreen(ScreenScenes::Kind::MainScreen)) hideOverlay();
}

}  // namespace tavix::shop
