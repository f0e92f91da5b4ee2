#include "views/TitleDialogView.h"

#include "core/GameResources.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "views/DialogView.h"
#include "views/Widgets.h"

namespace tavix::views {

using namespace platform;
using namespace platform::ui;

NoTitleDialogView::NoTitleDialogView() : View(kFrame) {
    setModal(true);  // as the dialog frame: Tab stays in it, Escape taps it outside its touch area
    setOutsideTapPoint(DialogView::kOutsideTap);
    addSubview(backdrop(kFrame));
    bgImage_ = make<ImageView>(kBackground);
    bgImage_->setImage(layoutPicture("CHAT_BACKGROUND"));
    addSubview(bgImage_);
    touchView_ = make<View>(kTouchArea);  // never added: only its frame counts
}

void NoTitleDialogView::closeDialog() {
    isShow_ = false;
    comeBackAnimation();
    removeFromSuperview();
}

void NoTitleDialogView::comeBackAnimation() {
    animate(0.25, [this] { setFrame(kFrame); });
}

void NoTitleDialogView::addToOpenGLView() {
    isShow_ = true;
    glView().addSubview(shared_from_this());  // on top, also when it is there already
    showAppearEffect();
}

void NoTitleDialogView::showAppearEffect() {
    std::weak_ptr<View> weak = weak_from_this();
    animate(0.1, [this] { setTransform(ViewTransform::scale(1.1f)); }, [weak](bool) {
        if (auto self = std::static_pointer_cast<NoTitleDialogView>(weak.lock())) self->animateSelectSmall();
    });
}

void NoTitleDialogView::animateSelectSmall() {
    animate(0.1, [this] { setTransform({}); });
}

void NoTitleDialogView::touchesBegan(const ViewTouch& touch) {
    if (!touchView_->frame().contains(touch.location)) closeDialog();
}

void NoTitleDialogView::setTouchView(std::shared_ptr<View> area) {
    if (area) touchView_ = std::move(area);  // the frame always has a touch area
}

void NoTitleDialogView::initTitleBackground() {
    const Image plate = layoutPicture("POPUP_TITLE_IMAGE");
    const Size size = plate.size();
    auto plateView = make<ImageView>(Rect(240 - size.width / 2, kPlateTop, size.width, size.height));
    plateView->setImage(plate);
    addSubview(plateView);
    bgImage_->setTransform({});
    bgImage_->setFrame(Rect(kBackground.minX(), kPlateTop + size.height - 5, kBackground.size.width,
                            kBackground.size.height));
}

void NoTitleDialogView::initTitleLabel() {
    const int size = GameResources::getFontSize("POPUP_TITLE");
    lblTitle_ = gameLabel(kTitleLabel, "TITLE", size > 0 ? float(size) : 16.0f, kTitleGold);
    addSubview(lblTitle_);
}

void NoTitleDialogView::setTitle(const std::string& title) {
    if (!lblTitle_) {
        initTitleLabel();
        initTitleBackground();
        bringSubviewToFront(lblTitle_.get());  // the plate came last: keep the title readable
    }
    lblTitle_->setText(title);
}

// The rest of this class's interface, which the game does not use.

void NoTitleDialogView::set_bgImage(std::shared_ptr<ImageView> image) {
    replaceSubview(*this, bgImage_, image);
    if (image) bgImage_ = std::move(image);  // the title moves the background: there always is one
}

TitleDialogView::TitleDialogView() {
    initTitleBackground();
    initTitleLabel();
}

void TitleDialogView::setTitle(const std::string& title) { lblTitle_->setText(title); }

}  // namespace tavix::views
