#include "rooms/ConfirmKickDialog.h"

#include "core/GameResources.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "views/TextFormat.h"
#include "views/Widgets.h"

namespace tavix::rooms {

using namespace platform;
using namespace platform::ui;

ConfirmKickDialog::ConfirmKickDialog(const LifeGuard& target, std::function<void()> kick)
    : target_(target), actionKick_(std::move(kick)) {}

void ConfirmKickDialog::build() {
    mainText_ = make<Label>(kText);
    mainText_->setFont({"Windsor", 13});
    mainText_->setTextAlignment(TextAlign::Center);
    mainText_->setNumberOfLines(0);
    mainText_->setLineBreakMode(LineBreak::WordWrap);
    mainText_->setBackgroundColor(views::kClear);
    mainText_->setUserInteractionEnabled(false);
    const Size size = views::imageSize(kButtonImage, {115, 30});
    cancel_ = make<Button>();
    setButtonPropertiesWithText(GameResources::textOf("CANCEL"), Rect(kCancelAt, size), [this] { closeDialog(); }, *cancel_);
    ok_ = make<Button>();
    setButtonPropertiesWithText(GameResources::textOf("OK"), Rect(kOkAt, size), [this] { okTouched(); }, *ok_);
    if (bgImage()) bgImage()->setFrame(kPanel);
    addSubview(mainText_);
    addSubview(cancel_);
    addSubview(ok_);
}

void ConfirmKickDialog::showWithPlayerName(const std::string& name, std::int32_t playerId) {
    mPlayerId_ = playerId;
    if (!mainText_) build();
    // The name is only ever a value of the table's text, never a format of its own.
    mainText_->setText(views::formatKey("KICK_CONFIRM", {name}));
    if (!isShow()) addToOpenGLView();
}

void ConfirmKickDialog::okTouched() {
    if (actionKick_ && target_.alive()) actionKick_();
    closeDialog();
}

}  // namespace tavix::rooms
