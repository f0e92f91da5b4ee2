#pragma once
// The reward scene: a dark panel over the whole screen holding the gift choice and, for a
// level-up (gift type 1), the title with the player's new level; the row of features this level
// unlocks lies under the panel, dimmed with the screen behind the choice. It takes every touch
// until the gift is chosen; then it performs its close
// operation (the opening screen takes touches again) and removes itself. An engine layer the
// opening screen adds as a child; the panel is an overlay view on top of the game view.
// An empty gift list offers nothing: the offer is dropped and the scene closes on the next
// frame. Main thread.

#include "core/ConfigController.h"
#include "entry/SelectGifts.h"
#include "platform/engine/Layer.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>

namespace tavix::platform::ui {
class ImageView;
class Label;
}  // namespace tavix::platform::ui

namespace tavix::entry {

// The word "level" and the player's level in red beside it.
class LvlUpLabel final : public platform::ui::View {
public:
    LvlUpLabel();
    static const char* wordPicture();  // the picture of the word in the game's language

private:
    std::shared_ptr<platform::ui::ImageView> imageLv_;
    std::shared_ptr<platform::ui::Label> number_;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::Label* number() const { return number_.get(); }
};

// The features the player's current level opens, centred on plates side by side.
class UnlockView final : public platform::ui::View {
public:
    UnlockView();

private:
    std::vector<LvlHandle> unlockArray_;  // the entries shown, in the table's order
    platform::ui::Image itemBG_;          // the plate under each entry
    std::vector<std::shared_ptr<platform::ui::ImageView>> plates_;

public:
    // The rest of this class's interface, which the game does not use.
    std::size_t entries() const { return unlockArray_.size(); }
    platform::ui::ImageView* plate(std::size_t index) const { return plates_.at(index).get(); }
};

class LvUpScene final : public platform::Layer {
public:
    static constexpr int kLevelUp = 1;

    // On closing, `selector` runs on `target` (while it lives): the opener takes touches again.
    LvUpScene(GiftList gifts, std::int32_t giftType, const platform::ui::LifeGuard& target, std::function<void()> selector,
              SelectGifts::Random random = {});
    ~LvUpScene() override;

    void closeLvupScreen();
    void onExit() override;

private:
    void initMainView();  // the dark panel over the whole game view
    void initSelectGiftsWithList(GiftList gifts, std::int32_t giftType, SelectGifts::Random random);
    void initLvlLabel();    // the level title (a level-up only)
    void initUnlockView();  // the row of what the level unlocks (a level-up only), under the panel
    void removePanel();

    std::shared_ptr<platform::ui::View> mainView_;
    std::shared_ptr<SelectGifts> selectGifts_;
    std::shared_ptr<LvlUpLabel> lvlLabel_;
    std::shared_ptr<UnlockView> unlockView_;
    platform::ui::LifeGuard target_;
    std::function<void()> selector_;
    bool closed_ = false;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::View* mainView() const { return mainView_.get(); }
    SelectGifts* selectGifts() const { return selectGifts_.get(); }
    LvlUpLabel* lvlLabel() const { return lvlLabel_.get(); }
    UnlockView* unlockView() const { return unlockView_.get(); }
};

}  // namespace tavix::entry
