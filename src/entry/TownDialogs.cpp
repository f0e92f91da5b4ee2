/*
 * Runs two reusable dialogs that stand between the town and a place the player wants to enter.
 * Each constructor builds the widgets once, and each addToOpenGLView refreshes what they show
 * before the base class puts the dialog up, so nothing from the last showing remains. In the boss
 * dialog a button press leads either to a server check behind the loading overlay or to a notice
 * whose OK opens the market. The flea market dialog knows nothing of its destination: its owner
 * supplies an action through setTarget, and OK runs it.
 */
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
// A missing resource entry yields the fallback picture name, so the dialog has a portrait name
// either way.
std::string portrait(const char* key, const char* fallback) { return GameResources::getImageNameOf(key).value_or(fallback); }
}  // namespace

// ---- the boss gate

namespace {
constexpr const char* kInfoGroup = "INFO_ITEM";
constexpr const char* kBounty = "BOUNTY";
}  // namespace

BountyHuntingDialog::BountyHuntingDialog() {
    setNPC(portrait("UPGRADE_NPC_KILL_BOSS", "npc_san_boss.png"));
    // These three measures place only the no-passport OK, made later by showDoNotHavePassport:
    // with kOkX they give the frame (250, 240, 115, 30).
    heightBtn_ = 30;
    widthBtn_ = 115;
    yPosBtn_ = 240;
    showPassport_ = make<Button>();
    setButton(*showPassport_, "PP", GameResources::textOf("SHOW_PASSPORT"), [this] { checkPassport(); });
    goLater_ = make<Button>();
    setButton(*goLater_, "LATER", GameResources::textOf("MAYBE_LATER"), [this] { closeDialog(); });
    goLater_->setCancelControl(true);
    mainText_ = views::gameLabel(Rect(190, 60, 245, 170), "", 13, Color4B{0, 0, 0, 255});
    mainText_->setNumberOfLines(0);
    mainText_->setLineBreakMode(LineBreak::WordWrap);
    GameResources::resetUI(*mainText_, kInfoGroup, kBounty, "TXT");
    addSubview(mainText_);
}

void BountyHuntingDialog::setButton(Button& button, const char* res, const std::string& text,
                                    std::function<void()> selector) {
    // The comparison is by characters, not by pointer: "LATER" starts at (315, 238), any other
    // entry name at (192, 238).
    const Size size = views::imageSize(kButtonImage, {115, 30});
    const Point fallback = std::string_view(res) == "LATER" ? Point(315, 238) : Point(192, 238);
    setButtonPropertiesWithText(text, Rect(fallback, size), std::move(selector), button);
    // Comes after the frame is set, so that the layout entry has the last word over the fallback
    // position.
    GameResources::resetUI(button, kInfoGroup, kBounty, res);
    // shared_from_this needs a button already owned by a shared_ptr, as one from make is; a plain
    // local Button would throw here.
    addSubview(button.shared_from_this());
}

void BountyHuntingDialog::addToOpenGLView() {
    resetDialog();
    NPCDialogView::addToOpenGLView();
}

void BountyHuntingDialog::resetDialog() {
    const auto player = GameController::myInfo();
    // Without a player the level counts as 0. The limit itself is enough: if it were 10, level 10
    // would be let in and level 9 refused.
    const std::int32_t level = player ? player->level().lv() : 0;
    const bool allowed = level >= ConfigController::getInstance().lvlGotoBoss();
    mainText_->setText(GameResources::textOf(allowed ? "BOUNTY_HUNTING_TEXT" : "LEVEL_KILL_BOSS"));
    showPassport_->setTitle(GameResources::textOf("SHOW_PASSPORT"));
    goLater_->setTitle(GameResources::textOf("MAYBE_LATER"));
    showPassport_->setHidden(!allowed);
    goLater_->setHidden(!allowed);
    // The notice's OK is null until a check has first failed; after that it must be hidden again,
    // or it would cover a fresh question.
    if (notHavePassPortOK_) notHavePassPortOK_->setHidden(true);
}

void BountyHuntingDialog::checkPassport() {
    // The local check comes first, so the server is asked only when it passes. The request goes
    // out even if there is no overlay to show.
    if (!GameController::checkPassport()) {
        showDoNotHavePassport();
        return;
    }
    if (auto overlay = LoginLoadingView::getInstance()) overlay->showLoading();
    GlobalService::getInstance().verifyPassport();
}

void BountyHuntingDialog::showDoNotHavePassport() {
    showPassport_->setHidden(true);
    goLater_->setHidden(true);
    mainText_->setText(GameResources::textOf("BOUNTY_HUNTING_NO_PASSPORT"));
    if (!notHavePassPortOK_) {
        notHavePassPortOK_ = make<Button>();
        setButtonPropertiesWithText(GameResources::textOf("OK"), Rect(kOkX, yPosBtn_, widthBtn_, heightBtn_),
                                    [this] { notHavePassportTouched(); }, *notHavePassPortOK_);
        notHavePassPortOK_->setDefaultControl(true);  // the notice's one answer: Return presses it
        addSubview(notHavePassPortOK_);
    }
    // Looked up on each showing, since the button is made once and kept.
    notHavePassPortOK_->setTitle(GameResources::textOf("OK"));
    notHavePassPortOK_->setHidden(false);
}

void BountyHuntingDialog::notHavePassportTouched() {
    // The shop opens on the category of the passport.
    GameController::setMarketDefaultType(4);
    moveToMarketScreen();
}

void BountyHuntingDialog::moveToMarketScreen() { GameController::openScreen(ScreenScenes::Kind::MarketScreen); }

// ---- the flea market

AskFleaMarketDialog::AskFleaMarketDialog() {
    setNPC("npc_flea-market.png");
    mainText_ = views::gameLabel(kTextFrame, "", kFontSize, Color4B{0, 0, 0, 255});
    mainText_->setNumberOfLines(0);
    mainText_->setLineBreakMode(LineBreak::WordWrap);
    mainText_->setBackgroundColor(views::kClear);
    addSubview(mainText_);
    ok_ = make<Button>();
    // The label must exist by now, because setButton reads its frame to place the button.
    setButton(*ok_, GameResources::textOf("OK"), [this] { touchOK(); });
    addSubview(ok_);
    setAsksQuestion(true);  // "Go in?": OK is its yes, Escape (a touch outside) its no
}

void AskFleaMarketDialog::setButton(Button& button, const std::string& text, std::function<void()> selector) {
    const Size size = views::imageSize(kButtonImage, {115, 30});
    const Rect label = mainText_->frame();
    views::dressButton(button, kButtonImage, "i_button_cap_nhat_click.png", text, Font{"Windsor", kFontSize}, views::kGold);
    // With the label at (210, 70, 230, 160), a button of 115 by 30 gets x = 210 + (230 - 115) / 2
    // = 267.5 and y = 70 + 160 = 230.
    button.setFrame(Rect(label.minX() + (label.size.width - size.width) / 2, label.maxY(), size.width, size.height));
    button.addTarget(*this, TouchUpInside, [selector = std::move(selector)](Control&) { selector(); });
}

// A later call replaces both the target and the action; the guard tells touchOK whether the
// action's owner still exists.
void AskFleaMarketDialog::setTarget(const LifeGuard& target, std::function<void()> actionOK) {
    targetOK_ = target;
    actionOK_ = std::move(actionOK);
}

void AskFleaMarketDialog::addToOpenGLView() {
    mainText_->setText(GameResources::textOf("ASK_FLEA"));
    NPCDialogView::addToOpenGLView();
}

void AskFleaMarketDialog::touchOK() {
    // A dead target or an empty action is skipped, since the action may refer to its owner and
    // calling an empty std::function throws. The dialog closes in either case.
    if (targetOK_.alive() && actionOK_) actionOK_();
    closeDialog();
}

}  // namespace tavix::entry
