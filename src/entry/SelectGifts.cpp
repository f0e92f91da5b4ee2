#include "entry/SelectGifts.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/model/Reward.h"
#include "handlers/MoneyWaits.h"
#include "net/GlobalService.h"
#include "platform/engine/Random.h"
#include "platform/foundation/Timers.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "views/DarkPlate.h"
#include "views/Widgets.h"

#include <cmath>
#include <utility>

namespace tavix::entry {

using namespace platform;
using namespace platform::ui;

namespace {

constexpr const char* kCardPicture = "lvUp_khung_vat_pham.png";

constexpr const char* kUnknownItemPicture = "i_gift_box_big.png";

Size cardSize() { return views::imageSize(kCardPicture, {54, 62}); }

// The picture of a gift kind and the size it shows at on a card of size `card`: an item's at
// the card's size less 3 points (the gift box, until the item's own picture has been read, and
// when it has none), the others' at half their pixels.
std::pair<Image, Size> iconOf(const GiftBonusItem& gift, Size card) {
    const char* name = nullptr;
    switch (gift.itemType()) {
        case GiftBonusItem::kItem: return {views::picture(kUnknownItemPicture), Size(card.width - 3, card.height - 3)};
        case GiftBonusItem::kStone: name = "i_iconStone.png"; break;
        case GiftBonusItem::kExperience: name = "i_exp_new.png"; break;
        case GiftBonusItem::kGold: name = "i_iconGold.png"; break;
        default: return {Image(), Size()};  // a kind without a picture shows its amount only
    }
    Image image = views::picture(name);
    const Size size = image.size();
    return {std::move(image), size.empty() ? Size(24, 24) : size};
}

// The engine's one random source, which tests can seed.
std::uint32_t sharedRandom() { return static_cast<std::uint32_t>(platform::Random::generator()()); }

}  // namespace

// ---- a card

GiftUIButton::GiftUIButton(const Rect& frame, std::shared_ptr<GiftBonusItem> gift)
    : Button(frame), itemInfoCurrent_(std::move(gift)) {
    setBackgroundImage(views::picture(kCardPicture));
    setBackgroundImage(views::picture("lvUp_khung_vat_pham_click.png"), Highlighted);
    setBackgroundImage(views::picture("khung_vat_pham_chon.png"), Selected);
    setBackgroundImage(views::picture("khung_vat_pham_chon.png"), Selected | Highlighted);
    setAdjustsImageWhenHighlighted(false);
    setTitle("?");
    setTitleColor(Color4B{255, 255, 255, 255});
    setTitleFont({"Windsor", 30});
}

void GiftUIButton::setImageInfo() {
    if (turned_) return;
    turned_ = true;
    setTitle("");
    const Size size = bounds().size;
    auto [image, iconSize] = iconOf(*itemInfoCurrent_, size);
    setImage(std::move(image),
             Rect(std::floor(size.width / 2 - iconSize.width / 2), 3, iconSize.width, iconSize.height), size,
             *itemInfoCurrent_);
    // An item's own picture, read for an item's place off the main thread, takes the gift box's
    // place once it has come.
    if (itemInfoCurrent_->itemType() == GiftBonusItem::kItem) {
        const std::string path = GameResources::getItemObject(itemInfoCurrent_->imageId());
        if (GameController::isDownloadedPicture(path)) views::showItemPicture(*icon_, path);
    }
    setUserInteractionEnabled(false);
}

void GiftUIButton::setImage(Image image, const Rect& oringinImage, const Size& sizeButton, const GiftBonusItem& itemInfo) {
    icon_ = make<ImageView>(oringinImage);
    icon_->setImage(std::move(image));
    icon_->setUserInteractionEnabled(false);
    addSubview(icon_);
    const bool item = itemInfo.itemType() == GiftBonusItem::kItem;
    // On a dark plate (a chosen card is light), which gives a long amount (the dearest an offer
    // may carry has ten digits) a smaller size, so that it shows whole across the card.
    // The plate may reach kAmountReach points past the card on either side, into the gap between
    // the cards, so that the dearest amount keeps off its rounded ends.
    const std::string amount = std::to_string(item ? itemInfo.count() : itemInfo.value());
    const float place = sizeButton.width + 2 * kAmountReach;
    amount_ = views::gameLabel(Rect(-kAmountReach, 35, place, 20), amount, kAmountFontSize, views::kGold);
    amount_->setHidden(item && itemInfo.count() == 1);
    addSubview(amount_);
    views::standOnDarkPlate(*amount_, 1);
}

// ---- the panel

SelectGifts::SelectGifts(GiftList gifts, std::int32_t giftType, const LifeGuard& target, std::function<void()> selector,
                         Random random)
    : bonusType_(giftType), itemList_(std::move(gifts)), target_(target), selector_(std::move(selector)) {
    initBackground();
    Rect prompt = GameResources::entryFrame(GameResources::entry("LVUP_NOTI_RECT", "ResourceLocation.plist"));
    if (prompt.empty()) prompt = Rect(20, 12, 272, 30);
    lbNotification_ = views::gameLabel(prompt, GameResources::textOf("GIFT_NOTI"), 9, Color4B{117, 26, 9, 255});
    lbNotification_->setNumberOfLines(0);
    lbNotification_->setLineBreakMode(LineBreak::WordWrap);
    addSubview(lbNotification_);
    resetFrame();
    if (!random) random = sharedRandom;
    initItemList(random);
}

SelectGifts::~SelectGifts() {
    if (sendTimer_ != 0) Timers::cancel(sendTimer_);
}

void SelectGifts::initBackground() {
    const Size half = views::imageSize("selectGiftsBG.png", {156, 130});
    leftBg_ = views::imageView("selectGiftsBG.png", {0, 0}, half);
    rightBg_ = views::imageView("selectGiftsBG.png", {half.width, 0}, half);
    rightBg_->setTransform(ViewTransform::scale(-1, 1));  // the same picture, mirrored beside it
    addSubview(leftBg_);
    addSubview(rightBg_);
}

void SelectGifts::resetFrame() {
    // Both halves of the background, centred across the screen.
    const Size half = leftBg_->frame().size;
    setFrame(Rect((kScreenWidth - 2 * half.width) / 2, kTopOfPanel, 2 * half.width, half.height));
}

void SelectGifts::initItemList(Random& random) {
    const std::size_t count = itemList_.size();
    const Size card = cardSize();
    // Every gift is dealt: one mark per list entry, whatever the list's length. Beyond what the
    // panel holds at the usual spacing, the cards move closer together.
    float step = kStep;
    if (count > 1 && kFirstX + (count - 1) * kStep + card.width > bounds().size.width - 10)
        step = std::max(8.0f, (bounds().size.width - 10 - kFirstX - card.width) / float(count - 1));
    std::vector<bool> dealt(count, false);
    for (std::size_t slot = 0; slot < count; ++slot) {
        std::size_t r = random() % count;
        while (dealt[r]) r = random() % count;
        dealt[r] = true;
        auto button = make<GiftUIButton>(Rect(kFirstX + step * slot, kTop, card.width, card.height), itemList_[r]);
        button->setTag(static_cast<int>(r));
        button->addTarget(*this, TouchUpInside, [this](Control& sender) { giftSelected(static_cast<GiftUIButton&>(sender)); });
        addSubview(button);
        btnList_.push_back(std::move(button));
    }
}

void SelectGifts::giftSelected(GiftUIButton& card) {
    if (theFirstSelect_) return;
    theFirstSelect_ = true;
    card.setSelected(true);
    for (const auto& each : btnList_) each->setImageInfo();
    setUserInteractionEnabled(false);
    chosen_ = card.shared_from_this();
    sendTimer_ = Timers::after(kSendDelay, [self = LifeGuard(*this), this] {
        if (!self.alive()) return;
        sendTimer_ = 0;
        sendNow();
    });
}

void SelectGifts::holdChoice() {
    if (sendTimer_ != 0) Timers::cancel(sendTimer_);
    sendTimer_ = 0;
}

void SelectGifts::sendNow() {
    holdChoice();
    const auto view = std::exchange(chosen_, {}).lock();  // the choice goes once
    if (view) choseGift(static_cast<GiftUIButton&>(*view));
}

void SelectGifts::choseGift(GiftUIButton& card) {
    auto keep = shared_from_this();  // closing the scene lets go of the panel
    const auto index = static_cast<std::size_t>(card.tag());
    if (index < itemList_.size()) {
        const auto& gift = itemList_[index];
        // The pick waits for its answer, the busy overlay showing (the offer closes); none goes
        // out while another does.
        const bool sent = MoneyWaits::send(MoneyAction::giftPick, [&] {
            return GlobalService::getInstance().choseGiftType(bonusType_, gift->itemType(), gift->value());
        });
        if (sent) MoneyWaits::busyWhileWaiting(MoneyAction::giftPick);
    }
    if (auto selector = selector_; selector && target_.alive()) selector();
}

// The part of this class's interface that only the tests use.

Image GiftUIButton::scaleWithImage(const Image& image, const Size& size) { return views::redrawnPicture(image, size); }

}  // namespace tavix::entry
