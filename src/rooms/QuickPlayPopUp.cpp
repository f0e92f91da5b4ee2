#include "rooms/QuickPlayPopUp.h"

#include "core/GameResources.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "views/Widgets.h"

namespace tavix::rooms {

using namespace platform;
using namespace platform::ui;

namespace {
constexpr float kCaptionLift = 12;
}  // namespace

QuickPlayPopUp::QuickPlayPopUp(const LifeGuard& target, const std::string& title, std::function<void()> quickPlay,
                               std::function<void()> chooseRoom)
    : View(Rect(0, 0, 480, 320)),
      targetForAction_(target),
      quickPlayAction_(std::move(quickPlay)),
      chooseRoomAction_(std::move(chooseRoom)) {
    addSubview(views::imageView(kBackground, {38, 22}, {404, 250}));
    // The picture's band above the two choices holds the title.
    title_ = views::gameLabel(kTitle, title, 16, views::kGold);
    addSubview(title_);
    quickPlay_ = choice({41, 62}, "ROOM_PLAYNOW", &QuickPlayPopUp::touchQuickPlay);
    chooseRoom_ = choice({248, 62}, "CHOOSE_ROOM", &QuickPlayPopUp::touchChooseRoom);
    back_ = views::imageButton("i_back.png", "i_back_click.png", {0, 1}, {40, 40});
    back_->addTarget(*this, TouchUpInside, [this](Control&) { backTouched(); });
    back_->setCancelControl(true);
    addSubview(back_);
    setModal(true);  // a panel over the list: Escape is Back
}

std::shared_ptr<Button> QuickPlayPopUp::choice(Point origin, const char* captionKey, void (QuickPlayPopUp::*touched)()) {
    const Size size = views::imageSize(kChoicePressed, {190, 200});
    auto button = make<Button>(Rect(origin, size));
    button->setBackgroundImage(views::picture(kChoicePressed), Highlighted);
    button->addTarget(*this, TouchUpInside, [this, touched](Control&) { (this->*touched)(); });
    const Font font{"Windsor", 13};
    const float height = views::measureText("temp", font).height;
    // Along the bottom, on the dark band the picture keeps there for it.
    auto caption = views::gameLabel(Rect(0, size.height - height - kCaptionLift, size.width, height),
                                    GameResources::textOf(captionKey), 13, views::kGold);
    button->addSubview(caption);
    addSubview(button);
    return button;
}

void QuickPlayPopUp::perform(const std::function<void()>& action) {
    // The pop-up goes whatever the action does; it stays alive until this call returns.
    auto self = shared_from_this();
    if (targetForAction_.alive() && action) action();
    removeFromSuperview();
}

void QuickPlayPopUp::touchQuickPlay() { perform(quickPlayAction_); }

void QuickPlayPopUp::touchChooseRoom() { perform(chooseRoomAction_); }

}  // namespace tavix::rooms
