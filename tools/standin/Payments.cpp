// The stand-in's payments: the top-up view's option lists (three text-message offers and the
// activation text, the card networks of payments/payments1.json, the store's products), phone
// cards (a PIN of fewer than twelve digits is refused as the real server words it, any other is
// taken for checking), text messages (no answer, as on the real server) and the receipts of the
// local test store, each credited once per transaction. Kept in the account's "receipts" area.
// No card number or receipt is ever written out.

#include "platform/foundation/Base64.h"
#include "platform/foundation/Json.h"
#include "standin/Accounts.h"
#include "support/MarketMessages.h"

#include <algorithm>
#include <cctype>

namespace tavix::standin {
namespace {

namespace marketAnswers = testing::market;

struct Product {
    const char* code;
    float money;
    std::int32_t gold;  // as the price file's in-app points give it
};
constexpr Product kProducts[] = {
    {"org.tavix.client.gold100", 0.99f, 100},
    {"org.tavix.client.gold550", 4.99f, 550},
    {"org.tavix.client.gold2400", 19.99f, 2400},
};

// The text-message offers (worded in the language being spoken) and the card networks.
std::string smsAndCards() {
    nlohmann::json data = nlohmann::json::array();
    for (const int thousands : {15, 30, 50})
        data.push_back({{"type", "sms"},
                        {"message", words("Top up ", "Nạp ") + std::to_string(thousands) + "000 VND"},
                        {"content", "TAVIX GOLD" + std::to_string(thousands)},
                        {"phone", 8785}});
    data.push_back({{"type", "sms"}, {"message", words("Activate your account", "Kích hoạt tài khoản")}, {"content", "TAVIX ACTIVE"}, {"phone", 8085}});
    for (const char* card : {"vms", "lotus", "heron"}) data.push_back({{"type", "card"}, {"card", card}});
    return nlohmann::json{{"data", data}}.dump();
}

std::string productList() {
    nlohmann::json data = nlohmann::json::array();
    for (const Product& p : kProducts) data.push_back({{"code", p.code}, {"money", p.money}});
    return nlohmann::json{{"data", data}}.dump();
}

void sysPayment(Session& session, Message& request) {
    const std::int8_t kind = request.readByte();
    session.send(marketAnswers::paymentOptions(kind, kind == 0 ? smsAndCards() : productList()));
}

void cardPayment(Session& session, Message& request) {
    if (!accounts::of(session)) return;
    request.readUTF();  // the serial
    const std::string pin = request.readUTF();
    const auto digits = std::count_if(pin.begin(), pin.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    session.send(marketAnswers::cardResult(digits < 12 ? "The khong hop le" : words("Your card has been received and is being checked.", "Thẻ của bạn đã được nhận và đang được kiểm tra.")));
}

void smsPayment(Session&, Message&) {}  // the operator reports a paid text message; nothing marketAnswers it

void inAppPayment(Session& session, Message& request) {
    Account* account = accounts::of(session);
    if (!account) return;
    const auto bytes = platform::Base64::decode(request.readUTF());
    const auto receipt = bytes ? platform::Json::parse(std::string(bytes->begin(), bytes->end())) : std::nullopt;
    const std::string transaction = receipt ? platform::Json::stringAt(*receipt, "transaction") : std::string();
    const std::string code = receipt ? platform::Json::stringAt(*receipt, "product") : std::string();
    const auto product = std::find_if(std::begin(kProducts), std::end(kProducts), [&](const Product& p) { return code == p.code; });
    if (transaction.empty() || product == std::end(kProducts)) {
        session.send(marketAnswers::inAppResult(0));
        return;
    }
    nlohmann::json& credited = account->areas["receipts"];
    if (!credited.is_array()) credited = nlohmann::json::array();
    // A receipt sent again (its answer lost on the way) is accepted without a second credit.
    if (std::find(credited.begin(), credited.end(), transaction) == credited.end()) {
        credited.push_back(transaction);
        account->gold += product->gold;
        accounts::save();
    }
    session.send(marketAnswers::inAppResult(1));
}

const Area paymentsArea([](World& world) {
    world.on(123, sysPayment);
    world.on(71, cardPayment);
    world.on(56, smsPayment);
    world.on(125, inAppPayment);
});

}  // namespace
}  // namespace tavix::standin
