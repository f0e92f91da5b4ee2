#include "standin/Accounts.h"

#include "standin/Characters.h"
#include "standin/Shop.h"
#include "standin/Training.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/StoreFile.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace tavix::standin {
namespace {

// The count is not stored with the accounts, so changing it makes every password hash already in
// the file stop matching.
constexpr int kHashRounds = 20000;

// Two digits a byte, the high half first: 0xA7 becomes "a7".
std::string toHex(const unsigned char* bytes, std::size_t size) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 0xF];
    }
    return out;
}

// The salt goes in as its hex text, not as the bytes that text stands for; decoding it first would
// give other hashes than those stored. The 32 bytes of the result become 64 digits.
std::string hashOf(std::string_view password, const std::string& salt) {
    unsigned char out[32];
    PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                      reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), kHashRounds,
                      EVP_sha256(), sizeof out, out);
    return toHex(out, sizeof out);
}

std::string randomHex(std::size_t bytes) {
    std::vector<unsigned char> random(bytes);
    if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1) std::abort();  // no randomness: no accounts
    return toHex(random.data(), random.size());
}

// No value means the file has not been read yet, which is not the same as an empty list. Accounts
// are held by pointer so that an Account* handed out stays valid when the vector grows.
std::optional<std::vector<std::unique_ptr<Account>>> loaded;
platform::StoreFile file;  // the accounts' file of the world's data folder, once loaded

// Draws a new salt each time, so the same password set twice gives different hashes. It changes
// memory only; the caller has to save.
void setPassword(Account& account, std::string_view password) {
    account.salt = randomHex(16);
    account.hash = hashOf(password, account.salt);
}

// Why an entry of the file's list is not an account as the stand-in writes them (one whose
// writing back would lose or change something), or nothing. Stone, gold and areas may be missing.
std::optional<std::string> damageOf(const nlohmann::json& entry) {
    if (!entry.is_object()) return "not an object";
    // has() must be asked before entry[key]: on a const json, operator[] requires that the key
    // exists.
    const auto has = [&](const char* key) { return entry.contains(key); };
    const auto whole = [&](const char* key, std::int64_t least, std::int64_t most) {
        const auto& value = entry[key];
        // Compared without a sign first: 9223372036854775808 read as a signed 64-bit number would
        // turn negative and pass as an amount of gold.
        if (value.is_number_unsigned()) {  // how the parser keeps a number without a sign
            const auto number = value.get<std::uint64_t>();
            // A negative least is met by any unsigned number and must not be cast, since -1 would
            // become the largest 64-bit value and refuse everything.
            return number <= std::uint64_t(most) && (least <= 0 || number >= std::uint64_t(least));
        }
        return value.is_number_integer() && value.get<std::int64_t>() >= least && value.get<std::int64_t>() <= most;
    };
    constexpr auto kInt64 = std::numeric_limits<std::int64_t>::max();
    // Ids start at 1 because a session's player of 0 means nobody is signed in.
    if (!has("id") || !whole("id", 1, std::numeric_limits<std::int32_t>::max())) return "no id";
    if (!has("name") || !entry["name"].is_string() || entry["name"].get_ref<const std::string&>().empty()) return "no name";
    if (!has("hash") || !entry["hash"].is_string() || entry["hash"].get_ref<const std::string&>().empty())
        return "no password";
    if (has("salt") && !entry["salt"].is_string()) return "a salt that is not text";
    for (const char* money : {"stone", "gold"})
        if (has(money) && !whole(money, -kInt64 - 1, kInt64)) return std::string(money) + " that is not a whole number";
    if (has("areas") && !entry["areas"].is_object()) return "areas that are not an object";
    return std::nullopt;
}

// The first call reads the file and later ones return the same list. Where the file gives no
// usable account, the list still gets the starter, so it is not empty when first returned.
std::vector<std::unique_ptr<Account>>& all() {
    if (loaded) return *loaded;
    loaded.emplace();
    // One that could not be read, or holds what is not the accounts' list, keeps the changes of
    // this run in memory; the accounts that read whole serve meanwhile.
    file = platform::StoreFile(World::dataFolder() / accounts::kFileName, "tavix-standin: the accounts",
                               platform::Json::kMaxFileBytes);
    const auto text = file.read();
    const auto json = text ? platform::Json::parse(*text) : std::nullopt;
    // Three cases in turn: text that does not parse, JSON of another shape, and a proper list.
    // When nothing could be read, none applies and only the starter is added below.
    if (text && !json) {
        file.keep("not JSON");
    } else if (json && !(json->is_object() && json->contains("accounts") && (*json)["accounts"].is_array())) {
        file.keep("no list of accounts");
    } else if (json) {
        const auto& list = (*json)["accounts"];
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto& entry = list[i];
            if (const auto damage = damageOf(entry)) {
                // One damaged entry marks the whole file to be kept, because writing the list back
                // would drop that entry. The message counts from 1, as in "account 2 of 5 has no
                // name".
                file.keep("account " + std::to_string(i + 1) + " of " + std::to_string(list.size()) + " has " + *damage);
                continue;
            }
            auto account = std::make_unique<Account>();
            account->id = entry["id"].get<std::int32_t>();
            account->name = entry["name"].get<std::string>();
            account->stone = entry.value("stone", std::int64_t{5000});
            account->gold = entry.value("gold", std::int64_t{0});
            account->areas = entry.value("areas", nlohmann::json::object());
            account->salt = entry.value("salt", "");
            account->hash = entry["hash"].get<std::string>();
            loaded->push_back(std::move(account));
        }
    }
    if (loaded->empty()) {
        // The starter is not saved here. It reaches the file with the next save(), and until then
        // each run makes it afresh with a new salt.
        auto starter = std::make_unique<Account>();
        starter->id = accounts::kFirstId;
        starter->name = accounts::kStarterName;
        setPassword(*starter, accounts::kStarterPassword);
        loaded->push_back(std::move(starter));
    }
    return *loaded;
}

// ---- the requests

void clientInformation(Session& session, Message&) { session.send(Msg(-36).byte(1)); }

// The stand-in's own words follow the client's language (Session::words).
void language(Session& session, Message& request) { session.inVietnamese = request.readUTF() == "vie"; }

// The empty password is refused here because create() does not check it. Success does not sign the
// session in; the client still has to send a login.
void signUp(Session& session, Message& request) {
    const std::string name = request.readUTF();
    const std::string password = request.readUTF();
    if (password.empty()) {
        session.send(Msg(102).byte(0).utf(words("A password, please.", "Xin hãy nhập mật khẩu.")));
    } else if (!accounts::create(name, password)) {
        session.send(Msg(102).byte(0).utf(words("That name is taken or cannot be used: try another.", "Tên này đã có người dùng hoặc không dùng được: hãy chọn tên khác.")));
    } else {
        session.send(Msg(102).byte(1).utf(words("Welcome!", "Chào mừng bạn!")).utf(""));
    }
}

// An unknown name and a wrong password get the same bare message 4. On success the account's
// message 3 goes out before message 21, which tells whether a character exists.
void login(Session& session, Message& request) {
    const std::string name = request.readUTF();
    const std::string password = request.readUTF();
    Account* account = accounts::find(name);
    if (!account || !accounts::passwordMatches(*account, password)) {
        session.send(Msg(4));
        return;
    }
    session.player = account->id;
    session.send(Msg(3).i32(account->id).utf(account->name).utf(randomHex(16)));
    session.send(Msg(21).byte(characters::exists(*account) ? 1 : 0));  // 0: the character is made next
}

// The server ends a signed-out connection; the client returns to its login.
void logout(Session& session, Message&) {
    session.player = 0;
    session.close();
}

// Ignored without a reply when nobody is signed in. The old password must match before the new one
// is looked at, and the change is saved before the client is told of it.
void changePassword(Session& session, Message& request) {
    Account* account = accounts::of(session);
    if (!account) return;
    const std::string old = request.readUTF();
    const std::string fresh = request.readUTF();
    if (!accounts::passwordMatches(*account, old)) {
        session.send(Msg(100).byte(0).utf(words("The old password is not right.", "Mật khẩu cũ không đúng.")));
    } else if (fresh.empty()) {
        session.send(Msg(100).byte(0).utf(words("A password, please.", "Xin hãy nhập mật khẩu.")));
    } else {
        setPassword(*account, fresh);
        accounts::save();
        session.send(Msg(100).byte(1).utf(words("Your password has been changed.", "Mật khẩu của bạn đã được đổi.")));
    }
}

void gameType(Session& session, Message&) {
    Account* account = accounts::of(session);
    if (!account) return;
    // The character's experience toward its next level, and its progress in hundredths of a percent.
    const auto now = characters::progress(*account);
    // Multiplied before dividing, as whole numbers would otherwise give 0: with expRemain 30 and
    // expRequire 70, 300000 / 100 is 3000, or 30 %.
    const std::int32_t hundredths = now.expRemain * 10000 / (now.expRemain + now.expRequire);
    session.send(Msg(61).utf(account->name).i32(now.expRemain).i32(hundredths).i64(account->stone).i64(account->gold)
                     .utf(shop::avatarOf(*account)));
    // The end of the login road: a new character's lesson is waiting for him in the arena.
    training::tellLesson(session, *account);
}

// Ties the numbers of the client's messages to their handlers. Most replies reuse the number of
// the request, but a login, sent as 1, is answered with 4 or with 3 and 21.
const Area accountsArea([](World& world) {
    world.on(-36, clientInformation);
    world.on(16, language);
    world.on(102, signUp);
    world.on(1, login);
    world.on(2, logout);
    world.on(61, gameType);
    world.on(100, changePassword);
});

}  // namespace

namespace accounts {

// Names match byte for byte, so capitals matter. The pointer belongs to the list and is good until
// forget().
Account* find(std::string_view name) {
    for (auto& account : all())
        if (account->name == name) return account.get();
    return nullptr;
}

Account* byId(std::int32_t id) {
    for (auto& account : all())
        if (account->id == id) return account.get();
    return nullptr;
}

// Null when signed out, and also when the session's id is no longer on the list, so handlers must
// test the result.
Account* of(const Session& session) { return session.player == 0 ? nullptr : byId(session.player); }

// A snapshot in list order: accounts created later are not in it.
std::vector<Account*> every() {
    std::vector<Account*> out;
    for (const auto& account : all()) out.push_back(account.get());
    return out;
}

// Returns null, with nothing changed, for a name that is empty, too long or taken. The password is
// taken as it comes, so callers check it.
Account* create(std::string_view name, std::string_view password) {
    std::size_t characters = 0;
    // Counts characters rather than bytes by skipping UTF-8 continuation bytes (binary 10xxxxxx):
    // "Lê" is 3 bytes but 2 characters.
    for (const char byte : name) characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    if (characters == 0 || characters > kMaxNameLength || find(name)) return nullptr;
    std::int32_t id = accounts::kFirstId;
    // One above the highest id, not the first gap: with 7 and 12 on the list the next is 13,
    // unless kFirstId is higher.
    for (const auto& account : all()) id = std::max(id, account->id + 1);
    auto account = std::make_unique<Account>();
    account->id = id;
    account->name = std::string(name);
    setPassword(*account, password);
    all().push_back(std::move(account));
    save();
    // account was moved from and is null by now, so the pointer is taken from the list.
    return all().back().get();
}

bool passwordMatches(const Account& account, std::string_view password) {
    const std::string hash = hashOf(password, account.salt);
    // CRYPTO_memcmp takes the same time wherever the bytes differ, but it needs equal lengths, so
    // the sizes are compared first.
    return hash.size() == account.hash.size() && CRYPTO_memcmp(hash.data(), account.hash.data(), hash.size()) == 0;
}

void save() {
    const auto& known = all();  // read first: a file that could not be read is not written over
    if (file.kept()) return;    // the run's changes serve from memory
    nlohmann::json list = nlohmann::json::array();
    for (const auto& account : known)
        list.push_back({{"id", account->id}, {"name", account->name}, {"stone", account->stone},
                        {"gold", account->gold}, {"areas", account->areas}, {"salt", account->salt},
                        {"hash", account->hash}});
    // A failed write only warns: the change stays in memory, and the next save() tries the whole
    // list again.
    if (!file.save(nlohmann::json{{"accounts", list}}.dump(1)))
        platform::consoleWarning("tavix-standin: cannot write " + file.path().string());
}

// The next use reads the file again. Changes that were not saved are lost, and every Account*
// handed out before is invalid.
void forget() { loaded.reset(); }

}  // namespace accounts
}  // namespace tavix::standin
