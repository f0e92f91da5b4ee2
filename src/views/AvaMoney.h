#pragma once
// The small plate under a waiting-room avatar with the player's gold and stone, one row above
// the other, each beside its currency icon. The avatar makes and places it; the waiting room
// lays it over the game view and shows it in bet mode. Amounts are 64-bit and shown in plain
// decimal. Starts hidden. Main thread.

#include "platform/ui/View.h"

#include <cstdint>
#include <memory>

namespace tavix::platform::ui {
class Label;
}

namespace tavix::views {

class AvaMoney : public platform::ui::View {
public:
    static constexpr const char* kPlateImage = "i_khung_tien_phong_cho.png";
    static constexpr const char* kGoldIcon = "i_icon_vang.png";
    static constexpr const char* kStoneIcon = "i_icon_da.png";
    static constexpr platform::Point kStart{35, 180};
    static constexpr float kFontSize = 9;

    AvaMoney(std::int64_t gold, std::int64_t stone);

    // Both amounts anew (note the order); each label takes its new text's width, keeping its
    // left edge.
    void updateStone(std::int64_t stone, std::int64_t gold);

private:
    static void setAmount(platform::ui::Label& label, std::int64_t amount, float iconTop, float iconHeight);

    std::shared_ptr<platform::ui::Label> goldLbl_;
    std::shared_ptr<platform::ui::Label> stoneLbl_;
    float goldIconTop_ = 0, stoneIconTop_ = 0, goldIconHeight_ = 0, stoneIconHeight_ = 0;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::Label* goldLbl() const { return goldLbl_.get(); }
    platform::ui::Label* stoneLbl() const { return stoneLbl_.get(); }
};

}  // namespace tavix::views
