#pragma once
// Image menus: a menu takes touches (targeted, priority -128, swallowing) and hands a tap to
// the item under it: pressing shows the item's selected image, releasing on the same item
// calls its callback. Disabled or hidden items take no touches.

#include "platform/engine/Layer.h"
#include "platform/engine/Sprite.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavix::platform {

class MenuItem : public Node {
public:
    using Ptr = std::shared_ptr<MenuItem>;
    using Callback = std::function<void(MenuItem*)>;
    MenuItem();

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    virtual void activate();
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    Rect rect() const;  // in the parent's space
    void describeLayout(LayoutElement& element) const override;

private:
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

// An item drawn by up to three nodes: normal, selected (falls back to normal), disabled.
class MenuItemSprite : public MenuItem {
public:
    using Ptr = std::shared_ptr<MenuItemSprite>;
    static Ptr create(Node::Ptr normal, Node::Ptr selected, Node::Ptr disabled, Callback callback);
    static Ptr create(Node::Ptr normal, Node::Ptr selected, Callback callback) {
        return create(std::move(normal), std::move(selected), nullptr, std::move(callback));
    }
    void setNormalImage(Node::Ptr image);
    void setSelectedImage(Node::Ptr image);
    void setDisabledImage(Node::Ptr image);
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void setOpacity(std::uint8_t o) override;
    void setColor(Color3B c) override;

private:
    void show();
    Node::Ptr normal_, selected_, disabled_;
    void place(Node::Ptr& slot, Node::Ptr image);

public:
    // The rest of this class's interface, which the game does not use.
    Node::Ptr getNormalImage() const { return normal_; }
    Node::Ptr getSelectedImage() const { return selected_; }
    Node::Ptr getDisabledImage() const { return disabled_; }
};

class MenuItemImage : public MenuItemSprite {
public:
    // Images by name; an empty name means no such image.
    static MenuItemSprite::Ptr create(const std::string& normal, const std::string& selected,
                                      const std::string& disabled, Callback callback);
    static MenuItemSprite::Ptr create(const std::string& normal, const std::string& selected, Callback callback) {
        return create(normal, selected, {}, std::move(callback));
    }
};

class Menu : public Layer {
public:
    using Ptr = std::shared_ptr<Menu>;
    static constexpr int kTouchPriority = -128;
    static Ptr create(std::vector<MenuItem::Ptr> items = {});
    Menu();

    void setEnabled(bool enabled) { enabled_ = enabled; }

    void registerWithTouchDispatcher() override;
    bool touchBegan(Touch& touch) override;
    void touchMoved(Touch& touch) override;
    void touchEnded(Touch& touch) override;
    void touchCancelled(Touch& touch) override;
    void onExit() override;

private:
    MenuItem* itemForTouch(const Touch& touch);
    std::weak_ptr<Node> selected_;  // the item under the touch that is down, if any
    MenuItem* selectedItem() const;
    bool tracking_ = false;
    bool enabled_ = true;

public:
    // The part of this class's interface that only the tests use.
    bool isEnabled() const { return enabled_; }

    // The rest of this class's interface, which the game does not use.
    void alignItemsVertically(float padding = 5);
    void alignItemsHorizontally(float padding = 5);
};

}  // namespace tavix::platform
