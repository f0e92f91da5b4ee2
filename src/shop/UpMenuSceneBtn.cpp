/*
 * Builds a picture button in four steps that lean on one another: the picture gives the control
 * its size, the plate is placed against that size and lengthens the control, the title reuses the
 * plate's frame, and the touch handlers come last. After that a touch only swaps the plate's
 * image, and a release inside also runs the stored action.
 */
#include "shop/UpMenuSceneBtn.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "views/Widgets.h"

namespace tavix::shop {

using namespace platform;
using namespace platform::ui;

UpMenuSceneBtn::UpMenuSceneBtn(const Image& picture, const std::string& text, Point topLeft, float plateTop)
    : Control(Rect(topLeft, Size())) {
    initContentImg(picture);
    initLblBGWithY(plateTop);
    initLabelWithTxt(text);
    initAction();
}

void UpMenuSceneBtn::initContentImg(const Image& picture) {
    const Size size = picture.size();
    contentView_ = make<ImageView>(Rect(0, 0, size.width, size.height));
    contentView_->setImage(picture);
    contentView_->setUserInteractionEnabled(false);
    Rect frame = this->frame();
    frame.size = size;
    setFrame(frame);
}

void UpMenuSceneBtn::initLblBGWithY(float plateTop) {
    const Size size = contentView_->frame().size;
    const Image plate = views::picture(kPlate);
    const Size plateSize = plate.size();
    // The button's own top is taken off plateTop to get a place inside the button: a plate at 137
    // on a button at 38 stands 99 down. A plate 20 wider than the picture starts at x -10.
    bgLblView_ = make<ImageView>(
        Rect((size.width - plateSize.width) / 2, plateTop - frame().origin.y, plateSize.width, plateSize.height));
    bgLblView_->setImage(plate);
    bgLblView_->setUserInteractionEnabled(false);
    addSubview(bgLblView_);
    addSubview(contentView_);  // over the plate
    Rect frame = this->frame();
    // Only the height grows. The width stays the picture's, so a wider plate sticks out at both
    // sides.
    frame.size.height = bgLblView_->frame().maxY();
    setFrame(frame);
}

void UpMenuSceneBtn::initLabelWithTxt(const std::string& text) {
    title_ = views::gameLabel(bgLblView_->frame(), text, kTitleSize, Color4B{255, 255, 255, 255});
    title_->setNumberOfLines(0);
    title_->setLineBreakMode(LineBreak::WordWrap);
    addSubview(title_);
}

void UpMenuSceneBtn::initAction() {
    addAction(TouchDown, [this](Control&) { touchDown(); });
    addAction(TouchUpInside, [this](Control&) { touchUpInside(); });
    addAction(TouchUpOutside | TouchCancel, [this](Control&) { touchUpOutside(); });
}

void UpMenuSceneBtn::setTarget(const LifeGuard& target, std::function<void()> action) {
    target_ = target;
    touchUpInside_ = std::move(action);
}

void UpMenuSceneBtn::touchDown() { bgLblView_->setImage(views::picture(kPlatePressed)); }

void UpMenuSceneBtn::touchUpInside() {
    // Done before the action, so the plate is unlit whatever the action does and no member is used
    // once it returns.
    bgLblView_->setImage(views::picture(kPlate));
    if (touchUpInside_ && target_.alive()) touchUpInside_();
}

void UpMenuSceneBtn::touchUpOutside() { bgLblView_->setImage(views::picture(kPlate)); }

}  // namespace tavix::shop
