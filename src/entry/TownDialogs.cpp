#include "entry/TownDialogs.h"

#include "core/ConfigController.h"
#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/model/Player.h"
#include "handlers/LoginLoadingView.h"
#include "net/GlobalService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "views/Widgets.h"

namespace tavix::entry {

using namespace platform;
using namespace platform::ui;

namespace {
std::string portrait(const char* key, const char* fallback) { return GameResources::getImageNameOf(key).value_or(fallback); }
}  // namespace

// ---- the boss gate

BountyHuntingDialog::BountyHuntingDialog() {
    setNPC(portrait("UPGRADE_NPC_KILL_BOSS", "npc_san_boss.png"));
    setContent("");
    const Size size = views::imageSize(kButtonImage, {115, 30});
    showPassport_ = make<Button>();
    setButtonPropertiesWithText(GameResources::textOf("SHOW_PASSPORT"), Rect(192, 238, size.width, size.height),
                                [this] { checkPassport(); }, *showPassport_);
    addSubview(showPassport_);
    later_ = make<Button>();
    setButtonPropertiesWithText(GameResources::textOf("MAYBE_LATER"), Rect(315, 238, size.width, size.height),
                                [this] { closeDialog(); }, *later_);
    later_->setCancelControl(true);
    addSubview(later_);
}

void BountyHuntingDialog::addToOpenGLView() {
    resetDialog();
    NPCWithTextDialog::addToOpenGLView();
}

void BountyHuntingDialog::resetDialog() {
    const auto player = GameController::myInfo();
    const std::int32_t level = player ? player->level().lv() : 0;
    const bool allowed = level >= ConfigController::getInstance().lvlGotoBoss();
    setContent(GameResources::textOf(allowed ? "BOUNTY_HUNTING_TEXT" : "LEVEL_KILL_BOSS"));  // an earlier OK goes
    showPassport_->setTitle(GameResources::textOf("SHOW_PASSPORT"));
    later_->setTitle(GameResources::textOf("MAYBE_LATER"));
    showPassport_->setHidden(!allowed);
    later_->setHidden(!allowed);
}

void BountyHuntingDialog::checkPassport() {
    if (!GameController::checkPassport()) {
        showDoNotHavePassport();
        return;
    }
    if (auto overlay = LoginLoadingView::getInstance()) overlay->showLoading();
    GlobalService::getInstance().verifyPassport();
}

void BountyHuntingDialog::showDoNotHavePassport() {
    showPassport_->setHidden(true);
    later_->setHidden(true);
    setContent(GameResources::textOf("BOUNTY_HUNTING_NO_PASSPORT"));
    NPCWithTextDialog::setTarget(*this, [this] { notHavePassportTouched(); });
}

void BountyHuntingDialog::notHavePassportTouched() { moveToMarketScreen(); }

void BountyHuntingDialog::moveToMarketScreen() {
    // To the shop, on the category of the passport.
    GameController::setMarketDefaultType(4);
    GameController::openScreen(ScreenScenes::Kind::MarketScreen);
}

// ---- the flea market

AskFleaMarketDialog::AskFleaMarketDialog() {
    setNPC("npc_flea-market.png");
    mainText_ = views::gameLabel(kTextFrame, "", kFontSize, Color4B{0, 0, 0, 255});
    mainText_->setNumberOfLines(0);
    mainText_->setLineBreakMode(LineBreak::WordWrap);
    mainText_->setBackgroundColor(views::kClear);
    addSubview(mainText_);
    ok_ = make<Button>();
    setButton(*ok_, GameResources::textOf("OK"), [this] { touchOK(); });
    addSubview(ok_);
}

void AskFleaMarketDialog::setButton(Button& button, const std::string& text, std::function<void()> selector) {
    const Size size = views::imageSize(kButtonImage, {115, 30});
    const Rect label = mainText_->frame();
    views::dressButton(button, kButtonImage, "i_button_cap_nhat_click.png", text, Font{"Windsor", kFontSize}, views::kGold);
    button.setFrame(Rect(label.minX() + (label.size.width - size.width) / 2, label.maxY(), size.width, size.height));
    button.addTarget(*this, TouchUpInside, [selector = std::move(selector)](Control&) { selector(); });
}

void AskFleaMarketDialog::setTarget(const LifeGuard& target, std::function<void()> actionOK) {
    targetOK_ = target;
    actionOK_ = std::move(actionOK);
}

void AskFleaMarketDialog::addToOpenGLView() {
    mainText_->setText(GameResources::textOf("ASK_FLEA"));
    NPCDialogView::addToOpenGLView();
}

void AskFleaMarketDialog::touchOK() {
    if (targetOK_.alive() && actionOK_) actionOK_();
    closeDialog();
}

}  // namespace tavix::entry
