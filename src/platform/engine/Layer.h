#pragma once
// Scenes (the root of what the director shows), layers that take touches, and colour layers.

#include "platform/engine/Node.h"
#include "platform/engine/Touch.h"

namespace tavix::platform {

class Scene : public Node {
public:
    using Ptr = std::shared_ptr<Scene>;
    static Ptr create() { return std::make_shared<Scene>(); }
    Scene();
};

// A full-screen node that may take touches. With touches enabled it registers, while it is in
// the running scene, as a standard receiver (priority 0); a subclass that wants targeted
// delivery overrides registerWithTouchDispatcher to call registerTargeted.
class Layer : public Node, public StandardTouchDelegate, public TargetedTouchDelegate {
public:
    using Ptr = std::shared_ptr<Layer>;
    Layer();
    ~Layer() override;

    void setTouchEnabled(bool enabled);
    virtual void registerWithTouchDispatcher();
    void onEnter() override;
    void onExit() override;

protected:
    void registerStandard(int priority = 0);
    void registerTargeted(int priority, bool swallows);

private:
    bool touchEnabled_ = false;
    bool registered_ = false;

public:
    // The part of this class's interface that only the tests use.
    static Ptr create() { return std::make_shared<Layer>(); }

    bool isTouchEnabled() const { return touchEnabled_; }
};

class LayerColor : public Layer {
public:
    using Ptr = std::shared_ptr<LayerColor>;
    static Ptr create(Color4B colour);
    explicit LayerColor(Color4B colour, Size size = {kScreenWidth, kScreenHeight});
    void setOpacity(std::uint8_t o) override { Node::setOpacity(o); }
    void draw(DrawContext& context) override;
    void describeLayout(LayoutElement& element) const override;

private:
    bool additive_ = false;

public:
    // The part of this class's interface that only the tests use.
    static Ptr create(Color4B colour, float width, float height);

    // The rest of this class's interface, which the game does not use.
    bool isAdditive() const { return additive_; }
    void setAdditive(bool a) { additive_ = a; }
};

}  // namespace tavix::platform
