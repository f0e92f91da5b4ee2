// The top-up view's exchange tab: gold for stone or stone for gold at the configured ratios, in
// 64-bit arithmetic; the paying field is always on top.

#include "market/PurchaseScreen.h"

#include "core/ConfigController.h"
#include "core/GameResources.h"
#include "core/model/Player.h"
#include "handlers/MoneyWaits.h"
#include "market/MarketRules.h"
#include "net/GlobalService.h"
#include "net/requests/TypedAmount.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "views/OffWhileWaiting.h"
#include "views/TextFormat.h"
#include "views/Toast.h"
#include "views/Widgets.h"

namespace tavix::market {

using namespace platform::ui;
using platform::Point;
using platform::Rect;
using platform::TextAlign;
using platform::Size;

namespace {

constexpr Point kTopPicture{75, 30};
constexpr Point kBottomPicture{75, 135};
constexpr Rect kFieldInPicture{52, 11, 190, 28};  // the picture's dark slot

// The configured ratios, in 64 bits; a ratio of 0 (no configuration yet) buys nothing.
std::int64_t stoneForGold(std::int64_t gold) { return ConfigController::getInstance().exchangeGoldToStones(gold); }
std::int64_t goldForStone(std::int64_t stone) { return ConfigController::getInstance().exchangeStonesToGold(stone); }
std::int64_t goldPrice() { return ConfigController::getInstance().stone_to_gold_ratio(); }  // stones a gold costs

}  // namespace

void PurchaseScreen::initGetStoneView() {
    if (getStoneView_) {
        showContent(getStoneView_);
        return;
    }
    getStoneView_ = make<View>(kContent);
    getStoneView_->setBackgroundColor(views::kClear);

    const Size reverseSize = views::imageSize("i_nut_dao_nap_tien.png", {50, 50});
    const float blockTop = (kContent.size.height - (reverseSize.height + 20)) / 2;
    reverse_ = views::imageButton("i_nut_dao_nap_tien.png", "i_nut_dao_nap_tien_click.png",
                                  {kContent.size.width - reverseSize.width - 15, blockTop}, reverseSize);
    reverse_->setTag(0);
    reverse_->addTarget(*this, TouchUpInside, [this](Control&) { changeMode(); });
    getStoneView_->addSubview(reverse_);
    auto reverseText = make<Label>(Rect(reverse_->center().x - 40, blockTop + reverseSize.height, 80, 20),
                                   GameResources::textOf("PURCHASE_REVERSE_TEXT"));
    reverseText->setFont({"Windsor", 15});
    reverseText->setTextColor(platform::Color4B{90, 50, 20, 255});  // on the paper, where gold does not read
    reverseText->setTextAlignment(TextAlign::Center);
    reverseText->setBackgroundColor(views::kClear);
    getStoneView_->addSubview(reverseText);

    auto side = [&](const char* picture, Point at, bool paying, const char* placeholderKey,
                    std::shared_ptr<ImageView>& background, std::shared_ptr<TextField>& field,
                    void (PurchaseScreen::*changed)()) {
        background = views::imageView(picture, at, {250, 50});
        background->setUserInteractionEnabled(paying);
        field = make<TextField>(kFieldInPicture);
        field->setFont({"Windsor", 15});
        field->setTextColor(views::kGold);
        field->setPlaceholderColor(platform::Color4B{180, 160, 110, 255});
        field->setTextAlignment(TextAlign::Center);
        field->setBackgroundColor(views::kClear);
        field->setLeftView(make<View>(Rect(0, 0, 15, kFieldInPicture.size.height)), FieldViewMode::Always);
        field->setKeyboardType(KeyboardType::NumberPad);
        field->setPlaceholder(GameResources::textOf(placeholderKey));
        field->setDelegate(this);
        field->addTarget(*this, EditingChanged, [this, changed](Control&) { (this->*changed)(); });
        background->addSubview(field);
        getStoneView_->addSubview(background);
    };
    side("i_money_gold.png", kTopPicture, true, "PURCHASE_INPUT_GOLD", goldBG_, goldInput_, &PurchaseScreen::goldValueChanged);
    const Size picture = goldBG_->bounds().size;
    auto cross = views::imageView("i_cross_money.png", {0, 0}, {40, 30});
    cross->setCenter({kTopPicture.x + picture.width / 2, (kTopPicture.y + picture.height + kBottomPicture.y) / 2});
    getStoneView_->addSubview(cross);
    side("i_money_stone.png", kBottomPicture, false, "PURCHASE_GET_STONE_RESULT", stoneBG_, stoneValue_,
         &PurchaseScreen::stoneValueChanged);

    const Size okSize = views::imageSize("i_button_doi_ten_phong.png", {115, 30});
    okChuyenVangDa_ = make<Button>(Rect((kContent.size.width - okSize.width) / 2, 185, okSize.width, okSize.height));
    views::dressButton(*okChuyenVangDa_, "i_button_doi_ten_phong.png", "i_button_cap_nhat_click.png",
                       GameResources::textOf("PURCHASE_YES_TEXT"), {"Windsor", 11}, views::kGold);
    okChuyenVangDa_->setTag(reverse_->tag());
    okChuyenVangDa_->addTarget(*this, TouchUpInside, [this](Control&) { okButtonTouchedInGetStone(); });
    okChuyenVangDa_->setDefaultControl(true);  // Return in the paying amount: the confirmation
    getStoneView_->addSubview(okChuyenVangDa_);
    views::offWhileWaiting(*okChuyenVangDa_, MoneyAction::exchange);  // one sent from an earlier view may still wait
    // Asked for gold, the exchange gives gold: the player pays in stone.
    if (exchangeGivesGold_) setStonePays(true, false);
    showContent(getStoneView_);
}

void PurchaseScreen::changeMode() { setStonePays(reverse_->tag() == 0, true); }

void PurchaseScreen::turnExchangeToGive(bool gold) {
    exchangeGivesGold_ = gold;
    const bool stonePays = reverse_ && reverse_->tag() == 1;
    if (reverse_ && stonePays != gold) setStonePays(gold, false);
}

void PurchaseScreen::setStonePays(bool stonePays, bool giveKeyboard) {
    const int mode = stonePays ? 1 : 0;
    goldInput_->setText("");
    stoneValue_->setText("");
    goldBG_->setFrame(Rect(stonePays ? kBottomPicture : kTopPicture, goldBG_->bounds().size));
    stoneBG_->setFrame(Rect(stonePays ? kTopPicture : kBottomPicture, stoneBG_->bounds().size));
    goldBG_->setUserInteractionEnabled(!stonePays);
    stoneBG_->setUserInteractionEnabled(stonePays);
    goldInput_->setPlaceholder(GameResources::textOf(stonePays ? "PURCHASE_GET_GOLD_RESULT" : "PURCHASE_INPUT_GOLD"));
    stoneValue_->setPlaceholder(GameResources::textOf(stonePays ? "PURCHASE_INPUT_STONE" : "PURCHASE_GET_STONE_RESULT"));
    reverse_->setTag(mode);
    okChuyenVangDa_->setTag(mode);
    // The keyboard follows the paying field: what is typed next is what the player pays, never
    // the other field's amount, which only shows what it buys.
    TextField& paying = stonePays ? *stoneValue_ : *goldInput_;
    TextField& other = stonePays ? *goldInput_ : *stoneValue_;
    if (giveKeyboard) paying.becomeFirstResponder();
    else if (other.isFirstResponder()) other.resignFirstResponder();  // it only shows what is bought
}

bool PurchaseScreen::payingField(const TextField& field) const {
    const bool stonePays = okChuyenVangDa_ && okChuyenVangDa_->tag() == 1;
    return &field == (stonePays ? stoneValue_ : goldInput_).get();
}

namespace {

// The typed field cut to its digits, and the other field showing what the amount it keeps buys.
void showWhatItBuys(TextField& typed, std::size_t digits, TextField& other, std::int64_t (*buys)(std::int64_t)) {
    std::string text = typed.text();
    if (text.size() > digits) {
        text.resize(digits);
        typed.setText(text);
    }
    other.setText(std::to_string(buys(typedWholeNumber(text))));
}

}  // namespace

void PurchaseScreen::goldValueChanged() { showWhatItBuys(*goldInput_, kGoldDigits, *stoneValue_, stoneForGold); }

void PurchaseScreen::stoneValueChanged() { showWhatItBuys(*stoneValue_, kStoneDigits, *goldInput_, goldForStone); }

void PurchaseScreen::okButtonTouchedInGetStone() {
    if (MoneyWaits::waiting(MoneyAction::exchange)) return;  // an exchange waits for its answer
    const bool stonePays = okChuyenVangDa_->tag() == 1;
    const std::int64_t paid = typedWholeNumber((stonePays ? stoneValue_ : goldInput_)->text());
    if (paid == 0) return;
    if (!isSendableAmount(paid)) {  // a whole balance past what any amount may be: nothing is sent
        views::Toast::makeText(views::formatKey("AMOUNT_TOO_LARGE", {kMaxTypedAmount}), 4);
        return;
    }
    // Stone buys whole gold only: the stones exchanged are the gold's price, the rest stays.
    const std::int64_t bought = stonePays ? goldForStone(paid) : stoneForGold(paid);
    if (bought == 0) {  // nothing to ask: it would pay for nothing
        const bool noRates = stonePays ? goldPrice() <= 0 : stoneForGold(1) <= 0;
        alert("", noRates ? GameResources::textOf("EXCHANGE_NO_RATES") : views::formatKey("EXCHANGE_BELOW_PRICE", {goldPrice()}),
              kNoAnswer, false);
        return;
    }
    const std::int64_t exchanged = stonePays ? bought * goldPrice() : paid;
    const auto me = GameController::myInfo();
    const std::int64_t balance = me ? (stonePays ? me->gameMoney() : me->gold()) : 0;
    if (balance < exchanged) {
        alert("", views::formatKey(stonePays ? "EXCHANGE_WARNING_STONE" : "EXCHANGE_WARNING", {balance}), kExchangeWarning,
              false);
        return;
    }
    askedExchange_ = Exchange{stonePays, exchanged, bought};
    alert("", views::formatKey(stonePays ? "EXCHANGE_CONFIRM_STONE" : "EXCHANGE_CONFIRM", {exchanged, bought}),
          kExchangeConfirm, true);
}

void PurchaseScreen::fillWholeBalance() {
    const bool stonePays = okChuyenVangDa_->tag() == 1;
    const auto me = GameController::myInfo();
    if (stonePays) {
        const std::int64_t stone = me ? me->gameMoney() : 0;
        stoneValue_->setText(std::to_string(stone));
        goldInput_->setText(std::to_string(goldForStone(stone)));
        stoneValue_->becomeFirstResponder();
    } else {
        const std::int64_t gold = me ? me->gold() : 0;
        goldInput_->setText(std::to_string(gold));
        stoneValue_->setText(std::to_string(stoneForGold(gold)));
        goldInput_->becomeFirstResponder();
    }
}

void PurchaseScreen::sendExchange() {
    if (!askedExchange_) return;
    const Exchange asked = *askedExchange_;
    askedExchange_.reset();
    // What the question named goes out: the server takes no stone that buys no gold. An amount
    // that is not positive or past the price rule is refused by the request, which says why.
    const bool sent = MoneyWaits::send(
        MoneyAction::exchange,
        [&] { return GlobalService::getInstance().exchangeStoneGold(asked.paid, asked.stonePays ? 1 : 0); },
        [self = LifeGuard(*this), this] {
            if (self.alive()) okChuyenVangDa_->setEnabled(true);
        });
    if (!sent) return;
    sentExchange_ = asked;
    okChuyenVangDa_->setEnabled(false);
}

void PurchaseScreen::exchangeSuccess() {
    if (!sentExchange_) return;  // no exchange was sent from this view: the host shows the new balances
    const Exchange done = *sentExchange_;
    sentExchange_.reset();
    // The amount received first, the amount paid second.
    views::Toast::makeText(views::formatKey(done.stonePays ? "EXCHANGE_SUCCESS_STONE" : "EXCHANGE_SUCCESS", {done.bought, done.paid}),
                           4);
}

// The part of this class's interface that only the tests use.

int PurchaseScreen::exchangeMode() const { return reverse_ ? reverse_->tag() : 0; }

}  // namespace tavix::market
