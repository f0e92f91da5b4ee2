// The top-up view's phone-card tab: the networks' grid (pictures fetched on a worker thread),
// the face values of a network, the serial and PIN form, its confirmation and the request.

#include "market/PaymentController.h"
#include "market/PurchaseScreen.h"

#include "core/GameResources.h"
#include "core/social/TypedText.h"
#include "handlers/MoneyWaits.h"
#include "net/GlobalService.h"
#include "platform/engine/Texture.h"
#include "platform/foundation/Http.h"
#include "platform/foundation/OffMain.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Utf8.h"
#include "views/OffWhileWaiting.h"
#include "views/TextControls.h"
#include "views/TextFormat.h"
#include "views/Widgets.h"

namespace tavix::market {

using namespace platform::ui;
using platform::Color4B;
using platform::Rect;
using platform::TextAlign;
using platform::Size;

namespace {

constexpr float kColumnGap = 30;
constexpr float kRowGap = 30;
constexpr float kFirstRow = 15;
constexpr float kValueRow = 25;

// A left-aligned gold label of the card's views.
std::shared_ptr<Label> formLabel(const Rect& frame, const std::string& text, float size) {
    auto label = views::gameLabel(frame, text, size, views::kGold);
    label->setTextAlignment(platform::TextAlign::Left);
    return label;
}

}  // namespace

// ---- the networks

void PurchaseScreen::initCardView() {
    if (cardView_) {
        showContent(cardView_);
        return;
    }
    cardView_ = make<ScrollView>(kContent);
    const PriceFile& prices = PaymentController::getInstance().prices();
    const Size tile = views::imageSize("i_card_board_bg.png", {150, 80});
    const float left = (kContent.size.width - (2 * tile.width + kColumnGap)) / 2;
    const float right = left + tile.width + kColumnGap;
    float bottom = 0;
    for (std::size_t i = 0; i < dataCard_.size(); ++i) {
        const CardTile info = cardTile(dataCard_[i], prices);
        const float y = kFirstRow + float(i / 2) * (tile.height + kRowGap);
        auto button = cardImage(y, i % 2 == 0 ? left : right, info.displayName, info.name, info.usedefault);
        if (!info.thumb.empty()) fetchCardPicture(info.thumb, button);
        cardView_->addSubview(button);
        bottom = y + tile.height;
    }
    cardView_->setContentSize({kContent.size.width, bottom + kFirstRow});
    showContent(cardView_);
}

std::shared_ptr<views::CardImageButton> PurchaseScreen::cardImage(float y, float x, const std::string& message,
                                                                  const std::string& name, bool useDefault) {
    const Size size = views::imageSize("i_card_board_bg.png", {150, 80});
    auto tile = make<views::CardImageButton>(Rect(x, y, size.width, size.height));
    tile->setBackgroundImage(views::picture("i_card_board_bg.png"));
    tile->setBackgroundImage(views::picture("i_mang_click.png"), Highlighted);
    tile->setMessage(message);
    tile->setName(name);
    tile->setUsedefault(useDefault);
    // Until (unless) the picture arrives, the network's name stands on the tile.
    tile->setTitle(message);
    tile->setTitleFont({"Windsor", 18});
    tile->setTitleColor(Color4B{0, 0, 0, 255});
    tile->addTarget(*this, TouchUpInside,
                    [this](Control& sender) { cardImageTouched(static_cast<views::CardImageButton&>(sender)); });
    return tile;
}

void PurchaseScreen::fetchCardPicture(const std::string& thumb, const std::shared_ptr<views::CardImageButton>& tile) {
    const auto base = GameController::getServerUrl();
    if (!base || !isSafePictureName(thumb)) return;
    const std::string link = *base + "cardpayment/" + thumb;
    const auto file = platform::Paths::caches() / "cardpayment" / thumb;
    // The tile owns both the download's answer and the picture read after it.
    std::weak_ptr<views::CardImageButton> weak = tile;
    platform::OffMain::run(
        "The card picture " + thumb, platform::LifeGuard(tile),
        [link, file] {
            std::error_code ignored;
            std::filesystem::create_directories(file.parent_path(), ignored);
            const auto response = platform::Http::download(link, file, kPictureTimeout, platform::CachePolicy::Default,
                                                           kPictureMaxBytes);
            return response.status >= 200 && response.status < 300;
        },
        [weak, file](bool fetched) {
            const auto fetchedFor = weak.lock();
            if (!fetched || !fetchedFor) return;
            // Read for the tile's picture's place off the main thread, as every downloaded picture.
            const Size size = fetchedFor->bounds().size;
            const Size place(size.width - 10, size.height - 10);
            const auto shown = [weak, place](platform::TexturePtr picture) {
                const auto tile = weak.lock();
                if (!picture) return;  // unreadable: the name stays
                auto view = make<ImageView>(Rect(Point(5, 5), place));
                view->setImage(Image::fromTexture(std::move(picture)));
                view->setUserInteractionEnabled(false);
                tile->addSubview(view);
                tile->setTitle("");
            };
            platform::TextureCache::addImageAsync(file.string(), views::artPixels(place), platform::LifeGuard(weak), shown);
        });
}

void PurchaseScreen::cardImageTouched(views::CardImageButton& tile) {
    removeLastView();
    initMoneyViewWithName(tile.message(), tile.usedefault(), tile.name());
}

// ---- the face values

namespace {

bool inVietnamese() { return GameController::getLanguage() == std::optional<std::string>("VNTexts.plist"); }

// A network's name as the texts around it say it ("this Star card", "thẻ Star này"): its display
// name less its first four characters (the word for card), trimmed, in every language.
std::string networkName(const std::string& displayName) {
    const std::size_t length = utf8::length(displayName);
    std::string rest(utf8::substring(displayName, 4, length > 4 ? length - 4 : 0));
    rest.erase(0, rest.find_first_not_of(' '));
    rest.erase(rest.find_last_not_of(' ') + 1);
    return rest;
}

}  // namespace

std::string PurchaseScreen::getCardName(const std::string& displayName) {
    return views::formatKey("PURCHASE_PRICE_LIST", {inVietnamese() ? displayName : networkName(displayName) + " card"});
}

void PurchaseScreen::initMoneyViewWithName(const std::string& displayName, bool useDefault, const std::string& cardName) {
    moneyView_ = make<View>(kContent);
    // On the bare paper the texts are in ink (gold would not read there); a row is wide enough for
    // the dearest face value and gold the price rule offers.
    auto title = formLabel(Rect(100, 0, 270, 20), getCardName(displayName), 18);
    title->setTextColor(views::kPaperInk);
    moneyView_->addSubview(title);
    auto values = make<ScrollView>(Rect(0, 25, 400, 170));
    float y = 0;
    for (const CardValue& value : faceValues(PaymentController::getInstance().prices(), cardName, useDefault)) {
        moneyToGold(std::atoll(value.money.c_str()), value.mgold, Rect(60, y, 300, kValueRow), *values);
        y += kValueRow;
    }
    values->setContentSize({300, y});
    moneyView_->addSubview(values);
    moneyView_->addSubview(initForwardButton(false, [this](views::CardImageButton&) { backInMoneyView(); }, 200));
    auto forward = initForwardButton(true, [this](views::CardImageButton& b) { forwardInMoneyView(b); }, 200);
    forward->setName(cardName);
    moneyView_->addSubview(forward);
    showContent(moneyView_);
}

// One face value's row in the frame, added to the list: the price, the gold icon, the gold.
void PurchaseScreen::moneyToGold(std::int64_t money, std::int32_t gold, Rect newFrame, View& withView) {
    auto row = make<View>(newFrame);
    const float height = newFrame.size.height;
    auto price = formLabel(Rect(0, 0, 0, height), views::formatText("%d VND", {money}), 15);
    price->setTextColor(views::kPaperInk);
    price->sizeToFit();
    price->setFrame(Rect(0, 0, price->bounds().size.width, height));
    row->addSubview(price);
    auto icon = views::imageView("i_icon_vang_nap_tien.png", {150, 0}, {24, 24});
    icon->setCenter({icon->center().x, height / 2});
    row->addSubview(icon);
    auto amount = formLabel(Rect(180, 0, 120, height), std::to_string(gold), 15);
    amount->setTextColor(views::kPaperInk);
    row->addSubview(amount);
    withView.addSubview(row);
}

std::shared_ptr<views::CardImageButton> PurchaseScreen::initForwardButton(
    bool forward, std::function<void(views::CardImageButton&)> action, float y) {
    auto button = make<views::CardImageButton>(Rect(forward ? 245.0f : 70.0f, y, 91, 30));
    button->setBackgroundImage(views::picture("i_button_doi_ten_phong.png"));
    button->setBackgroundImage(views::picture("i_button_cap_nhat_click.png"), Highlighted);
    auto title = formLabel(Rect(0, 0, 91, 30), GameResources::textOf(forward ? "PURCHASE_NEXT_TEXT" : "PURCHASE_BACK_TEXT"), 15);
    title->setTextAlignment(TextAlign::Center);
    button->addSubview(title);
    button->addTarget(*this, TouchUpInside, [action = std::move(action)](Control& sender) {
        action(static_cast<views::CardImageButton&>(sender));
    });
    return button;
}

void PurchaseScreen::backInMoneyView() {
    removeLastView();
    moneyView_.reset();
    initCardView();
}

void PurchaseScreen::forwardInMoneyView(views::CardImageButton& forward) {
    if (moneyView_) moneyView_->setHidden(true);
    initCardInputViewWithType(forward.name());
}

// ---- the form

void PurchaseScreen::initCardInputViewWithType(const std::string& cardName) {
    cardInputView_ = make<View>(kContent);
    // Each field across its plate, named by its placeholder until something is typed in it.
    auto line = [&](float y, const char* placeholderKey, std::shared_ptr<views::LongTextField>& field) {
        auto background = make<ImageView>(Rect(20, y - 4, 360, views::imageSize("i_label_to_normal.png", {400, 44}).height));
        background->setImage(views::picture("i_label_to_normal.png"));
        cardInputView_->addSubview(background);
        field = make<views::LongTextField>(Rect(32, y + 3, 336, 30));
        field->setFont({"Windsor", 15});
        field->setTextColor(views::kGold);
        field->setTextAlignment(TextAlign::Center);
        field->setPlaceholder(GameResources::textOf(placeholderKey));
        field->setPlaceholderColor(Color4B{225, 210, 170, 255});  // paler than the typed gold, readable on the plate
        field->setKeyboardType(KeyboardType::Default);
        field->setAutocorrection(false);
        field->setDelegate(this);
        cardInputView_->addSubview(field);
    };
    line(12, "PURCHASE_RECHARGE_CODE", rechargeText_);
    line(62, "PURCHASE_SERIAL_NUMBER", serialText_);
    cardInputView_->addSubview(initForwardButton(false, [this](views::CardImageButton&) { backTouchedInInputView(); }, 130));
    auto ok = make<views::CardImageButton>(Rect(245, 130, 91, 30));
    ok->setBackgroundImage(views::picture("i_button_doi_ten_phong.png"));
    ok->setBackgroundImage(views::picture("i_button_cap_nhat_click.png"), Highlighted);
    auto title = formLabel(Rect(0, 0, 91, 30), GameResources::textOf("PURCHASE_YES_TEXT"), 15);
    title->setTextAlignment(TextAlign::Center);
    ok->addSubview(title);
    ok->setName(cardName);
    ok->addTarget(*this, TouchUpInside, [this](Control& sender) { okButtonTouchedInCard(static_cast<views::CardImageButton&>(sender)); });
    ok->setDefaultControl(true);  // Return in the serial: the confirmation
    cardInputView_->addSubview(ok);
    cardOk_ = ok;
    views::offWhileWaiting(*ok, MoneyAction::phoneCard);  // a card sent from an earlier form may still wait
    showContent(cardInputView_);
}

void PurchaseScreen::backTouchedInInputView() {
    forgetCard();
    if (cardInputView_) cardInputView_->removeFromSuperview();
    cardInputView_.reset();
    rechargeText_.reset();
    serialText_.reset();
    if (moneyView_) showContent(moneyView_);
}

std::string PurchaseScreen::clearSpace(std::string_view text) {
    std::string out;
    for (const char c : text)
        if (c != ' ' && c != '-') out += c;
    return out;
}

std::string PurchaseScreen::maskedPin(std::string_view pin) {
    const std::size_t length = utf8::length(pin);
    const std::size_t hidden = length > 4 ? length - 4 : 0;
    return utf8::repeat("*", hidden) + std::string(utf8::substring(pin, hidden, length - hidden));
}

void PurchaseScreen::okButtonTouchedInCard(views::CardImageButton& ok) {
    if (MoneyWaits::waiting(MoneyAction::phoneCard)) return;  // a card waits for its answer
    endEditing();  // what is typed in the field still being edited is its number too
    const std::string& pin = rechargeText_ ? rechargeText_->mFullText() : std::string();
    const std::string& serial = serialText_ ? serialText_->mFullText() : std::string();
    if (pin.empty() || serial.empty()) {
        alert("", GameResources::textOf("CARD_REQUIRE"), kNoAnswer, false);
        return;
    }
    // The network as its prices named it; without a name, by its identifier.
    const CardNetwork* info = getCardInfo(PaymentController::getInstance().prices(), ok.name());
    std::string network = info ? networkName(info->message) : std::string();
    if (network.empty()) network = ok.name() == "vms" ? "mobi" : ok.name();
    cardType_ = ok.name();
    // The PIN pays for the card: the confirmation shows only its last characters.
    alert("", views::formatKey("CARD_CONFIRM", {network, clearSpace(serial), maskedPin(clearSpace(pin))}), kCardConfirm, true);
}

void PurchaseScreen::sendCard() {
    if (!rechargeText_ || !serialText_) return;
    const bool sent = MoneyWaits::send(MoneyAction::phoneCard, [this] {
        return GlobalService::getInstance().requestCardPayment(serialText_->mFullText(), rechargeText_->mFullText(),
                                                        cardType_);
    });
    if (!sent) return;
    forgetCard();  // sent: the card's numbers are kept nowhere, not even in the form
    if (auto ok = cardOk_.lock()) views::offWhileWaiting(*ok, MoneyAction::phoneCard);  // till its answer
}

void PurchaseScreen::forgetCard() {
    for (auto* field : {rechargeText_.get(), serialText_.get()}) {
        if (!field) continue;
        field->resignFirstResponder();
        field->setMFullText("");
        field->setText("");
    }
}

// The part of this class's interface that only the tests use.

std::vector<views::CardImageButton*> PurchaseScreen::cardTiles() const {
    std::vector<views::CardImageButton*> tiles;
    if (cardView_)
        for (const auto& sub : cardView_->subviews())
            if (auto* tile = dynamic_cast<views::CardImageButton*>(sub.get())) tiles.push_back(tile);
    return tiles;
}

}  // namespace tavix::market
