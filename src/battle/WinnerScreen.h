#pragma once
// A result overlay for the end of a battle: a background, a turning light and the winner's text
// on the winning side, and one panel (WinnerInfo) per player of the finished battle over his
// seat, with a level-up mark for each player whose level rose. Any touch closes it and calls its
// maker back. It takes its panels off the game view when it goes, and only its own. The waiting
// rooms show their results with the result board; this overlay is kept for a screen that wants
// the winner's side. The game does not use these classes (only tests make them). Main thread.

#include "core/ObjectRegistry.h"
#include "platform/engine/Layer.h"
#include "platform/ui/Trackable.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavix::platform {
class Sprite;
}
namespace tavix::platform::ui {
class ImageView;
class Label;
}  // namespace tavix::platform::ui

namespace tavix::battle {

// One player's result: name, the LEVEL text and n, "(p%)" of the level's experience and the stone balance.
class WinnerInfo final : public platform::ui::View {
public:
    static constexpr const char* kBackground = "i_khung_info.png";
    static constexpr const char* kLevelUp = "levelup.png";

    explicit WinnerInfo(const platform::Rect& frame);

    void setName(const std::string& name);
    void setLevel(std::int32_t level);
    void setExp(std::int32_t exp, float percent);
    void setStone(std::int64_t stone);
    void showLevelUpAtPos(float x);  // the level-up mark, its left edge at x, rising into place

    platform::ui::Label* nameLabel() const { return name_.get(); }
    platform::ui::Label* levelLabel() const { return level_.get(); }
    platform::ui::Label* expLabel() const { return exp_.get(); }
    platform::ui::Label* stoneLabel() const { return stone_.get(); }
    platform::ui::ImageView* levelUpMark() const { return levelUp_.get(); }

private:
    std::shared_ptr<platform::ui::Label> name_, level_, exp_, stone_;
    std::shared_ptr<platform::ui::ImageView> levelUp_;
};

class WinnerScreen final : public platform::Layer, public platform::ui::Trackable {
public:
    static constexpr float kCircleScale = 0.3f;
    static constexpr float kCircleTurnSeconds = 3.0f;
    static constexpr float kWinnerSideX = 360, kLoserSideX = 120;

    static std::shared_ptr<platform::Scene> scene();  // an empty overlay in a scene of its own

    WinnerScreen() = default;
    ~WinnerScreen() override;
    // Builds the overlay for the last battle; `close` runs at the first touch while `target` lives.
    void initWithTarget(const platform::ui::LifeGuard& target, std::function<void()> close);

    void touchesBegan(const platform::TouchSet& touches) override;
    void setWinnerTeam(int team);
    // positionWithAvatarSlot: (120 x slot, 0, 120, 69) for seats 1 to 3, x 0 for any other.
    static platform::Rect positionWithAvatarSlot(int slot);
    static float levelUpPosWithAvatarSlot(int slot);
    // Whether the table's record of the player still holds a lower level than `newLevel`.
    static bool checkLevelUpWithPlayerId(std::int32_t playerId, std::int32_t newLevel);

    const std::vector<std::shared_ptr<WinnerInfo>>& panels() const { return panels_; }
    platform::Sprite* lightCircle() const { return lightCircleSprite_.get(); }
    platform::Sprite* winnerText() const { return textWinner_.get(); }

private:
    void initBackground();
    void showWinnerInfo();
    bool showPlayerWithList(const ObjectRegistry::PlayerList& list, std::int32_t playerId, int slot);
    void updateGlobalInfo();

    std::shared_ptr<platform::Sprite> lightCircleSprite_, textWinner_;
    std::vector<std::shared_ptr<WinnerInfo>> panels_;
    platform::ui::LifeGuard targetClose_;
    std::function<void()> closeAction_;
};

}  // namespace tavix::battle
