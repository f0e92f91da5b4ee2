/*
 * Checks that opening the secret service gives null when no session bus can be reached, and sets
 * the store that keeps nothing against the one that holds its values in memory.
 */
#include "platform/secret/SecretServiceStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace tavix {
namespace {

// Restores the session-bus variable a test changes.
class BusVariable {
public:
    // An optional tells an unset variable from an empty one, so the destructor can put back either
    // state, even when the test returns early.
    BusVariable() {
        if (const char* value = std::getenv("DBUS_SESSION_BUS_ADDRESS")) saved_ = value;
    }
    ~BusVariable() {
        if (saved_)
            setenv("DBUS_SESSION_BUS_ADDRESS", saved_->c_str(), 1);
        else
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

private:
    std::optional<std::string> saved_;
};

TEST(CredentialStoreTest, NoSecretServiceAnswersWithoutABus) {
    BusVariable restore;
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_EQ(platform::SecretServiceStore::open(), nullptr);
    // Here the variable is set but names a socket that does not exist, so connecting has to fail
    // rather than the lookup of the address.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tavix-bus", 1);
    EXPECT_EQ(platform::SecretServiceStore::open(), nullptr);
}

TEST(CredentialStoreTest, TheStoreThatKeepsNothingKeepsNothing) {
    platform::NoCredentialStore none;
    EXPECT_FALSE(none.set("PASSWORD", "secret"));
    EXPECT_EQ(none.get("PASSWORD"), std::nullopt);
    platform::MemoryCredentialStore memory;
    EXPECT_TRUE(memory.set("PASSWORD", "secret"));
    EXPECT_EQ(memory.get("PASSWORD"), "secret");
    memory.remove("PASSWORD");
    EXPECT_EQ(memory.get("PASSWORD"), std::nullopt);
}

}  // namespace
}  // namespace tavix
