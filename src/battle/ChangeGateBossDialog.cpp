/*
 * Shows the registry's list of story texts page by page, with two buttons of the same layout
 * taking turns: one advances, the other closes. A page change moves the page number, then showPage
 * clamps it and writes the text, then showButtonWithPage chooses the button; the choice relies on
 * the clamped number, so the order matters. Views are made when first needed and kept, so a later
 * opening only rewinds and refills them. OK and Escape both end in closeDialog, which runs the
 * stored action.
 */
#include "battle/ChangeGateBossDialog.h"

#include "core/GameResources.h"
#include "core/ObjectRegistry.h"
#include "core/model/RoomRecords.h"
#include "handlers/Notices.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextView.h"
#include "views/Widgets.h"

#include <algorithm>

namespace tavix::battle {

using namespace platform;
using namespace platform::ui;

namespace {

constexpr const char* kInfoGroup = "INFO_ITEM";
constexpr const char* kDialog = "GATEBOSS";

const std::vector<std::string>& pages() { return ObjectRegistry::getInstance().storyContentList(); }

}  // namespace

ChangeGateBossDialog::ChangeGateBossDialog() { resetMainText(); }

void ChangeGateBossDialog::addToOpenGLView() {
    // Rewound before the base class shows the dialog, so the page left from the last opening is
    // not what appears.
    resetMainText();
    NPCDialogView::addToOpenGLView();
}

void ChangeGateBossDialog::closeDialog() {
    // Read before the base class closes the dialog, since afterwards it would no longer tell
    // whether this call did the closing; closing a hidden dialog runs no action.
    const bool wasShown = isShow();
    NPCDialogView::closeDialog();
    if (wasShown && onClose_ && closeTarget_.alive()) onClose_();
}

bool ChangeGateBossDialog::answerEscape() {
    closeDialog();
    return true;
}

void ChangeGateBossDialog::setOnClose(const LifeGuard& target, std::function<void()> action) {
    closeTarget_ = target;
    onClose_ = std::move(action);
}

void ChangeGateBossDialog::resetMainText() {
    pageNumber_ = 0;
    showWarning(false);
    // The constructor may run while the list is still empty; the text view is then made by a later
    // reset that finds pages.
    if (mainText_ == nullptr && !pages().empty()) {
        mainText_ = make<TextView>(Rect(0, 0, 10, 10));
        GameResources::resetUI(*mainText_, kInfoGroup, kDialog, "TXT");
        mainText_->setBackgroundColor(views::kClear);
        mainText_->setEditable(false);
        mainText_->setTextAlignment(TextAlign::Center);
        mainText_->setTextColor(kTextColour);
        addSubview(mainText_);
    }
    showPage();
    showButtonWithPage();
    if (!pages().empty()) {
        const auto map = ObjectRegistry::getInstance().map();
        setTitle(map != nullptr ? map->mapName() : std::string());
    }
}

void ChangeGateBossDialog::showPage() {
    if (mainText_ == nullptr || pages().empty()) return;
    // The return above keeps the upper bound from being -1. If five pages shrink to three while
    // page 3 shows, the next touch makes 4, this makes it 2, and 2 + 1 >= 3 then brings up OK.
    pageNumber_ = std::clamp(pageNumber_, 0, int(pages().size()) - 1);
    mainText_->setText(pages()[std::size_t(pageNumber_)]);
}

void ChangeGateBossDialog::showButtonWithPage() {
    // The last page (or a story without pages) closes with OK.
    if (pageNumber_ + 1 >= int(pages().size())) {
        showDoneButton();
    } else {
        showSkipButton();
    }
}

void ChangeGateBossDialog::showSkipButton() {
    if (skipBtn_ == nullptr) {
        skipBtn_ = make<Button>();
        setButton(*skipBtn_, GameResources::textOf("PURCHASE_NEXT_TEXT"), "BTN", [this] { nextPageTouched(); });
        skipBtn_->setDefaultControl(true);  // Return presses it (Escape closes, from any page)
    }
    skipBtn_->setHidden(false);
    if (doneBtn_ != nullptr) doneBtn_->setHidden(true);
}

void ChangeGateBossDialog::showDoneButton() {
    if (doneBtn_ == nullptr) {
        doneBtn_ = make<Button>();
        setButton(*doneBtn_, GameResources::textOf("OK"), "BTN", [this] { doneTouched(); });
        doneBtn_->setDefaultControl(true);  // Return presses it, the lone button that shows
    }
    doneBtn_->setHidden(false);
    if (skipBtn_ != nullptr) skipBtn_->setHidden(true);
}

void ChangeGateBossDialog::setButton(Button& button, const std::string& text, const char* res, std::function<void()> selector) {
    const Size size = views::imageSize(kButtonImage, {115, 30});
    setButtonPropertiesWithText(text, Rect(182, 238, size.width, size.height), std::move(selector), button);
    GameResources::resetUI(button, kInfoGroup, kDialog, res);
    // shared_from_this needs a shared_ptr that already owns the button, so callers store the made
    // button in its member before passing it here.
    addSubview(button.shared_from_this());
}

void ChangeGateBossDialog::nextPageTouched() {
    ++pageNumber_;
    showPage();  // a story that shrank meanwhile stays on its last page
    showButtonWithPage();
}

void ChangeGateBossDialog::doneTouched() { closeDialog(); }

void ChangeGateBossDialog::showWarning(bool shown) {
    if (!shown) {
        if (warningView_ != nullptr) warningView_->setHidden(true);
        return;
    }
    if (warningView_ == nullptr) {
        warningView_ = views::imageView("warning_popup.png", kWarningOrigin, {100, 100});
        addSubview(warningView_);
    }
    warningView_->setHidden(false);
    AnimationOptions pulse;
    pulse.duration = kPulseSeconds;
    pulse.repeatCount = AnimationOptions::kForever;
    pulse.autoreverse = true;
    pulse.allowUserInteraction = true;
    // Held weakly so that the endless pulse's completion does not keep the picture alive. When the
    // pulse is cut short, the completion restores normal size, or the picture could stay enlarged.
    const std::weak_ptr<ImageView> warning = warningView_;
    animate(
        pulse, [this] { warningView_->setTransform(ViewTransform::scale(kWarningScale)); },
        [warning](bool finished) {
            if (auto view = warning.lock(); view && !finished) view->setTransform(ViewTransform{});
        });
    if (auto notices = Notices::installed()) notices->makeText(GameResources::textOf("STARTED_GAME"), kStartedToastSeconds);
}

}  // namespace tavix::battle
