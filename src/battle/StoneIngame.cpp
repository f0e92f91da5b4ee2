/*
 * Builds a short-lived label from a picture and a signed number. Both public factories only choose
 * a pair of picture keys; the shared builder picks one by the amount, starts the fades and returns
 * the label without a parent, so the caller must add it to a node.
 */
#include "battle/StoneIngame.h"

#include "core/GameResources.h"
#include "platform/engine/Action.h"

#include <string>

namespace tavix::battle {

std::shared_ptr<StoneIngame> StoneIngame::initWithStone(int amount) {
    return initBackgroundAndText("STONE_ADD_INGAME", "STONE_SUBTRACT_INGAME", amount);
}

std::shared_ptr<StoneIngame> StoneIngame::initWithExp(int amount) {
    return initBackgroundAndText("EXP_ADD_INGAME", "EXP_SUBTRACT_INGAME", amount);
}

std::shared_ptr<StoneIngame> StoneIngame::initBackgroundAndText(std::string_view gainKey, std::string_view lossKey,
                                                                int amount) {
    auto label = std::make_shared<StoneIngame>();
    // Zero counts as a loss: 5 gives "+5", 0 gives "0" and -5 gives "-5", whose minus comes from
    // to_string.
    const bool gain = amount >= 1;
    label->picture_ = GameResources::createSpriteWithoutPosition(gain ? gainKey : lossKey);
    label->text_ = platform::LabelTTF::create((gain ? "+" : "") + std::to_string(amount), "Windsor", 20);
    label->text_->setAnchorPoint({0, 0.5f});
    label->text_->setPosition(kTextOffset);
    label->addChild(label->picture_);
    label->addChild(label->text_);
    // Both fade and then take the label away; the second removal finds it gone.
    const std::weak_ptr<StoneIngame> weak = label;
    for (const platform::Node::Ptr& part : {platform::Node::Ptr(label->picture_), platform::Node::Ptr(label->text_)}) {
        // A strong pointer here would close a ring of ownership from label to part to action and
        // back.
        part->runAction(platform::Sequence::create({platform::FadeOut::create(kFadeSeconds), platform::CallFunc::create([weak] {
                                                        if (auto self = weak.lock()) self->releaseSelf();
                                                    })}));
    }
    return label;
}

void StoneIngame::releaseSelf() {
    if (getParent() != nullptr) removeFromParent(true);
}

}  // namespace tavix::battle
