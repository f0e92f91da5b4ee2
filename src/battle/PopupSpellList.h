#pragma once
// The spell chooser's dialog: the grid of the spells offered over its frame picture, and beside
// it either a warning that asks the player to pick (until a spell is touched) or the last
// touched spell's name, cooldown, strength, stone cost and description. A touch outside its
// area runs the owner's close action and hides it; the owner then sends the chosen ids. Made
// once per owner and reused: every showing starts with the warning and no highlighted cell,
// the choices made earlier kept. Main thread.

#include "views/DialogView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tavix {
class ItemInfo;
}
namespace tavix::platform::ui {
class ImageView;
class Label;
}  // namespace tavix::platform::ui

namespace tavix::battle {

class ShopSpellScrollView;

class PopupSpellList final : public views::DialogView {
public:
    static constexpr const char* kFrameImage = "i_khung_item_gan_bua_chu.png";
    static constexpr const char* kStoneIcon = "i_iconStone.png";
    static constexpr platform::Point kFrameAt{265, 72};  // clear of the title plate
    static constexpr platform::Rect kInside{100, 20, 300, 200};  // a touch here does not close
    static constexpr float kTallest = 999;

    PopupSpellList(const platform::ui::LifeGuard& owner, std::function<void()> close);

    void show(bool shown);
    // Shown where its owner laid it: the highlight taken off and the warning up, then the pop-in.
    void addToOpenGLView() override;
    void setMaxActiveItem(std::int32_t count);
    void setUserSpellList(const std::vector<std::int32_t>& spellIds);
    void addItems(const std::vector<std::shared_ptr<ItemInfo>>& spells);
    std::vector<std::int32_t> getChooseSpells() const;
    void showWarningText();
    void showItemInfo();  // the grid's action after every touch
    void touchesBegan(const platform::ui::ViewTouch& touch) override;

private:
    void initBackground();
    void initText();
    std::shared_ptr<platform::ui::Label> resetUILabelResName(const char* key, const std::string& text);

    std::shared_ptr<ShopSpellScrollView> spellList_;
    std::shared_ptr<platform::ui::Label> name_, countDown_, streng_, stone_, itemDescription_, warningText_;
    std::shared_ptr<platform::ui::ImageView> stoneImage_, mBgView_;
    std::shared_ptr<platform::ui::View> itemInfoView_;
    platform::ui::LifeGuard targetClose_;
    std::function<void()> actionClose_;

public:
    // The part of this class's interface that only the tests use.
    ShopSpellScrollView* spellList() const { return spellList_.get(); }
    platform::ui::View* itemInfoView() const { return itemInfoView_.get(); }
    platform::ui::Label* nameLabel() const { return name_.get(); }
    platform::ui::Label* countDownLabel() const { return countDown_.get(); }
    platform::ui::Label* strengthLabel() const { return streng_.get(); }
    platform::ui::Label* stoneLabel() const { return stone_.get(); }
    platform::ui::Label* descriptionLabel() const { return itemDescription_.get(); }
    platform::ui::Label* warningText() const { return warningText_.get(); }
    platform::ui::ImageView* stoneImage() const { return stoneImage_.get(); }

    // The rest of this class's interface, which the game does not use.
    void removeAllTexture() {}  // its pictures are the game's shared ones: nothing to let go
};

}  // namespace tavix::battle
