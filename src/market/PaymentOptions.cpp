/*
 * Turns the price file and the server's option lists into what the top-up tabs show. The parse
 * functions read loosely typed JSON through small readers, drop entries outside the price rule and
 * cap the length of each list. The join functions then match an option to the file: an SMS by the
 * price named in its text, a card by its network's name, a store product by its exact price. The
 * last two functions decide which tabs are offered and which one opens first.
 */
#include "market/PaymentOptions.h"

#include "market/PaymentController.h"
#include "market/PurchaseScreen.h"

#include "core/model/Money.h"
#include "core/model/ServerBounds.h"
#include "net/requests/TypedAmount.h"
#include "platform/foundation/Json.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>

namespace tavix::market {
namespace {

using platform::Json;

// A number, or a numeric text, as a 32-bit amount; one past the 32-bit range reads as -1, which
// the price rule never offers (it is not wrapped into an amount that looks right).
std::int32_t intOf(const nlohmann::json& object, std::string_view key) {
    const std::int64_t value = Json::intAt(object, key);
    using Limits = std::numeric_limits<std::int32_t>;
    // For example 3000000000 becomes -1, where a plain cast would typically give -1294967296.
    return value >= Limits::min() && value <= Limits::max() ? static_cast<std::int32_t>(value) : -1;
}

// A number, or a numeric text, as a 32-bit float; 0 for anything else.
float floatOf(const nlohmann::json& object, std::string_view key) {
    if (!object.is_object()) return 0;
    const auto found = object.find(std::string(key));
    if (found == object.end()) return 0;
    if (found->is_number()) return found->get<float>();
    // strtof reads the leading number, so "1.99 USD" gives 1.99 and a text with no number in front
    // gives 0. The text "nan" gives a NaN, which isOfferedMoney refuses.
    if (found->is_string()) return std::strtof(found->get_ref<const std::string&>().c_str(), nullptr);
    return 0;
}

// A text that must be a JSON string; empty otherwise.
std::string textOf(const nlohmann::json& object, std::string_view key) {
    if (!object.is_object()) return {};
    const auto found = object.find(std::string(key));
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string{};
}

const nlohmann::json& arrayAt(const nlohmann::json& object, std::string_view key) {
    // Static because the function returns a reference: the empty array has to outlive the call, as
    // callers loop over the result directly.
    static const nlohmann::json empty = nlohmann::json::array();
    if (!object.is_object()) return empty;
    const auto found = object.find(std::string(key));
    return found != object.end() && found->is_array() ? *found : empty;
}

bool boolOr(const nlohmann::json& object, std::string_view key, bool fallback) {
    const auto found = object.find(std::string(key));
    if (found == object.end()) return fallback;
    if (found->is_boolean()) return found->get<bool>();
    if (found->is_number()) return found->get<double>() != 0;
    return fallback;
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The price rule on a price in a currency with cents (a store's price), NaN refused too.
bool isOfferedMoney(float money) { return money >= 0 && double(money) <= double(kMostOfferedPrice); }

// A face value's text: digits only, their number within the price rule.
bool isOfferedFaceValue(const std::string& money) {
    // The digit test comes first, so a sign, a blank or a separator, as in "10.000", is refused
    // before the text is converted. The cast to unsigned char is needed because isdigit is
    // undefined for negative char values.
    const bool digits = !money.empty() && std::all_of(money.begin(), money.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
    return digits && isOfferedPrice(typedWholeNumber(money));
}

}  // namespace

PriceFile PaymentController::parsePaymentData(const nlohmann::json& dictionary) {
    PriceFile file;
    if (!dictionary.is_object()) return file;
    // A price point whose price or gold the price rule does not offer is left out of the file.
    for (const auto& entry : arrayAt(dictionary, "sms")) {
        if (!entry.is_object()) continue;
        const SmsPrice point{intOf(entry, "money"), intOf(entry, "mgold")};
        if (isOfferedPrice(point.money) && isOfferedPrice(point.mgold)) file.paymentSMS.push_back(point);
    }
    for (const auto& entry : arrayAt(dictionary, "card")) {
        if (!entry.is_object()) continue;
        CardNetwork network;
        network.name = textOf(entry, "name");
        network.thumb = textOf(entry, "thumb");
        // The picture name becomes part of both a link and a cache path, so an unfit one is
        // blanked. The network itself stays and its tile keeps the written name.
        if (!isSafePictureName(network.thumb)) network.thumb.clear();
        // A network without this key counts as using the shared table of face values, and
        // faceValues then ignores its own cardvalues.
        network.usedefault = boolOr(entry, "usedefault", true);
        network.message = Json::stringAt(entry, "message");
        for (const auto& value : arrayAt(entry, "cardvalues"))
            if (value.is_object()) network.cardvalues.push_back(textOf(value, "money"));
        file.paymentCard.push_back(std::move(network));
    }
    for (const auto& entry : arrayAt(dictionary, "cardvalues")) {
        if (!entry.is_object()) continue;
        CardValue value{textOf(entry, "money"), intOf(entry, "mgold")};
        if (isOfferedFaceValue(value.money) && isOfferedPrice(value.mgold))
            file.paymentCardValues.push_back(std::move(value));
    }
    for (const auto& entry : arrayAt(dictionary, "inapp")) {
        if (!entry.is_object()) continue;
        const InAppPrice point{floatOf(entry, "money"), intOf(entry, "mgold")};
        if (isOfferedMoney(point.money) && isOfferedPrice(point.mgold)) file.paymentINAPP.push_back(point);
    }
    // Each option is a row or a button of the top-up tabs: a list screen's rows at most.
    constexpr std::size_t most = bounds::kListRows;
    // The cut comes after the price rule, so refused entries take up none of the places.
    bounds::keepFirst(file.paymentSMS, most);
    bounds::keepFirst(file.paymentCard, most);
    for (auto& network : file.paymentCard) bounds::keepFirst(network.cardvalues, most);
    bounds::keepFirst(file.paymentCardValues, most);
    bounds::keepFirst(file.paymentINAPP, most);
    // Unlike the list prices, this one is stored unchecked; smsRow applies the price rule before
    // it shows an activation row.
    file.activeMoney = intOf(dictionary, "active");
    file.exchangeRate = intOf(dictionary, "exchange");
    return file;
}

bool isSafePictureName(std::string_view name) {
    // The leading dot test refuses "..", and the loop below refuses slashes, so an accepted name
    // is a single path component.
    if (name.empty() || name.front() == '.') return false;
    for (const char c : name) {
        const bool plain = std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
        if (!plain) return false;
    }
    return true;
}

// The match is case-sensitive and may be anywhere in the text: "ACTIVE 1" counts, "Active 1" does
// not.
bool SmsOption::isActivation() const { return contains(content, "ACTIVE"); }

std::optional<nlohmann::json> optionData(std::string_view text) {
    const auto document = Json::parse(text);
    if (!document || !document->is_object()) return std::nullopt;
    const auto found = document->find("data");
    if (found == document->end() || !found->is_array()) return std::nullopt;
    // Returns a copy of the array, since the parsed document ends with this function.
    return *found;
}

// Both outputs are replaced, not appended to, and end up empty when data is no array. An entry
// whose type is anything but "sms" is taken as a card.
void PurchaseScreen::parseSmsCardServerData(const nlohmann::json& data, bool carrierEdition, std::vector<SmsOption>& dataSMS,
                            std::vector<CardOption>& dataCard) {
    dataSMS.clear();
    dataCard.clear();
    if (!data.is_array()) return;
    for (const auto& entry : data) {
        if (!entry.is_object()) continue;
        if (textOf(entry, "type") == "sms") {
            dataSMS.push_back({Json::stringAt(entry, "message"), Json::stringAt(entry, "content"), intOf(entry, "phone")});
            continue;
        }
        CardOption card{textOf(entry, "card")};
        // The carrier edition keeps a single network; cards of the others are skipped, while SMS
        // entries are not affected.
        if (carrierEdition && card.card != "brosk") continue;
        dataCard.push_back(std::move(card));
    }
    bounds::keepFirst(dataSMS, bounds::kListRows);
    bounds::keepFirst(dataCard, bounds::kListRows);
}

std::vector<InAppOption> PurchaseScreen::parseInAppServerData(const nlohmann::json& data, std::string_view bundleIdentifier) {
    std::vector<InAppOption> out;
    if (!data.is_array()) return out;
    // The added dot ends the identifier: with bundle "a.b", the code "a.b.gold1" passes and
    // "a.bc.gold1" does not. The filter may stand anywhere in the code, not just at its start.
    const std::string filter = std::string(bundleIdentifier) + ".";
    for (const auto& entry : data) {
        if (!entry.is_object() || !entry.contains("code")) continue;
        std::string code = Json::stringAt(entry, "code");
        if (!contains(code, filter)) continue;
        const float money = floatOf(entry, "money");
        if (!isOfferedMoney(money)) continue;  // a product at a price the rule does not offer
        out.push_back({std::move(code), money});
    }
    bounds::keepFirst(out, bounds::kListRows);
    return out;
}

bool namesNumber(std::string_view text, std::int64_t number) {
    if (number < 0) return false;
    const std::string digits = std::to_string(number);
    // Tries each occurrence until one stands alone. In "110000 or 10000" the number 10000 is first
    // found at index 1, after a digit, and then at index 10, where it counts. The price has to be
    // written without separators: "10.000" does not name 10000.
    for (std::size_t at = text.find(digits); at != std::string_view::npos; at = text.find(digits, at + 1)) {
        const bool digitBefore = at > 0 && std::isdigit(static_cast<unsigned char>(text[at - 1]));
        const std::size_t end = at + digits.size();
        const bool digitAfter = end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]));
        if (!digitBefore && !digitAfter) return true;
    }
    return false;
}

std::optional<SmsRow> smsRow(const SmsOption& option, const PriceFile& prices) {
    SmsRow row;
    row.content = option.content;
    row.phone = option.phone;
    // Activation is tested before the price points, so a price named in its message cannot turn it
    // into an ordinary row. Its gold stays 0.
    if (option.isActivation()) {
        if (!isOfferedPrice(prices.activeMoney)) return std::nullopt;  // no price to show for it
        row.activation = true;
        row.money = prices.activeMoney;
        row.shownText = option.message;
        return row;
    }
    for (const auto& point : prices.paymentSMS) {
        if (!namesNumber(option.message, point.money)) continue;
        row.money = point.money;
        row.gold = point.mgold;
        // shownText stays empty here; only the activation row carries the offer's own description.
        return row;
    }
    return std::nullopt;
}

// The pointer leads into prices.paymentCard, so it holds only while that PriceFile is alive and
// unchanged; loading new prices invalidates it.
const CardNetwork* PurchaseScreen::getCardInfo(const PriceFile& prices, std::string_view name) {
    for (const auto& network : prices.paymentCard)
        if (network.name == name) return &network;
    return nullptr;
}

CardTile cardTile(const CardOption& option, const PriceFile& prices) {
    // An option unknown to the price file still gets a tile, with an empty display name and
    // usedefault true, so its face values come from the shared table.
    CardTile tile;
    tile.name = option.card;
    if (const CardNetwork* network = PurchaseScreen::getCardInfo(prices, option.card)) {
        tile.displayName = network->message;
        tile.thumb = network->thumb;
        tile.usedefault = network->usedefault;
    }
    return tile;
}

std::vector<CardValue> faceValues(const PriceFile& prices, std::string_view name, bool usedefault) {
    if (usedefault) return prices.paymentCardValues;
    std::vector<CardValue> out;
    const CardNetwork* network = PurchaseScreen::getCardInfo(prices, name);
    if (!network) return out;
    // The shared table is the outer loop because it holds the gold and sets the order. With a
    // table of 10000, 20000, 50000 and a network selling "50000" and "10000", the result is 10000,
    // 50000. A value missing from the table is dropped, as its gold is unknown.
    for (const auto& value : prices.paymentCardValues) {
        for (const auto& own : network->cardvalues) {
            if (own == value.money) {
                out.push_back(value);
                // Stops at the first match, so a value the network lists twice adds one row.
                break;
            }
        }
    }
    return out;
}

std::int32_t inAppGold(const PriceFile& prices, float money) {
    // Exact comparison works when both prices were read by floatOf: 0.99 in both sources gives the
    // same float, while 0.99 against 1 finds nothing.
    for (const auto& point : prices.paymentINAPP)
        if (point.money == money) return point.mgold;
    return 0;
}

OfferedTabs PurchaseScreen::checkShowBtn(std::int32_t provider, bool appStore, bool vietNamSim, bool phone) {
    OfferedTabs tabs;
    tabs.inApp = provider == 0 || appStore;
    // Providers 1 and 30 offer cards whatever the SIM; provider 0 and the app store need a
    // Vietnamese one. Provider 0 without it leaves in-app and exchange, and SMS follows the card
    // tab but also needs a phone.
    tabs.card = provider == 1 || provider == 30 || ((provider == 0 || appStore) && vietNamSim);
    tabs.sms = tabs.card && phone;
    tabs.exchange = true;
    return tabs;
}

PurchaseTab initialTab(int tabInit, const OfferedTabs& tabs, bool storeCanPay, bool smsCanSend) {
    if (tabInit == tavix::PurchaseScreen::kExchangeTab) return PurchaseTab::Exchange;
    if (tabInit != tavix::PurchaseScreen::kTopUpTab && tabInit != tavix::PurchaseScreen::kGoldTopUpTab)
        return PurchaseTab::None;
    // The order sets the preference: SMS, then in-app, then exchange. If SMS is offered but no
    // text can be sent, a store that can pay gives InApp, otherwise Exchange. The card tab is
    // never the one opened first.
    if (tabs.sms && smsCanSend) return PurchaseTab::Sms;
    if (tabs.inApp && storeCanPay) return PurchaseTab::InApp;
    return PurchaseTab::Exchange;
}

}  // namespace tavix::market
