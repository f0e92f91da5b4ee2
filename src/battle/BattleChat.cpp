// Room chat lines as speech bubbles over their speakers: placed with the speaker on every
// frame, kept inside the visible part of the map, and pushed apart when they overlap.

#include "battle/BatleScreen.h"
#include "battle/ChatText.h"
#include "physics/units/UnitCharacter.h"

#include <cmath>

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

void BatleScreen::checkChatPos(ChatText& bubble) {
    const Size size = bubble.getContentSize();
    const float scale = getScale();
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
        // The part of the map on the screen.
        const Point position = getPosition();
        const float left = std::abs(std::trunc(position.x / scale));
        const float right = left + 480 / scale;
        const float bottom = std::abs(std::trunc(position.y / scale));
        const float top = bottom + 320 / scale;
        float x = anchor.x, y = anchor.y;
        if (anchor.x < left) {
            x = left;
        } else if (anchor.x > right - size.width) {
            x = right - size.width;
        }
        if (anchor.y < bottom) {
            y = bottom;
        } else if (anchor.y > top - size.height) {
            y = top - size.height;
        }
        bubble.setPosition(x, y);
    }
    checkStackChatText();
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
            // The higher one moves up by the lower one's height.
            Point a = first.getPosition(), b = second.getPosition();
            if (b.y < a.y) {
                a.y += second.getContentSize().height;
                first.setPosition(a);
            } else {
                b.y += first.getContentSize().height;
                second.setPosition(b);
            }
        }
    }
}

}  // namespace tavix::battle
