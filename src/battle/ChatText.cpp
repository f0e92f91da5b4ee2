/*
 * Builds a hidden node from a stretched picture and a text label above it, in two styles that
 * share build and resizeSprite. The label's box is fixed when built, and setText trims a new text
 * to that box before handing it over. Visibility is separate from the text: show starts a timed
 * hide as an action on the node, while showAndDontRelease cancels such a timer.
 */
#include "battle/ChatText.h"

#include "platform/engine/Action.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Utf8.h"

namespace tavix::battle {

namespace utf8 = platform::ui::utf8;

std::shared_ptr<ChatText> ChatText::initWithString(const std::string& text, platform::Size size, const std::string& font,
                                                   float fontSize, int playerID) {
    auto bubble = std::make_shared<ChatText>();
    bubble->playerID_ = playerID;
    bubble->build(text, size, font, fontSize, kBoxWidthInset);
    bubble->background_ = platform::Sprite::create("khungchat_ingame.png");
    bubble->background_->setScale(0.5f);
    const platform::Size picture = bubble->background_->getContentSize();
    bubble->background_->setContentSize({picture.width / 2, picture.height / 2});
    bubble->background_->setPosition(size.width / 2, size.height / 2 + kPictureLift);
    // Undoes the halving above: a 200 x 100 picture was set to 100 x 50, is doubled back to 200 x
    // 100, and is then scaled by width / 200 and height / 100.
    resizeSprite(*bubble->background_, size.width, size.height);
    bubble->addChild(bubble->background_);
    bubble->addChild(bubble->text_);  // over the picture
    return bubble;
}

std::shared_ptr<ChatText> ChatText::initWithTutorialSize(platform::Size size, const std::string& font, float fontSize) {
    auto bubble = std::make_shared<ChatText>();
    // Stretched across the screen: its text keeps as far from its right end as from its left.
    bubble->build("", size, font, fontSize, 2 * kTextInsetX);
    bubble->background_ = platform::Sprite::create("khungchat_tutorial.png");
    bubble->background_->setPosition(size.width / 2, size.height / 2 + kPictureLift);
    // Stretched to the text box's size, as the battle's bubbles are.
    const platform::Size picture = bubble->background_->getContentSize();
    bubble->background_->setContentSize({picture.width / 2, picture.height / 2});
    resizeSprite(*bubble->background_, size.width, size.height);
    bubble->addChild(bubble->background_);
    bubble->addChild(bubble->text_);
    return bubble;
}

void ChatText::build(const std::string& text, platform::Size size, const std::string& font, float fontSize,
                     float boxWidthInset) {
    chatType_ = 0;
    // A 120-wide bubble with an inset of 15 gets a 105-wide box, which from its left edge at 10
    // leaves 5 free on the right; the tutorial's inset of 20 leaves 10 on both sides.
    text_ = platform::LabelTTF::create(text, font, fontSize, {size.width - boxWidthInset, size.height - kBoxHeightInset},
                                       platform::TextAlign::Left);
    // Anchored at its top-left corner, so the position setText gives it, at the bubble's full
    // height, makes the text hang down from the top edge.
    text_->setAnchorPoint({0, 1});
    text_->setColor({0, 0, 0});
    setContentSize(size);
    setVisible(false);
}

void ChatText::setText(const std::string& text) {
    text_->setPosition(kTextInsetX, getContentSize().height);
    text_->setString(fitted(text));
}

std::string ChatText::fitted(const std::string& text) const {
    const platform::Size box = text_->getContentSize();
    const platform::Font font{text_->getFontName(), text_->getFontSize()};
    const auto fits = [&](std::string_view part) { return platform::ui::sizeOfText(part, font, box.width).height <= box.height; };
    if (fits(text)) return text;
    // The longest start, in whole characters, whose wrapped lines stay inside the box.
    std::size_t low = 0, high = utf8::length(text);
    while (low < high) {
        // Rounded up so that the search ends: with low 4 and high 5 it tries 5, and either outcome
        // closes the gap, whereas rounding down would try 4 again without end.
        const std::size_t middle = (low + high + 1) / 2;
        if (fits(utf8::substring(text, 0, middle))) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return std::string(utf8::substring(text, 0, low));
}

void ChatText::show() {
    // Drops the hide still pending from an earlier show; without this, a line shown 3 s after
    // another would vanish after 1 s.
    stopAllActions();
    setVisible(true);
    runAction(platform::Sequence::create({platform::DelayTime::create(kShowSeconds), platform::Hide::create()}));
}

void ChatText::showAndDontRelease() {
    stopAllActions();
    setVisible(true);
}

void ChatText::hide() { setVisible(false); }

void ChatText::resizeSprite(platform::Sprite& sprite, float width, float height) {
    const platform::Size halved = sprite.getContentSize();
    const platform::Size content{halved.width * 2, halved.height * 2};
    sprite.setContentSize(content);
    sprite.setAnchorPoint({0.5f, 0.5f});
    // A picture without width or height keeps its scale in that direction, which avoids dividing
    // by zero.
    if (content.width > 0) sprite.setScaleX(width / content.width);
    if (content.height > 0) sprite.setScaleY(height / content.height);
}

}  // namespace tavix::battle
