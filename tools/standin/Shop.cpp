/*
 * Answers the shop requests (list, buy, sell, wear, take off, change money) and holds the bag
 * operations that handlers and other callers share. Catalogue items come from the world file; a
 * bag is JSON in the account's "bag" area, holding only item ids, counts and upgrades. What a
 * player sees is put together from both each time it is asked for. Handlers check the whole
 * request first, then change the bag and the balances, save, and answer. The shared bag functions
 * change the account in memory without saving, so their caller must call accounts::save() once its
 * whole change is done.
 */
#include "standin/Shop.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "standin/Characters.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace tavix::standin::shop {
namespace {

using platform::Json;
using nlohmann::json;

constexpr std::int8_t kShopCommand = 46;
// The highest type the catalogue admits and the one type that stacks: any number of the same stone
// share one bag entry, while each piece of gear has its own entry. It cannot be worn either.
constexpr std::int32_t kMagicStone = 4;
constexpr std::int32_t kStarterStaff = 81;  // the oak staff, worn
constexpr std::int32_t kStarterHat = 61;    // the wizard hat

// ---- the catalogue

// The world file's items, named and described in the language being spoken (an entry's "vi"
// holds its Vietnamese name and description).
std::vector<answers::Item> readCatalogue(bool vietnamese) {
    // Stays empty when the file gives no item list. As catalogue() keeps the result, nothing can
    // then be listed, bought or shown until a restart.
    std::vector<answers::Item> out;
    const auto world = Json::readFile(TAVIX_WORLD_FILE);
    if (!world || !world->is_object() || !world->contains("items") || !(*world)["items"].is_array()) {
        platform::consoleWarning(std::string("tavix-standin: no items in ") + TAVIX_WORLD_FILE);
        return out;
    }
    for (const auto& entry : (*world)["items"]) {
        if (!entry.is_object()) continue;
        const auto id = static_cast<std::int32_t>(Json::intAt(entry, "id"));
        const auto type = static_cast<std::int32_t>(Json::intAt(entry, "type"));
        // Ids start above 0 because 0 serves here as "none": a bag entry without an item, an
        // upgrade without a look, an owned item without an original id.
        if (id <= 0 || type < 0 || type > kMagicStone) continue;  // the figure's parts are not sold
        answers::Item item;
        item.id = id;
        item.type = type;
        // Name and description both come from the chosen object. The numbers below are read from
        // the entry itself, so they are the same in both languages.
        const json& own = vietnamese && entry.contains("vi") ? entry["vi"] : entry;
        item.name = Json::stringAt(own, "name");
        item.gender = static_cast<std::int8_t>(Json::intAt(entry, "gender", -1));
        item.level = static_cast<std::int32_t>(Json::intAt(entry, "level"));
        item.gold = static_cast<std::int32_t>(Json::intAt(entry, "gold"));
        item.stone = static_cast<std::int32_t>(Json::intAt(entry, "stone"));
        item.description = Json::stringAt(own, "description");
        const json stats = entry.value("stats", json::object());
        std::size_t i = 0;
        // The order of these names fixes each stat's place in item.stats, so changing it would
        // change what every stat means to the code that reads the array.
        for (const char* name : {"attack", "defend", "accuracy", "strength", "hp", "evade"})
            item.stats[i++] = static_cast<std::int32_t>(Json::intAt(stats, name));
        out.push_back(std::move(item));
    }
    return out;
}

// Both languages are read at the first call and never changed afterwards, so pointers into these
// vectors stay good until the program ends. A change to the world file shows only after a restart.
const std::vector<answers::Item>& catalogue() {
    static const std::vector<answers::Item> english = readCatalogue(false), vietnamese = readCatalogue(true);
    return speaksVietnamese() ? vietnamese : english;
}

// The world's item of that id, found without a walk over the catalogue (a bag of thousands of
// items is presented item by item); nullptr when the world has none.
const answers::Item* findInCatalogue(std::int32_t itemId) {
    // One index serves both languages. It is built from whichever is spoken at the first call, and
    // it fits the other because both lists come from the same file through the same filter, which
    // puts an item at the same position in each. A filter that depended on the language would
    // break this.
    static const std::unordered_map<std::int32_t, std::size_t> byId = [] {
        std::unordered_map<std::int32_t, std::size_t> index;
        for (std::size_t i = 0; i < catalogue().size(); ++i) index.emplace(catalogue()[i].id, i);  // the first of an id
        return index;
    }();
    const auto found = byId.find(itemId);
    return found == byId.end() ? nullptr : &catalogue()[found->second];
}

// ---- the bag: {"next": id, "items": [{"inventory", "item", "worn", "count"}]}

std::int32_t firstInventoryId(const Account& account) {
    // Gives each account a block of ids. The remainder is taken before the multiplication: an
    // account 2 above the first one starts 2 * kInventoryIdsPerAccount after kFirstInventoryId.
    // The remainder also keeps the blocks within kInventoryIdRanges, whatever the account's id,
    // and ids below the first account count as the first.
    return kFirstInventoryId + std::max(0, account.id - accounts::kFirstId) % kInventoryIdRanges * kInventoryIdsPerAccount;
}

// Returns the live JSON, made on first use, so changes through the reference change the account.
// Code that needs a bag goes through here rather than reading the area directly, or a new
// character would have none.
json& bagArea(Account& account) {
    json& area = account.areas["bag"];
    if (!area.is_object()) {  // a new character's: the boss passport, the oak staff on, the wizard hat
        const std::int32_t first = firstInventoryId(account);
        const auto entry = [first](std::int32_t offset, std::int32_t item, bool worn) {
            return json{{"inventory", first + offset}, {"item", item}, {"worn", worn}, {"count", 1}};
        };
        // The three starting pieces take offsets 0 to 2, so the next free id is first + 3.
        area = {{"next", first + 3},
                {"items", json::array({entry(0, characters::kPassportItemId, false), entry(1, kStarterStaff, true),
                                       entry(2, kStarterHat, false)})}};
    }
    return area;
}

// The pointer goes straight into the bag's array. Adding or erasing an entry can invalidate it, so
// look the entry up again after give, take, putBack or useUp.
json* ownedEntry(Account& account, std::int32_t inventoryId) {
    for (auto& entry : bagArea(account)["items"])
        if (entry.value("inventory", 0) == inventoryId) return &entry;
    return nullptr;
}

// Reads what upgradeJson writes, so the field names must match. An entry without an upgrade gives
// a default one, and a magic list that is short or holds something other than integers leaves
// those slots at their defaults.
Upgrade upgradeIn(const json& entry) {
    Upgrade upgrade;
    const auto found = entry.find("upgrade");
    if (found == entry.end() || !found->is_object()) return upgrade;
    const json& stored = *found;
    upgrade.look = stored.value("look", 0);
    upgrade.level = stored.value("level", 0);
    upgrade.strengthen = stored.value("strengthen", 0);
    const auto magic = stored.find("magic");
    if (magic == stored.end() || !magic->is_array()) return upgrade;
    for (std::size_t i = 0; i < upgrade.magic.size() && i < magic->size(); ++i)
        if ((*magic)[i].is_number_integer()) upgrade.magic[i] = (*magic)[i].get<std::int32_t>();
    return upgrade;
}

json upgradeJson(const Upgrade& upgrade) {
    return {{"look", upgrade.look},
            {"level", upgrade.level},
            {"strengthen", upgrade.strengthen},
            {"magic", json::array({upgrade.magic[0], upgrade.magic[1], upgrade.magic[2], upgrade.magic[3]})}};
}

// The entry's item as the answers show it, the upgrade applied.
std::optional<answers::Owned> presented(const json& entry, const Upgrade& upgrade) {
    // Takes the upgrade as an argument instead of reading it from the entry, which lets
    // withUpgrade show a result that has not been stored.
    const answers::Item* item = findInCatalogue(entry.value("item", 0));
    if (!item) return std::nullopt;
    answers::Owned out{entry.value("inventory", 0), *item, entry.value("worn", false), entry.value("count", 1)};
    // Priced from the entry's own item before a look or level is applied, so upgrades do not alter
    // this price.
    out.price = salePrice(*item);
    // A look replaces only the id and the name; type, gender and stats stay those of the own item.
    // originalId then remembers the own id, and putBack relies on it to undo the disguise.
    if (upgrade.look > 0 && upgrade.look != item->id) {
        if (const answers::Item* look = findInCatalogue(upgrade.look)) {
            out.item.id = look->id;
            out.item.name = look->name;
            out.originalId = item->id;
        }
    }
    if (upgrade.level > 0) out.item.level = upgrade.level;
    out.strengthen = upgrade.strengthen;
    // Strengthening raises only stats the item already has. With attack 10, defend 0 and
    // strengthen 2, attack becomes 10 + 2 * kStrengthenStep and defend stays 0.
    for (auto& stat : out.item.stats)
        if (stat != 0) stat += kStrengthenStep * upgrade.strengthen;
    out.magic = upgrade.magic;
    return out;
}

std::optional<answers::Owned> owned(const json& entry) { return presented(entry, upgradeIn(entry)); }

std::int64_t& balance(Account& account, bool gold) { return gold ? account.gold : account.stone; }

// ---- requests

void loadShop(Session& session, Message& request) {
    const std::int8_t type = request.readByte();
    const std::int8_t offset = request.readByte();
    const std::int8_t limit = request.readByte();
    const std::vector<answers::Item> ofType = catalogueOfType(type);
    std::vector<answers::Item> page;
    // Negative offsets and limits count as 0. Offset 10 with limit 5 gives positions 10 to 14 of
    // that type, fewer at the end of the list, and an offset past the end gives an empty page.
    for (std::size_t i = std::max<int>(offset, 0); i < ofType.size() && page.size() < static_cast<std::size_t>(std::max<int>(limit, 0)); ++i)
        page.push_back(ofType[i]);
    Msg answer = answers::catalogue(type, page);
    session.send(answer);
}

void buyItem(Session& session, Message& request) {
    Account* account = accounts::of(session);
    // A session with no account gets no answer at all; the other handlers that need an account do
    // the same.
    if (!account) return;
    const std::int32_t count = request.readInt();
    std::vector<std::tuple<std::int8_t, std::int32_t, std::int32_t>> entries;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int8_t moneyType = request.readByte();
        const std::int32_t itemId = request.readInt();
        const std::int32_t amount = request.readInt();
        entries.emplace_back(moneyType, itemId, amount);
    }
    // Priced whole first: a purchase the player cannot pay changes nothing.
    std::int64_t goldSpent = 0, stoneSpent = 0;
    for (const auto& [moneyType, itemId, amount] : entries) {
        const auto item = catalogueItem(itemId);
        // Only stones may be bought several at a time; each piece of gear needs its own line in
        // the request. This check also guarantees that give() below finds every item, which is why
        // its result is used there without a test.
        if (!item || amount < 1 || (item->type != kMagicStone && amount != 1)) {
            session.send(answers::buyRefused(words("That is not for sale.", "Món này không bán.")));
            return;
        }
        const bool inGold = moneyType == 0;
        (inGold ? goldSpent : stoneSpent) += std::int64_t{inGold ? item->gold : item->stone} * amount;
    }
    if (goldSpent > account->gold) {
        session.send(answers::buyRefused(words("You do not have enough gold.", "Bạn không đủ vàng.")));
        return;
    }
    if (stoneSpent > account->stone) {
        session.send(answers::buyRefused(words("You do not have enough stone.", "Bạn không đủ đá.")));
        return;
    }
    // The answer carries both sums as 32-bit numbers, so a larger purchase is refused before
    // anything is taken, even if the player could pay it.
    if (goldSpent > std::numeric_limits<std::int32_t>::max() || stoneSpent > std::numeric_limits<std::int32_t>::max()) {
        session.send(answers::buyRefused(words("That is too much at once.", "Mua một lần nhiều quá.")));
        return;
    }
    account->gold -= goldSpent;
    account->stone -= stoneSpent;
    std::vector<answers::Owned> bought;
    for (const auto& [moneyType, itemId, amount] : entries) {
        auto entry = give(*account, itemId, amount);
        // For a stone, give() returns the whole stack: buying 3 with 5 already in the bag returns
        // 8, and the answer must say 3.
        entry->count = amount;  // the answer names how many were added
        bought.push_back(*entry);
    }
    accounts::save();
    session.send(answers::bought(static_cast<std::int32_t>(stoneSpent), static_cast<std::int32_t>(goldSpent), bought));
}

void sellItem(Session& session, Message& request) {
    Account* account = accounts::of(session);
    if (!account) return;
    const std::int32_t inventoryId = request.readInt();
    const std::int32_t amount = request.readInt();
    json* entry = ownedEntry(*account, inventoryId);
    if (!entry || !owned(*entry)) {
        session.send(answers::sellRefused(words("You do not have that item.", "Bạn không có món đồ đó.")));
        return;
    }
    // The boss gate asks for a passport: the last one is not bought.
    const auto kept = owned(*entry);
    // Checked before take(), which would already have removed the passport. kept is a copy, so it
    // does not depend on the entry staying in the bag.
    if (kept->item.id == characters::kPassportItemId && amount >= kept->count) {
        session.send(answers::sellRefused(session.words("Keep your last boss passport: the boss gate asks for it.",
                                                        "Hãy giữ lại hộ chiếu săn boss cuối cùng: cổng boss cần đến nó.")));
        return;
    }
    const auto sold = take(*account, inventoryId, amount);  // a worn piece is taken off as it goes
    if (!sold) {
        session.send(answers::sellRefused(words("You do not have that many.", "Bạn không có nhiều như vậy.")));
        return;
    }
    // The price its answers showed, for each one sold.
    const auto price = static_cast<std::int32_t>(
        std::min<std::int64_t>(std::int64_t{sold->shownPrice()} * amount, std::numeric_limits<std::int32_t>::max()));
    // Sales are paid in stone, also for items that were bought with gold.
    account->stone += price;
    accounts::save();
    session.send(answers::sold(inventoryId, price, amount));
}

void equipGear(Session& session, Message& request) {
    Account* account = accounts::of(session);
    if (!account) return;
    const std::int32_t inventoryId = request.readInt();
    json* entry = ownedEntry(*account, inventoryId);
    const auto item = entry ? owned(*entry) : std::nullopt;
    if (!item) {
        session.send(answers::equipRefused(inventoryId, words("You do not have that item.", "Bạn không có món đồ đó.")));
        return;
    }
    if (item->item.type == kMagicStone) {
        session.send(answers::equipRefused(inventoryId, words("A magic stone is not worn.", "Đá ma thuật không mặc lên người được.")));
        return;
    }
    // Compares the level as shown, so a level set by an upgrade replaces the catalogue's
    // requirement.
    if (item->item.level > characters::level(*account)) {
        session.send(answers::equipRefused(inventoryId, words("You need level " + std::to_string(item->item.level) + " for this.",
                                                                    "Bạn cần đạt cấp " + std::to_string(item->item.level) + " để dùng món này.")));
        return;
    }
    // Gender -1 marks a piece that either gender may wear; it is also what readCatalogue gives an
    // item without a gender.
    if (item->item.gender != -1 && item->item.gender != characters::gender(*account)) {
        session.send(answers::equipRefused(inventoryId, words("This is made for the other gender.", "Món này dành cho giới tính kia.")));
        return;
    }
    // Keeps at most one worn piece per type. The loop clears the chosen piece too, so its own flag
    // must be set after the loop. Types are compared by each entry's own item, which a look does
    // not change.
    for (auto& other : bagArea(*account)["items"]) {
        const auto kind = catalogueItem(other.value("item", 0));
        if (kind && kind->type == item->item.type) other["worn"] = false;
    }
    (*entry)["worn"] = true;
    accounts::save();
    session.send(answers::equipped(inventoryId, totals(*account)));
}

void unEquipGear(Session& session, Message& request) {
    Account* account = accounts::of(session);
    if (!account) return;
    const std::int32_t inventoryId = request.readInt();
    json* entry = ownedEntry(*account, inventoryId);
    // An unknown id and a piece that is not worn get the same refusal, and nothing is saved.
    if (!entry || !entry->value("worn", false)) {
        session.send(answers::unequipRefused(inventoryId));
        return;
    }
    (*entry)["worn"] = false;
    accounts::save();
    session.send(answers::unequipped(inventoryId, totals(*account)));
}

void exchange(Session& session, Message& request) {
    Account* account = accounts::of(session);
    if (!account) return;
    const std::int8_t direction = request.readByte();  // 0 gold to stone, 1 stone to gold
    const std::int64_t amount = request.readLong();
    const bool fromGold = direction == 0;
    // The balance checked is that of the money being given away: gold for direction 0, stone for
    // any other value.
    if (amount < 1 || amount > balance(*account, fromGold)) {
        session.send(Msg(10).utf(fromGold ? words("You do not have that much gold.", "Bạn không có nhiều vàng như vậy.") : words("You do not have that much stone.", "Bạn không có nhiều đá như vậy.")));
        return;
    }
    // A smaller amount would divide to zero gold, so it is refused with the rate instead.
    if (!fromGold && amount < kStoneToGold) {
        session.send(Msg(10).utf(words("One gold costs " + std::to_string(kStoneToGold) + " stone.",
                                       "Một vàng giá " + std::to_string(kStoneToGold) + " đá.")));
        return;
    }
    if (fromGold) {
        account->gold -= amount;
        account->stone += amount * kGoldToStone;
    } else {
        // Only whole multiples of the rate are charged. Offering 2 * kStoneToGold plus a smaller
        // remainder costs 2 * kStoneToGold, yields 2 gold and leaves the remainder with the
        // player.
        account->stone -= amount - amount % kStoneToGold;
        account->gold += amount / kStoneToGold;
    }
    accounts::save();
    session.send(answers::exchanged(account->gold, account->stone));
}

// The five shop requests share one command and are told apart by the second number; the money
// exchange is registered under a command alone.
const Area shopArea([](World& world) {
    world.on(kShopCommand, 1, loadShop);
    world.on(kShopCommand, 2, buyItem);
    world.on(kShopCommand, 3, sellItem);
    world.on(kShopCommand, 5, equipGear);
    world.on(kShopCommand, 6, unEquipGear);
    world.on(79, exchange);
});

}  // namespace

// Keeps the catalogue's order, which loadShop's offsets count in.
std::vector<answers::Item> catalogueOfType(std::int32_t type) {
    std::vector<answers::Item> out;
    for (const auto& item : catalogue())
        if (item.type == type) out.push_back(item);
    return out;
}

// Half of the item's full price counted in stone, with gold converted at kGoldToStone. An item
// costing 100 stone and no gold gives 50; one costing 1 stone would round down to 0 and is raised
// to 1. The sum is done in 64 bits so that the conversion cannot overflow before the clamp.
std::int32_t salePrice(const answers::Item& item) {
    const std::int64_t price = (std::int64_t{item.stone} + std::int64_t{item.gold} * kGoldToStone) / 2;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(price, 1, std::numeric_limits<std::int32_t>::max()));
}

std::optional<answers::Item> catalogueItem(std::int32_t itemId) {
    if (const answers::Item* item = findInCatalogue(itemId)) return *item;
    return std::nullopt;
}

// Entries whose item is not in the catalogue are left out of the list but stay stored, so they
// show again if the world file regains the item.
std::vector<answers::Owned> bag(Account& account) {
    std::vector<answers::Owned> out;
    for (const auto& entry : bagArea(account)["items"])
        if (auto item = owned(entry)) out.push_back(*item);
    return out;
}

answers::PlayerStats totals(Account& account) { return totals(bag(account)); }

answers::PlayerStats totals(const std::vector<answers::Owned>& owned) { return answers::totals(kBaseStats, owned); }

// Builds the gender followed by a type and id pair for each worn piece, in bag order. Gender 1
// wearing a type 2 piece shown as id 61 gives "1_2_61". The id is the shown one, so a look changes
// the avatar.
std::string avatarOf(Account& account) {
    std::string look = std::to_string(characters::gender(account));
    for (const auto& owned : bag(account))
        if (owned.worn && owned.item.type != kMagicStone)
            look += "_" + std::to_string(owned.item.type) + "_" + std::to_string(owned.item.id);
    return look;
}

// Removes count of an entry and returns them as they were shown, or changes nothing and returns
// nullopt when the id is unknown, the count is below 1 or above what is held, or more than one of
// a piece of gear is asked for. Taking 2 from a stack of 5 leaves 3; taking all 5 removes the
// entry.
std::optional<answers::Owned> take(Account& account, std::int32_t inventoryId, std::int32_t count) {
    auto& items = bagArea(account)["items"];
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (it->value("inventory", 0) != inventoryId) continue;
        // Copied before the entry is changed or erased, so the result keeps the upgrade and the
        // inventory id that putBack needs.
        auto taken = owned(*it);
        if (!taken || count < 1 || count > taken->count || (taken->item.type != kMagicStone && count != 1))
            return std::nullopt;
        if (taken->count > count) {
            (*it)["count"] = taken->count - count;
        } else {
            items.erase(it);
        }
        taken->worn = false;
        taken->count = count;
        return taken;
    }
    return std::nullopt;
}

// The reverse of take(), also for an item that came from elsewhere. Stones join a stack the bag
// already has, and their own inventory id is then dropped; anything else comes back under the id
// it carries, not worn.
void putBack(Account& account, const answers::Owned& taken) {
    json& area = bagArea(account);
    if (taken.item.type == kMagicStone) {
        for (auto& entry : area["items"]) {
            if (entry.value("item", 0) != taken.item.id) continue;
            entry["count"] = entry.value("count", 0) + taken.count;
            return;
        }
    }
    // Its own catalogue item again, with its upgrade: the look, the level, the strengthening and the magic.
    const std::int32_t own = taken.originalId != 0 ? taken.originalId : taken.item.id;
    const auto base = catalogueItem(own);
    json entry{{"inventory", taken.inventoryId}, {"item", own}, {"worn", false}, {"count", taken.count}};
    // Works the stored upgrade back out of the shown item. With a catalogue level of 5, a shown
    // level of 8 is stored as 8, while a shown 5 is stored as 0, meaning the catalogue's own. The
    // raised stats need no storing, since presented() works them out again from the strengthening.
    const Upgrade upgrade{taken.originalId != 0 ? taken.item.id : 0,
                          base && base->level != taken.item.level ? taken.item.level : 0, taken.strengthen, taken.magic};
    if (upgrade.look != 0 || upgrade.level != 0 || upgrade.strengthen != 0 || upgrade.magic != std::array<std::int32_t, 4>{})
        entry["upgrade"] = upgradeJson(upgrade);
    area["items"].push_back(entry);
    // An id of its own range the bag never handed out must not be handed out again.
    const std::int32_t first = firstInventoryId(account);
    // If next is first + 3 and the item returns with id first + 7, next becomes first + 8. Ids
    // outside the account's block, such as a bought listing's, leave next alone.
    if (taken.inventoryId >= first && taken.inventoryId - first < kInventoryIdsPerAccount &&
        area.value("next", first) <= taken.inventoryId)
        area["next"] = taken.inventoryId + 1;
}

// Works by item id, not inventory id, and looks only at the first matching entry: counts of
// separate entries are not added up. Using 5 of 5 removes the entry; asking for 6 returns false
// and changes nothing.
bool useUp(Account& account, std::int32_t itemId, std::int32_t count) {
    auto& items = bagArea(account)["items"];
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (it->value("item", 0) != itemId) continue;
        const std::int32_t left = it->value("count", 0) - count;
        if (left < 0) return false;
        if (left == 0) items.erase(it);
        else (*it)["count"] = left;
        return true;
    }
    return false;
}

// A copy as the player sees it, with look and upgrade applied; use ownCatalogueItem for the plain
// item underneath.
std::optional<answers::Owned> ownedItem(Account& account, std::int32_t inventoryId) {
    const json* entry = ownedEntry(account, inventoryId);
    return entry ? owned(*entry) : std::nullopt;
}

std::optional<answers::Item> ownCatalogueItem(Account& account, std::int32_t inventoryId) {
    const json* entry = ownedEntry(account, inventoryId);
    return entry ? catalogueItem(entry->value("item", 0)) : std::nullopt;
}

// An id the bag does not hold gives the same default as a piece without upgrades, so check
// ownership separately where the difference matters.
Upgrade upgradeOf(Account& account, std::int32_t inventoryId) {
    const json* entry = ownedEntry(account, inventoryId);
    return entry ? upgradeIn(*entry) : Upgrade{};
}

// Replaces the stored upgrade whole, so start from upgradeOf() to change a single field. An id the
// bag does not hold is ignored without a sign to the caller.
void storeUpgrade(Account& account, std::int32_t inventoryId, const Upgrade& upgrade) {
    json* entry = ownedEntry(account, inventoryId);
    if (!entry) return;
    (*entry)["upgrade"] = upgradeJson(upgrade);
}

// Shows what the piece would look like with this upgrade, leaving the bag as it is.
std::optional<answers::Owned> withUpgrade(Account& account, std::int32_t inventoryId, const Upgrade& upgrade) {
    const json* entry = ownedEntry(account, inventoryId);
    return entry ? presented(*entry, upgrade) : std::nullopt;
}

// Returns nullopt, with the bag unchanged, when the catalogue lacks the item. The count is stored
// as given, so callers must check it first, as buyItem does. A stone already held grows its stack,
// and the entry returned then carries the full count.
std::optional<answers::Owned> give(Account& account, std::int32_t itemId, std::int32_t count) {
    const auto item = catalogueItem(itemId);
    if (!item) return std::nullopt;
    json& area = bagArea(account);
    if (item->type == kMagicStone) {
        for (auto& entry : area["items"]) {
            if (entry.value("item", 0) != itemId) continue;
            entry["count"] = entry.value("count", 0) + count;
            return owned(entry);
        }
    }
    // The counter only moves forward, so the id of a piece that was sold is not handed out to a
    // new one.
    const std::int32_t inventoryId = area.value("next", firstInventoryId(account));
    area["next"] = inventoryId + 1;
    json entry = {{"inventory", inventoryId}, {"item", itemId}, {"worn", false}, {"count", count}};
    area["items"].push_back(entry);
    return owned(entry);
}

}  // namespace tavix::standin::shop
