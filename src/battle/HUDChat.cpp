// The HUD's chat: the field that slides in under the top edge for a line to the table or a
// "/m" line to a friend, and the strip at the left edge that shows private lines and leaves
// after five quiet seconds.

#include "battle/HUDLayer.h"

#include "battle/ChatLine.h"
#include "core/GameController.h"
#include "core/social/TypedText.h"
#include "net/GlobalService.h"
#include "platform/engine/Clock.h"
#include "platform/ui/Animation.h"
#include "views/TextControls.h"
#include "views/Widgets.h"

namespace tavix::battle {

using platform::ui::ViewTransform;

namespace {
constexpr const char* kFadeChatKey = "fadeChat";
}  // namespace

void HUDLayer::initContentChat() {
    content_ = platform::ui::make<platform::ui::TextField>(kChatFrame);
    content_->setFont({"Arial", 20});
    content_->setTextColor(views::kWhite);
    content_->setBackgroundColor(platform::Color4B{128, 128, 128, 255});
    content_->setBorderWidth(1);
    content_->setBorderColor(views::kWhite);
    content_->setCornerRadius(5);
    content_->setClipsToBounds(true);
    content_->setAutocorrection(false);
    content_->setDelegate(this);
    content_->addAction(platform::ui::EditingChanged, [](platform::ui::Control& sender) {
        auto& field = static_cast<platform::ui::TextField&>(sender);
        if (utf16Length(field.text()) > kMaxChatUnits) field.setText(std::string(cutTypedText(field.text(), kMaxChatUnits)));
    });
    views::glView().addSubview(content_);

    tvReceiveChat_ = platform::ui::make<views::SReadOnlyTextView>(kStripFrame);
    tvReceiveChat_->setFont({"Windsor", 11});
    tvReceiveChat_->setTextColor(views::kWhite);
    tvReceiveChat_->setUserInteractionEnabled(false);
    tvReceiveChat_->setBackgroundColor(platform::Color4B{64, 64, 64, 255});
    tvReceiveChat_->setBorderWidth(1);
    tvReceiveChat_->setBorderColor(views::kWhite);
    tvReceiveChat_->setCornerRadius(5);
    tvReceiveChat_->setClipsToBounds(true);
    views::glView().addSubview(tvReceiveChat_);
}

void HUDLayer::showChat() {
    if (isShowChat_) return;
    platform::ui::animate(kChatSlideSeconds, [this] { content_->setTransform(ViewTransform::translate(0, kChatFrame.size.height)); });
    content_->becomeFirstResponder();
    isShowChat_ = true;
}

bool HUDLayer::textFieldShouldReturn(platform::ui::TextField&) {
    // One line per opening, on a desktop too: the open field lies over the back, chat and voice
    // buttons, so it leaves the screen with the line.
    sendTyped();
    return true;
}

void HUDLayer::sendTyped() {
    const std::string text = content_->text();
    if (!text.empty()) {
        // A "/m" line to a friend stays private, however the field is left.
        if (!checkChatMessage(text))
            GlobalService::getInstance().requestChatWithRoom(GameController::getRoomID(), GameController::getBoardID(), text);
        content_->setText("");
    }
    closeChat();
}

bool HUDLayer::checkChatMessage(const std::string& text) {
    const auto line = privateLineOf(text);
    if (!line) return false;
    GlobalService::getInstance().sendMsg(line->text, line->friendId, line->name);
    return true;
}

void HUDLayer::closeChat() {
    if (content_->isFirstResponder()) content_->resignFirstResponder();
    platform::ui::animate(kChatSlideSeconds, [this] { content_->setTransform({}); });
    isShowChat_ = false;
}

void HUDLayer::onIngameReceiveChat(const std::string& line) {
    tvReceiveChat_->setText(line);
    lastShowInstanceMsg_ = platform::Clock::now();
    if (tvReceiveChat_->transform().isIdentity()) {  // still beside the screen
        platform::ui::animate(kChatSlideSeconds,
                              [this] { tvReceiveChat_->setTransform(ViewTransform::translate(-kStripFrame.origin.x, 0)); });
    }
    scheduleOnce(kFadeChatKey, [this](float) { fadeChat(); }, kPrivateLineSeconds);
}

void HUDLayer::fadeChat() {
    // A newer line keeps the strip until five seconds after it (half a frame spares rounding).
    if (platform::Clock::now() - lastShowInstanceMsg_ < kPrivateLineSeconds - 1.0 / 120) return;
    platform::ui::animate(kChatSlideSeconds, [this] { tvReceiveChat_->setTransform({}); });
}

}  // namespace tavix::battle
