#include "entry/AskRegisterDialog.h"

#include "entry/EntryViews.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace tavix::entry {

using namespace platform;
using namespace platform::ui;

AskRegisterDialog::AskRegisterDialog() : View(Rect(0, 0, kScreenWidth, kScreenHeight)) {
    setBackgroundColor(Color4B{0, 0, 0, 128});
    auto paper = make<ImageView>(Rect(25, 10, 430, 289));
    paper->setImage(Image::named("i_bg_popup.png"));
    addSubview(paper);
    const Size plate = imageSize("popup_title.png", {240, 40});
    auto title = make<ImageView>(Rect(240 - plate.width / 2, 2, plate.width, plate.height));
    title->setImage(Image::named("popup_title.png"));
    title->addSubview(gameLabel(Rect(0, 0, plate.width, plate.height), text("LOGIN_FAIL_TITLE"), 15, kGold));
    addSubview(title);
    message_ = gameLabel(Rect(70, 70, 340, 160), text("LOGIN_FAIL_MESSAGE"), 13, Color4B{74, 44, 22, 255});
    message_->setNumberOfLines(0);
    addSubview(message_);
    cancel_ = button(text("CANCEL"), {120, 240}, &AskRegisterDialog::closeDialog);
    ok_ = button(text("LOGIN_SIGNUP"), {245, 240}, &AskRegisterDialog::okTouched);
}

std::shared_ptr<Button> AskRegisterDialog::button(const std::string& title, Point origin, void (AskRegisterDialog::*action)()) {
    auto b = imageButton("i_button_doi_ten_phong.png", "i_button_cap_nhat_click.png", origin, {115, 30});
    b->setTitle(title);
    b->setTitleFont({"Windsor", 13});
    b->setTitleColor(kGold);
    b->addTarget(*this, TouchUpInside, [this, action](Control&) { (this->*action)(); });
    addSubview(b);
    return b;
}

void AskRegisterDialog::setTarget(const LifeGuard& target, std::function<void()> actionOk) {
    target_ = target;
    actionOk_ = std::move(actionOk);
}

void AskRegisterDialog::addToOpenGLView(View* host) {
    shown_ = true;
    if (superview() == nullptr) (host ? *host : Window::shared().engineView()).addSubview(shared_from_this());
    setHidden(false);
    setTransform({});
    animate(0.08, [this] { setTransform(ViewTransform::scale(1.05f)); },
            [this](bool) { animate(0.06, [this] { setTransform({}); }); });
}

void AskRegisterDialog::okTouched() {
    if (target_.alive() && actionOk_) actionOk_();
    closeDialog();
}

void AskRegisterDialog::closeDialog() {
    shown_ = false;
    setHidden(true);
}

void AskRegisterDialog::touchesBegan(const ViewTouch& touch) {
    if (!kTouchArea.contains(convertFromWindow(touch.location))) closeDialog();
}

}  // namespace tavix::entry
