// The stand-in's workshop: the four price lists, and what each upgrade does to an item of the
// bag (tools/standin/Shop.h keeps it): another look of the same type and gender, another
// required level (not the one it has) paid in stone or gold, one more strengthen level, an
// element's magic in a staff paid in stone and gold or with the element's card, and a reset
// with a reset card back to the catalogue's item, with its preview. What the player cannot pay,
// or what would change nothing, is refused and costs nothing.

#include "standin/Accounts.h"
#include "standin/Shop.h"
#include "support/TownMessages.h"
#include "support/WorkshopMessages.h"

#include <string>
#include <vector>

namespace tavix::standin {
namespace {

namespace workshopAnswers = testing::workshop;
using workshopAnswers::Price;

constexpr std::int8_t kShopCommand = 46;
// These three are also passed to the answers, which is why they have names.
constexpr std::int8_t kTransferClothes = 14, kTransferLevel = 15, kIncreaseStats = 16;
// Each upgrade and the reset refuse items of this type; addMagic does so by taking staffs only.
constexpr std::int32_t kMagicStone = 4;
constexpr std::int32_t kStaff = 0;
constexpr std::int32_t kResetCard = 200;
// A price is a pair, stone first and gold second, and both parts are paid together.
constexpr Price kClothesPrice{300, 5};
// The level transfer's base amount by item type (the entry's gold): a level costs the base plus
// 200 stone a level, or that stone at the configuration's ratio in gold.
const std::vector<Price> kLevelBases{{0, 300}, {0, 200}, {0, 150}, {0, 100}};
constexpr std::int8_t kHighestLevel = 12;
constexpr std::int64_t kStonePerLevel = 200;
// The index is the strengthen level the item has now, and the number of entries is the highest
// level it can reach: from 0 to 1 costs 400 stone and 10 gold, from 4 to 5 costs 2000 and 50, and
// at 5 there is no entry left.
const std::vector<Price> kStrengthenPrices{{400, 10}, {800, 20}, {1200, 30}, {1600, 40}, {2000, 50}};
// Indexed by the staff's present magic level in the same way, so a staff takes three steps at
// most, with cards too.
const std::vector<Price> kMagicPrices{{600, 20}, {1200, 40}, {2400, 80}};

// The item that is used up when an element's magic is paid with a card. 0 means the element is
// unknown, and addMagic relies on that to refuse such a request before anything is taken.
std::int32_t cardOf(std::int32_t element) {
    switch (element) {
        case 101: return 199;
        case 102: return 204;
        case 103: return 203;
        case 104: return 205;
        case 105: return 241;
        default: return 0;
    }
}

// Takes the price when the account can pay it whole; the reason it cannot, otherwise.
std::string pay(Account& account, std::int64_t stone, std::int64_t gold) {
    // Both balances are checked before either is touched, so an account with enough stone but too
    // little gold loses nothing. An exact balance is enough. An empty string means paid. Nothing
    // is saved here: the caller does that once the upgrade is stored.
    if (account.stone < stone) return words("You do not have enough stone.", "Bạn không đủ đá.");
    if (account.gold < gold) return words("You do not have enough gold.", "Bạn không đủ vàng.");
    account.stone -= stone;
    account.gold -= gold;
    return {};
}

// The price requests read nothing from the message and look up no account, so they are answered
// before a login too.
void clothesCost(Session& session, Message&) { session.send(workshopAnswers::clothesCost(kClothesPrice.first, kClothesPrice.second)); }
void levelCost(Session& session, Message&) { session.send(workshopAnswers::levelCost(kLevelBases, kHighestLevel)); }
void increaseStatsCost(Session& session, Message&) {
    session.send(workshopAnswers::increaseStatsCost(static_cast<std::int8_t>(kStrengthenPrices.size()), kStrengthenPrices));
}
void magicCost(Session& session, Message&) { session.send(workshopAnswers::magicCost(kMagicPrices)); }

// The upgrades share one order: read the fields as they were sent, check, pay, store, save,
// answer. A refusal comes before the payment or from the payment itself, so a refused request
// leaves the account and the item as they were.
void transferClothes(Session& session, Message& request) {
    Account* account = accounts::of(session);
    if (!account) return;
    const std::int32_t inventoryId = request.readInt();
    const std::int32_t targetId = request.readInt();
    const auto own = shop::ownCatalogueItem(*account, inventoryId);
    const auto target = shop::catalogueItem(targetId);
    shop::Upgrade upgrade = shop::upgradeOf(*account, inventoryId);
    // A stored look of 0 means the item still has its own, so its own id is compared with the
    // target then. Asking for the look it already shows is refused instead of charged.
    const std::int32_t look = upgrade.look > 0 ? upgrade.look : (own ? own->id : 0);
    if (!own || own->type == kMagicStone || !target || target->type != own->type || target->gender != own->gender ||
        targetId == look) {
        session.send(workshopAnswers::upgradeRefused(kTransferClothes, 0, 0, words("That look does not fit this item.", "Kiểu dáng đó không hợp với món đồ này.")));
        return;
    }
    if (const std::string refused = pay(*account, kClothesPrice.first, kClothesPrice.second); !refused.empty()) {
        session.send(workshopAnswers::upgradeRefused(kTransferClothes, 0, 0, refused));
        return;
    }
    // Going back to the item's own look is stored as 0, not as its id: item 10 showing look 12 and
    // given target 10 pays the price and ends with look 0.
    upgrade.look = targetId == own->id ? 0 : targetId;
    shop::storeUpgrade(*account, inventoryId, upgrade);
    accounts::save();
    // The item is read again after the upgrade is stored, so this must stay below storeUpgrade.
    session.send(workshopAnswers::upgraded(kTransferClothes, kClothesPrice.first, kClothesPrice.second,
                                   *shop::ownedItem(*account, inventoryId)));
}

void transferLevel(Session& session, Message& request) {
    Account* account = accounts::of(session);
    if (!account) return;
    const std::int32_t inventoryId = request.readInt();
    const std::int32_t level = request.readInt();
    // Only the value 1 pays in stone; any other byte pays in gold.
    const bool withStone = request.readByte() == 1;
    const auto own = shop::ownCatalogueItem(*account, inventoryId);
    if (!own || own->type == kMagicStone || level < 1 || level > kHighestLevel) {
        session.send(workshopAnswers::upgradeRefused(kTransferLevel, 0, 0, words("That level cannot be given to this item.", "Không thể chuyển cấp đó cho món đồ này.")));
        return;
    }
    shop::Upgrade upgrade = shop::upgradeOf(*account, inventoryId);
    // A stored level of 0 stands for the catalogue's level, so that one is compared for an item
    // not changed yet.
    if (level == (upgrade.level > 0 ? upgrade.level : own->level)) {
        session.send(workshopAnswers::upgradeRefused(
            kTransferLevel, 0, 0, session.words("This item is at that level already.", "Món đồ này đã ở cấp đó rồi.")));
        return;
    }
    // The type is the index, so it must lie between 0 and 3. Type 1 to level 3 costs 200 + 200 * 3
    // = 800 stone. Only the target level counts, so a lower level is paid for in the same way.
    const std::int64_t stone = kLevelBases[static_cast<std::size_t>(own->type)].second + kStonePerLevel * level;
    // Whole-number division drops the remainder, so the price in gold is rounded down.
    const std::int64_t gold = stone / shop::kGoldToStone;
    // The currency not chosen becomes 0, so pay takes none of it and the answer reports only what
    // was taken.
    const std::int64_t stoneTaken = withStone ? stone : 0;
    const std::int64_t goldTaken = withStone ? 0 : gold;
    if (const std::string refused = pay(*account, stoneTaken, goldTaken); !refused.empty()) {
        session.send(workshopAnswers::upgradeRefused(kTransferLevel, 0, 0, refused));
        return;
    }
    upgrade.level = level;
    shop::storeUpgrade(*account, inventoryId, upgrade);
    accounts::save();
    session.send(workshopAnswers::upgraded(kTransferLevel, static_cast<std::int32_t>(stoneTaken),
                                   static_cast<std::int32_t>(goldTaken), *shop::ownedItem(*account, inventoryId)));
}

void increaseStats(Session& session, Message& request) {
    Account* account = accounts::of(session);
    if (!account) return;
    const std::int32_t inventoryId = request.readInt();
    const auto own = shop::ownCatalogueItem(*account, inventoryId);
    shop::Upgrade upgrade = shop::upgradeOf(*account, inventoryId);
    // These bounds also guard the index into the price table below: levels 0 to 4 go on, 5 is
    // full.
    if (!own || own->type == kMagicStone || upgrade.strengthen < 0 ||
        upgrade.strengthen >= static_cast<std::int32_t>(kStrengthenPrices.size())) {
        session.send(workshopAnswers::upgradeRefused(kIncreaseStats, 0, 0, words("This item cannot be strengthened any further.", "Món đồ này không thể cường hóa thêm nữa.")));
        return;
    }
    const Price price = kStrengthenPrices[static_cast<std::size_t>(upgrade.strengthen)];
    if (const std::string refused = pay(*account, price.first, price.second); !refused.empty()) {
        session.send(workshopAnswers::upgradeRefused(kIncreaseStats, 0, 0, refused));
        return;
    }
    // The price was looked up with the old level, so the level rises only after the payment.
    ++upgrade.strengthen;
    shop::storeUpgrade(*account, inventoryId, upgrade);
    accounts::save();
    session.send(workshopAnswers::upgraded(kIncreaseStats, price.first, price.second, *shop::ownedItem(*account, inventoryId)));
}

void addMagic(Session& session, Message& request) {
    Account* account = accounts::of(session);
    if (!account) return;
    const std::int32_t inventoryId = request.readInt();
    const std::int32_t element = request.readInt();
    const std::int32_t card = request.readByte();
    const auto own = shop::ownCatalogueItem(*account, inventoryId);
    shop::Upgrade upgrade = shop::upgradeOf(*account, inventoryId);
    // The first number of upgrade.magic is the element, 0 for none, and the second is the magic
    // level.
    const std::int32_t level = upgrade.magic[1];
    const auto refuse = [&](const std::string& reason) { session.send(workshopAnswers::magicRefused(0, 0, reason, element)); };
    // An unknown element gets the same answer as an item that is not a staff.
    if (!own || own->type != kStaff || cardOf(element) == 0) return refuse(words("Magic goes into staffs only.", "Chỉ có thể khảm ma thuật vào gậy."));
    // A staff without magic takes any known element; from then on only the same one can raise it.
    if (upgrade.magic[0] != 0 && upgrade.magic[0] != element) return refuse(words("This staff holds another element.", "Cây gậy này đã mang hệ khác."));
    if (level < 0 || level >= static_cast<std::int32_t>(kMagicPrices.size()))
        return refuse(words("This staff holds all the magic it can.", "Cây gậy này đã đầy ma thuật."));
    // Stays at zero when a card pays, so the answer reports no stone or gold taken.
    Price taken{0, 0};
    if (card != 0) {
        // The card byte must repeat the element: element 101 needs 101 here, and one item 199 is
        // used up. The comparison comes first, so a mismatch uses up no card.
        if (card != element || !shop::useUp(*account, cardOf(element), 1)) return refuse(words("You have no card of that element.", "Bạn không có thẻ của hệ đó."));
    } else {
        taken = kMagicPrices[static_cast<std::size_t>(level)];
        if (const std::string refused = pay(*account, taken.first, taken.second); !refused.empty()) return refuse(refused);
    }
    // The numbers are worked out from the new level, not added to the old ones: the first step
    // gives 1, 5 and 2 after the element, the third gives 3, 15 and 6.
    upgrade.magic = {element, level + 1, 5 * (level + 1), 2 * (level + 1)};
    shop::storeUpgrade(*account, inventoryId, upgrade);
    accounts::save();
    session.send(workshopAnswers::magicAdded(taken.first, taken.second, *shop::ownedItem(*account, inventoryId), element));
}

void resetItem(Session& session, Message& request) {
    Account* account = accounts::of(session);
    if (!account) return;
    const std::int32_t inventoryId = request.readInt();
    const auto own = shop::ownCatalogueItem(*account, inventoryId);
    if (!own || own->type == kMagicStone) {
        session.send(workshopAnswers::resetRefused(words("That item cannot be reset.", "Món đồ đó không thể tẩy luyện.")));
        return;
    }
    // The card is the last condition, so none is used up for an item that cannot be reset.
    if (!shop::useUp(*account, kResetCard, 1)) {
        session.send(workshopAnswers::resetRefused(words("You need a reset card.", "Bạn cần một thẻ tẩy luyện.")));
        return;
    }
    // A fresh upgrade replaces the whole record, so look, level, strengthening and magic go
    // together.
    shop::storeUpgrade(*account, inventoryId, shop::Upgrade{});
    accounts::save();
    session.send(workshopAnswers::reset(*shop::ownedItem(*account, inventoryId)));
}

void resetPreview(Session& session, Message& request) {
    Account* account = accounts::of(session);
    if (!account) return;
    const std::int32_t inventoryId = request.readInt();
    // Asks for the item as a reset would leave it, but takes no card and saves nothing.
    const auto preview = shop::withUpgrade(*account, inventoryId, shop::Upgrade{});
    if (!preview || preview->item.type == kMagicStone) {
        session.send(workshopAnswers::resetPreviewRefused(words("That item cannot be reset.", "Món đồ đó không thể tẩy luyện.")));
        return;
    }
    session.send(workshopAnswers::resetPreview(*preview));
}

// Constructing this object at program start runs the function at once. The world has read the
// sub-command byte before a handler runs, so a handler's first read is its own first field.
const Area workshopArea([](World& world) {
    world.on(kShopCommand, kTransferClothes, transferClothes);
    world.on(kShopCommand, kTransferLevel, transferLevel);
    world.on(kShopCommand, kIncreaseStats, increaseStats);
    world.on(kShopCommand, 17, addMagic);
    world.on(kShopCommand, 18, clothesCost);
    world.on(kShopCommand, 19, levelCost);
    world.on(kShopCommand, 20, increaseStatsCost);
    world.on(kShopCommand, 21, magicCost);
    world.on(kShopCommand, 22, resetItem);
    world.on(kShopCommand, 23, resetPreview);
});

}  // namespace
}  // namespace tavix::standin
