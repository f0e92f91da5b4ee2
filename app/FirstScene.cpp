#include "FirstScene.h"

#include "platform/engine/Label.h"
#include "platform/engine/Layer.h"

namespace tavix::app {

using namespace tavix::platform;

// A placeholder until the start-up screens exist: a dark backdrop with the client's name.
std::shared_ptr<Scene> firstScene() {
    auto scene = Scene::create();
    scene->addChild(LayerColor::create({24, 40, 56, 255}));
    auto title = LabelTTF::create("tavix", "Windsor", 32);
    title->setPosition(kScreenWidth / 2, kScreenHeight / 2 + 12);
    title->setColor({247, 227, 121});
    scene->addChild(title);
    auto hint = LabelTTF::create("starting...", "Windsor", 13);
    hint->setPosition(kScreenWidth / 2, kScreenHeight / 2 - 24);
    scene->addChild(hint);
    return scene;
}

}  // namespace tavix::app
