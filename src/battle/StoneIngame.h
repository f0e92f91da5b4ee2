#pragma once
// The floating bonus label: when the server tells the battle that the own player won or lost
// stone or experience, the HUD shows a picture (gain or loss) with the signed amount beside it,
// at a fixed place; both fade out over 3 s and the label then removes itself (once). Several
// bonuses in a row each get a label of their own at the same place. Main thread.

#include "platform/engine/Label.h"
#include "platform/engine/Sprite.h"

#include <memory>
#include <string_view>

namespace tavix::battle {

class StoneIngame : public platform::Sprite {
public:
    static constexpr float kFadeSeconds = 3.0f;
    static constexpr platform::Point kTextOffset{-35, -8};  // the text's left middle, from the label's position

    static std::shared_ptr<StoneIngame> initWithStone(int amount);  // "STONE_ADD_INGAME" / "STONE_SUBTRACT_INGAME"
    static std::shared_ptr<StoneIngame> initWithExp(int amount);    // "EXP_ADD_INGAME" / "EXP_SUBTRACT_INGAME"
    // A gain (1 or more) shows the gain picture and "+n"; anything else the loss picture and "n".
    static std::shared_ptr<StoneIngame> initBackgroundAndText(std::string_view gainKey, std::string_view lossKey, int amount);
    void releaseSelf();  // off its parent; nothing when already off

private:
    platform::Sprite::Ptr picture_;
    platform::LabelTTF::Ptr text_;

public:
    // The part of this class's interface that only the tests use.
    const platform::Sprite::Ptr& picture() const { return picture_; }
    const platform::LabelTTF::Ptr& text() const { return text_; }
};

}  // namespace tavix::battle
