// The stand-in's payments: the top-up's option lists join with the price file it serves, a phone
// card is refused or taken for checking, and a test-store receipt credits its product's gold
// once, however often it comes.

#include "market/PaymentOptions.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Json.h"
#include "standin/Accounts.h"
#include "standin/World.h"
#include "support/TempRoot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace tavix::standin {
namespace {

using testing::Msg;

class StandinPaymentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::setDataFolder(root_.path());
        accounts::forget();
        ask(Msg(-36).utf("client"));
        ask(Msg(1).utf("tavix").utf("tavix").utf("2.6.6"));  // signed in
    }
    void TearDown() override {
        accounts::forget();
        World::setDataFolder({});
    }
    std::vector<Message> ask(const Msg& request) {
        answers_.clear();
        Message message = Message::fromRawData(std::span<const std::uint8_t>(request.message().plaintext()));
        World::instance().handle(session_, message);
        return answers_;
    }
    static std::string receipt(const std::string& transaction, const std::string& product) {
        return platform::Base64::encode(nlohmann::json{{"transaction", transaction}, {"product", product}}.dump());
    }

    testing::TempRoot root_;
    std::vector<Message> answers_;
    Session session_{[this](const Message& answer) { answers_.push_back(answer); }, 1, [] {}};
};

TEST_F(StandinPaymentsTest, TheOptionListsJoinWithTheServedPriceFile) {
    std::ifstream file(std::string(TAVIX_STANDIN_PAYMENTS) + "/payments1.json");
    const auto prices = market::parsePaymentData(nlohmann::json::parse(file));
    auto answers = ask(Msg(123).byte(0));
    ASSERT_EQ(answers.size(), 1u);
    Message options = answers[0];
    EXPECT_EQ(options.readByte(), 0);
    options.readUTF();
    const auto data = market::optionData(options.readUTF());
    ASSERT_TRUE(data);
    std::vector<market::SmsOption> sms;
    std::vector<market::CardOption> cards;
    market::parseSmsCardServerData(*data, false, sms, cards);
    ASSERT_EQ(sms.size(), 4u);
    for (const auto& option : sms) EXPECT_TRUE(market::smsRow(option, prices)) << option.message << ": every offer has its row";
    ASSERT_EQ(cards.size(), 3u);
    for (const auto& card : cards) {
        const auto tile = market::cardTile(card, prices);
        EXPECT_FALSE(tile.displayName.empty()) << card.card;
        EXPECT_TRUE(std::ifstream(std::string(TAVIX_STANDIN_PAYMENTS) + "/cardpayment/" + tile.thumb).good()) << tile.thumb;
    }

    answers = ask(Msg(123).byte(1));
    Message products = answers.at(0);
    products.readByte();
    products.readUTF();
    const auto inApp = market::parseInAppServerData(*market::optionData(products.readUTF()), "org.tavix.client");
    ASSERT_EQ(inApp.size(), 3u);
    for (const auto& product : inApp) EXPECT_GT(market::inAppGold(prices, product.money), 0) << product.code;
}

TEST_F(StandinPaymentsTest, ACardIsCheckedByItsPinAndAReceiptCreditedOnce) {
    auto answers = ask(Msg(71).utf("SE1234").utf("12345").utf("vms"));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].readUTF(), "The khong hop le");
    answers = ask(Msg(71).utf("SE1234").utf("1234 5678 9012").utf("vms"));
    EXPECT_NE(answers.at(0).readUTF().find("being checked"), std::string::npos);
    EXPECT_TRUE(ask(Msg(56).utf("8785").utf("TAVIX GOLD15")).empty()) << "a text message gets no answer";

    const std::int64_t before = accounts::find("tavix")->gold;
    for (int time = 0; time < 2; ++time) {
        answers = ask(Msg(125).utf(receipt("local-1", "org.tavix.client.gold550")));
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].readByte(), 1);
    }
    EXPECT_EQ(accounts::find("tavix")->gold, before + 550) << "sent again, credited once";
    EXPECT_EQ(ask(Msg(125).utf(receipt("local-2", "org.other.gold"))).at(0).readByte(), 0);
    EXPECT_EQ(ask(Msg(125).utf("not a receipt")).at(0).readByte(), 0);
}

}  // namespace
}  // namespace tavix::standin
