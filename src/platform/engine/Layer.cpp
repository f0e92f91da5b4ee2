/*
 * Sets up full-screen scenes and layers, ties a layer's touch registration to its time in the
 * running scene, and fills colour layers. A layer keeps the wish for touches apart from the actual
 * registration: setTouchEnabled() acts at once only while running, and onEnter() and onExit() do
 * the rest. Registration goes through a virtual method, so a subclass can choose the kind of
 * delivery.
 */
#include "platform/engine/Layer.h"

#include "platform/engine/LayoutRecord.h"

#include "platform/engine/RenderImpl.h"

namespace tavix::platform {

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize({kScreenWidth, kScreenHeight});
}

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize({kScreenWidth, kScreenHeight});
}

// Leaves the dispatcher no pointer to a destroyed layer. Both roles are removed because a subclass
// may have registered as either, and the casts choose which base is meant.
Layer::~Layer() {
    auto& d = TouchDispatcher::instance();
    d.removeDelegate(static_cast<StandardTouchDelegate*>(this));
    d.removeDelegate(static_cast<TargetedTouchDelegate*>(this));
}

void Layer::registerStandard(int priority) {
    TouchDispatcher::instance().addStandardDelegate(this, priority);
}

void Layer::registerTargeted(int priority, bool swallows) {
    TouchDispatcher::instance().addTargetedDelegate(this, priority, swallows);
}

void Layer::registerWithTouchDispatcher() { registerStandard(0); }

void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    // Outside the running scene only the wish is stored; onEnter() registers later.
    if (!isRunning()) return;
    if (enabled) {
        registerWithTouchDispatcher();
        registered_ = true;
    } else {
        auto& d = TouchDispatcher::instance();
        d.removeDelegate(static_cast<StandardTouchDelegate*>(this));
        d.removeDelegate(static_cast<TargetedTouchDelegate*>(this));
        registered_ = false;
    }
}

void Layer::onEnter() {
    // The second test prevents a double registration.
    if (touchEnabled_ && !registered_) {
        registerWithTouchDispatcher();
        registered_ = true;
    }
    Node::onEnter();
}

void Layer::onExit() {
    if (registered_) {
        auto& d = TouchDispatcher::instance();
        d.removeDelegate(static_cast<StandardTouchDelegate*>(this));
        d.removeDelegate(static_cast<TargetedTouchDelegate*>(this));
        registered_ = false;
    }
    Node::onExit();
}

LayerColor::Ptr LayerColor::create(Color4B colour) { return std::make_shared<LayerColor>(colour); }

LayerColor::LayerColor(Color4B colour, Size size) {
    setContentSize(size);
    Node::setColor({colour.r, colour.g, colour.b});
    Node::setOpacity(colour.a);
}

void LayerColor::draw(DrawContext& context) {
    Color3B c = getColor();
    // Adding 0.5 rounds to the nearest byte, as the cast alone would cut the fraction off.
    auto a = std::uint8_t(displayedOpacity(context) * 255.0f + 0.5f);
    Size s = getContentSize();
    context.fillRect({0, 0, s.width, s.height}, {c.r, c.g, c.b, a}, additive_);
}

void LayerColor::describeLayout(LayoutElement& element) const {
    // An additive layer brightens what lies under it without covering it, so it does not count as
    // filled.
    element.filled = getOpacity() > 0 && !additive_;
    // Below 230 of 255 the layer counts as a dim: 128 is translucent, 240 is not.
    element.translucent = element.filled && getOpacity() < 230;
}

// The part of this class's interface that only the tests use.

LayerColor::Ptr LayerColor::create(Color4B colour, float width, float height) {
    return std::make_shared<LayerColor>(colour, Size{width, height});
}

}  // namespace tavix::platform
