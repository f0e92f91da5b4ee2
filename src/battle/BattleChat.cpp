// Room chat lines as speech bubbles over their speakers: placed with the speaker on every
// frame, kept whole inside the visible part of the map between the HUD's bands, and pushed apart
// when they overlap.

#include "battle/BatleScreen.h"
#include "battle/ChatText.h"
#include "battle/HUDLayer.h"
#include "physics/units/UnitCharacter.h"

#include <algorithm>

namespace tavix::battle {

using platform::Point;
using platform::Rect;
using platform::Size;

void BatleScreen::onChat(int userId, const std::string& text) {
    UnitCharacter* speaker = findCharacter(userId);
    ChatText* bubble = nullptr;
    for (const auto& candidate : chatTextArray_)
        if (candidate->playerID() == userId) bubble = candidate.get();
    if (bubble == nullptr) return;  // none before the battle has loaded
    bubble->setText(text);
    const Size size = bubble->getContentSize();
    if (speaker != nullptr) {
        const Point at = speaker->getPosition();
        bubble->setPosition(at.x - size.width / 3, at.y + size.height / 2);
        // An invisible enemy's line is not shown.
        if (speaker->isAnThan() && speaker->teamID() != myTeamID_) return;
    }
    bubble->show();
}

namespace {

// The bands of the screen the HUD takes: the back, chat and voice buttons and the turn's seconds
// along the top; the bar and the walk and fire buttons along the bottom. A bubble stays between
// them.
constexpr float kHudTop = 46;
constexpr float kHudBottom = HUDLayer::kSize.height;

}  // namespace

void BatleScreen::checkChatPos(ChatText& bubble) {
    const Size size = bubble.getContentSize();
    for (const auto& character : characterList_) {
        if (character->playerID() != bubble.playerID()) continue;
        Point anchor;
        if (bubble.chatType() == 0) {
            const Point at = character->getPosition();
            anchor = {at.x - size.width / 3, at.y + size.height / 2};
        } else if (bubble.chatType() == 1) {
            const Vector2& at = character->player().mPosition();
            anchor = {at.x(), at.y() + size.height};
        }
        bubble.setPosition(keptInView(bubble, anchor));
    }
    checkStackChatText();
}

Point BatleScreen::keptInView(const ChatText& bubble, Point at) const {
    // The part of the map on the screen that the HUD leaves free, in the map's points; the whole
    // picture of the bubble (its box, and its picture a little higher) inside it.
    const float scale = getScale();
    const Point position = getPosition();
    const Size size = bubble.getContentSize();
    const float left = -position.x / scale, right = (480 - position.x) / scale;
    const float bottom = (kHudBottom - position.y) / scale, top = (320 - kHudTop - position.y) / scale;
    const float x = std::max(left, std::min(at.x, right - size.width));
    const float y = std::max(bottom, std::min(at.y, top - size.height - ChatText::kPictureLift));
    return {x, y};
}

void BatleScreen::checkStackChatText() {
    const auto testRect = [](const ChatText& bubble) {
        const Point at = bubble.getPosition();
        const Size size = bubble.getContentSize();
        return Rect(at.x + 10, at.y + 10, size.width - 10, size.height - 10);
    };
    for (std::size_t i = 0; i < chatTextArray_.size(); ++i) {
        for (std::size_t j = i + 1; j < chatTextArray_.size(); ++j) {
            ChatText& first = *chatTextArray_[i];
            ChatText& second = *chatTextArray_[j];
            if (!first.isVisible() || !second.isVisible()) continue;
            if (!testRect(first).intersects(testRect(second))) continue;
            // The higher one moves up by the lower one's height; as far as the HUD's top band
            // stops it short, the lower one moves down instead.
            ChatText& higher = second.getPosition().y < first.getPosition().y ? first : second;
            ChatText& lower = &higher == &first ? second : first;
            Point up = higher.getPosition();
            up.y += lower.getContentSize().height;
            const Point kept = keptInView(higher, up);
            higher.setPosition(kept);
            if (kept.y < up.y) {
                Point down = lower.getPosition();
                down.y -= up.y - kept.y;
                lower.setPosition(keptInView(lower, down));
            }
        }
    }
}

}  // namespace tavix::battle
