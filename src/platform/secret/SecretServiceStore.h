#pragma once
// The credential store on the desktop's Secret Service (through libsecret). open() answers
// nullptr when no Secret Service answers (no session bus, no service, or built without
// libsecret); the caller then keeps the store that keeps nothing.

#include "platform/foundation/CredentialStore.h"

#include <memory>

namespace tavix::platform {

class SecretServiceStore final : public CredentialStore {
public:
    static std::shared_ptr<SecretServiceStore> open();

    bool available() const override { return true; }
    std::optional<std::string> get(std::string_view key) override;
    bool set(std::string_view key, std::string_view secret) override;
    void remove(std::string_view key) override;

private:
    SecretServiceStore() = default;
};

}  // namespace tavix::platform
