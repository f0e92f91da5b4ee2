#pragma once
// The strip across the top of both waiting rooms: back, bag, chat and (for the owner) room
// settings buttons, the table's number, the map's name over an animated map frame, and in a
// normal room the bet button with the bet's amount and currency, or the bet hint in their place.
// It draws itself at fixed places, shows or hides the owner's controls when told and forwards
// each tap to its target's action; it decides nothing about the room. Touches on its empty parts
// stop here. Main thread.

#include "platform/ui/Button.h"

#include <functional>
#include <memory>
#include <string>

namespace tavix::platform::ui {
class ImageView;
class Label;
}  // namespace tavix::platform::ui

namespace tavix::rooms {

class WaitingView final : public platform::ui::Button {
public:
    static constexpr const char* kTopBar = "i_nen_tren.png";
    static constexpr const char* kOrnament = "i_hoa_van_phong_cho.png";
    static constexpr const char* kBackKey = "BACK_BUTTON_WHITE_UIKIT";
    static constexpr const char* kRoomIdKey = "WAITING_ROOM_ID";
    static constexpr const char* kMapFrame = "i_button_map1.png";
    static constexpr const char* kMapFrameLit = "i_button_map2.png";
    static constexpr const char* kGoldIcon = "i_icon_vang.png";
    static constexpr const char* kStoneIcon = "i_icon_da.png";
    static constexpr const char* kRandomMapKey = "WAITING_RANDOM_MAP";  // the text until the room names its map
    static constexpr platform::Point kBagAt{87, 1};
    static constexpr platform::Point kChatAt{354, 9};
    static constexpr platform::Point kSettingAt{405, 1};
    static constexpr platform::Point kBetAt{186, 54};
    static constexpr platform::Point kMapAt{130, 20};
    static constexpr platform::Rect kBetHint{215, 58, 70, 20};
    static constexpr double kMapFrameSeconds = 1.0;  // one cycle of the two map frames

    explicit WaitingView(bool normalRoom);

    void setTarget(const platform::ui::LifeGuard& target);
    void setBackAction(std::function<void()> action) { backAction_ = std::move(action); }
    void setBagAction(std::function<void()> action) { bagAction_ = std::move(action); }
    void setChoseMapAction(std::function<void()> action) { choseMapAction_ = std::move(action); }
    void setChatAction(std::function<void()> action) { chatAction_ = std::move(action); }
    void setRoomSettingAction(std::function<void()> action) { roomSettingAction_ = std::move(action); }
    void setRoomBetMoneyAction(std::function<void()> action) { betMoneyAction_ = std::move(action); }

    void setRoomId(std::int32_t roomId);           // the table's number
    void setMapName(const std::string& name);
    void showOwnerScreen(bool owner);
    void updateBetMoney();                         // the stored bet; a boss room's bar has none
    void showFirstBet();                           // the hint instead of the amount
    void showFullBet();                            // the amount instead of the hint

private:
    std::shared_ptr<platform::ui::Button> iconButton(const char* normal, const char* pressed, platform::Point at,
                                                     std::function<void()> WaitingView::*action);
    void initBetButton();
    void perform(const std::function<void()>& action) const;

    bool normalRoom_;
    std::shared_ptr<platform::ui::Button> backButton_, bagButton_, chatButton_, roomSettingButton_, roomBetMoney_;
    std::shared_ptr<platform::ui::Label> roomIdLabel_;
    std::shared_ptr<platform::ui::Button> roomNameBG_;
    std::shared_ptr<platform::ui::ImageView> mBgBtn_;
    std::shared_ptr<platform::ui::Label> betMoney_;
    std::shared_ptr<platform::ui::Label> mBetText_;
    std::shared_ptr<platform::ui::ImageView> betTypeIcon_;
    platform::ui::LifeGuard target_;
    bool hasTarget_ = false;
    std::function<void()> backAction_, bagAction_, chatAction_, roomSettingAction_, choseMapAction_, betMoneyAction_;

public:
    // The part of this class's interface that only the tests use.

    // ---- what the bar shows (tests)
    platform::ui::Button* backButton() const { return backButton_.get(); }
    platform::ui::Button* bagButton() const { return bagButton_.get(); }
    platform::ui::Button* chatButton() const { return chatButton_.get(); }
    platform::ui::Button* roomSettingButton() const { return roomSettingButton_.get(); }  // made for an owner
    platform::ui::Button* betButton() const { return roomBetMoney_.get(); }               // normal rooms
    platform::ui::Button* mapNameButton() const { return roomNameBG_.get(); }
    platform::ui::ImageView* mapFrame() const { return mBgBtn_.get(); }
    platform::ui::Label* roomIdLabel() const { return roomIdLabel_.get(); }
    platform::ui::Label* betMoneyLabel() const { return betMoney_.get(); }
    platform::ui::Label* betHint() const { return mBetText_.get(); }
    platform::ui::ImageView* betTypeIcon() const { return betTypeIcon_.get(); }
};

}  // namespace tavix::rooms
