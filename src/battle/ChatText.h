#pragma once
// The battle's speech bubble: a bubble picture with a word-wrapped black text in it. The battle
// gives every fighter one bubble (hidden) when all players have loaded and shows it over the
// fighter for 4 s whenever a room chat line of that player arrives; the HUD keeps one larger
// bubble of a second style for the tutorial's instructions, which stays until replaced. A text
// too long for the bubble wraps inside it and is cut at its bottom; the bubble never grows.
// Main thread.

#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"

#include <memory>
#include <string>

namespace tavix::battle {

class ChatText : public platform::Node {
public:
    static constexpr float kShowSeconds = 4.0f;
    static constexpr float kTextInsetX = 10;     // the text's left edge in the bubble
    static constexpr float kBoxWidthInset = 15;  // the text box is the bubble less these
    static constexpr float kBoxHeightInset = 10;
    static constexpr float kPictureLift = 5;     // the picture stands this much higher than the box

    // The in-battle bubble of a player, hidden.
    static std::shared_ptr<ChatText> initWithString(const std::string& text, platform::Size size, const std::string& font,
                                                    float fontSize, int playerID);
    // The tutorial's bubble, hidden, without text.
    static std::shared_ptr<ChatText> initWithTutorialSize(platform::Size size, const std::string& font, float fontSize);

    void setText(const std::string& text);  // the text, from the bubble's top-left corner
    void show();                            // visible for 4 s (a new show restarts them)
    void showAndDontRelease();              // visible without a time limit
    void hide();
    // Stretches a sprite whose content size was halved to exactly width x height, centred.
    static void resizeSprite(platform::Sprite& sprite, float width, float height);

    int playerID() const { return playerID_; }
    int chatType() const { return chatType_; }

private:
    void build(const std::string& text, platform::Size size, const std::string& font, float fontSize, float boxWidthInset);
    std::string fitted(const std::string& text) const;  // the longest start of the text the box holds

    platform::LabelTTF::Ptr text_;
    platform::Sprite::Ptr background_;
    int playerID_ = 0;
    int chatType_ = 0;

public:
    // The part of this class's interface that only the tests use.
    const platform::LabelTTF::Ptr& text() const { return text_; }
    const platform::Sprite::Ptr& background() const { return background_; }

    // The rest of this class's interface, which the game does not use.
    void setPlayerID(int playerID) { playerID_ = playerID; }
    void setChatType(int type) { chatType_ = type; }  // the battle places type 0 over the node, 1 over the body
};

}  // namespace tavix::battle
