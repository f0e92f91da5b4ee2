// The stand-in's flea market and face-to-face trade.
//
// Listings: the stand-in players of the social world sell one piece of every priced item of the
// world's catalogue, a quarter below the shop's price in the shop's money; they are made when the
// stand-in starts and stay until bought. An account's own listings are kept in its "market" area:
// a listed item leaves the bag under its own inventory id, which is the listing's id (so the
// client knows its own listings), and comes back under it when withdrawn, or goes to its buyer
// under it. Buying pays the price the list showed; a seller who is an account is paid at once
// and told when online. A listing of an account priced at no more than the shop asks sells to a
// stand-in buyer kSaleDelay after the stand-in first saw its seller online with it (126/57, the
// proceeds paid once); a dearer one waits to be withdrawn.
//
// Trade: a stand-in player who is online takes a request for a trade at once (126/60, 126/61),
// offers one of the world's hats with some stone, and does the trade as soon as the player does;
// the first listing of a session brings an invitation from eli (126/65). Offers are checked
// against the bag and the balances, and again when the trade is done; the finished trade (126/66)
// moves money and items once. Every offer and confirmation is answered (a trade that is not there
// any more with its end, 126/64; a confirmation without a standing offer with the offer
// withdrawn), since the client waits for it.

#include "standin/Market.h"

#include "standin/Accounts.h"
#include "standin/Characters.h"
#include "standin/Shop.h"
#include "standin/Social.h"
#include "support/MarketMessages.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tavix::standin::flea_market {
namespace {

namespace answers = testing::market;
using nlohmann::json;
using Item = testing::shop::Item;
using Owned = testing::shop::Owned;

constexpr std::int8_t kMarket = 126;
constexpr std::int32_t kHat = 2;
constexpr std::int32_t kMagicStone = 4;
constexpr const char* kInviter = "eli";
constexpr std::int32_t kPartnerStone = 150;        // what a stand-in partner puts beside his hat

answers::Goods goodsOf(const Item& item, std::int32_t count) {
    answers::Goods goods;
    goods.imageId = item.id;
    goods.type = item.type;
    goods.name = item.name;
    goods.gender = item.gender;
    goods.level = item.level;
    goods.stats = item.stats;
    goods.count = count;
    goods.price = shop::salePrice(item);  // what selling the copy brings, as the bag shows it
    return goods;
}

// The listing with its item named and described in the language being spoken (the stand-in
// players' listings are made once, for whoever looks first).
answers::Listing inLanguage(answers::Listing listing) {
    if (const auto item = shop::catalogueItem(listing.goods.imageId)) {
        listing.goods.name = item->name;
        listing.description = item->description;
    }
    return listing;
}

// A price as stone, the gold counted at the exchange's ratio.
std::int64_t inStone(std::int64_t gold, std::int64_t stone) { return gold * shop::kGoldToStone + stone; }

std::optional<social::Neighbour> neighbour(std::int32_t id) {
    for (const auto& n : social::neighbours())
        if (n.id == id) return n;
    return std::nullopt;
}

std::optional<Owned> ownedById(Account& account, std::int32_t inventoryId) {
    for (const auto& owned : shop::bag(account))
        if (owned.inventoryId == inventoryId) return owned;
    return std::nullopt;
}

// ---- what lives while the stand-in runs

struct Trade {
    std::int32_t key = 0;
    social::Neighbour partner;
    Item hat;  // the partner's offer, with kPartnerStone
    // The player's offer, once it stands.
    bool offered = false;
    std::int64_t gold = 0, stone = 0;
    std::int32_t inventoryId = -1;
    std::int32_t count = 0;
};

struct Invitation {
    std::int32_t key = 0;
    social::Neighbour partner;
};

struct State {
    std::optional<std::vector<answers::Listing>> standin;  // the stand-in players' listings not yet bought
    std::map<std::int32_t, int> sellers;                   // account -> the session it was last seen on
    std::map<std::pair<std::int32_t, std::int32_t>, World::Clock::time_point> onSaleSince;  // (account, listing)
    std::map<int, Trade> trades;                           // by session: its open trade
    std::map<int, Invitation> invitations;                 // by session: the invitation not yet answered
    std::set<int> invited;                                 // sessions eli has asked already
    std::int32_t nextKey = 1;
};

State& state() {
    static State s;
    return s;
}

// An account's listings: [{"inventory", "item", "count", "gold", "stone"}].
json& listingsOf(Account& account) {
    json& area = account.areas["market"];
    if (!area.is_object()) area = json::object();
    json& list = area["listings"];
    if (!list.is_array()) list = json::array();
    return list;
}

const json* findListings(const Account& account) {
    const auto area = account.areas.find("market");
    if (area == account.areas.end() || !area->is_object()) return nullptr;
    const auto list = area->find("listings");
    return list != area->end() && list->is_array() ? &*list : nullptr;
}

// Every inventory id an account holds, in its bag or on the market (a stand-in listing bought in
// an earlier run keeps its id).
std::set<std::int32_t> heldIds() {
    std::set<std::int32_t> held;
    for (Account* account : accounts::every()) {
        for (const auto& owned : shop::bag(*account)) held.insert(owned.inventoryId);
        if (const json* list = findListings(*account))
            for (const auto& entry : *list) held.insert(entry.value("inventory", 0));
    }
    return held;
}

std::vector<answers::Listing>& standinListings() {
    auto& listings = state().standin;
    if (listings) return *listings;
    listings.emplace();
    const auto sellers = social::neighbours();
    const std::set<std::int32_t> held = heldIds();
    std::int32_t id = kFirstStandinListing;
    std::size_t made = 0;
    for (std::int32_t type = 0; type <= kMagicStone; ++type) {
        for (const Item& item : shop::catalogueOfType(type)) {
            if (item.gold <= 0 && item.stone <= 0) continue;  // what the shop gives away is not sold
            while (held.count(id)) ++id;
            const social::Neighbour& seller = sellers[made++ % sellers.size()];
            answers::Listing listing;
            listing.id = id++;
            listing.sellerId = seller.id;
            listing.sellerName = seller.name;
            listing.gold = item.gold > 0 ? std::max(1, item.gold * 3 / 4) : 0;
            listing.stone = item.gold > 0 ? 0 : std::max(1, item.stone * 3 / 4);
            listing.goods = goodsOf(item, 1);
            listing.description = item.description;
            listings->push_back(std::move(listing));
        }
    }
    return *listings;
}

std::optional<answers::Listing> listingOf(const Account& seller, const json& entry) {
    const auto item = shop::catalogueItem(entry.value("item", 0));
    if (!item) return std::nullopt;
    answers::Listing listing;
    listing.id = entry.value("inventory", 0);
    listing.sellerId = seller.id;
    listing.sellerName = seller.name;
    listing.gold = entry.value("gold", 0);
    listing.stone = entry.value("stone", 0);
    listing.goods = goodsOf(*item, entry.value("count", 1));
    listing.description = item->description;
    return listing;
}

// What the workshop made of a listed item goes into its listing, so that it comes back whole
// when withdrawn or bought.
void keepUpgrade(json& entry, const Owned& taken) {
    entry["level"] = taken.item.level;
    if (taken.originalId != 0) entry["original"] = taken.originalId;
    if (taken.strengthen != 0) entry["strengthen"] = taken.strengthen;
    if (taken.magic != std::array<std::int32_t, 4>{}) entry["magic"] = taken.magic;
}

// The listed item as the bag takes it back, under `inventoryId`.
std::optional<Owned> listedItem(const json& entry, std::int32_t inventoryId) {
    const auto item = shop::catalogueItem(entry.value("item", 0));
    if (!item) return std::nullopt;
    Owned owned{inventoryId, *item, false, entry.value("count", 1)};
    owned.item.level = entry.value("level", item->level);
    owned.originalId = entry.value("original", 0);
    owned.strengthen = entry.value("strengthen", 0);
    const auto magic = entry.find("magic");
    if (magic != entry.end() && magic->is_array() && magic->size() == owned.magic.size())
        for (std::size_t i = 0; i < owned.magic.size(); ++i) owned.magic[i] = (*magic)[i].is_number_integer() ? (*magic)[i].get<std::int32_t>() : 0;
    return owned;
}

// The account's session, when it is online and has been seen at the flea market.
Session* sessionOf(std::int32_t accountId) {
    const auto found = state().sellers.find(accountId);
    if (found == state().sellers.end()) return nullptr;
    Session* session = World::instance().session(found->second);
    return session && session->player == accountId ? session : nullptr;
}

void seen(const Session& session) {
    if (session.player != 0) state().sellers[session.player] = session.number();
}

std::string saleNotice(const std::string& buyer, const std::string& item, std::int64_t gold, std::int64_t stone) {
    std::string price;
    if (gold > 0) price = std::to_string(gold) + words(" gold", " vàng");
    if (stone > 0) price += (price.empty() ? "" : words(" and ", " và ")) + std::to_string(stone) + words(" stone", " đá");
    return words(buyer + " bought your " + item + " for " + price + ".", buyer + " đã mua " + item + " của bạn với giá " + price + ".");
}

// The listing's seller paid and told (when online).
void paySeller(Account& seller, const answers::Listing& listing, const std::string& buyer) {
    seller.gold += listing.gold;
    seller.stone += listing.stone;
    state().onSaleSince.erase({seller.id, listing.id});
    if (Session* session = sessionOf(seller.id)) {
        const Speaking speaking(*session);
        session->send(answers::sold(listing.id, saleNotice(buyer, inLanguage(listing).goods.name, listing.gold, listing.stone),
                                    listing.gold, listing.stone));
    }
}

// ---- the flea market

void getItemList(Session& session, Message& request) {
    if (!accounts::of(session)) return;
    const std::int8_t type = request.readByte();
    std::vector<answers::Listing> shown;
    for (const auto& listing : standinListings())
        if (listing.goods.type == type) shown.push_back(inLanguage(listing));
    for (Account* seller : accounts::every()) {
        const json* list = findListings(*seller);
        if (!list) continue;
        for (const auto& entry : *list)
            if (auto listing = listingOf(*seller, entry); listing && listing->goods.type == type) shown.push_back(*listing);
    }
    seen(session);
    session.send(answers::listings(type, shown));
}

void invite(Session& session) {
    auto& s = state();
    if (!s.invited.insert(session.number()).second) return;
    for (const auto& n : social::neighbours()) {
        if (n.name != kInviter || !n.online) continue;
        const std::int32_t key = s.nextKey++;
        s.invitations[session.number()] = {key, n};
        session.send(answers::invitation(key, n.id, n.name + session.words(" would like to trade with you.", " muốn giao dịch với bạn.")));
        return;
    }
}

void submitItem(Session& session, Message& request) {
    Account* account = accounts::of(session);
    if (!account) return;
    const std::int32_t inventoryId = request.readInt();
    const std::int32_t stone = request.readInt();  // stone before gold
    const std::int32_t gold = request.readInt();
    const auto refuse = [&session](const std::string& reason) { session.send(answers::listingRefused(53, reason)); };
    if (gold < 0 || stone < 0 || (gold == 0 && stone == 0)) return refuse(words("Name a price in gold or stone.", "Hãy đặt giá bằng vàng hoặc đá."));
    const auto owned = ownedById(*account, inventoryId);
    if (!owned) return refuse(words("You do not have that item.", "Bạn không có món đồ đó."));
    if (owned->worn) return refuse(words("Take it off before you sell it.", "Hãy tháo ra trước khi bán."));
    const auto taken = shop::take(*account, inventoryId, owned->count);  // a stack goes whole
    if (!taken) return refuse(words("You do not have that item.", "Bạn không có món đồ đó."));
    json entry{{"inventory", inventoryId}, {"item", taken->item.id}, {"count", taken->count}, {"gold", gold}, {"stone", stone}};
    keepUpgrade(entry, *taken);
    listingsOf(*account).push_back(std::move(entry));
    accounts::save();
    seen(session);
    session.send(answers::listed(inventoryId));
    invite(session);
}

void cancelItem(Session& session, Message& request) {
    Account* account = accounts::of(session);
    if (!account) return;
    const std::int32_t inventoryId = request.readInt();
    json& list = listingsOf(*account);
    const auto entry = std::find_if(list.begin(), list.end(), [&](const json& e) { return e.value("inventory", 0) == inventoryId; });
    const auto item = entry == list.end() ? std::nullopt : listedItem(*entry, inventoryId);
    if (!item) {
        session.send(answers::listingRefused(54, words("That is not on the market.", "Món này không có trên chợ.")));
        return;
    }
    shop::putBack(*account, *item);
    list.erase(entry);
    state().onSaleSince.erase({account->id, inventoryId});
    accounts::save();
    session.send(answers::withdrawn(inventoryId));
}

void buyItem(Session& session, Message& request) {
    Account* buyer = accounts::of(session);
    if (!buyer) return;
    const std::int32_t id = request.readInt();
    const std::int32_t stone = request.readInt();  // stone before gold
    const std::int32_t gold = request.readInt();

    // Who sells it: a stand-in player, or another account.
    auto& standin = standinListings();
    const auto fromStandin = std::find_if(standin.begin(), standin.end(), [id](const answers::Listing& l) { return l.id == id; });
    std::optional<answers::Listing> listing;
    Account* seller = nullptr;
    json sold;  // an account's listing as it was kept
    if (fromStandin != standin.end()) {
        listing = inLanguage(*fromStandin);
    } else {
        for (Account* account : accounts::every()) {
            const json* list = account == buyer ? nullptr : findListings(*account);
            if (!list) continue;
            const auto entry = std::find_if(list->begin(), list->end(), [id](const json& e) { return e.value("inventory", 0) == id; });
            if (entry == list->end() || !(listing = listingOf(*account, *entry))) continue;
            seller = account;
            sold = *entry;
            break;
        }
    }
    if (!listing) {
        const json* own = findListings(*buyer);
        const bool mine = own && std::any_of(own->begin(), own->end(), [id](const json& e) { return e.value("inventory", 0) == id; });
        session.send(answers::buyRefused(mine ? words("That is your own listing.", "Đây là món hàng của chính bạn.") : words("That is no longer on the market.", "Món này không còn trên chợ nữa.")));
        return;
    }
    if (listing->gold != gold || listing->stone != stone) return session.send(answers::buyRefused(words("The price has changed.", "Giá đã thay đổi.")));
    if (buyer->gold < gold) return session.send(answers::buyRefused(words("You do not have enough gold.", "Bạn không đủ vàng.")));
    if (buyer->stone < stone) return session.send(answers::buyRefused(words("You do not have enough stone.", "Bạn không đủ đá.")));

    buyer->gold -= gold;
    buyer->stone -= stone;
    if (seller) {
        json& list = listingsOf(*seller);
        list.erase(std::find_if(list.begin(), list.end(), [id](const json& e) { return e.value("inventory", 0) == id; }));
        paySeller(*seller, *listing, buyer->name);
    } else {
        standin.erase(fromStandin);
    }
    // The copy keeps its id, unless the buyer's bag holds that id already (a stand-in listing made
    // anew after a restart): then it takes a new one.
    const Item item = *shop::catalogueItem(listing->goods.imageId);
    std::int32_t copy = id;
    if (ownedById(*buyer, id)) {
        copy = shop::give(*buyer, item.id, listing->goods.count)->inventoryId;
    } else if (const auto upgraded = seller ? listedItem(sold, id) : std::nullopt) {
        shop::putBack(*buyer, *upgraded);
    } else {
        shop::putBack(*buyer, {id, item, false, listing->goods.count});
    }
    accounts::save();
    seen(session);
    session.send(answers::bought(copy, listing->goods, gold, stone));
}

// The stand-in buyers take what is priced at no more than the shop asks.
void sellCheapListings(World::Clock::time_point now) {
    auto& s = state();
    const auto buyers = social::neighbours();
    bool sold = false;
    for (const auto& [accountId, number] : s.sellers) {
        Account* account = accounts::byId(accountId);
        if (!account || !sessionOf(accountId) || !findListings(*account)) continue;
        json& list = listingsOf(*account);
        for (auto entry = list.begin(); entry != list.end();) {
            const auto listing = listingOf(*account, *entry);
            const auto item = listing ? shop::catalogueItem(listing->goods.imageId) : std::nullopt;
            if (!item || inStone(listing->gold, listing->stone) > inStone(item->gold, item->stone)) {
                ++entry;  // dearer than the shop: it waits
                continue;
            }
            const auto since = s.onSaleSince.try_emplace({accountId, listing->id}, now).first->second;
            if (now - since < kSaleDelay) {
                ++entry;
                continue;
            }
            entry = list.erase(entry);
            paySeller(*account, *listing, buyers[static_cast<std::size_t>(listing->id) % buyers.size()].name);
            sold = true;
        }
    }
    if (sold) accounts::save();
}

// ---- trade

Trade* tradeOf(const Session& session, std::int32_t key) {
    const auto found = state().trades.find(session.number());
    return found != state().trades.end() && found->second.key == key ? &found->second : nullptr;
}

// Both sides get the opening; the stand-in partner puts his offer in at once.
void openTrade(Session& session, const Account& account, std::int32_t key, const social::Neighbour& partner) {
    // A hat the player's character can wear: one for either gender or for the character's own.
    std::vector<Item> hats;
    for (const Item& hat : shop::catalogueOfType(kHat))
        if (hat.gender == -1 || hat.gender == characters::gender(account)) hats.push_back(hat);
    if (hats.empty()) return;
    Trade trade;
    trade.key = key;
    trade.partner = partner;
    trade.hat = hats[static_cast<std::size_t>(partner.id) % hats.size()];
    session.send(answers::tradeOpened(key, account.id, account.name, partner.id, partner.name));
    const answers::Goods goods = goodsOf(trade.hat, 1);
    session.send(answers::offerConfirmed(partner.id, 0, kPartnerStone, kFirstPartnerItem + key, &goods));
    state().trades[session.number()] = std::move(trade);
}

void requireTransaction(Session& session, Message& request) {
    Account* account = accounts::of(session);
    if (!account) return;
    const auto partner = neighbour(request.readInt());
    if (!partner || !partner->online || state().trades.count(session.number())) {
        session.send(answers::tradeAskRefused());
        return;
    }
    const std::int32_t key = state().nextKey++;
    session.send(answers::tradeAsked(key));
    openTrade(session, *account, key, *partner);
}

void acceptTransaction(Session& session, Message& request) {
    Account* account = accounts::of(session);
    if (!account) return;
    const std::int32_t key = request.readInt();
    const bool accepted = request.readBool() != 0;
    auto& invitations = state().invitations;
    const auto found = invitations.find(session.number());
    if (found == invitations.end() || found->second.key != key) return;
    const social::Neighbour partner = found->second.partner;
    invitations.erase(found);
    if (accepted && !state().trades.count(session.number())) openTrade(session, *account, key, partner);
}

// Why the offer cannot stand, or nothing when it can.
std::optional<std::string> offerProblem(Account& account, const Trade& trade) {
    if (trade.gold < 0 || trade.stone < 0) return words("An offer cannot be less than nothing.", "Lời đề nghị không thể nhỏ hơn không.");
    if (trade.gold > account.gold) return words("You do not have that much gold.", "Bạn không có nhiều vàng như vậy.");
    if (trade.stone > account.stone) return words("You do not have that much stone.", "Bạn không có nhiều đá như vậy.");
    if (trade.inventoryId == -1) return std::nullopt;
    const auto owned = ownedById(account, trade.inventoryId);
    if (!owned) return words("You do not have that item.", "Bạn không có món đồ đó.");
    if (owned->worn) return words("Take it off before you trade it.", "Hãy tháo ra trước khi giao dịch.");
    if (trade.count < 1 || trade.count > owned->count || (owned->item.type != kMagicStone && trade.count != 1))
        return words("You do not have that many.", "Bạn không có nhiều như vậy.");
    return std::nullopt;
}

void withdrawOffer(Session& session, const Account& account, Trade& trade, const std::optional<std::string>& why) {
    trade.offered = false;
    if (why) session.send(Msg(10).utf(*why));
    session.send(answers::offerWithdrawn(account.id));
}

void confirmItem(Session& session, Message& request) {
    Account* account = accounts::of(session);
    if (!account) return;
    const std::int32_t key = request.readInt();
    Trade* trade = tradeOf(session, key);
    if (!trade) return session.send(answers::tradeLeft(key));  // no such trade (any more): it is over
    if (request.readBool() == 0) return withdrawOffer(session, *account, *trade, std::nullopt);
    trade->gold = request.readLong();
    trade->stone = request.readLong();
    trade->inventoryId = request.readInt();
    trade->count = request.readInt();
    if (const auto problem = offerProblem(*account, *trade)) return withdrawOffer(session, *account, *trade, problem);
    trade->offered = true;
    session.send(answers::offerConfirmed(account->id, trade->gold, trade->stone, trade->inventoryId, nullptr));
}

void confirmTransaction(Session& session, Message& request) {
    Account* account = accounts::of(session);
    if (!account) return;
    const std::int32_t key = request.readInt();
    Trade* trade = tradeOf(session, key);
    if (!trade) return session.send(answers::tradeLeft(key));
    if (!trade->offered) return session.send(answers::offerWithdrawn(account->id));  // no offer stands to trade
    // The bag and the balances may have changed since the offer stood.
    if (const auto problem = offerProblem(*account, *trade)) return withdrawOffer(session, *account, *trade, problem);
    session.send(answers::tradeConfirmed(account->id));
    session.send(answers::tradeConfirmed(trade->partner.id));
    account->gold -= trade->gold;
    account->stone += kPartnerStone - trade->stone;
    if (trade->inventoryId != -1) shop::take(*account, trade->inventoryId, trade->count);
    const auto received = shop::give(*account, trade->hat.id, 1);
    accounts::save();
    const answers::Goods goods = goodsOf(trade->hat, 1);
    session.send(answers::tradeDone(account->gold, account->stone, received->inventoryId, &goods, trade->inventoryId,
                                    trade->inventoryId == -1 ? 0 : trade->count));
    state().trades.erase(session.number());
}

void leaveTransaction(Session& session, Message& request) {
    if (tradeOf(session, request.readInt())) state().trades.erase(session.number());
}

void chatTransaction(Session& session, Message& request) {
    const Account* account = accounts::of(session);
    if (!account || !tradeOf(session, request.readInt())) return;
    session.send(Msg(kMarket).byte(67).i32(account->id).utf(request.readUTF()));  // the line, as both sides get it
}

const Area marketArea([](World& world) {
    world.on(kMarket, 53, submitItem);
    world.on(kMarket, 54, cancelItem);
    world.on(kMarket, 55, buyItem);
    world.on(kMarket, 56, getItemList);
    world.on(kMarket, 60, requireTransaction);
    world.on(kMarket, 61, acceptTransaction);
    world.on(kMarket, 62, confirmItem);
    world.on(kMarket, 63, confirmTransaction);
    world.on(kMarket, 64, leaveTransaction);
    world.on(kMarket, 67, chatTransaction);
    world.onTick(sellCheapListings);
    world.onClosed([](Session& session) {
        auto& s = state();
        s.trades.erase(session.number());
        s.invitations.erase(session.number());
        s.invited.erase(session.number());
    });
});

}  // namespace

void reset() { state() = State{}; }

}  // namespace tavix::standin::flea_market
