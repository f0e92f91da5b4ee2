#pragma once
// The scene graph's node: position, anchor, content size, scale, rotation, flip, z-order
// (ties keep their order of arrival), tag, visibility, opacity, colour, children and parent.
// Nodes live in std::shared_ptr (make them with create()); a parent owns its children, the
// parent pointer never owns. Removing a node with clean-up stops its actions and schedules.
// Main thread only.

#include "platform/engine/Geometry.h"
#include "platform/engine/Texture.h"

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavix::platform {

class Action;
struct LayoutElement;
namespace detail {
class Renderer;
}

inline constexpr int kNodeTagInvalid = -1;
inline constexpr unsigned kRepeatForever = UINT_MAX - 1;

// How a drawn picture meets what lies under it. Opaque: it replaces it, without blending and
// without the picture's alpha, so a picture with no transparent pixels costs a plain copy.
enum class DrawBlend { Normal, Additive, Opaque };

// What a node draws with: its node-space to screen transform and the renderer.
class DrawContext {
public:
    DrawContext(detail::Renderer& renderer, const AffineTransform& transform, float opacity)
        : renderer_(&renderer), transform_(transform), opacity_(opacity) {}

    const AffineTransform& transform() const { return transform_; }
    float parentOpacity() const { return opacity_; }  // 0..1, what the node's parent passes down
    detail::Renderer& renderer() { return *renderer_; }

    // Drawing in node space (points, y up).
    void fillRect(const Rect& local, Color4B colour, bool additive = false);
    // `source` in texture pixels, row 0 at the top of the picture; `local` in node points.
    void drawTexture(Texture& texture, const Rect& source, const Rect& local, Color4B colour,
                     DrawBlend blend = DrawBlend::Normal, bool flipX = false, bool flipY = false);
    // As drawTexture, for a picture drawn upright at another size than `source`'s: from `copy`,
    // the source scaled to the whole pixels the quad covers, made here when it is missing or of
    // another size. Scaling a big picture in software costs far more than copying its pixels, so
    // a picture drawn at a steady scale is scaled once (and again when the window's size changes)
    // rather than in every frame. A turned quad, one of its source's size, or a renderer that
    // scales as it draws (GL) draws the texture itself.
    void drawTextureScaledOnce(Texture& texture, const Rect& source, const Rect& local, Color4B colour,
                               DrawBlend blend, bool flipX, bool flipY, TexturePtr& copy);

private:
    detail::Renderer* renderer_;
    AffineTransform transform_;
    float opacity_;

public:
    // The rest of this class's interface, which the game does not use.
    void drawLine(Point from, Point to, Color4B colour, float width = 1);
};

class Node : public std::enable_shared_from_this<Node> {
public:
    using Ptr = std::shared_ptr<Node>;

    static Ptr create() { return std::make_shared<Node>(); }
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Geometry.
    Point getPosition() const { return position_; }
    void setPosition(Point p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    Point getAnchorPoint() const { return anchor_; }
    void setAnchorPoint(Point a) { anchor_ = a; }
    Point getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    Size getContentSize() const { return size_; }
    virtual void setContentSize(Size s) { size_ = s; }
    void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float getRotation() const { return rotation_; }  // degrees, clockwise
    void setRotation(float degrees) { rotation_ = degrees; }
    // Flip mirrors the node's own picture (sprites, labels), not its children.
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    virtual void setFlipX(bool f) { flipX_ = f; }
    virtual void setFlipY(bool f) { flipY_ = f; }

    // Appearance.
    bool isVisible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    std::uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(std::uint8_t o) { opacity_ = o; }
    Color3B getColor() const { return colour_; }
    virtual void setColor(Color3B c) { colour_ = c; }
    // With cascading, children are drawn with their opacity times this node's.
    void setCascadeOpacity(bool c) { cascadeOpacity_ = c; }

    void setTag(int tag) { tag_ = tag; }

    // Tree.
    void addChild(const Ptr& child);
    void addChild(const Ptr& child, int z);
    void addChild(const Ptr& child, int z, int tag);
    void removeChild(const Ptr& child, bool cleanup = true);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void reorderChild(const Ptr& child, int z);
    Ptr getChildByTag(int tag) const;
    const std::vector<Ptr>& getChildren() const;  // sorted by z, then order of arrival
    Node* getParent() const { return parent_; }
    Ptr self() { return shared_from_this(); }

    // Life cycle: onEnter when the node joins the running scene, onExit when it leaves.
    // Overrides call the base.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void cleanup();  // stops actions and schedules here and below
    bool isRunning() const { return running_; }

    // Actions.
    Action* runAction(std::shared_ptr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    std::size_t numberOfRunningActions() const;

    // Scheduling. Schedules are named so that they can be replaced and removed; an interval
    // shorter than a frame fires at most once per frame, with the time since its last firing.
    void scheduleUpdate(int priority = 0);  // update(dt) every frame
    void unscheduleUpdate();
    virtual void update(float dt) {}
    void schedule(const std::string& key, std::function<void(float)> callback, double interval = 0,
                  unsigned repeat = kRepeatForever, double delay = 0);
    void scheduleOnce(const std::string& key, std::function<void(float)> callback, double delay);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllSelectors();

    // Transforms.
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverted(); }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
    Point convertToNodeSpace(Point world) const { return worldToNodeTransform().apply(world); }
    Point convertToWorldSpace(Point local) const { return nodeToWorldTransform().apply(local); }
    Rect boundingBox() const;  // in the parent's space

    // Drawing: visit draws the children below 0, the node, then the others.
    virtual void visit(detail::Renderer& renderer, const AffineTransform& parentTransform, float parentOpacity);
    virtual void draw(DrawContext& context) {}
    // What a layout record says of the node beyond its class, place and opacity (LayoutRecord.h).
    virtual void describeLayout(LayoutElement& element) const {}
    // The opacity (0..1) the node draws with: its own times what its parent cascades.
    float displayedOpacity(const DrawContext& context) const { return opacity_ / 255.0f * context.parentOpacity(); }

protected:
    void sortChildren() const;

private:
    Point position_;
    Point anchor_;
    Size size_;
    bool ignoreAnchor_ = false;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool flipX_ = false, flipY_ = false;
    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    Color3B colour_{};
    bool cascadeOpacity_ = false;
    int tag_ = kNodeTagInvalid;
    int z_ = 0;
    std::uint64_t arrival_ = 0;
    void* userData_ = nullptr;
    bool running_ = false;
    Node* parent_ = nullptr;
    mutable std::vector<Ptr> children_;
    mutable bool childrenDirty_ = false;

    void detachChild(std::size_t index, bool cleanup);

public:
    // The part of this class's interface that only the tests use.
    // Identity.
    int getTag() const { return tag_; }
    int getZOrder() const { return z_; }
    void setZOrder(int z);  // reorders within the parent
    std::size_t getChildrenCount() const { return children_.size(); }
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;

    // The rest of this class's interface, which the game does not use.
    // Layers and scenes place their bottom-left corner, not their anchor, at the position.
    bool getIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    bool isCascadeOpacity() const { return cascadeOpacity_; }
    void* getUserData() const { return userData_; }  // never owned
    void setUserData(void* data) { userData_ = data; }
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();
    Point convertToNodeSpaceAR(Point world) const { return convertToNodeSpace(world) - getAnchorPointInPoints(); }
    Point convertToWorldSpaceAR(Point local) const { return convertToWorldSpace(local + getAnchorPointInPoints()); }
};

}  // namespace tavix::platform
