// The top-up view: its tabs and first requests, the price file fetched from the resource host,
// the SMS rows and composer, the phone card's networks, values and form (the PIN masked and
// kept nowhere), the in-app rows and the store, and the exchange of gold and stone.

#include "market/MarketFixture.h"

#include "core/ClientLog.h"
#include "core/SettingsKeys.h"
#include "market/PurchaseScreen.h"
#include "platform/engine/Overlay.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/Label.h"
#include "support/Pump.h"
#include "support/ShopMessages.h"
#include "support/ResourceHost.h"
#include "views/TextControls.h"
#include "views/TextFormat.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

namespace tavix::market::test {
namespace {

using platform::ui::Label;
using platform::ui::TextField;

const char* kPrices = R"({
  "sms": [{"money": 10000, "mgold": 12}, {"money": 100000, "mgold": 150}],
  "card": [{"name": "vms", "thumb": "", "message": "Card Star"},
           {"name": "viettel", "usedefault": false, "message": "Card viettel", "cardvalues": [{"money": "50000"}]}],
  "cardvalues": [{"money": "20000", "mgold": 20}, {"money": "50000", "mgold": 55}],
  "inapp": [{"money": 0.99, "mgold": 100}, {"money": 4.99, "mgold": 550}],
  "active": 15000
})";

const char* kSmsAndCards = R"({"data": [
  {"type": "sms", "message": "Top up 10000 VND", "content": "GOLD tavix", "phone": 8785},
  {"type": "sms", "message": "Top up 5000 VND", "content": "GOLD5 tavix", "phone": 8685},
  {"type": "sms", "message": "Activate", "content": "ACTIVE tavix", "phone": 8085},
  {"type": "sms", "message": "Top up 100000 VND", "content": "GOLD100 tavix", "phone": 8785},
  {"type": "card", "card": "vms"}, {"type": "card", "card": "viettel"}, {"type": "card", "card": "gmobile"}]})";

const char* kProducts = R"({"data": [{"code": "org.tavix.client.gold100", "money": 0.99},
  {"code": "org.tavix.client.gold500", "money": 4.99}, {"code": "org.tavix.client.gold9", "money": 9.99},
  {"code": "org.other.gold", "money": 0.99}]})";

class PurchaseScreenTest : public MarketTest {
protected:
    void SetUp() override {
        MarketTest::SetUp();
        PaymentController::getInstance().loadPaymentData(market::PaymentController::parsePaymentData(nlohmann::json::parse(kPrices)));
    }
    static void phoneWithSimOfTheCountry() { platform::Settings::setString(settings_keys::SIM_COUNTRY_CODE, "452"); }

    std::shared_ptr<PurchaseScreen> open(int tab) {
        auto screen = std::make_shared<PurchaseScreen>(tab);
        gl().addSubview(screen);
        return screen;
    }
    static std::vector<std::string> kinds(std::vector<Message> sent) {
        std::vector<std::string> out;
        for (Message& m : sent) out.push_back(std::to_string(m.commandId()) + " " + std::to_string(m.readByte()));
        return out;
    }
    static std::string labels(const platform::ui::View& row) {
        std::string out;
        for (const auto& sub : row.subviews())
            if (auto* l = dynamic_cast<Label*>(sub.get())) out += (out.empty() ? "" : " | ") + l->text();
        return out;
    }
};

TEST_F(PurchaseScreenTest, TheTabsOfTheBuildAndTheFirstRequests) {
    auto plain = open(PurchaseScreen::kTopUpTab);  // distributor 0, no SIM of the country
    EXPECT_FALSE(plain->offered().sms || plain->offered().card);
    EXPECT_EQ(plain->selectedTab(), PurchaseTab::InApp);
    EXPECT_EQ(kinds(takeRequests()), (std::vector<std::string>{"123 0", "123 1"}));
    EXPECT_EQ(plain->activeView(), nullptr) << "the first answer draws the tab";

    phoneWithSimOfTheCountry();
    platform::SmsComposer::install(std::make_shared<RecordingComposer>());  // a phone that sends texts
    auto phone = open(PurchaseScreen::kTopUpTab);
    EXPECT_TRUE(phone->offered().sms && phone->offered().card && phone->offered().inApp);
    EXPECT_EQ(phone->selectedTab(), PurchaseTab::Sms);
    EXPECT_TRUE(phone->tabButton(PurchaseTab::Sms)->isSelected());
    // Four tabs 90 apart, centred: (480 - (270 + 86)) / 2 = 62.
    EXPECT_EQ(phone->tabButton(PurchaseTab::Sms)->frame().origin.x, 62);
    EXPECT_EQ(phone->tabButton(PurchaseTab::Exchange)->frame().origin.x, 332);
    EXPECT_EQ(open(PurchaseScreen::kExchangeTab)->selectedTab(), PurchaseTab::Exchange);
    takeRequests();

    // The in-app tab asks again each time it is opened; the tab already chosen does nothing.
    phone->inAppClick();
    phone->inAppClick();
    EXPECT_EQ(kinds(takeRequests()), std::vector<std::string>{"123 1"});
    phone->onSysPaymentData(2, "", kProducts);  // any kind but 0 is the in-app list
    EXPECT_EQ(phone->inAppRows().size(), 3u);
}

// The top-up tab asked for (the workshop's and the shop's "top up?") opens on the first tab that
// can pay on this computer: the text message's only where one can be sent, the store's only
// where a store can pay, else the exchange.
TEST_F(PurchaseScreenTest, TheTopUpOpensOnTheFirstTabThatCanPayHere) {
    EXPECT_EQ(open(PurchaseScreen::kTopUpTab)->selectedTab(), PurchaseTab::InApp) << "a store that pays";
    platform::PurchaseStore::install(nullptr);  // the desktop's, which cannot
    auto screen = open(PurchaseScreen::kTopUpTab);
    EXPECT_TRUE(screen->offered().inApp) << "still offered, and it says why it fails";
    EXPECT_EQ(screen->selectedTab(), PurchaseTab::Exchange);
    EXPECT_NE(screen->goldInput(), nullptr) << "shown at once: the exchange waits for no server's list";
    EXPECT_EQ(screen->activeView(), screen->goldInput()->superview()->superview());
    // With a SIM of the country the text-message tab is offered, but no text can be sent from
    // the desktop: the exchange still, for the top-up and for a gold shortfall alike.
    phoneWithSimOfTheCountry();
    for (const int tab : {PurchaseScreen::kTopUpTab, PurchaseScreen::kGoldTopUpTab}) {
        auto sim = open(tab);
        EXPECT_TRUE(sim->offered().sms);
        EXPECT_EQ(sim->selectedTab(), PurchaseTab::Exchange) << tab;
    }
    platform::SmsComposer::install(std::make_shared<RecordingComposer>());
    EXPECT_EQ(open(PurchaseScreen::kTopUpTab)->selectedTab(), PurchaseTab::Sms) << "a phone that sends the text";
    takeRequests();
}

// A gold shortfall asks for gold: where the exchange is the tab that can pay, it opens paying
// stone for gold, what the player lacks; the top-up and exchange tabs asked for otherwise open it
// paying gold for stone. A view asked again for gold turns an exchange that pays gold.
TEST_F(PurchaseScreenTest, AGoldShortfallsExchangeGivesGold) {
    ConfigController::getInstance().setGold_to_stone_ratio(100);
    ConfigController::getInstance().setStone_to_gold_ratio(120);
    me().setGameMoney(100'000);
    platform::PurchaseStore::install(nullptr);  // the desktop's, which cannot pay
    const auto typeIn = [](TextField& field, const char* amount) {
        field.setText(amount);
        field.sendActionsForControlEvents(platform::ui::EditingChanged);
    };
    const struct {
        int tab;
        int mode;  // 1: stone pays for gold
    } cases[] = {{PurchaseScreen::kGoldTopUpTab, 1}, {PurchaseScreen::kTopUpTab, 0}, {PurchaseScreen::kExchangeTab, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        auto screen = open(c.tab);
        ASSERT_EQ(screen->selectedTab(), PurchaseTab::Exchange);
        EXPECT_EQ(screen->exchangeMode(), c.mode);
        TextField& paying = c.mode == 1 ? *screen->stoneValue() : *screen->goldInput();
        TextField& bought = c.mode == 1 ? *screen->goldInput() : *screen->stoneValue();
        EXPECT_LT(paying.superview()->frame().origin.y, bought.superview()->frame().origin.y) << "the paying side on top";
        EXPECT_EQ(bought.placeholder(), GameResources::textOf(c.mode == 1 ? "PURCHASE_GET_GOLD_RESULT" : "PURCHASE_GET_STONE_RESULT"));
        EXPECT_FALSE(bought.superview()->isUserInteractionEnabled());
        takeRequests();
    }

    // What OK asks and sends pays stone for gold.
    auto screen = open(PurchaseScreen::kGoldTopUpTab);
    typeIn(*screen->stoneValue(), "1200");
    EXPECT_EQ(screen->goldInput()->text(), "10");
    auto* ok = dynamic_cast<platform::ui::Button*>(screen->activeView()->subviews().back().get());
    ASSERT_NE(ok, nullptr);
    takeRequests();
    press(*ok);
    EXPECT_EQ(alertText(), views::formatKey("EXCHANGE_CONFIRM_STONE", {std::int64_t{1200}, std::int64_t{10}}));
    answerAlert(1);
    auto sent = takeRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].commandId(), 79);
    EXPECT_EQ(sent[0].readByte(), 1) << "stone to gold";
    EXPECT_EQ(sent[0].readLong(), 1200);
    deliver(tavix::testing::shop::exchanged(me().gold(), me().gameMoney()));

    // A view shown again for a shortfall turns its exchange to give what that one lacks, its
    // fields emptied; one that gives it already keeps what was typed.
    auto left = open(PurchaseScreen::kExchangeTab);
    typeIn(*left->goldInput(), "5");
    left->turnToShortfall(PurchaseScreen::kGoldTopUpTab);
    EXPECT_EQ(left->exchangeMode(), 1);
    EXPECT_EQ(left->goldInput()->text(), "");
    EXPECT_LT(left->stoneValue()->superview()->frame().origin.y, left->goldInput()->superview()->frame().origin.y);
    typeIn(*left->stoneValue(), "240");
    left->turnToShortfall(PurchaseScreen::kGoldTopUpTab);
    EXPECT_EQ(left->exchangeMode(), 1);
    EXPECT_EQ(left->stoneValue()->text(), "240");
    left->turnToShortfall(PurchaseScreen::kTopUpTab);  // a stone shortfall after it: gold pays again
    EXPECT_EQ(left->exchangeMode(), 0);
    EXPECT_EQ(left->stoneValue()->text(), "");
    EXPECT_LT(left->goldInput()->superview()->frame().origin.y, left->stoneValue()->superview()->frame().origin.y);
    EXPECT_EQ(left->stoneValue()->placeholder(), GameResources::textOf("PURCHASE_GET_STONE_RESULT"));

    // Asked for gold where a phone pays first, the SMS tab shows; the exchange, chosen, gives gold.
    phoneWithSimOfTheCountry();
    platform::SmsComposer::install(std::make_shared<RecordingComposer>());
    auto phone = open(PurchaseScreen::kGoldTopUpTab);
    EXPECT_EQ(phone->selectedTab(), PurchaseTab::Sms);
    press(*phone->tabButton(PurchaseTab::Exchange));
    EXPECT_EQ(phone->exchangeMode(), 1);
    // A view whose exchange was never shown opens it giving what the last shortfall lacked.
    auto onSms = open(PurchaseScreen::kGoldTopUpTab);
    ASSERT_EQ(onSms->selectedTab(), PurchaseTab::Sms);
    onSms->turnToShortfall(PurchaseScreen::kTopUpTab);
    EXPECT_EQ(onSms->selectedTab(), PurchaseTab::Sms) << "the tab that pays first on a phone";
    press(*onSms->tabButton(PurchaseTab::Exchange));
    EXPECT_EQ(onSms->exchangeMode(), 0);
    takeRequests();
}

// A view shown again for a shortfall opens on the tab a new view would, whatever tab the player
// left open: without a store that pays, the exchange after a look at the store's tab, and, with
// a SIM of the country, after a look at the text messages' (which this computer cannot send) or
// the card's; the store's tab where a store pays; the exchange tab asked for, the exchange.
TEST_F(PurchaseScreenTest, AShortfallOpensATabThatPaysWhateverTabWasLeftOpen) {
    platform::PurchaseStore::install(nullptr);  // the desktop's, which cannot pay
    phoneWithSimOfTheCountry();
    const struct {
        const char* what;
        void (PurchaseScreen::*look)();
        PurchaseTab looked;
        int shortfall;
        int mode;  // 1: stone pays for gold
    } cases[] = {
        {"the store's tab, then gold short", &PurchaseScreen::inAppClick, PurchaseTab::InApp, PurchaseScreen::kGoldTopUpTab, 1},
        {"the store's tab, then stone short", &PurchaseScreen::inAppClick, PurchaseTab::InApp, PurchaseScreen::kTopUpTab, 0},
        {"the text messages' tab, then gold short", &PurchaseScreen::smsClick, PurchaseTab::Sms, PurchaseScreen::kGoldTopUpTab, 1},
        {"the card's tab, then stone short with gold", &PurchaseScreen::cardClick, PurchaseTab::Card, PurchaseScreen::kExchangeTab, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto screen = open(PurchaseScreen::kTopUpTab);
        screen->onSysPaymentData(0, "", kSmsAndCards);
        screen->onSysPaymentData(1, "", kProducts);
        ASSERT_EQ(screen->selectedTab(), PurchaseTab::Exchange);
        (screen.get()->*c.look)();
        ASSERT_EQ(screen->selectedTab(), c.looked);
        screen->backTouched();
        screen->setHidden(false);  // the host shows it again for the shortfall
        screen->turnToShortfall(c.shortfall);
        EXPECT_EQ(screen->selectedTab(), PurchaseTab::Exchange);
        EXPECT_TRUE(screen->tabButton(PurchaseTab::Exchange)->isSelected());
        EXPECT_FALSE(screen->tabButton(c.looked)->isSelected());
        ASSERT_NE(screen->goldInput(), nullptr);
        EXPECT_EQ(screen->activeView(), screen->goldInput()->superview()->superview()) << "the exchange shown";
        EXPECT_EQ(screen->exchangeMode(), c.mode);
        screen->removeFromSuperview();
        takeRequests();
    }

    // Where the store pays, a shortfall after a look at the exchange opens the store's tab, which
    // asks for its products; the exchange tab asked for stays on the exchange.
    platform::PurchaseStore::install(store);
    auto screen = open(PurchaseScreen::kExchangeTab);
    takeRequests();
    screen->turnToShortfall(PurchaseScreen::kGoldTopUpTab);
    EXPECT_EQ(screen->selectedTab(), PurchaseTab::InApp);
    EXPECT_EQ(kinds(takeRequests()), std::vector<std::string>{"123 1"});
    screen->onSysPaymentData(1, "", kProducts);
    EXPECT_EQ(screen->inAppRows().size(), 3u);
    screen->turnToShortfall(PurchaseScreen::kExchangeTab);
    EXPECT_EQ(screen->selectedTab(), PurchaseTab::Exchange);
    EXPECT_EQ(screen->exchangeMode(), 0);
}

// Back hides the view (kept for its host to show again) and runs the host's close action while
// the host lives; once the host has gone, Back only hides the view.
TEST_F(PurchaseScreenTest, BackRunsTheHostsCloseActionOnlyWhileTheHostLives) {
    auto screen = open(PurchaseScreen::kExchangeTab);
    int closed = 0;
    auto host = std::make_shared<platform::ui::View>();
    screen->setTarget(platform::ui::LifeGuard(host), [&closed] { ++closed; });
    screen->backTouched();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(screen->isHidden());
    EXPECT_EQ(screen->superview(), &gl()) << "hidden, not removed";
    screen->setHidden(false);
    host.reset();
    screen->backTouched();
    EXPECT_EQ(closed, 1) << "no action of a host that has gone";
    EXPECT_TRUE(screen->isHidden());
}

TEST_F(PurchaseScreenTest, ThePriceFileComesFromTheResourceHostOffTheMainThread) {
    testing::ResourceHost host;
    host.setFile("payments1.json", kPrices);
    PaymentController::reset();
    GameController::setServerUrl(host.source());
    phoneWithSimOfTheCountry();
    platform::SmsComposer::install(std::make_shared<RecordingComposer>());  // the SMS tab opens first
    auto screen = open(PurchaseScreen::kTopUpTab);
    // The option lists are asked for once the prices are in, so their answers are drawn at once.
    EXPECT_TRUE(takeRequests().empty()) << "no option list asked for before the prices";
    ASSERT_TRUE(testing::pumpUntil([&] { return PaymentController::getInstance().isLoaded(); }));
    EXPECT_EQ(host.requestCount("payments1.json"), 1);
    EXPECT_EQ(kinds(takeRequests()), (std::vector<std::string>{"123 0", "123 1"}));
    screen->onSysPaymentData(0, "", kSmsAndCards);
    ASSERT_EQ(screen->smsRows().size(), 3u);
    EXPECT_EQ(screen->activeView(), screen->smsRows()[0]->superview());

    // An answer that comes before the prices (the in-app tab asks again at once) waits for them.
    PaymentController::reset();
    auto early = open(PurchaseScreen::kTopUpTab);
    early->onSysPaymentData(0, "", kSmsAndCards);
    EXPECT_TRUE(early->smsRows().empty());
    ASSERT_TRUE(testing::pumpUntil([&] { return PaymentController::getInstance().isLoaded(); }));
    EXPECT_EQ(early->smsRows().size(), 3u);
    takeRequests();

    // An unreachable file: nothing joined, nothing asked again.
    host.setStatus("payments1.json", 404);
    PaymentController::reset();
    PaymentController::getInstance();
    ASSERT_TRUE(testing::pumpUntil([&] { return PaymentController::getInstance().isLoaded(); }));
    EXPECT_TRUE(PaymentController::getInstance().prices().paymentSMS.empty());
    EXPECT_EQ(host.requestCount("payments1.json"), 3);
}

TEST_F(PurchaseScreenTest, AnSmsRowIsConfirmedThenSentFromTheComposerOrShownToSendByHand) {
    phoneWithSimOfTheCountry();
    auto screen = open(PurchaseScreen::kTopUpTab);
    takeRequests();
    screen->onSysPaymentData(0, "", kSmsAndCards);
    screen->smsClick();  // offered, though this computer cannot send it
    const auto rows = screen->smsRows();
    ASSERT_EQ(rows.size(), 3u) << "the 5000 VND offer has no price point: no row";
    EXPECT_EQ(labels(*rows[0]), "10000 VND | 12");
    EXPECT_EQ(rows[1]->frame().origin.y, 60) << "the next row moves up";
    EXPECT_EQ(labels(*rows[1]), "Activate");
    EXPECT_EQ(labels(*rows[2]), "100000 VND | 150");

    press(*rows[1]);
    EXPECT_EQ(alertText(), views::formatKey("ACTIVATE_CONFIRM", {std::int64_t{15000}}))
        << "the activation's price from the price file";
    answerAlert(0);
    press(*rows[2]);
    EXPECT_EQ(alertText(),
              views::formatKey("SEND_SMS_CONFIRM", {std::int64_t{100000}, std::int64_t{8785}, "GOLD100 tavix"}));
    answerAlert(1);
    frames(2);
    // No composer on this computer: the player sees what to send where.
    ASSERT_NE(topAlert(), nullptr);
    EXPECT_NE(alertText().find("\"GOLD100 tavix\" to 8785"), std::string::npos) << alertText();
    answerAlert(0);
    EXPECT_TRUE(takeRequests().empty());

    auto composer = std::make_shared<RecordingComposer>();
    platform::SmsComposer::install(composer);
    press(*rows[0]);
    answerAlert(1);
    frames(2);
    ASSERT_EQ(composer->shown, std::vector<std::string>{"8785: GOLD tavix"});
    composer->pending(platform::SmsComposer::Result::Cancelled);
    EXPECT_TRUE(takeRequests().empty());
    press(*rows[0]);
    answerAlert(1);
    frames(2);
    composer->pending(platform::SmsComposer::Result::Sent);
    auto sent = takeRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].commandId(), 56);
    EXPECT_EQ(sent[0].readUTF(), "8785");
    EXPECT_EQ(sent[0].readUTF(), "GOLD tavix");
    EXPECT_TRUE(toastShows(text("SEND_SMS_OK")));

    screen->onSysPaymentData(0, "", R"({"data": []})");
    EXPECT_EQ(screen->smsRows().size(), 3u) << "the list is drawn once";
}

TEST_F(PurchaseScreenTest, APhoneCardGoesOutWithItsPinShownMaskedAndKeptNowhere) {
    phoneWithSimOfTheCountry();
    auto screen = open(PurchaseScreen::kTopUpTab);
    screen->onSysPaymentData(0, "", kSmsAndCards);
    takeRequests();
    screen->cardClick();
    const auto tiles = screen->cardTiles();
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[0]->frame(), platform::Rect(35, 15, 150, 80));
    EXPECT_EQ(tiles[1]->frame(), platform::Rect(215, 15, 150, 80));
    EXPECT_EQ(tiles[2]->frame(), platform::Rect(35, 125, 150, 80)) << "three networks: two rows";
    EXPECT_EQ(tiles[0]->currentTitle(), "Card Star");
    EXPECT_EQ(tiles[2]->currentTitle(), "") << "a network the price file does not know has no name";

    press(*tiles[1]);  // viettel sells only its own values
    ASSERT_NE(screen->moneyView(), nullptr);
    EXPECT_NE(labels(*screen->moneyView()).find("viettel card"), std::string::npos) << "its name less four letters";
    screen->backInMoneyView();
    press(*screen->cardTiles()[0]);
    auto* forward = dynamic_cast<views::CardImageButton*>(screen->moneyView()->subviews().back().get());
    ASSERT_NE(forward, nullptr);
    screen->forwardInMoneyView(*forward);
    ASSERT_NE(screen->cardInputView(), nullptr);
    views::LongTextField& pin = *screen->rechargeText();
    views::LongTextField& serial = *screen->serialText();
    auto* ok = dynamic_cast<views::CardImageButton*>(screen->cardInputView()->subviews().back().get());
    ASSERT_NE(ok, nullptr);

    // The fields are named by their placeholders, which go as a number is typed: no title
    // stands beside a number.
    EXPECT_EQ(pin.placeholder(), text("PURCHASE_RECHARGE_CODE"));
    EXPECT_EQ(serial.placeholder(), text("PURCHASE_SERIAL_NUMBER"));
    EXPECT_EQ(labels(*screen->cardInputView()), "");
    // Nothing typed, the PIN's field being edited: the notice says so, and one Escape closes it.
    pin.becomeFirstResponder();
    press(*ok);
    EXPECT_EQ(alertText(), text("CARD_REQUIRE"));
    platform::Director::instance().keyDown(platform::KeyEscape);
    EXPECT_EQ(topAlert(), nullptr) << "one press";
    pin.setText(std::string(20, '1'));
    EXPECT_FALSE(screen->shouldChangeCharactersInRange(pin, {20, 0}, "1")) << "twenty characters at most";
    EXPECT_TRUE(screen->shouldChangeCharactersInRange(pin, {19, 1}, "2"));
    pin.setText("");
    pin.setMFullText("9876 5432-1");
    serial.setMFullText("SE-12 34");
    press(*ok);
    EXPECT_EQ(alertText(), views::formatKey("CARD_CONFIRM", {"Star", "SE1234", "*****4321"})) << "by its name";
    answerAlert(1);
    auto sent = takeRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].commandId(), 71);
    EXPECT_EQ(sent[0].readUTF(), "SE-12 34") << "sent as typed";
    EXPECT_EQ(sent[0].readUTF(), "9876 5432-1");
    EXPECT_EQ(sent[0].readUTF(), "vms") << "the identifier, not the name shown";
    EXPECT_EQ(pin.mFullText(), "");
    EXPECT_EQ(serial.mFullText(), "");
    EXPECT_FALSE(ok->isEnabled()) << "the form's OK shows the card waiting for its answer";
    deliver(answers::cardResult("Thank you."));
    EXPECT_TRUE(ok->isEnabled());

    // The emptied form takes a second card as a player types it: a tap on each field, then OK
    // while the serial still has the keyboard.
    pin.becomeFirstResponder();
    platform::Director::instance().textInput("1111 2222");
    serial.becomeFirstResponder();
    platform::Director::instance().textInput("SE-99");
    press(*ok);
    EXPECT_EQ(alertText(), views::formatKey("CARD_CONFIRM", {"Star", "SE99", "****2222"}));
    answerAlert(1);
    sent = takeRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].readUTF(), "SE-99");
    EXPECT_EQ(sent[0].readUTF(), "1111 2222");
    deliver(answers::cardResult("Thank you."));

    // In Vietnamese too the question names the network ("Nạp thẻ Star này?"), not its display
    // name with the word for card.
    const auto language = GameController::getLanguage();
    GameController::setLanguage("VNTexts.plist");
    pin.setMFullText("3333 4444");
    serial.setMFullText("SE-77");
    press(*ok);
    EXPECT_EQ(alertText(), views::formatKey("CARD_CONFIRM", {"Star", "SE77", "****4444"}));
    EXPECT_EQ(alertText().find("Card"), std::string::npos);
    answerAlert(0);
    EXPECT_TRUE(takeRequests().empty()) << "Cancel sends nothing";
    GameController::setLanguage(language.value_or("EnglistTexts.plist"));

    // A PIN typed and left by another tab is not kept either.
    pin.setMFullText("1111 2222 3333");
    screen->getStoneClick();
    EXPECT_EQ(pin.mFullText(), "");

    // The PIN is nowhere on disk: not in the client log, the settings or any other file.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(platform::Paths::root())) {
        if (!entry.is_regular_file()) continue;
        const auto bytes = platform::Files::read(entry.path());
        ASSERT_TRUE(bytes);
        EXPECT_EQ(bytes->find("5432"), std::string::npos) << entry.path();
    }
}

TEST_F(PurchaseScreenTest, AnInAppRowIsBoughtThroughTheStoreAndAFailureShown) {
    auto screen = open(PurchaseScreen::kTopUpTab);
    screen->onSysPaymentData(1, "", kProducts);
    const auto rows = screen->inAppRows();
    ASSERT_EQ(rows.size(), 3u) << "another application's product is left out";
    EXPECT_EQ(labels(*rows[0]), "0.99 USD | 100");
    EXPECT_EQ(labels(*rows[2]), "9.99 USD | 0") << "no price point: gold 0";

    press(*rows[1]);
    EXPECT_EQ(GameController::getGoldInAppCurrent(), 550);
    answerAlert(1);
    EXPECT_EQ(store->payments, std::vector<std::string>{"org.tavix.client.gold500"});
    for (auto* row : screen->inAppRows()) EXPECT_FALSE(row->isEnabled());

    platform::StoreTransaction cancelled;
    cancelled.state = platform::StoreTransaction::State::Failed;
    cancelled.errorCode = platform::PurchaseStore::kPaymentCancelled;
    store->report({cancelled});
    EXPECT_EQ(topAlert(), nullptr) << "a cancel shows no error";
    for (auto* row : screen->inAppRows()) EXPECT_TRUE(row->isEnabled());

    press(*rows[0]);
    answerAlert(1);
    platform::StoreTransaction failed = cancelled;
    failed.errorCode = 0;
    failed.errorDescription = "The bank declined the payment.";  // a platform store's own words: shown as they stand
    store->report({failed});
    ASSERT_NE(topAlert(), nullptr);
    EXPECT_EQ(alertTitle(), "Error!");
    EXPECT_EQ(alertText(), failed.errorDescription);
    for (auto* row : screen->inAppRows()) EXPECT_TRUE(row->isEnabled());
}

// The desktop's own store fails every payment in words of the player's language, under the
// title the store's failures have; the rows take touches again.
TEST_F(PurchaseScreenTest, TheDesktopStoresFailureReadsInThePlayersLanguage) {
    platform::PurchaseStore::install(nullptr);
    InAppPurchaseHelper::reset();  // a run with the desktop's store
    InAppPurchaseHelper::sharedHelper().start();
    auto screen = open(PurchaseScreen::kTopUpTab);
    screen->inAppClick();
    screen->onSysPaymentData(1, "", kProducts);
    ASSERT_FALSE(screen->inAppRows().empty());
    const struct {
        const char* table;
        const char* words;
    } languages[] = {{"EnglistTexts.plist", "No payment store is available on this computer."},
                     {"VNTexts.plist", "Máy tính này không có cửa hàng thanh toán nào."}};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.table);
        GameController::setLanguage(language.table);
        press(*screen->inAppRows()[0]);
        answerAlert(1);
        EXPECT_FALSE(screen->inAppRows()[0]->isEnabled()) << "off while the store answers";
        EXPECT_TRUE(testing::pumpUntil([] { return alertTitle() == "Error!"; })) << "the store answers on a later turn";
        EXPECT_EQ(alertText(), language.words);
        EXPECT_TRUE(screen->inAppRows()[0]->isEnabled());
        answerAlert(0);
    }
    GameController::setLanguage(tavix::testing::testLanguage());
    takeRequests();
}

// A bought row's purchase runs until the server has answered its receipt: meanwhile every row
// is off, in a list drawn again and in another view made meanwhile (the workshop makes one per
// shortfall), and nothing more is bought; once it has ended, accepted or refused, the next row
// asks and buys.
TEST_F(PurchaseScreenTest, AfterAPurchaseHasEndedTheNextRowBuys) {
    InAppPurchaseHelper::sharedHelper().onLoginSucceeded();
    auto screen = open(PurchaseScreen::kTopUpTab);
    screen->onSysPaymentData(1, "", kProducts);
    const auto allRows = [](const PurchaseScreen& view, bool enabled) {
        const auto rows = view.inAppRows();
        return !rows.empty() && std::all_of(rows.begin(), rows.end(), [enabled](InAppRow* r) { return r->isEnabled() == enabled; });
    };
    const struct {
        const char* product;
        std::int8_t result;
    } purchases[] = {{"org.tavix.client.gold100", 1}, {"org.tavix.client.gold500", 0}, {"org.tavix.client.gold9", 1}};
    std::vector<std::string> bought;
    for (std::size_t i = 0; i < std::size(purchases); ++i) {
        SCOPED_TRACE(purchases[i].product);
        ASSERT_TRUE(allRows(*screen, true));
        press(*screen->inAppRows()[i]);
        answerAlert(1);
        bought.push_back(purchases[i].product);
        EXPECT_EQ(store->payments, bought);
        EXPECT_TRUE(allRows(*screen, false)) << "dimmed while it runs";
        store->report({ScriptedStore::purchased("t" + std::to_string(i), purchases[i].product, "receipt")});
        EXPECT_TRUE(allRows(*screen, false)) << "its receipt on the way";
        // Drawn again, or in another view, the rows stay off; nothing more is bought.
        screen->onSysPaymentData(1, "", kProducts);
        auto other = open(PurchaseScreen::kTopUpTab);
        other->onSysPaymentData(1, "", kProducts);
        EXPECT_TRUE(allRows(*screen, false));
        EXPECT_TRUE(allRows(*other, false));
        press(*other->inAppRows()[0]);
        answerAlert(1);
        EXPECT_EQ(store->payments, bought) << "one purchase at a time";
        takeRequests();
        deliver(answers::inAppResult(purchases[i].result));
        EXPECT_TRUE(allRows(*screen, true)) << "the answer ends it";
        EXPECT_TRUE(allRows(*other, true));
        other->removeFromSuperview();
    }
}

TEST_F(PurchaseScreenTest, TheExchangeComputesIn64BitsAndConfirmsBeforeItGoesOut) {
    ConfigController::getInstance().setGold_to_stone_ratio(100);
    ConfigController::getInstance().setStone_to_gold_ratio(120);
    me().setGold(5'000'000'000LL);
    me().setGameMoney(100);
    auto screen = open(PurchaseScreen::kExchangeTab);
    screen->onSysPaymentData(0, "", R"({"data": []})");
    ASSERT_NE(screen->goldInput(), nullptr);
    TextField& gold = *screen->goldInput();
    TextField& stone = *screen->stoneValue();
    takeRequests();

    gold.setText("1234567");  // pasted: one change for the whole text
    gold.sendActionsForControlEvents(platform::ui::EditingChanged);
    EXPECT_EQ(gold.text(), "123456") << "six digits at most";
    EXPECT_EQ(stone.text(), "12345600") << "what the kept digits buy";
    press(*screen->tabButton(PurchaseTab::InApp));
    press(*screen->tabButton(PurchaseTab::Exchange));
    EXPECT_EQ(gold.text(), "123456") << "the tab keeps its fields";
    takeRequests();

    // OK: the confirmation names the paid amount first.
    auto* ok = dynamic_cast<platform::ui::Button*>(screen->activeView()->subviews().back().get());
    ASSERT_NE(ok, nullptr);
    press(*ok);
    EXPECT_EQ(alertText(), views::formatKey("EXCHANGE_CONFIRM", {std::int64_t{123456}, std::int64_t{12345600}}));
    answerAlert(1);
    auto sent = takeRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].commandId(), 79);
    EXPECT_EQ(sent[0].readByte(), 0) << "gold to stone";
    EXPECT_EQ(sent[0].readLong(), 123456);
    EXPECT_FALSE(ok->isEnabled()) << "off until the answer";
    press(*ok);
    EXPECT_EQ(alertText(), "<no alert>") << "one exchange at a time";
    deliver(tavix::testing::shop::exchanged(me().gold(), me().gameMoney()));  // the answer it waits for
    EXPECT_TRUE(ok->isEnabled());
    screen->exchangeSuccess();
    EXPECT_TRUE(toastShows(views::formatKey("EXCHANGE_SUCCESS", {std::int64_t{12345600}, std::int64_t{123456}})))
        << "the amount received first";

    // Stone pays: both fields emptied, the stone on top. 119 stone buys no gold: refused with its
    // reason before any question, nothing sent; too much warns first.
    screen->changeMode();
    EXPECT_EQ(screen->exchangeMode(), 1);
    EXPECT_EQ(gold.text(), "");
    EXPECT_LT(stone.superview()->frame().origin.y, gold.superview()->frame().origin.y);
    const auto typeStone = [&stone](const char* amount) {
        stone.setText(amount);
        stone.sendActionsForControlEvents(platform::ui::EditingChanged);
    };
    typeStone("119");
    EXPECT_EQ(gold.text(), "0");
    press(*ok);
    EXPECT_EQ(alertText(), views::formatKey("EXCHANGE_BELOW_PRICE", {std::int64_t{120}}));
    ASSERT_EQ(topAlert()->numberOfButtons(), 1) << "a notice, not a question";
    answerAlert(0);
    typeStone("5000");
    press(*ok);
    EXPECT_EQ(alertText(), views::formatKey("EXCHANGE_WARNING_STONE", {std::int64_t{100}}));
    answerAlert(0);  // the whole balance goes in
    EXPECT_EQ(stone.text(), "100");
    EXPECT_EQ(gold.text(), "0");
    press(*ok);
    EXPECT_EQ(alertText(), views::formatKey("EXCHANGE_BELOW_PRICE", {std::int64_t{120}}));
    answerAlert(0);
    EXPECT_TRUE(takeRequests().empty()) << "no stone goes for no gold";

    // Stone buys whole gold only: of 1000 stones at 120 a gold, 8 gold take 960 and 40 stay. The
    // question, the request and the success name the 960; 980 held is enough for them.
    me().setGameMoney(980);
    typeStone("1000");
    EXPECT_EQ(gold.text(), "8");
    press(*ok);
    EXPECT_EQ(alertText(), views::formatKey("EXCHANGE_CONFIRM_STONE", {std::int64_t{960}, std::int64_t{8}}));
    answerAlert(1);
    sent = takeRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].readByte(), 1) << "stone to gold";
    EXPECT_EQ(sent[0].readLong(), 960);
    deliver(tavix::testing::shop::exchanged(me().gold(), me().gameMoney()));
    screen->exchangeSuccess();
    EXPECT_TRUE(toastShows(views::formatKey("EXCHANGE_SUCCESS_STONE", {std::int64_t{8}, std::int64_t{960}})));

    // Ten digits pasted into the stone: nine are kept, and the gold they buy, with the stones it
    // takes, is what the confirmation and the success name.
    me().setGameMoney(2'000'000'000LL);
    stone.setText("1234567890");
    stone.sendActionsForControlEvents(platform::ui::EditingChanged);
    EXPECT_EQ(stone.text(), "123456789");
    EXPECT_EQ(gold.text(), "1028806");
    press(*ok);
    EXPECT_EQ(alertText(), views::formatKey("EXCHANGE_CONFIRM_STONE", {std::int64_t{123456720}, std::int64_t{1028806}}));
    answerAlert(1);
    sent = takeRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].readByte(), 1);
    EXPECT_EQ(sent[0].readLong(), 123456720);
    deliver(tavix::testing::shop::exchanged(me().gold(), me().gameMoney()));
    screen->exchangeSuccess();
    EXPECT_TRUE(toastShows(views::formatKey("EXCHANGE_SUCCESS_STONE", {std::int64_t{1028806}, std::int64_t{123456720}})));
    const auto toasts = [] {
        return std::count_if(gl().subviews().begin(), gl().subviews().end(),
                             [](const auto& view) { return view->tag() == views::Toast::kTag; });
    };
    const auto shown = toasts();
    screen->exchangeSuccess();  // an answer this view did not ask for names nothing
    EXPECT_EQ(toasts(), shown);

    screen->changeMode();
    EXPECT_EQ(screen->exchangeMode(), 0);
    EXPECT_LT(gold.superview()->frame().origin.y, stone.superview()->frame().origin.y) << "gold pays on top again";

    // No configuration yet: every amount computes to 0, and nothing is asked.
    ConfigController::reset();
    gold.setText("5");
    gold.sendActionsForControlEvents(platform::ui::EditingChanged);
    EXPECT_EQ(stone.text(), "0");
    press(*ok);
    EXPECT_EQ(alertText(), text("EXCHANGE_NO_RATES"));
    answerAlert(0);
    EXPECT_TRUE(takeRequests().empty());
}

// The keys go where the player pays from: the exchange opens with the gold being typed, and
// Reverse hands the keyboard to the stone, now on top. What the screen shows after typing is what
// OK asks and what goes out; the field that only shows what it buys takes no typing.
TEST_F(PurchaseScreenTest, ReverseGivesTheKeysToThePayingField) {
    ConfigController::getInstance().setGold_to_stone_ratio(100);
    ConfigController::getInstance().setStone_to_gold_ratio(120);
    me().setGold(100);
    me().setGameMoney(30000);
    auto screen = open(PurchaseScreen::kExchangeTab);
    TextField& gold = *screen->goldInput();
    TextField& stone = *screen->stoneValue();
    takeRequests();
    auto& director = platform::Director::instance();
    const auto key = [&director](int k) { director.keyDown(k); };
    auto* ok = dynamic_cast<platform::ui::Button*>(screen->activeView()->subviews().back().get());
    ASSERT_NE(ok, nullptr);
    const platform::Point reverse{400, 175};
    const auto exchangeAsked = [&](int direction) {
        answerAlert(1);
        auto sent = takeRequests();
        EXPECT_EQ(sent.size(), 1u);
        if (sent.empty()) return std::int64_t{-1};
        EXPECT_EQ(sent[0].commandId(), 79);
        EXPECT_EQ(sent[0].readByte(), direction);
        const std::int64_t paid = sent[0].readLong();
        deliver(tavix::testing::shop::exchanged(me().gold(), me().gameMoney()));
        return paid;
    };

    frames(1);
    ASSERT_EQ(window().firstResponder(), &gold) << "its lone field a tap reaches, ready for typing";
    director.textInput("3");
    EXPECT_EQ(stone.text(), "300");

    tap(reverse);
    ASSERT_EQ(screen->exchangeMode(), 1);
    EXPECT_EQ(window().firstResponder(), &stone) << "the stone pays now, on top";
    director.textInput("2500");
    EXPECT_EQ(stone.text(), "2500");
    EXPECT_EQ(gold.text(), "20");
    key(platform::KeyTab);  // the other field is no stop for Tab
    EXPECT_EQ(window().firstResponder(), &stone);
    EXPECT_FALSE(gold.becomeFirstResponder()) << "what it buys is shown, never typed";
    director.textInput("0");  // 25000 stones: still the paying field's
    EXPECT_EQ(stone.text(), "25000");
    EXPECT_EQ(gold.text(), "208");
    press(*ok);
    EXPECT_EQ(alertText(), views::formatKey("EXCHANGE_CONFIRM_STONE", {std::int64_t{24960}, std::int64_t{208}}))
        << "the gold shown, for the stones of its price";
    EXPECT_EQ(exchangeAsked(1), 24960);

    tap(reverse);
    ASSERT_EQ(screen->exchangeMode(), 0);
    EXPECT_EQ(window().firstResponder(), &gold) << "back to the gold, on top again";
    EXPECT_EQ(stone.text(), "");
    director.textInput("30");
    EXPECT_EQ(stone.text(), "3000");
    press(*ok);
    EXPECT_EQ(alertText(), views::formatKey("EXCHANGE_CONFIRM", {std::int64_t{30}, std::int64_t{3000}}));
    EXPECT_EQ(exchangeAsked(0), 30);

    // Put away (a tap beside the fields), the keyboard comes back with Reverse, on the payer.
    tap({60, 300});
    ASSERT_EQ(window().firstResponder(), nullptr);
    tap(reverse);
    EXPECT_EQ(window().firstResponder(), &stone);
}

}  // namespace
}  // namespace tavix::market::test
