#pragma once
// The main menu's six buildings: tappable pictures with a pressed look, a name plate and small
// endless animations (smoke, a pulsing light; for the arena a glowing smoke and a flat spinning
// ring). Each is made from its row of the building table; the main menu places it in its
// container, gives it its action and relabels it after a language change. The first-run veil
// (BlackView) dims the town on the very first visit until a touch ends on it. Main thread.

#include "platform/ui/Button.h"

#include <memory>
#include <string>
#include <vector>

namespace tavix::views {
class NameLabel;
}

namespace tavix::entry {

class HouseButton final : public platform::ui::Button {
public:
    enum class Kind { Arena, Market, Lab, Social, Flea, Gate };
    static constexpr double kSmokeSeconds = 1.0;
    static constexpr double kArenaSmokeSeconds = 0.5;
    static constexpr double kLightSeconds = 1.0;
    static constexpr double kRingSeconds = 2.0;

    // Made with make<HouseButton>(kind): built at once, its frame its origin and half its picture.
    explicit HouseButton(Kind kind);

    Kind kind() const { return kind_; }
    void resetText();  // the name plate in the language in force
    void setText(const std::string& name);

    float mWidth() const { return mWidth_; }
    float mHeight() const { return mHeight_; }
    float mX() const { return mX_; }
    float mY() const { return mY_; }
    views::NameLabel* nameLabel() const { return mName_.get(); }
    const std::vector<std::shared_ptr<platform::ui::View>>& extras() const { return extras_; }

private:
    void initWithNormalImg(const std::string& normal, const std::string& pressed);
    void initName(const std::string& name, platform::Point at);
    void initSmokeAtPos(platform::Point at, const std::vector<std::string>& images, double seconds);
    void initLightAtPos(platform::Point at, const std::string& image);
    void initAnimationItemAtPos(platform::Point at);  // the arena's glowing smoke
    void initAnimation2AtPos(platform::Point at);     // the arena's flat spinning ring
    platform::Point local(platform::Point screen) const { return {screen.x - mX_, screen.y - mY_}; }

    Kind kind_;
    std::shared_ptr<views::NameLabel> mName_;
    std::vector<std::shared_ptr<platform::ui::View>> extras_;
    float mWidth_ = 0, mHeight_ = 0, mX_ = 0, mY_ = 0;
};

// Half-dark veil over the whole town; gone at the first touch that ends on it.
class BlackView final : public platform::ui::View {
public:
    BlackView();
    void touchesEnded(const platform::ui::ViewTouch& touch) override;
};

}  // namespace tavix::entry
