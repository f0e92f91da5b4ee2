#pragma once
// The secure credential store: secrets (passwords) by key, kept apart from the settings file.
// The application installs a real store at start-up when one answers (the desktop's Secret
// Service); until then, and when none answers, the shared store keeps nothing: saving fails
// and reading finds nothing, so a secret is never kept anywhere in the clear.
// Tests install a MemoryCredentialStore. Safe from any thread.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace tavix::platform {

class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    virtual bool available() const = 0;                                         // false: secrets are not kept
    virtual std::optional<std::string> get(std::string_view key) = 0;           // nullopt when absent
    virtual bool set(std::string_view key, std::string_view secret) = 0;        // false when not kept
    virtual void remove(std::string_view key) = 0;

    static std::shared_ptr<CredentialStore> shared();                    // the installed store
    static void install(std::shared_ptr<CredentialStore> store);         // nullptr: back to the store that keeps nothing
};

// A store that keeps nothing (no secret store answered).
class NoCredentialStore final : public CredentialStore {
public:
    bool available() const override { return false; }
    std::optional<std::string> get(std::string_view) override { return std::nullopt; }
    bool set(std::string_view, std::string_view) override { return false; }
    void remove(std::string_view) override {}
};

// Secrets in memory only, for tests.
class MemoryCredentialStore final : public CredentialStore {
public:
    bool available() const override { return true; }
    std::optional<std::string> get(std::string_view key) override;
    bool set(std::string_view key, std::string_view secret) override;
    void remove(std::string_view key) override;

private:
    std::mutex mutex_;
    std::map<std::string, std::string, std::less<>> secrets_;
};

}  // namespace tavix::platform
