// The top-up view drawn through the real renderer, headless, one tab after another, and its
// screenshots probed: no picture missing, the tab chosen lit, each tab's own look. The
// screenshots are kept as artefacts.

#include "market/MarketFixture.h"

#include "core/SettingsKeys.h"
#include "market/PurchaseScreen.h"
#include "support/LayoutShots.h"
#include "support/Pump.h"
#include "support/ResourceHost.h"
#include "views/TextControls.h"

#include <filesystem>
#include <fstream>

namespace tavix::market::test {
namespace {

const auto said = tavix::testing::inTestLanguage;  // the server's words, in the player's language

using platform::Color4B;

bool placeholder(Color4B c) { return c.r > 240 && c.g < 20 && c.b > 240; }  // the engine's missing-picture magenta
// Blue has to stay under 140, so white text at 255, 255, 255 does not pass for gold, while 230,
// 190, 90 does.
bool gold(Color4B c) { return c.r > 190 && c.g > 160 && c.b < 140; }

// The rectangles the tests search are fixed pixel positions, so a tab, row or plate that moves in
// the layout needs its rectangle moved with it.
class TopUpGalleryTest : public MarketTest {
protected:
    // Settles the view first, so that the picture is not taken halfway through a change. Callers
    // that probe check the pointer before they dereference it for regionHas.
    platform::MutableTexture::Ptr shot(const std::string& name) {
        settle();
        return capture(name);
    }
    // One matching pixel is enough, which suits thin glyphs; false means the whole rectangle was
    // searched. The right and bottom edges are exclusive: 90, 90, 100, 16 covers x 90 to 189 and y
    // 90 to 105. An empty rectangle gives false, and callers keep the rectangle inside the
    // picture.
    static bool regionHas(const platform::MutableTexture& p, int x, int y, int w, int h,
                          const std::function<bool(Color4B)>& wanted) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                if (wanted(p.pixelAt(i, j))) return true;
        return false;
    }
};

TEST_F(TopUpGalleryTest, EveryTabWithItsRowsTilesFormAndExchange) {
    // The stand-in's price file and card pictures, from a resource host on this machine.
    testing::ResourceHost host;
    const std::filesystem::path payments = TAVIX_STANDIN_PAYMENTS;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(payments)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // Each file is served under its path below the payments folder, with forward slashes on
        // every platform, and its bytes are read in binary mode so that pictures arrive unchanged.
        host.setFile(std::filesystem::relative(entry.path(), payments).generic_string(),
                     std::string(std::istreambuf_iterator<char>(in), {}));
    }
    // Controller, server, country and composer are all set before the screen is built, so that it
    // starts from these and not from what an earlier test left.
    PaymentController::reset();
    GameController::setServerUrl(host.source());
    platform::Settings::setString(settings_keys::SIM_COUNTRY_CODE, "452");
    platform::SmsComposer::install(std::make_shared<RecordingComposer>());  // a phone: the SMS tab first
    ConfigController::getInstance().setGold_to_stone_ratio(100);

    auto screen = std::make_shared<PurchaseScreen>(PurchaseScreen::kTopUpTab);
    gl().addSubview(screen);
    // The translated message is spliced straight into the JSON between raw strings, so it must
    // hold no quote or backslash. The one answer carries SMS and card options together; its three
    // card entries become the three tiles counted below.
    screen->onSysPaymentData(0, "", R"({"data": [
        {"type": "sms", "message": ")" + said("Top up", "Nạp") + R"( 15000 VND", "content": "TAVIX GOLD15", "phone": 8785},
        {"type": "sms", "message": ")" + said("Top up", "Nạp") + R"( 30000 VND", "content": "TAVIX GOLD30", "phone": 8785},
        {"type": "sms", "message": ")" + said("Activate your account", "Kích hoạt tài khoản") + R"(", "content": "TAVIX ACTIVE", "phone": 8085},
        {"type": "card", "card": "vms"}, {"type": "card", "card": "lotus"}, {"type": "card", "card": "heron"}]})");
    screen->onSysPaymentData(1, "", R"({"data": [{"code": "org.tavix.client.gold100", "money": 0.99},
        {"code": "org.tavix.client.gold550", "money": 4.99}]})");
    // The rows need not be there when the calls above return, so the loop is pumped until they
    // are; a shot taken earlier could show a tab without prices.
    ASSERT_TRUE(testing::pumpUntil([&] { return !screen->smsRows().empty(); }));

    auto sms = shot("topup-sms.png");
    ASSERT_TRUE(sms);
    // The search covers the full picture, so a single magenta pixel anywhere fails the tab.
    EXPECT_FALSE(regionHas(*sms, 0, 0, 480, 320, placeholder));
    EXPECT_TRUE(regionHas(*sms, 90, 90, 100, 16, gold)) << "the first row's price, gold on its dark plate";
    EXPECT_TRUE(regionHas(*sms, 60, 35, 86, 28, gold)) << "the lit SMS tab";

    screen->cardClick();
    // The count is checked first because the wait below loops over the tiles and would be
    // satisfied at once by an empty list.
    ASSERT_EQ(screen->cardTiles().size(), 3u);
    // The networks' pictures arrive from the host on a worker thread.
    ASSERT_TRUE(testing::pumpUntil([&] {
        // A tile without subviews is still waiting for its picture, so one such tile keeps the
        // loop going.
        for (auto* tile : screen->cardTiles())
            if (tile->subviews().empty()) return false;
        return true;
    }));
    auto cards = shot("topup-cards.png");
    ASSERT_TRUE(cards);
    EXPECT_FALSE(regionHas(*cards, 0, 0, 480, 320, placeholder));
    EXPECT_TRUE(regionHas(*cards, 85, 95, 130, 60, [](Color4B c) { return c.r > 150 && c.g < 80 && c.b < 80; }))
        << "the first network's red picture";

    // The form: a PIN typed, the serial's plate still naming it.
    screen->cardImageTouched(*screen->cardTiles()[0]);
    // The way to the form leads through the amount view. Its last subview is taken as the button
    // to go on with, and the cast gives null if a view of another type comes last.
    auto* next = dynamic_cast<views::CardImageButton*>(screen->moneyView()->subviews().back().get());
    ASSERT_NE(next, nullptr);
    screen->forwardInMoneyView(*next);
    // The text is typed through the Director and not set on the field, so the field must hold the
    // focus first. It gives the focus up again before the shot, which ends the editing.
    screen->rechargeText()->becomeFirstResponder();
    platform::Director::instance().textInput("731905268414");
    screen->rechargeText()->resignFirstResponder();
    auto form = shot("topup-card-form.png");
    ASSERT_TRUE(form);
    EXPECT_FALSE(regionHas(*form, 0, 0, 480, 320, placeholder));
    EXPECT_TRUE(regionHas(*form, 180, 88, 120, 24, gold)) << "the PIN, centred on its plate";
    // Paler than gold: blue lies between 151 and 189 here and below 140 there, so no pixel
    // satisfies both probes and neither text can stand in for the other.
    EXPECT_TRUE(regionHas(*form, 180, 138, 120, 24, [](Color4B c) { return c.r > 200 && c.g > 190 && c.b > 150 && c.b < 190; }))
        << "the serial's placeholder";

    screen->inAppClick();
    screen->onSysPaymentData(1, "", R"({"data": [{"code": "org.tavix.client.gold100", "money": 0.99}]})");
    auto inApp = shot("topup-inapp.png");
    ASSERT_TRUE(inApp);
    EXPECT_FALSE(regionHas(*inApp, 0, 0, 480, 320, placeholder));

    screen->getStoneClick();
    screen->goldInput()->setText("25");
    // The event that typing would raise is sent by hand after the text is set, so that what
    // listens for edits works with the 25.
    screen->goldInput()->sendActionsForControlEvents(platform::ui::EditingChanged);
    auto exchange = shot("topup-exchange.png");
    ASSERT_TRUE(exchange);
    EXPECT_FALSE(regionHas(*exchange, 0, 0, 480, 320, placeholder));
    EXPECT_TRUE(regionHas(*exchange, 125, 105, 40, 40, gold)) << "the gold coin of the paying side, on top";
}

// The dearest amounts the price rule offers, 2,147,483,647 of money and of gold, show whole on the
// SMS rows, a card's face values and the in-app rows (the layout check finds any cut).
TEST_F(TopUpGalleryTest, TheDearestOptionsShowWhole) {
    testing::ResourceHost host;
    // 2147483647 is the largest signed 32-bit value, ten digits wide. The card's face value gives
    // its money as a string, the other entries as numbers.
    host.setFile("payments1.json", R"({
      "sms": [{"money": 2147483647, "mgold": 2147483647}],
      "card": [{"name": "vms", "thumb": "", "message": ")" + said("Card Star", "Thẻ Sao") + R"("}],
      "cardvalues": [{"money": "2147483647", "mgold": 2147483647}],
      "inapp": [{"money": 99999.99, "mgold": 2147483647}],
      "active": 2147483647, "exchange": 100})");
    PaymentController::reset();
    GameController::setServerUrl(host.source());
    platform::Settings::setString(settings_keys::SIM_COUNTRY_CODE, "452");
    platform::SmsComposer::install(std::make_shared<RecordingComposer>());

    auto screen = std::make_shared<PurchaseScreen>(PurchaseScreen::kTopUpTab);
    gl().addSubview(screen);
    screen->onSysPaymentData(0, "", R"({"data": [
        {"type": "sms", "message": ")" + said("Top up", "Nạp") + R"( 2147483647 VND", "content": "TAVIX GOLD", "phone": 8785},
        {"type": "sms", "message": ")" + said("Activate your account", "Kích hoạt tài khoản") + R"(", "content": "TAVIX ACTIVE", "phone": 8085},
        {"type": "card", "card": "vms"}]})");
    screen->onSysPaymentData(1, "", R"({"data": [{"code": "org.tavix.client.gold", "money": 99999.99}]})");
    // One row for the top-up and one for the activation; waiting for both keeps the shot from
    // showing only part of the list.
    ASSERT_TRUE(testing::pumpUntil([&] { return screen->smsRows().size() == 2; }));
    // No pixels are probed in this test. A missing shot is an expectation and not an assertion, so
    // the remaining tabs are still drawn after a failure.
    EXPECT_TRUE(shot("topup-dearest-sms.png"));

    screen->cardClick();
    ASSERT_EQ(screen->cardTiles().size(), 1u);
    screen->cardImageTouched(*screen->cardTiles()[0]);
    EXPECT_TRUE(shot("topup-dearest-card-values.png"));

    screen->inAppClick();
    screen->onSysPaymentData(1, "", R"({"data": [{"code": "org.tavix.client.gold", "money": 99999.99}]})");
    EXPECT_TRUE(shot("topup-dearest-inapp.png"));
}

}  // namespace
}  // namespace tavix::market::test
