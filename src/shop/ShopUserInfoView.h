#pragma once
// The player panel of the item panel: the six stats of the player the screen shows, each with
// its extra percentage, and his stone and gold balances, whole (64-bit). It is filled also while
// hidden, so it is current when shown again. Takes no touches. Main thread.

#include "platform/ui/View.h"
#include "shop/StatLines.h"

#include <array>
#include <memory>

namespace tavix {
class Player;
}
namespace tavix::platform::ui {
class Label;
}

namespace tavix::shop {

class ShopUserInfoView : public StatPanel {
public:
    static constexpr const char* kStoneBox = "i_khung_nhap_da.png";
    static constexpr const char* kGoldBox = "i_khung_nhap_vang.png";
    static constexpr const char* kTitlePlate = "i_khung_ten.png";
    static constexpr float kHeight = 300;
    static constexpr float kBalanceIndent = 25;  // the balance right of its box's icon

    enum Line { kAttack, kDefend, kHp, kStrength, kAccuracy, kEvade, kLines };

    // initWithParentPos:pos: — both in the screen's view; the panel's top-left is their difference.
    ShopUserInfoView(platform::Point parentPos, platform::Point position);

    void resetPlayerInfo(const Player& player);

private:
    // The construction's steps: the stat lines and the balances, then the title.
    void initAllIcon();
    void initAllText();
    void initStonePlayer();  // the stone balance over its box
    void initGoldPlayer();   // the gold balance over its box
    void initStatLbl();      // the title on its plate
    std::shared_ptr<platform::ui::Label> balanceOver(const char* box, float y);

    std::shared_ptr<platform::ui::Label> attackPlayer_, defendPlayer_, hpPlayer_, strengPlayer_, accuracyPlayer_,
        evadePlayer_;
    std::shared_ptr<platform::ui::Label> stonePlayer_;
    std::shared_ptr<platform::ui::Label> goldPlayer_;
    std::shared_ptr<platform::ui::Label> statLbl_;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::Label* line(Line which) const;
    platform::ui::Label* stonePlayer() const { return stonePlayer_.get(); }
    platform::ui::Label* goldPlayer() const { return goldPlayer_.get(); }
    platform::ui::Label* statLbl() const { return statLbl_.get(); }

    // The rest of this class's interface, which the game does not use.
    platform::Point convertPos(platform::Point point) const;
};

}  // namespace tavix::shop
