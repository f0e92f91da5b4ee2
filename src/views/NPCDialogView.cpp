#include "views/NPCDialogView.h"

#include "core/GameResources.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "views/Widgets.h"

namespace tavix::views {

using namespace platform;
using namespace platform::ui;

// ---- the portrait

void NPCDialogView::setNPC(const std::string& imageName) { setNPCWithImg(picture(imageName)); }

void NPCDialogView::setNPCWithImg(const Image& image) {
    if (!npcView_) {
        npcView_ = make<ImageView>();
        npcView_->setUserInteractionEnabled(false);
        addSubview(npcView_);
    }
    const Size size = image.size();
    npcView_->setImage(image);
    npcView_->setFrame(Rect(0, kFrame.size.height - size.height, size.width, size.height));
}

void NPCDialogView::reset_npc_withImage(const Image& image, const Rect& frame) {
    if (!npcView_) return;
    npcView_->setImage(image);
    npcView_->setFrame(frame);
}

void NPCDialogView::setTitle(const std::string& title) {
    DialogView::setTitle(title);
    if (npcView_) bringSubviewToFront(npcView_.get());
}

// ---- the notice

void NPCWithTextDialog::setContent(const std::string& content) {
    if (!mText_) {
        mText_ = gameLabel(kBody, "", 13, Color4B{0, 0, 0, 255});
        mText_->setNumberOfLines(0);
        mText_->setLineBreakMode(LineBreak::WordWrap);
        addSubview(mText_);
    }
    // A new notice starts without an OK action, and tells rather than asks.
    setAsksQuestion(false);
    mTarget_ = {};
    mOKAction_ = nullptr;
    hasTarget_ = false;
    showOkButton(false);
    Rect body = mText_->frame();
    if (npcView() != nullptr && npcView()->frame().maxX() > kBody.minX()) {
        const float edge = npcView()->frame().maxX();
        body = Rect(edge, body.minY(), kBodyRight - edge, body.size.height);
    }
    mText_->setFrame(body);
    mText_->setText(content);
}

void NPCWithTextDialog::setTarget(const LifeGuard& target, std::function<void()> okAction) {
    mTarget_ = target;
    mOKAction_ = std::move(okAction);
    hasTarget_ = true;
    initOKButton();
}

void NPCWithTextDialog::resizeMainTextFrame() {
    if (!mText_) return;
    Rect body = mText_->frame();
    body.size.height -= kButtonRoom;
    mText_->setFrame(body);
}

void NPCWithTextDialog::initOKButton() {
    if (!hasTarget_ || !mOKAction_) return;
    if (!mText_) setContent("");  // a body to stand under (callers set the content first)
    if (mOkButton_) {
        showOkButton(true);
        return;
    }
    resizeMainTextFrame();
    // The dialog button's style, half its picture's size, centred under the body.
    const Size size = imageSize(kButtonImage, {115, 30});
    const Rect body = mText_->frame();
    mOkButton_ = make<Button>();
    setButtonPropertiesWithText(GameResources::textOf("OK"),
                                Rect(body.minX() + (body.size.width - size.width) / 2, body.maxY(), size.width, size.height),
                                [this] { okTouched(); }, *mOkButton_);
    mOkButton_->setDefaultControl(true);  // a notice's one answer: Return presses it
    addSubview(mOkButton_);
}

void NPCWithTextDialog::okTouched() {
    if (hasTarget_ && mOKAction_ && mTarget_.alive()) mOKAction_();
}

void NPCWithTextDialog::showOkButton(bool shown) {
    if (!mOkButton_ || !mText_) return;
    if (shown == !mOkButton_->isHidden()) return;
    mOkButton_->setHidden(!shown);
    Rect body = mText_->frame();
    body.size.height += shown ? -kButtonRoom : kButtonRoom;
    mText_->setFrame(body);
    const Rect button = mOkButton_->frame();
    mOkButton_->setFrame(Rect(body.minX() + (body.size.width - button.size.width) / 2, body.maxY(),
                              button.size.width, button.size.height));
}

// The rest of this class's interface, which the game does not use.

// The text is ignored, by design: the label is never filled nor shown.
void NPCDialogView::setText(const std::string&) {
    if (!text_) text_ = make<Label>();
}

void NPCDialogView::set_npcView(std::shared_ptr<ImageView> portrait) {
    if (npcView_ && portrait) {
        replaceSubview(*this, npcView_, portrait);
    } else if (portrait && portrait->superview() != this) {
        addSubview(portrait);  // the portrait is the frontmost view
    }
    npcView_ = std::move(portrait);
}

}  // namespace tavix::views
