#pragma once
// The result board a waiting room lays over itself when it is built after a battle: a
// background (a picture and its mirror image side by side), a title and one row per player of
// the finished battle, the winners first, each with the name, the level, the experience bar,
// the stone balance after the battle, the win (or loss) and level-up marks and what the battle gave
// (stone, experience, gold when any, and the reward items). It reads the store's winner and
// loser lists itself. It takes no touches and shows for 3 s, then calls the room back and takes
// itself away; it belongs to the room's layer, so a room that goes earlier takes the board and
// its pending close with it and is never called. Main thread.

#include "platform/engine/Node.h"
#include "platform/ui/Trackable.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <vector>

namespace tavix {
class Bonus;
class BonusItem;
class Player;
}  // namespace tavix
namespace tavix::platform::ui {
class Image;
class ImageView;
class Label;
}  // namespace tavix::platform::ui

namespace tavix::rooms {

// One reward with its amount: a currency (0 stone, 1 experience, 2 gold) or an item. A
// currency's picture is shown at its fitted size (fittedSize) in the middle of the icon's place;
// an item's, read for an item's place off the main thread (views::showItemPicture), is
// stretched over the whole place.
class ItemView final : public platform::ui::View {
public:
    static constexpr const char* kIconPlace = "RESULT_ITEM_VIEW_ICON";

    ItemView(const platform::Rect& frame, const Bonus& bonus, int kind);
    ItemView(const platform::Rect& frame, const BonusItem& item);

    // A picture of `pictureSize` points fitted into `box`: a wide one to the box's width, a tall
    // or square one to its height, the other side in proportion; whole points.
    static platform::Size fittedSize(platform::Size pictureSize, platform::Size box);

private:
    std::shared_ptr<platform::ui::ImageView> itemIcon_;
    std::shared_ptr<platform::ui::Label> lbNumber_;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::ImageView* itemIcon() const { return itemIcon_.get(); }
    platform::ui::Label* number() const { return lbNumber_.get(); }
    // The picture fitted into the icon's place (fittedSize of its size in points, half its
    // pixels, into kIconPlace) and redrawn into a new transparent picture of that size at two
    // pixels a point; empty when nothing can draw. (The board shows its pictures at their fitted
    // size in views of their own instead, an item's read for its place off the main thread.)
    static platform::ui::Image scaleImage(const platform::ui::Image& image);
};

// One player's row.
class ResultItemView final : public platform::ui::View {
public:
    static constexpr float kFirstSlotX = 165;
    static constexpr const char* kMineImage = "i_khung_hien_thi_cua_minh_kq.png";
    static constexpr const char* kLevelPlate = "i_khung_ghi_lv.png";
    static constexpr const char* kExpFill = "i_khung_exp_1.png";
    static constexpr const char* kExpFrame = "i_khung_exp.png";
    static constexpr const char* kStoneIcon = "i_iconStone.png";

    ResultItemView(const platform::Rect& frame, const Player& player, bool line);

private:
    void initBackground(bool line);
    void initInfoUI();
    void setInfoWithPlayer(const Player& player);

    bool isMine_ = false;
    float expWidth_ = 0;
    std::shared_ptr<platform::ui::ImageView> mine_, line_, winIcon_, loseIcon_, levelUpIcon_, expInfoImageview_;
    std::shared_ptr<platform::ui::Label> lbName_, lbLevel_, lbStone_, lbExp_;
    std::vector<std::shared_ptr<ItemView>> rewards_;

public:
    // The part of this class's interface that only the tests use.
    bool isMine() const { return isMine_; }
    platform::ui::ImageView* winIcon() const { return winIcon_.get(); }
    platform::ui::ImageView* loseIcon() const { return loseIcon_.get(); }
    platform::ui::ImageView* levelUpIcon() const { return levelUpIcon_.get(); }
    platform::ui::ImageView* mineBackground() const { return mine_.get(); }
    platform::ui::ImageView* separator() const { return line_.get(); }
    platform::ui::ImageView* expFill() const { return expInfoImageview_.get(); }
    platform::ui::Label* nameLabel() const { return lbName_.get(); }
    platform::ui::Label* levelLabel() const { return lbLevel_.get(); }
    platform::ui::Label* stoneLabel() const { return lbStone_.get(); }
    platform::ui::Label* expLabel() const { return lbExp_.get(); }
    const std::vector<std::shared_ptr<ItemView>>& rewards() const { return rewards_; }
};

class ResultScreen final : public platform::Node {
public:
    static constexpr const char* kBackgroundKey = "RESULT_SCREEN_BG";
    static constexpr double kShowSeconds = 3.0;
    static constexpr float kTopMargin = 24;

    // Builds the whole board and starts its 3 s; `close` runs then while `target` lives.
    ResultScreen(const platform::ui::LifeGuard& target, std::function<void()> close);
    ~ResultScreen() override;

private:
    void initBackground();
    void drawPlayerList();
    void removeResultView();

    std::vector<std::shared_ptr<ResultItemView>> arrayItemsView_;
    platform::ui::LifeGuard targetClose_;
    std::function<void()> closeAction_;
    std::shared_ptr<platform::ui::Label> lbTitle_;

public:
    // The part of this class's interface that only the tests use.
    const std::vector<std::shared_ptr<ResultItemView>>& rows() const { return arrayItemsView_; }
    platform::ui::Label* title() const { return lbTitle_.get(); }
};

}  // namespace tavix::rooms
