#include "standin/Characters.h"

#include "standin/Shop.h"
#include "standin/Training.h"
#include "support/TownMessages.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace tavix::standin {
namespace {

namespace town = testing::town;

constexpr std::int8_t kLevelUpGift = 1;

// The offer for reaching level 1: some stone, some gold or three water cards.
const std::vector<town::Gift>& arrivalGifts() {
    static const std::vector<town::Gift> gifts{{1, 500, 1}, {0, 20, 1}, {3, 204, 3}};
    return gifts;
}

// The offer for a level reached in battle.
const std::vector<town::Gift>& levelUpGifts() {
    static const std::vector<town::Gift> gifts{{1, 300, 1}, {0, 10, 1}, {3, 204, 3}};
    return gifts;
}

nlohmann::json& character(Account& account) { return account.areas["character"]; }

// The account's stored character, or nullptr when it has none (or what is stored is no record).
const nlohmann::json* storedCharacter(const Account& account) {
    const auto found = account.areas.find("character");
    return found != account.areas.end() && found->is_object() ? &*found : nullptr;
}

// The sessions that have been offered the account's pending gifts again since they logged in.
std::set<int>& reoffered() {
    static std::set<int> sessions;
    return sessions;
}

// The gifts the account has been offered and not picked yet, as the offer carries them.
std::optional<Msg> pendingOffer(const Account& account) {
    const auto found = account.areas.find("reward");
    if (found == account.areas.end() || !found->is_object()) return std::nullopt;
    std::vector<town::Gift> gifts;
    for (const auto& gift : found->value("gifts", nlohmann::json::array()))
        if (gift.is_array() && gift.size() == 3)
            gifts.push_back({gift[0].get<std::int8_t>(), gift[1].get<std::int32_t>(), gift[2].get<std::int32_t>()});
    if (gifts.empty()) return std::nullopt;
    return town::giftOffer(static_cast<std::int8_t>(found->value("type", kLevelUpGift)), gifts);
}

void createCharacter(Session& session, Message& request) {
    Account* account = accounts::of(session);
    if (!account) return;
    request.readUTF();  // the name: always the account's
    const std::int8_t gender = request.readByte();
    if (characters::exists(*account)) {
        session.send(Msg(21).byte(2).utf(words("This account has a character already.", "Tài khoản này đã có nhân vật.")));
        return;
    }
    character(*account) = {{"gender", gender == 0 ? 0 : 1}, {"element", 0}, {"level", characters::kStartLevel}};
    training::lessonWaits(*account);  // a newcomer: the arena opens his lesson first
    accounts::save();
    session.send(Msg(21).byte(1));  // the client asks for the game type next
}

void choseElement(Session& session, Message& request) {
    Account* account = accounts::of(session);
    if (!account || !characters::exists(*account)) return;
    const std::int32_t element = request.readInt();
    if (element < 101 || element > 105) {
        session.send(Msg(111).byte(0).byte(0).utf(words("Choose one of the five elements.", "Hãy chọn một trong năm hệ.")));
        return;
    }
    const bool first = character(*account).value("element", 0) == 0;
    character(*account)["element"] = element;
    nlohmann::json offer = nlohmann::json::array();
    if (first) {
        for (const auto& gift : arrivalGifts()) offer.push_back({gift.kind, gift.value, gift.count});
        account->areas["reward"] = {{"type", kLevelUpGift}, {"gifts", offer}};
    }
    accounts::save();
    session.send(Msg(111).byte(0).byte(1));
    if (first) characters::offerGifts(session, *account);
}

void ownCharacter(Session& session, Message& request) {
    Account* account = accounts::of(session);
    const std::int32_t id = request.readInt();
    if (!account || id != account->id) return;  // the stand-in shows no one else's character
    // With what the character owns and wears (the shop's bag, presented once).
    const auto owned = shop::bag(*account);
    session.send(testing::shop::ownCharacter({account->id, character(*account).value("gender", 1), account->name,
                                              characters::level(*account), account->gold, account->stone},
                                             shop::totals(owned), owned));
    // Gifts left unpicked in an earlier session are offered again, once a session: the town's
    // load chain asks for the character after every login.
    if (!reoffered().count(session.number())) characters::offerGifts(session, *account);
}

void chooseGift(Session& session, Message& request) {
    Account* account = accounts::of(session);
    if (!account) return;
    const std::int8_t type = request.readByte();
    const std::int8_t kind = request.readByte();
    const std::int32_t value = request.readInt();
    const nlohmann::json offer = account->areas.value("reward", nlohmann::json());
    bool offered = false;
    if (offer.is_object() && offer.value("type", -1) == type) {
        for (const auto& gift : offer.value("gifts", nlohmann::json::array()))
            offered = offered || (gift.size() == 3 && gift[0] == kind && gift[1] == value);
    }
    // Gold, stone and items are offered (kind 0, 1 and 3); an item the world does not have is no gift.
    if (!offered || kind == 2 || (kind == 3 && !shop::catalogueItem(value))) {
        session.send(Msg(111).byte(3).byte(type).byte(0).utf(words("No such gift is waiting for you.", "Không có món quà nào như vậy đang chờ bạn.")));
        return;
    }
    account->areas.erase("reward");
    if (kind == 0) account->gold += value;
    if (kind == 1) account->stone += value;
    accounts::save();
    if (kind <= 1) {
        session.send(town::giftGranted(type, kind, value));
    } else {
        // An item: it goes into the bag (onto the stack of one already owned), as many as offered.
        std::int32_t count = 1;
        for (const auto& gift : offer.value("gifts", nlohmann::json::array()))
            if (gift.size() == 3 && gift[0] == kind && gift[1] == value) count = gift[2].get<std::int32_t>();
        const auto given = shop::give(*account, value, count);
        accounts::save();
        session.send(town::itemGranted(type, given->inventoryId, value, given->item.name, count, given->shownPrice()));
    }
}

const Area charactersArea([](World& world) {
    world.on(21, createCharacter);
    world.on(111, 0, choseElement);
    world.on(104, 27, ownCharacter);
    world.on(111, 3, chooseGift);
    world.onClosed([](Session& session) { reoffered().erase(session.number()); });
});

}  // namespace

namespace characters {

bool exists(const Account& account) {
    return storedCharacter(account) != nullptr;
}

std::int8_t gender(const Account& account) {
    const auto* stored = storedCharacter(account);
    return stored && stored->value("gender", 1) == 0 ? 0 : 1;
}

std::int32_t level(const Account& account) {
    // Characters made before the start level rose stand there too.
    const auto* stored = storedCharacter(account);
    return std::max(stored ? stored->value("level", 1) : 1, kStartLevel);
}

Progress progress(const Account& account) {
    const auto* stored = storedCharacter(account);
    const std::int32_t gathered = stored ? stored->value("exp", 0) : 0;
    Progress now;
    now.level = level(account);
    now.expRemain = std::clamp(gathered, 0, kExpPerLevel - 1);
    now.expRequire = kExpPerLevel - now.expRemain;
    return now;
}

Progress gainExperience(Account& account, std::int32_t exp) {
    Progress progress;
    const std::int32_t before = level(account);
    auto& stored = character(account);
    if (!stored.is_object()) stored = nlohmann::json::object();
    std::int32_t gathered = stored.value("exp", 0) + std::max(exp, 0);
    progress.level = before + gathered / kExpPerLevel;
    gathered %= kExpPerLevel;
    stored["exp"] = gathered;
    stored["level"] = progress.level;
    progress.expRemain = gathered;
    progress.expRequire = kExpPerLevel - gathered;
    progress.levelUp = progress.level > before;
    if (progress.levelUp) {
        nlohmann::json offer = nlohmann::json::array();
        for (const auto& gift : levelUpGifts()) offer.push_back({gift.kind, gift.value, gift.count});
        account.areas["reward"] = {{"type", kLevelUpGift}, {"gifts", offer}};
    }
    accounts::save();
    return progress;
}

void offerGifts(Session& session, Account& account) {
    if (auto offer = pendingOffer(account)) session.send(*offer);
    reoffered().insert(session.number());  // offered in this session
}

}  // namespace characters
}  // namespace tavix::standin
