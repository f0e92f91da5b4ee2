/*
 * Builds a fixed plate with two icons stacked about its middle line and a text beside each. The
 * constructor measures the icons once and keeps their tops and heights; every later change of
 * amount goes through updateStone to setAmount, which centres the new text on its icon's row from
 * those numbers. The icons must therefore be placed before the first updateStone.
 */
#include "views/AvaMoney.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "views/Widgets.h"

namespace tavix::views {

using namespace platform;
using namespace platform::ui;

namespace {

constexpr Size kIconFallback{16, 16};

std::shared_ptr<Label> amountLabel() {
    auto label = make<Label>();
    label->setFont({"Windsor", AvaMoney::kFontSize});
    label->setTextColor({255, 255, 255, 255});
    label->setBackgroundColor(kClear);
    label->setUserInteractionEnabled(false);
    return label;
}

}  // namespace

AvaMoney::AvaMoney(std::int64_t gold, std::int64_t stone) {
    auto plate = imageView(kPlateImage, {0, 0}, {80, 34});
    setFrame(Rect(kStart, plate->frame().size));
    addSubview(plate);
    // For a plate 34 high and icons 16 high the middle is 17: gold spans 1 to 17 and stone 17 to
    // 33.
    const float middle = plate->frame().size.height / 2;
    auto goldIcon = imageView(kGoldIcon, {0, 0}, kIconFallback);
    goldIconHeight_ = goldIcon->frame().size.height;
    goldIconTop_ = middle - goldIconHeight_;  // its lower edge on the plate's middle line
    goldIcon->setFrame(Rect(5, goldIconTop_, goldIcon->frame().size.width, goldIconHeight_));
    addSubview(goldIcon);
    auto stoneIcon = imageView(kStoneIcon, {5, goldIcon->frame().maxY()}, kIconFallback);
    stoneIconTop_ = stoneIcon->frame().minY();
    stoneIconHeight_ = stoneIcon->frame().size.height;
    addSubview(stoneIcon);

    goldLbl_ = amountLabel();
    // Only the left edge counts here, 5 + 16 + 3 = 24 for an icon 16 wide; setAmount fills in the
    // rest.
    goldLbl_->setFrame(Rect(goldIcon->frame().maxX() + 3, 0, 0, 0));
    stoneLbl_ = amountLabel();
    stoneLbl_->setFrame(Rect(goldIcon->frame().maxX() + 3, 0, 0, 0));
    addSubview(goldLbl_);
    addSubview(stoneLbl_);
    updateStone(stone, gold);
    setHidden(true);
}

void AvaMoney::updateStone(std::int64_t stone, std::int64_t gold) {
    setAmount(*goldLbl_, gold, goldIconTop_, goldIconHeight_);
    setAmount(*stoneLbl_, stone, stoneIconTop_, stoneIconHeight_);
}

void AvaMoney::setAmount(Label& label, std::int64_t amount, float iconTop, float iconHeight) {
    const std::string text = std::to_string(amount);
    // Measured anew each time, as a longer number needs a wider label. A text 10 high beside an
    // icon at 1 and 16 high gets the top 1 + (16 - 10) / 2 = 4.
    const Size size = measureText(text, label.font());
    label.setText(text);
    label.setFrame(Rect(label.frame().minX(), iconTop + (iconHeight - size.height) / 2, size.width, size.height));
}

}  // namespace tavix::views
