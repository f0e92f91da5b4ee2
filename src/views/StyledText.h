#pragma once
// Text controls with a style of their own:
//   CustomTextField    a text field placed by a layout key, centred text in the game font.
//   CustomUITextField  a text field whose text keeps an inner margin from its edges.
//   KSLabel            a label that can fill its text with a vertical blue gradient (lighter at
//                      the top) and draw a white outline, 4 points wide, 1 point below it.
// Main thread.
// The game does not use these classes; they complete the interface.

#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

#include <string>
#include <string_view>

namespace tavix::views {

class CustomTextField : public platform::ui::TextField {
public:
    // At the layout key's position of the main layout table, with zero size: the owner sizes it.
    CustomTextField(std::string_view layoutKey, const std::string& placeholder);

    // A password field hides what is typed.
    bool isPassTextField() const { return isPassTextField_; }
    void setIsPassTextField(bool password);
    const std::string& resourceName() const { return resourceName_; }
    void setResourceName(std::string key) { resourceName_ = std::move(key); }

private:
    bool isPassTextField_ = false;
    std::string resourceName_;
};

class CustomUITextField : public platform::ui::TextField {
public:
    using platform::ui::TextField::TextField;

    float horizontalPadding() const { return horizontalPadding_; }
    void setHorizontalPadding(float padding) { horizontalPadding_ = padding; }
    float verticalPadding() const { return verticalPadding_; }
    void setVerticalPadding(float padding) { verticalPadding_ = padding; }

    platform::Rect textRect() const override;

private:
    float horizontalPadding_ = 0;
    float verticalPadding_ = 0;
};

class KSLabel : public platform::ui::Label {
public:
    static constexpr platform::Color4B kGradientTop{71, 160, 220, 255};
    static constexpr platform::Color4B kGradientBottom{22, 107, 168, 255};
    static constexpr float kOutlineWidth = 4;

    using platform::ui::Label::Label;

    bool drawOutline() const { return drawOutline_; }
    void setDrawOutline(bool on) { drawOutline_ = on; }
    bool drawGradient() const { return drawGradient_; }
    void setDrawGradient(bool on) { drawGradient_ = on; }

protected:
    void drawText(platform::ui::Painter& painter, const std::string& text, platform::Color4B colour,
                  platform::Point topLeft, float wrapWidth) override;

private:
    bool drawOutline_ = false;
    bool drawGradient_ = false;
};

}  // namespace tavix::views
