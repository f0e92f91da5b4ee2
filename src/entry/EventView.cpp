/*
 * Shows the gifts on offer in a scrolling row and sends the chosen one for exchange. The
 * constructor builds one GiftButton for each gift in the event list; addToOpenGLView() only resets
 * the choice, so the same dialog can be opened again. A tap runs from GiftButton::touched() to
 * EventView::touchItem(), which clears the other buttons, shows how many of that item the player
 * owns and enables OK. OK then sends the exchange and closes the dialog. Item pictures are read
 * with a callback, and a running number decides whether a result is still wanted.
 */
#include "entry/EventView.h"

#include "core/ConfigController.h"
#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/model/Player.h"
#include "handlers/MoneyWaits.h"
#include "net/GlobalService.h"
#include "platform/foundation/UrlOpener.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "views/Widgets.h"

namespace tavix::entry {

using namespace platform;
using namespace platform::ui;
using views::kGold;

namespace {

constexpr const char* kSelect = "i_gift_select.png";
constexpr const char* kGiftBox = "i_gift_box_big.png";

// A gift's picture: its item picture when downloaded, else the gift box, which also shows while
// the item picture is read and when it cannot be.
void showGiftPicture(ImageView& view, std::int32_t giftId) {
    view.setImage(views::picture(kGiftBox));
    const std::string path = GameResources::getItemObject(giftId);
    // The box is set first, so a picture that was never downloaded simply leaves it in place.
    if (GameController::isDownloadedPicture(path)) views::showItemPicture(view, path);
}

}  // namespace

// ---- a gift

GiftButton::GiftButton(float height, std::shared_ptr<GiftItem> gift) : giftItem_(std::move(gift)) {
    const GiftItem& item = *giftItem_;
    const Size select = views::imageSize(kSelect, {44, 52});
    // The select frame sets the proportions: at its fallback size of 44 by 52, a row 104 high
    // gives a scale of 2 and a button 88 wide.
    const float scale = height / select.height;
    setFrame(Rect(0, 0, select.width * scale, height));
    setBackgroundImage(views::picture(kSelect), Highlighted);
    setAdjustsImageWhenHighlighted(false);
    auto picture = make<ImageView>(bounds());
    showGiftPicture(*picture, item.giftId());
    // The picture covers the whole button, so it must let touches through to it.
    picture->setUserInteractionEnabled(false);
    addSubview(picture);
    auto number = views::gameLabel({}, std::to_string(item.count()), 13, kGold);
    const float textHeight = views::measureText(number->text(), number->font()).height;
    number->setFrame(Rect(0, height - textHeight, bounds().size.width, textHeight));
    addSubview(number);
    addTarget(*this, TouchUpInside, [this](Control&) { touched(); });
}

// The guard tells whether the action's owner still exists; touched() asks it before running the
// action, which may hold a bare pointer to that owner.
void GiftButton::setTarget(const LifeGuard& target, std::function<void(GiftButton&)> touchAction) {
    mTarget_ = target;
    mTouchAction_ = std::move(touchAction);
}

// A tap on the chosen gift does nothing, so a choice can be changed for another but not tapped
// away. The button marks itself before telling its owner, which then has only the others to clear.
void GiftButton::touched() {
    if (checked_) return;
    setItemSelected(true);
    if (mTarget_.alive() && mTouchAction_) mTouchAction_(*this);
}

void GiftButton::setItemSelected(bool chosen) {
    checked_ = chosen;
    // The select frame is the background only while the gift is chosen; an empty image takes it
    // away. The highlighted background set in the constructor is separate, so the frame also shows
    // under a finger.
    setBackgroundImage(chosen ? views::picture(kSelect) : Image());
}

// ---- the dialog

EventView::EventView() {
    setTitle(GameResources::textOf("gift_exchange"));
    const Size bar = views::imageSize("i_thanh_ngang_nhan_thuong.png", {400, 90});
    for (float y : {117.0f, 227.0f}) {
        auto shelf = make<ImageView>(Rect(40, y, 400, bar.height));
        shelf->setImage(views::picture("i_thanh_ngang_nhan_thuong.png"));
        shelf->setUserInteractionEnabled(false);
        addSubview(shelf);
    }
    // The info button stands at the right end of the lower shelf, clear of OK in its middle.
    const Size infoSize = views::imageSize("i_icon_thong_tin.png", {30, 30});
    info_ = views::imageButton("i_icon_thong_tin.png", "i_icon_thong_tin_click.png",
                               {440 - infoSize.width - 8, 227 + bar.height / 2 - infoSize.height / 2}, infoSize);
    info_->addTarget(*this, TouchUpInside, [this](Control&) { iTouched(); });
    addSubview(info_);

    const Size field = views::imageSize("i_khung_text.png", {210, 26});
    mBgNumber_ = views::imageView("i_khung_text.png", {240 - field.width / 2, 73}, field);
    addSubview(mBgNumber_);
    mNumberLbl_ = views::gameLabel({}, "", 13, kGold);
    addSubview(mNumberLbl_);
    mGiftIcon_ = make<ImageView>(Rect(0, 0, 25, 25));
    mGiftIcon_->setUserInteractionEnabled(false);
    addSubview(mGiftIcon_);
    // This hint lies at the same height as the number field, so the hint and the count are shown
    // in turn: touchItem() hides one as it brings up the other.
    mChooseGiftLbl_ = views::gameLabel(Rect(0, 73, kFrame.size.width, field.height),
                                       GameResources::textOf("chon_so_qua_muon"), 13, kGold);
    addSubview(mChooseGiftLbl_);

    mGifts_ = make<ScrollView>(kRow);
    mGifts_->setShowsHorizontalScrollIndicator(false);
    mGifts_->setShowsVerticalScrollIndicator(false);
    // The list is read just once, here, so gifts that arrive later get no button in this dialog.
    const auto& list = EventController::getInstance().mGiftList();
    float contentWidth = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto button = make<GiftButton>(kRow.size.height, list[i]);
        const float w = button->bounds().size.width;
        // Buttons stand side by side from a left margin of 24. This also moves the frame that the
        // GiftButton constructor placed at the origin, and the last one's right edge becomes the
        // content width.
        button->setFrame(Rect(i * (w + kGap) + 24, 0, w, kRow.size.height));
        contentWidth = button->frame().maxX();
        button->setTarget(*this, [this](GiftButton& chosen) { touchItem(chosen); });
        mGifts_->addSubview(button);
        buttons_.push_back(std::move(button));
    }
    // One or two gifts would look stranded at the left, so they are centred instead. For example,
    // in a row 480 wide with buttons 44 wide and a gap of 10, the pair takes 98 and starts at x =
    // 191 and x = 245.
    if (buttons_.size() == 1) {
        Rect r = buttons_[0]->frame();
        r.origin.x = (kRow.size.width - r.size.width) / 2;
        buttons_[0]->setFrame(r);
    } else if (buttons_.size() == 2) {
        const float w = buttons_[0]->bounds().size.width;
        for (std::size_t k = 0; k < 2; ++k) {
            Rect r = buttons_[k]->frame();
            r.origin.x = (kRow.size.width - (2 * w + kGap)) / 2 + k * (w + kGap);
            buttons_[k]->setFrame(r);
        }
    }
    // The content is at least as wide as the screen, even with few gifts or none.
    mGifts_->setContentSize({std::max(contentWidth, kScreenWidth), kRow.size.height});
    addSubview(mGifts_);

    const Size ok = views::imageSize("element_pick_button.png", {110, 36});
    mOkBtn_ = views::imageButton("element_pick_button.png", "element_pick_button_click.png",
                                 {(kScreenWidth - ok.width) / 2, 250}, ok);
    mOkBtn_->setTitleFont({"Windsor", 13});
    mOkBtn_->setTitleColor(kGold);
    mOkBtn_->addTarget(*this, TouchUpInside, [this](Control&) { okTouched(); });
    addSubview(mOkBtn_);
}

// Returns the dialog to its unchosen state before showing it: hint visible, count hidden, OK
// disabled. The texts are looked up again, so they follow the language in force at each opening.
void EventView::addToOpenGLView() {
    mChooseGiftLbl_->setText(GameResources::textOf("chon_so_qua_muon"));
    mChooseGiftLbl_->setHidden(false);
    setTitle(GameResources::textOf("gift_exchange"));
    mOkBtn_->setTitle(GameResources::textOf("gift_ok"));
    mOkBtn_->setEnabled(false);
    // A count of -1 hides the number and icon, and the image id is then not used.
    resetGiftNumber(-1, 0);
    for (const auto& button : buttons_) {
        if (button->checked()) {
            button->setItemSelected(false);
            // One is enough, because touchItem() leaves no more than one button checked.
            break;
        }
    }
    DialogView::addToOpenGLView();
}

// The chosen button has already checked itself, so only the others are cleared. OK becomes usable
// here, which means a gift is checked by the time it can be pressed.
void EventView::touchItem(GiftButton& chosen) {
    for (const auto& button : buttons_)
        if (button.get() != &chosen) button->setItemSelected(false);
    resetGiftCountWithId(chosen.giftItem().giftId());
    mOkBtn_->setEnabled(true);
    mChooseGiftLbl_->setHidden(true);
}

void EventView::resetGiftCountWithId(std::int32_t giftId) { resetGiftNumber(countGiftBoxWithId(giftId), giftId); }

// Looks up the player's own stock, not the amount on the gift's button. The first matching item
// counts, and both a missing player and a missing item give 0, which is shown as a number, unlike
// -1.
std::int32_t EventView::countGiftBoxWithId(std::int32_t giftId) {
    const auto player = GameController::myInfo();
    if (!player) return 0;
    for (const auto& item : player->itemList())
        if (item && item->itemId() == giftId) return item->count();
    return 0;
}

void EventView::resetGiftNumber(std::int32_t count, std::int32_t imageId) {
    // Each call, even one that hides the icon, makes earlier picture requests stale. If gift A
    // asks as 5 and gift B as 6, A's late picture finds 5 != 6 and is dropped.
    const std::uint64_t asked = ++giftIconAsks_;
    if (count == -1) {
        mNumberLbl_->setHidden(true);
        mGiftIcon_->setHidden(true);
        return;
    }
    // The text has to be set before showGiftIcon(), which measures it to place the number and the
    // icon.
    mNumberLbl_->setText(GameResources::textOf("gift_money") + std::to_string(count));
    mNumberLbl_->setHidden(false);
    mGiftIcon_->setHidden(false);
    // The gift box, and the gift's item picture in its place once it has been read (when downloaded).
    showGiftIcon(views::picture(kGiftBox));
    const std::string path = GameResources::getItemObject(imageId);
    if (!GameController::isDownloadedPicture(path)) return;
    views::readPicture(path, views::kItemPicturePixels, LifeGuard(*this), [this, asked](Image picture) {
        if (asked == giftIconAsks_ && !picture.empty()) showGiftIcon(picture);
    });
}

// Runs again when the item picture replaces the box, because a different icon size shifts the text
// as well.
void EventView::showGiftIcon(const Image& picture) {
    mGiftIcon_->setImage(picture);
    const Size text = views::measureText(mNumberLbl_->text(), mNumberLbl_->font());
    const Rect panel = mBgNumber_->frame();
    Size icon = picture.size();
    // An icon taller than the field is halved once: in a field 26 high, 50 by 50 becomes 25 by 25.
    if (panel.size.height < icon.height) icon = Size(icon.width / 2, icon.height / 2);
    // Centres text, a gap of 7 and icon as one group. On a screen 480 wide, text 60 and icon 25
    // take 92, so the text starts at 194 and the icon at 261.
    const float x = (kScreenWidth - (text.width + icon.width + 7)) / 2;
    mNumberLbl_->setFrame(Rect(x, panel.minY() + (panel.size.height - text.height) / 2 + 1, text.width, text.height));
    mGiftIcon_->setFrame(Rect(x + text.width + 7, panel.midY() - icon.height / 2, icon.width, icon.height));
}

// Acts on the checked gift and stops there; with none checked, nothing is sent and the dialog
// stays open.
void EventView::okTouched() {
    for (const auto& button : buttons_) {
        if (!button->checked()) continue;
        const auto& gift = button->giftItem();
        // The exchange waits for its answer, the busy overlay showing (the dialog closes); none goes
        // out while another does.
        const bool sent = MoneyWaits::send(MoneyAction::giftExchange, [&] {
            return GlobalService::getInstance().exchageGiftId(gift.giftId(), gift.count());
        });
        // The overlay is tied to the wait only if the request went out; otherwise there would be
        // no answer to end it. The dialog closes either way.
        if (sent) MoneyWaits::busyWhileWaiting(MoneyAction::giftExchange);
        closeDialog();
        return;
    }
}

// The link is fetched at each tap, so a changed setting takes effect without rebuilding the
// dialog.
void EventView::iTouched() {
    // Only a web link opens, handed to the desktop's opener as one argument.
    platform::UrlOpener::open(ConfigController::getInstance().eventLink());
}

}  // namespace tavix::entry
