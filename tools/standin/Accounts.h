#pragma once
// The stand-in's accounts: the client information, the language, sign-up, login (which tells
// whether the account has its character yet), logout (the server ends the connection), the
// password change and the game type that ends the login road. Accounts last from one run to the next in
// "standin-accounts.json" under the world's data folder; a password is kept only as a salted,
// slow hash. A file there that cannot be read (a pipe, a folder, past its bound), or holds what is
// not the stand-in's list of accounts (damaged text, JSON of another shape, an account that does
// not read whole), is told once on the console, naming it, and not written over: that run's
// changes are kept in memory only, beside the accounts that read whole. One account is there
// from the start: "tavix" with the password "tavix".
// Other areas reach the accounts through these functions (the server's thread only).

#include "standin/World.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavix::standin {

struct Account {
    std::int32_t id = 0;
    std::string name;
    std::int64_t stone = 5000;   // game money
    std::int64_t gold = 0;       // money bought with real money
    nlohmann::json areas = nlohmann::json::object();  // what other areas keep for it, by area name
    std::string salt;            // hex
    std::string hash;            // hex, of the password with the salt
};

namespace accounts {

constexpr const char* kFileName = "standin-accounts.json";
constexpr std::int32_t kFirstId = 1001;  // the starter account's; later ones count on from it
constexpr const char* kStarterName = "tavix";
constexpr const char* kStarterPassword = "tavix";
constexpr std::size_t kMaxNameLength = 15;  // what the login form lets a player type

Account* find(std::string_view name);           // nullptr when there is none
Account* byId(std::int32_t id);
Account* of(const Session& session);            // the session's logged-in account
std::vector<Account*> every();                  // every account, in the order they were made
Account* create(std::string_view name, std::string_view password);  // nullptr when the name is taken or unusable
bool passwordMatches(const Account& account, std::string_view password);
void save();                                    // after a change to an account
void forget();                                  // tests: drop what was read; the next call reads the file again

}  // namespace accounts
}  // namespace tavix::standin
