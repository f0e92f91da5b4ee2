#pragma once
// A button: per state a background image (stretched to the button), an image (centred at its
// own size) and a title; a state without its own falls back to the normal state's. Touch
// down and touch up inside or outside are reported through the Control's targets.

#include "platform/ui/Control.h"

#include <map>
#include <optional>
#include <string>

namespace tavix::platform::ui {

class Button : public Control {
public:
    Button() = default;
    explicit Button(const Rect& frame) : Control(frame) {}

    void setImage(Image image, std::uint32_t state = Normal);
    void setBackgroundImage(Image image, std::uint32_t state = Normal);
    void setTitle(std::string title, std::uint32_t state = Normal);
    void setTitleColor(Color4B colour, std::uint32_t state = Normal);

    // What the button shows in a state (after falling back), and in its current one.
    Image imageForState(std::uint32_t state) const;
    Image backgroundImageForState(std::uint32_t state) const;
    std::string titleForState(std::uint32_t state) const;
    Color4B titleColorForState(std::uint32_t state) const;
    Image currentImage() const { return imageForState(state()); }
    Image currentBackgroundImage() const { return backgroundImageForState(state()); }
    std::string currentTitle() const { return titleForState(state()); }

    const Font& titleFont() const { return titleFont_; }
    void setTitleFont(const Font& font) { titleFont_ = font; }
    // Moves the title (positive left/top push it right/down).
    void setTitleOffset(Point offset) { titleOffset_ = offset; }
    // Without an image of its own, the highlighted state darkens the normal one, the disabled
    // state fades it.
    void setAdjustsImageWhenHighlighted(bool on) { adjustsWhenHighlighted_ = on; }
    void setAdjustsImageWhenDisabled(bool on) { adjustsWhenDisabled_ = on; }

    void drawContent(Painter& painter) override;
    void describeLayout(LayoutElement& element) const override;

private:
    template <class T>
    static const T* lookup(const std::map<std::uint32_t, T>& table, std::uint32_t state);
    std::map<std::uint32_t, Image> images_;
    std::map<std::uint32_t, Image> backgrounds_;
    std::map<std::uint32_t, std::string> titles_;
    std::map<std::uint32_t, Color4B> titleColors_;
    std::map<std::uint32_t, Color4B> shadowColors_;
    Font titleFont_{"Windsor", 15};
    Point titleShadowOffset_{0, 0};
    Point titleOffset_{0, 0};
    bool adjustsWhenHighlighted_ = true;
    bool adjustsWhenDisabled_ = true;

public:
    // The rest of this class's interface, which the game does not use.
    void setTitleShadowColor(Color4B colour, std::uint32_t state = Normal);
    Point titleShadowOffset() const { return titleShadowOffset_; }
    void setTitleShadowOffset(Point offset) { titleShadowOffset_ = offset; }

    // A button the size of its normal background image (or image), at `origin`.
    void sizeToFit();
};

}  // namespace tavix::platform::ui
