#pragma once
// The main menu's six buildings: tappable pictures with a pressed look, a name plate and small
// endless animations (smoke, a pulsing light; for the arena a glowing smoke and a flat spinning
// ring). Each building is a class of its own that makes it from its row of the building table;
// the main menu places it in its container, gives it its action and relabels it after a
// language change. The first-run veil
// (BlackView) dims the town on the very first visit until a touch ends on it (or a reward's
// pick: the reward scene takes it away). Main thread.

#include "platform/ui/Button.h"

#include <memory>
#include <string>
#include <vector>

namespace tavix::views {
class NameLabel;
}

namespace tavix::entry {

// A building: the base of the six, with what they share. Each building's class makes it at
// its place with its pictures, its extras and its name plate.
class HouseButton : public platform::ui::Button {
public:
    enum class Kind { Arena, Market, Lab, Social, Flea, Gate };
    static constexpr double kSmokeSeconds = 1.0;
    static constexpr double kArenaSmokeSeconds = 0.5;
    static constexpr double kLightSeconds = 1.0;
    static constexpr double kRingSeconds = 2.0;

    void resetText();  // the name plate in the language in force, from the building's name key
    void setText(const std::string& name);

protected:
    // The building at origin (x, y) whose name plate shows the text of `nameKey`.
    HouseButton(Kind kind, float x, float y, const char* nameKey);
    void initWithNormalImg(const std::string& normal, const std::string& pressed);
    void initName(const std::string& name, platform::Point at);
    void initSmokeAtPos(platform::Point at, const std::vector<std::string>& images, double seconds);
    void initLightAtPos(platform::Point at, const std::string& image);
    void placeAtOrigin();                    // the frame: the origin and half the picture
    void addExtra(std::shared_ptr<platform::ui::View> extra);
    platform::Point local(platform::Point screen) const { return {screen.x - mX_, screen.y - mY_}; }

private:
    Kind kind_;
    const char* nameKey_;
    std::shared_ptr<views::NameLabel> mName_;
    std::vector<std::shared_ptr<platform::ui::View>> extras_;
    float mWidth_ = 0, mHeight_ = 0, mX_ = 0, mY_ = 0;

public:
    // The part of this class's interface that only the tests use.
    float mWidth() const { return mWidth_; }
    float mHeight() const { return mHeight_; }
    float mX() const { return mX_; }
    float mY() const { return mY_; }
    views::NameLabel* nameLabel() const { return mName_.get(); }

    // The rest of this class's interface, which the game does not use.
    Kind kind() const { return kind_; }
    const std::vector<std::shared_ptr<platform::ui::View>>& extras() const { return extras_; }
    void setMWidth(float width) { mWidth_ = width; }
    void setMHeight(float height) { mHeight_ = height; }
    void setMX(float x) { mX_ = x; }
    void setMY(float y) { mY_ = y; }
};

// The arena, with its glowing smoke and its flat spinning ring.
class ArenaButton final : public HouseButton {
public:
    static constexpr const char* kNameKey = "MAINSCREEN_ARENA";
    ArenaButton();
    void initAnimationItemAtPos(platform::Point at);  // the glowing smoke
    void initAnimation2AtPos(platform::Point at);     // the flat spinning ring
};

class MarketButton final : public HouseButton {
public:
    static constexpr const char* kNameKey = "MAINSCREEN_MARKET";
    MarketButton();
};

class LabButton final : public HouseButton {
public:
    static constexpr const char* kNameKey = "MAINSCREEN_INSTITUDE";
    LabButton();
};

class SocialButton final : public HouseButton {
public:
    static constexpr const char* kNameKey = "MAINSCREEN_SOCIAL";
    SocialButton();
};

class FleaButton final : public HouseButton {
public:
    static constexpr const char* kNameKey = "MAINSCREEN_FLEA_MARKET";
    FleaButton();
};

class GateButton final : public HouseButton {
public:
    static constexpr const char* kNameKey = "MAINSCREEN_BOSS";
    GateButton();
};

// Half-dark veil over the whole town; gone at the first touch that ends on it.
class BlackView final : public platform::ui::View {
public:
    BlackView();
    void touchesEnded(const platform::ui::ViewTouch& touch) override;
};

}  // namespace tavix::entry
