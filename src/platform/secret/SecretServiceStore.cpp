/*
 * Keeps each credential as a libsecret password item found by one "key" attribute, using blocking
 * calls. open() is the way to obtain a store and hands one out after checking that a service owns
 * the bus name. The object holds no connection or other state, so get(), set() and remove() each
 * go to libsecret afresh. Failures are logged through report() and, where there is a result, come
 * back as nullopt or false.
 */
#include "platform/secret/SecretServiceStore.h"

#include "platform/foundation/Log.h"

#include <cstdlib>
#include <string>

#ifdef TAVIX_HAVE_LIBSECRET
#include <libsecret/secret.h>
#endif

namespace tavix::platform {

#ifdef TAVIX_HAVE_LIBSECRET
namespace {

const SecretSchema* schema() {
    // Static, so the pointer handed out stays valid; the entry with the null name ends the
    // attribute list.
    static const SecretSchema instance = {
        "org.tavix.Credential",
        SECRET_SCHEMA_NONE,
        {{"key", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &instance;
}

// Reports a libsecret failure on the console without the secret and frees the error.
void report(const char* what, GError* error) {
    // No error means success, so callers may pass theirs unconditionally. A reported error is
    // freed here and must not be used afterwards.
    if (error == nullptr) return;
    consoleWarning(std::string("Secret store: ") + what + " failed: " + error->message);
    g_error_free(error);
}

}  // namespace

std::shared_ptr<SecretServiceStore> SecretServiceStore::open() {
    // Without a session bus no Secret Service can answer; asking would only wait.
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (bus == nullptr || *bus == '\0') return nullptr;
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    if (service == nullptr) {
        report("connecting", error);
        return nullptr;
    }
    // A proxy is made even when nobody owns the service's name: ask whether someone does.
    gchar* owner = g_dbus_proxy_get_name_owner(G_DBUS_PROXY(service));
    // The owner name is a separate allocation, so the proxy can be released before either return.
    g_object_unref(service);
    if (owner == nullptr) return nullptr;
    g_free(owner);
    return std::shared_ptr<SecretServiceStore>(new SecretServiceStore());
}

std::optional<std::string> SecretServiceStore::get(std::string_view key) {
    // A string_view need not end in a null character, which the C call requires.
    const std::string k(key);
    GError* error = nullptr;
    gchar* secret = secret_password_lookup_sync(schema(), nullptr, &error, "key", k.c_str(), nullptr);
    // A null secret also means that no item matches, so the error is tested first and a missing
    // key is not logged.
    if (error != nullptr) {
        report("reading", error);
        return std::nullopt;
    }
    if (secret == nullptr) return std::nullopt;
    std::string value(secret);
    secret_password_free(secret);
    return value;
}

bool SecretServiceStore::set(std::string_view key, std::string_view secret) {
    const std::string k(key);
    const std::string v(secret);
    const std::string label = "tavix " + k;
    GError* error = nullptr;
    // An item already stored under the same key is replaced. The last null ends the attribute
    // list.
    const gboolean stored = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                       v.c_str(), nullptr, &error, "key", k.c_str(), nullptr);
    report("saving", error);
    return stored != FALSE;
}

void SecretServiceStore::remove(std::string_view key) {
    const std::string k(key);
    GError* error = nullptr;
    // Clearing a key that has no item sets no error, so nothing is logged then.
    secret_password_clear_sync(schema(), nullptr, &error, "key", k.c_str(), nullptr);
    report("removing", error);
}

#else  // built without libsecret: no Secret Service can answer

std::shared_ptr<SecretServiceStore> SecretServiceStore::open() { return nullptr; }
std::optional<std::string> SecretServiceStore::get(std::string_view) { return std::nullopt; }
bool SecretServiceStore::set(std::string_view, std::string_view) { return false; }
void SecretServiceStore::remove(std::string_view) {}

#endif

}  // namespace tavix::platform
