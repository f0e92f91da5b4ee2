#pragma once
// The top-up view (the core's PurchaseScreen, made through its maker): up to four tabs over one
// content area — SMS, phone card, in-app purchase, exchange of gold and stone — offered by the
// build's distributor and edition, the SIM's country and the device. What the tabs list comes
// from the server's option lists (answer 123) joined with the price file (PaymentController).
//
//   SMS       rows of price and gold; a chosen row is confirmed, then offered in the phone's
//             composer; without one (the desktop) the player is shown the text and the number
//             to send by hand. A sent SMS is reported to the server (56).
//   card      the networks (pictures fetched on a worker thread with a time-out), then the
//             face values of the chosen network, then the serial and PIN form; confirmed, the
//             card goes to the server (71). The PIN is shown only masked, written to no log,
//             kept nowhere, and the form's fields are emptied once it is sent.
//   in-app    the store's products with their price and gold; a confirmed row is bought through
//             InAppPurchaseHelper, which never loses the purchase. While a purchase runs (until
//             the store reports it failed or the server has answered its receipt) the rows are
//             off, dimmed, in every top-up view, and then they take touches again.
//   exchange  the paying amount (gold or stone) and what it buys at the configured ratios, in
//             64-bit arithmetic (a ratio of 0 buys 0); stone buys whole gold only, so the
//             question, the request (79) and the success name the stones a whole number of
//             gold costs, and an amount that buys nothing is refused with its reason. Reverse
//             swaps the sides and gives the keyboard to the paying field; the other one shows
//             what it buys and is never typed in. Asked for gold (a gold shortfall), the
//             exchange pays stone for gold; otherwise it starts paying gold for stone. Shown
//             again for a later shortfall, it turns to give what that one lacks.
//
// Closing hides the view and runs the host's close action; the host shows it again as it was
// left, but a shortfall shows it on the tab a new view opens on (the first that can pay here),
// whatever tab the player left open. On the desktop the view is a modal panel: Escape is Back,
// and Return in the last field of the card form or the exchange presses its OK (which asks
// before anything is paid). Main thread.

#include "core/GameController.h"
#include "core/PurchaseScreen.h"
#include "market/PaymentOptions.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PurchaseStore.h"
#include "platform/foundation/SmsComposer.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavix::views {
class AlertDialog;
class CardImageButton;
class LongTextField;
}  // namespace tavix::views

namespace tavix::platform::ui {
class ImageView;
class ScrollView;
}  // namespace tavix::platform::ui

namespace tavix::market {

// A row of the in-app list: the store's product, its price and its gold.
class InAppRow : public platform::ui::Button, public tavix::InAppButton {
public:
    using platform::ui::Button::Button;
    int gold() const override { return gold_; }
    void setGold(std::int32_t gold) { gold_ = gold; }
    const std::string& content() const override { return content_; }
    void setContent(std::string content) { content_ = std::move(content); }
    float money() const override { return money_; }
    void setMoney(float money) { money_ = money; }

private:
    std::string content_;
    std::int32_t gold_ = 0;
    float money_ = 0;
};

class PurchaseScreen final : public tavix::PurchaseScreen, public platform::ui::TextFieldDelegate {
public:
    // Alert tags: the action a confirmation stands for.
    enum AlertTag : int {
        kCardRequire = 0, kCardConfirm = 1, kExchangeConfirm = 2, kSmsConfirm = 3, kInAppConfirm = 4, kStoreError = 5,
        kExchangeWarning = 7, kNoAnswer = -1,
    };
    static constexpr platform::Rect kContent{40, 70, 400, 230};
    static constexpr float kTabDistance = 90;  // mTabDis
    static constexpr float kTabY = 35;
    static constexpr std::size_t kFormLimit = 20;   // card and exchange fields, UTF-16 units
    static constexpr std::size_t kGoldDigits = 6;
    static constexpr std::size_t kStoneDigits = 9;
    static constexpr double kPictureTimeout = 10;   // seconds for a card network's picture
    static constexpr std::size_t kPictureMaxBytes = 1024 * 1024;

    explicit PurchaseScreen(int tab);  // initWithTab:
    ~PurchaseScreen() override;

    // ---- tavix::PurchaseScreen
    void setTarget(const platform::ui::LifeGuard& target, std::function<void()> actionClose) override;
    void onSysPaymentData(int paymentType, const std::string& thumpUrl, const std::string& data) override;
    void exchangeSuccess() override;
    void turnToShortfall(int tab) override;

    // ---- frame and tabs
    void smsClick();
    void cardClick();
    void inAppClick();
    void getStoneClick();
    void backTouched();
    // The answer to the alert of `tag` ("OK" is button 1 of two).
    void alertView(int tag, int buttonIndex);
    void touchesBegan(const platform::ui::ViewTouch& touch) override;

    // ---- SMS
    void initSMSView();
    std::shared_ptr<views::CardImageButton> initButtonForSMSWithY(float y, std::int32_t money, std::int32_t gold,
                                                                  const std::string& showText, const std::string& content,
                                                                  std::int32_t phoneNumber, bool isActivate);
    void touchButtonOnSMS(views::CardImageButton& row);
    void messageComposeViewController(platform::SmsComposer::Result result);  // the composer's result

    // ---- phone card
    void initCardView();
    void cardImageTouched(views::CardImageButton& tile);
    void initMoneyViewWithName(const std::string& displayName, bool useDefault, const std::string& cardName);
    // A face value's row (price, gold) in `newFrame`, added to `withView`.
    void moneyToGold(std::int64_t money, std::int32_t gold, platform::Rect newFrame, platform::ui::View& withView);
    void backInMoneyView();
    void forwardInMoneyView(views::CardImageButton& forward);
    void initCardInputViewWithType(const std::string& cardName);
    void backTouchedInInputView();
    void okButtonTouchedInCard(views::CardImageButton& ok);
    static std::string clearSpace(std::string_view text);
    static std::string getCardName(const std::string& displayName);
    static std::string maskedPin(std::string_view pin);  // all but the last four characters hidden

    // ---- in-app purchase
    void initIn_App_PurchaseView();
    std::shared_ptr<InAppRow> initButtonForInAppWithY(float y, float money, std::int32_t gold, const std::string& content);
    void touchButtonOnINAPP(InAppRow& row);
    InAppRow* inappbuttonCurrent() const;        // the row chosen last, while the list holds it
    void setInappbuttonCurrent(InAppRow& row);
    void enableAllInappBtn(bool enabled);
    void productPurchaseFailed(const platform::StoreTransaction& transaction);  // the store's words, unless cancelled
    void productPurchaseEnded();  // either way: the rows take touches again

    // ---- exchange
    void initGetStoneView();  // paying stone for gold when the view was asked for gold
    void changeMode();
    void goldValueChanged();
    void stoneValueChanged();
    void okButtonTouchedInGetStone();

    // ---- TextFieldDelegate
    bool textFieldShouldBeginEditing(platform::ui::TextField& field) override;  // the exchange's other field never
    bool shouldChangeCharactersInRange(platform::ui::TextField& field, platform::ui::TextRange range,
                                       const std::string& replacement) override;
    bool textFieldShouldReturn(platform::ui::TextField& field) override;

    // ---- the options' rules (no view: pure functions of their inputs)
    // Kind 0: entries of type "sms" are SMS options, all others card networks; the carrier
    // edition keeps only the network "brosk". Both these lists and the products below keep their
    // first 500 entries.
    static void parseSmsCardServerData(const nlohmann::json& data, bool carrierEdition, std::vector<SmsOption>& dataSMS,
                                       std::vector<CardOption>& dataCard);
    // Kind 1: the products whose code holds the application's identifier and a "." (anywhere).
    static std::vector<InAppOption> parseInAppServerData(const nlohmann::json& data, std::string_view bundleIdentifier);
    // The price file's network of that identifier; nullptr when none.
    static const CardNetwork* getCardInfo(const PriceFile& prices, std::string_view name);
    // Which tabs are offered: by the distributor number, the store edition, the SIM's country and
    // the device.
    static OfferedTabs checkShowBtn(std::int32_t provider, bool appStore, bool vietNamSim, bool phone);

    // ---- state, for tests
    OfferedTabs offered() const { return {showSMS_, showCard_, showInApp_, true}; }
    platform::ui::Button* tabButton(PurchaseTab tab) const;
    std::vector<InAppRow*> inAppRows() const;

private:
    void initBackground();
    void checkShowBtn();  // which tabs this build, this SIM and this device are offered
    void initAllButton();
    void readJSon();
    // The tab a view asked for `tab` opens on: the first offered that can pay here (initialTab).
    PurchaseTab tabThatPays(int tab) const;
    void selectTab(PurchaseTab tab);
    void switchTo(PurchaseTab tab);
    void removeLastView();
    void showContent(const std::shared_ptr<platform::ui::View>& view);
    void refreshOpenTab();
    void sendSMSWithData(const std::string& content, std::int32_t phone);
    void doSendSMSWithData(const std::string& content, const std::string& to);
    std::shared_ptr<views::CardImageButton> cardImage(float y, float x, const std::string& message,
                                                      const std::string& name, bool useDefault);
    void fetchCardPicture(const std::string& thumb, const std::shared_ptr<views::CardImageButton>& tile);
    std::shared_ptr<views::CardImageButton> initForwardButton(bool forward, std::function<void(views::CardImageButton&)> action,
                                                              float y);
    void sendCard();
    void forgetCard();  // the form's serial and PIN emptied
    void buyInApp();
    void sendExchange();
    // The exchange's sides: the paying one on top and taking touches, both emptied; the
    // keyboard to the paying field when asked.
    void setStonePays(bool stonePays, bool giveKeyboard);
    // From now on the exchange gives gold (paying stone) or stone (paying gold); a shown exchange
    // that gives the other turns, its fields emptied.
    void turnExchangeToGive(bool gold);
    bool payingField(const platform::ui::TextField& field) const;  // the exchange's field the player pays from
    void fillWholeBalance();
    // An alert with "CANCEL" and "OK" (`withCancel`) or "OK" alone; its answer goes to the
    // dispatch with its tag unless it has none (kNoAnswer).
    std::shared_ptr<views::AlertDialog> alert(const std::string& title, const std::string& message, int tag,
                                              bool withCancel);
    void endEditing();
    // A row's price at its left and the gold it brings with the gold icon (SMS and in-app rows).
    static void addPriceAndGold(platform::ui::Button& row, const std::string& price, std::int32_t gold);

    bool showSMS_ = false, showCard_ = false, showInApp_ = false;  // the tabs offered (exchange always)
    int tabInit_ = 0;                     // the tab asked for at creation
    bool exchangeGivesGold_ = false;      // the exchange opens paying stone for gold (a gold shortfall's)
    int mShowButton_ = 0;                 // tabs shown
    float mTabDis_ = kTabDistance;        // between tab origins
    float mBtnW_ = 0, mBtnH_ = 0;         // a tab's size
    int xButonPos_ = 0, yButonPos_ = 0;   // the next tab's origin
    PurchaseTab selected_ = PurchaseTab::None;
    std::shared_ptr<platform::ui::Button> smsButton_, cardButton_, inAppButton_, getStoneButton_, back_;
    std::shared_ptr<platform::ui::View> smsView_, moneyView_, cardInputView_, getStoneView_;
    std::shared_ptr<platform::ui::ScrollView> cardView_, in_app_purchaseView_;
    std::shared_ptr<platform::ui::View> activeView_;
    platform::ui::LifeGuard targetAction_;  // the host, not owned: its close action runs only while it lives
    std::function<void()> actionClose_;     // the host's close action
    std::string smsContent_;
    std::int32_t smsPhone_ = 0;
    std::vector<SmsOption> dataSMS_;
    std::vector<CardOption> dataCard_;
    std::vector<InAppOption> dataInApp_;
    std::shared_ptr<views::LongTextField> serialText_, rechargeText_;
    std::weak_ptr<views::CardImageButton> cardOk_;  // the form's OK: off while a card waits
    std::string cardType_;
    InAppRow* inappbuttonCurrent_ = nullptr;  // the row chosen last, while the list holds it
    std::weak_ptr<InAppRow> inappCurrentLife_;
    std::shared_ptr<platform::ui::TextField> goldInput_, stoneValue_;
    std::shared_ptr<platform::ui::ImageView> goldBG_, stoneBG_;
    std::shared_ptr<platform::ui::Button> reverse_, okChuyenVangDa_;
    // An exchange: who pays, what it takes (stone: a whole number of gold's price) and what it gives.
    struct Exchange {
        bool stonePays = false;
        std::int64_t paid = 0, bought = 0;
    };
    std::optional<Exchange> askedExchange_;  // the one the open question names
    std::optional<Exchange> sentExchange_;   // the one waiting for its answer
    std::shared_ptr<views::AlertDialog> lastAlert_;
    bool waitingForPrices_ = false;
    platform::NotificationCenter::Registration purchaseFailed_, purchaseEnded_;

public:
    // The part of this class's interface that only the tests use.
    PurchaseTab selectedTab() const { return selected_; }
    platform::ui::View* activeView() const { return activeView_.get(); }
    std::vector<views::CardImageButton*> smsRows() const;
    std::vector<views::CardImageButton*> cardTiles() const;
    platform::ui::View* moneyView() const { return moneyView_.get(); }
    platform::ui::View* cardInputView() const { return cardInputView_.get(); }
    views::LongTextField* rechargeText() const { return rechargeText_.get(); }
    views::LongTextField* serialText() const { return serialText_.get(); }
    platform::ui::TextField* goldInput() const { return goldInput_.get(); }
    platform::ui::TextField* stoneValue() const { return stoneValue_.get(); }
    int exchangeMode() const;

    // The rest of this class's interface, which the game does not use.
    const std::vector<SmsOption>& dataSMS() const { return dataSMS_; }
    const std::vector<CardOption>& dataCard() const { return dataCard_; }
    const std::vector<InAppOption>& dataInApp() const { return dataInApp_; }
    views::AlertDialog* lastAlert() const { return lastAlert_.get(); }
    const std::string& smsContent() const { return smsContent_; }
    std::int32_t smsPhone() const { return smsPhone_; }
};

}  // namespace tavix::market
