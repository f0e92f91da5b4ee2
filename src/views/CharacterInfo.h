#pragma once
// The player card: one player's six fighting stats ("120+15%": the base and its extra
// percentage), name, level and win rate, on the card picture (layout key
// "WAITING_CHARACTER_INFO"), the labels at the layout rectangles "CHARACTOR_INFO_..._RECT".
// It shows a Player record its owner holds, and holds one itself only while it slides out to
// come back with it. It slides up from the bottom edge of the game
// view and, in a waiting room, slides away by itself 4 s later; asked for another player while
// up, it slides out and comes back with the new one. Touches pass through it. Main thread.

#include "platform/ui/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tavix {
class Player;
}
namespace tavix::platform::ui {
class Label;
}

namespace tavix::views {

class CharacterInfo : public platform::ui::View {
public:
    static constexpr const char* kBackgroundKey = "WAITING_CHARACTER_INFO";
    static constexpr platform::Color4B kStatColour{20, 112, 104, 255};  // a deep teal, for the card's parchment
    static constexpr platform::Color4B kNameColour{231, 212, 154, 255};
    static constexpr platform::Color4B kLevelColour{175, 15, 25, 255};
    static constexpr float kFontSize = 10;
    static constexpr double kSlideSeconds = 0.2;
    static constexpr double kShownSeconds = 4.0;  // in a waiting room, before it slides away

    explicit CharacterInfo(const platform::Rect& frame);
    ~CharacterInfo() override;

    // A label in the card's stat style.
    static std::shared_ptr<platform::ui::Label> initLabelWithFrame(const platform::Rect& frame);

    void setPlayerData(const Player& player);
    // Shows the card for the player at the frame (its top on the bottom edge, so it rises), and
    // hides it 4 s later; a card already up slides out first.
    void showWithPlayer(const std::shared_ptr<const Player>& player, const platform::Rect& frame);
    void showWithAnimation();  // joins the game view, slides in, hides 4 s later
    void show_social();        // slides in and stays (its owner laid it on the game view)
    void hide();               // slides out and leaves its superview (the card lives on)

    bool isShow() const { return isShow_; }
    std::int32_t playerId() const { return playerId_; }

    // "%d+%d%%" of a base stat and its extra; "%.2f %%" of a win rate in percent.
    static std::string statText(std::int32_t base, std::int32_t extra);
    static std::string winRateText(float winRate);

private:
    void slide(bool in, std::function<void()> done);
    void cancelHide();

    bool isShow_ = false;
    std::shared_ptr<platform::ui::Label> mAttack_, mDefend_, mHp_, mAccuracy_, mEvade_, mStrength_;
    std::shared_ptr<platform::ui::Label> mName_;
    std::shared_ptr<platform::ui::Label> mLevel_;
    std::shared_ptr<platform::ui::Label> mWinRate_;
    std::int32_t playerId_ = 0;
    std::uint64_t pendingHide_ = 0;  // the timer of the coming hide; 0 none

public:
    // The part of this class's interface that only the tests use.
    platform::ui::Label* mAttack() const { return mAttack_.get(); }
    platform::ui::Label* mDefend() const { return mDefend_.get(); }
    platform::ui::Label* mHp() const { return mHp_.get(); }
    platform::ui::Label* mAccuracy() const { return mAccuracy_.get(); }
    platform::ui::Label* mEvade() const { return mEvade_.get(); }
    platform::ui::Label* mStrength() const { return mStrength_.get(); }
    platform::ui::Label* mName() const { return mName_.get(); }
    platform::ui::Label* mLevel() const { return mLevel_.get(); }
    platform::ui::Label* mWinRate() const { return mWinRate_.get(); }

    // The rest of this class's interface, which the game does not use.
    void setPlayerId(std::int32_t playerId) { playerId_ = playerId; }
};

}  // namespace tavix::views
