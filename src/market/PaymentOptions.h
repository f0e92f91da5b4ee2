#pragma once
// What the top-up view offers, put together from two sources:
//   - the server's option lists (answer 123, one per payment kind, JSON {"data": [...]}): which
//     SMS syntaxes, card networks and store products are live for this client;
//   - the price file "payments1.json" on the resource host (PaymentController): what each SMS
//     price buys, the card networks' pictures, names and face values, the in-app price points
//     and the price of the account-activation SMS.
// The joins below pair each server entry with the price file, always taking the first match in
// the file's order. A price or an amount of gold outside the price rule (core/model/Money.h) is
// no option: its entry is left out wherever it comes from. Pure functions of their inputs.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix::market {

// ---- the price file

struct SmsPrice {
    std::int32_t money = 0;  // VND
    std::int32_t mgold = 0;  // gold credited
};

struct CardNetwork {
    std::string name;     // the network's identifier
    std::string thumb;    // its picture under "cardpayment/"; empty for none (or an unsafe name)
    bool usedefault = true;
    std::string message;  // its display name
    std::vector<std::string> cardvalues;  // face values it sells when not usedefault ("money" texts)
};

struct CardValue {
    std::string money;       // face value in VND, as decimal text
    std::int32_t mgold = 0;  // gold credited for that card
};

struct InAppPrice {
    float money = 0;  // USD
    std::int32_t mgold = 0;
};

struct PriceFile {
    std::vector<SmsPrice> paymentSMS;
    std::vector<CardNetwork> paymentCard;
    std::vector<CardValue> paymentCardValues;
    std::vector<InAppPrice> paymentINAPP;
    std::int32_t activeMoney = 0;   // VND price of the activation SMS
    std::int32_t exchangeRate = 0;  // kept; the exchange computes with the game configuration's ratios
};

// The file is read by PaymentController::parsePaymentData.

// A picture name from the price file is fetched only when it is a bare file name: letters,
// digits, ".", "_" and "-", not starting with "."; any other reads as no picture.
bool isSafePictureName(std::string_view name);

// ---- the server's lists

struct SmsOption {
    std::string message;  // the offer's description; it names its price
    std::string content;  // the text to send
    std::int32_t phone = 0;
    bool isActivation() const;  // the content holds "ACTIVE"
};

struct CardOption {
    std::string card;  // the network's identifier
};

struct InAppOption {
    std::string code;  // the store's product identifier
    float money = 0;   // USD
};

// The "data" array of an option list; nullopt when the text is not JSON or holds none.
std::optional<nlohmann::json> optionData(std::string_view text);

// The lists are read by PurchaseScreen::parseSmsCardServerData and parseInAppServerData.

// ---- joins

struct SmsRow {
    std::int32_t money = 0;  // price in VND
    std::int32_t gold = 0;
    std::string shownText;   // the activation row shows the offer's own description
    std::string content;
    std::int32_t phone = 0;
    bool activation = false;
};

// True when `text` names `number` as a whole number: its digits, with no digit just before or
// after them ("10000 VND" names 10000 but not 1000).
bool namesNumber(std::string_view text, std::int64_t number);
// The row of an SMS option: the activation price for the activation SMS; otherwise the first
// price point whose price the offer names, or nullopt (no row) when it names none.
std::optional<SmsRow> smsRow(const SmsOption& option, const PriceFile& prices);

struct CardTile {
    std::string name;         // identifier
    std::string displayName;  // empty without a network entry
    std::string thumb;        // empty: no picture
    bool usedefault = true;
};
CardTile cardTile(const CardOption& option, const PriceFile& prices);
// The face values listed for a network, in the table's order.
std::vector<CardValue> faceValues(const PriceFile& prices, std::string_view name, bool usedefault);
// The gold of a store product by its price (32-bit floats compared); 0 when no point matches.
std::int32_t inAppGold(const PriceFile& prices, float money);

// ---- tabs

struct OfferedTabs {
    bool sms = false;
    bool card = false;
    bool inApp = false;
    bool exchange = true;
    int count() const { return int(sms) + int(card) + int(inApp) + int(exchange); }
};

// (PurchaseScreen::checkShowBtn decides which are offered.)

enum class PurchaseTab { None, Sms, Card, InApp, Exchange };
// The tab selected at creation: 0 (and 2, a gold shortfall's) the first offered of SMS, in-app
// and exchange that can pay here (the SMS tab only where a text can be sent, the in-app tab only
// where the store can pay: neither on the desktop); 1 exchange.
PurchaseTab initialTab(int tabInit, const OfferedTabs& tabs, bool storeCanPay, bool smsCanSend);

}  // namespace tavix::market
