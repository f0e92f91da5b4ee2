/*
 * Holds the settings as one JSON table shared by the whole process, read from its file at the
 * first use and saved again after a change. Getters go through withValue and setters through
 * store; both lock the shared state and call load first. A save that fails leaves the change in
 * memory and marked dirty, so that a later save or synchronize tries again.
 */
#include "platform/foundation/Settings.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/StoreFile.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <mutex>

namespace tavix::platform {
namespace {

using nlohmann::json;

struct SettingsState {
    std::mutex mutex;
    bool loaded = false;
    bool dirty = false;                 // a change that has not reached the file yet
    StoreFile file;
    // Holds only booleans, integers and texts: load drops the rest and the setters store no
    // others, which the getters' last branches rely on.
    json values = json::object();
};

SettingsState& settingsState() {
    static SettingsState instance;
    return instance;
}

// Caller holds the lock.
void load(SettingsState& s) {
    if (s.loaded) return;
    // Set before reading, so a missing or unusable file is not tried again until reset().
    s.loaded = true;
    s.dirty = false;
    s.values = json::object();
    s.file = StoreFile(Paths::settings() / "settings.json", "Settings");
    // One that could not be read keeps the changes of this run in memory.
    const auto text = s.file.read();
    if (!text) return;
    const json parsed = Json::parse(*text).value_or(json(json::value_t::discarded));
    if (!parsed.is_object()) {
        // Damaged (cut short, not JSON, no table): set aside, so the settings start anew and are
        // kept again, and nothing the file held is lost.
        if (!StoreFile::isBlank(*text)) s.file.setAside(parsed.is_discarded() ? "not JSON" : "no table of settings");
        return;
    }
    for (auto& [key, value] : parsed.items())
        if (value.is_boolean() || value.is_number_integer() || value.is_string()) s.values[key] = value;
}

// Caller holds the lock.
bool save(SettingsState& s) {
    // The replace handler puts a substitute character for invalid UTF-8, where the default would
    // throw.
    s.dirty = !s.file.save(s.values.dump(2, ' ', false, json::error_handler_t::replace));
    return !s.dirty;
}

// The callback gets null for an absent key. It runs under the lock, so it must not call Settings
// again, and it must return a copy, since the pointer is good only while the lock is held.
template <typename Read>
auto withValue(std::string_view key, Read read) {
    auto& s = settingsState();
    std::lock_guard lock(s.mutex);
    load(s);
    auto found = s.values.find(key);
    return read(found == s.values.end() ? nullptr : &*found);
}

void store(std::string_view key, json value) {
    auto& s = settingsState();
    std::lock_guard lock(s.mutex);
    load(s);
    s.values[std::string(key)] = std::move(value);
    save(s);
}

// "yes" and "12" are true; "no" and "0" are false, since a text without leading digits leaves
// number at 0.
bool textIsTrue(const std::string& text) {
    if (text.empty()) return false;
    const char first = text.front();
    if (first == 'Y' || first == 'y' || first == 'T' || first == 't') return true;
    long long number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number != 0;
}

}  // namespace

bool Settings::has(std::string_view key) {
    return withValue(key, [](const json* value) { return value != nullptr; });
}

bool Settings::getBool(std::string_view key, bool fallback) {
    return withValue(key, [&](const json* value) {
        if (value == nullptr) return fallback;
        if (value->is_boolean()) return value->get<bool>();
        if (value->is_number_integer()) return value->get<std::int64_t>() != 0;
        return textIsTrue(value->get<std::string>());
    });
}

std::int64_t Settings::getInt(std::string_view key, std::int64_t fallback) {
    return withValue(key, [&](const json* value) -> std::int64_t {
        if (value == nullptr) return fallback;
        if (value->is_boolean()) return value->get<bool>() ? 1 : 0;
        if (value->is_number_integer()) return value->get<std::int64_t>();
        const auto& text = value->get_ref<const std::string&>();
        std::int64_t number = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        // Only leading digits are needed: "12abc" gives 12, while "abc", an empty text or a number
        // too large for 64 bits gives the fallback.
        return error == std::errc() ? number : fallback;
    });
}

std::optional<std::string> Settings::getString(std::string_view key) {
    return withValue(key, [](const json* value) -> std::optional<std::string> {
        if (value == nullptr) return std::nullopt;
        if (value->is_string()) return value->get<std::string>();
        if (value->is_boolean()) return value->get<bool>() ? "1" : "0";
        // Only an integer is left here, so 42 becomes "42".
        return value->dump();
    });
}

void Settings::setBool(std::string_view key, bool value) { store(key, value); }
void Settings::setString(std::string_view key, std::string_view value) { store(key, std::string(value)); }

bool Settings::synchronize() {
    auto& s = settingsState();
    std::lock_guard lock(s.mutex);
    load(s);
    return s.dirty ? save(s) : true;
}

// The part of this class's interface that only the tests use.

void Settings::setInt(std::string_view key, std::int64_t value) { store(key, value); }

void Settings::remove(std::string_view key) {
    auto& s = settingsState();
    std::lock_guard lock(s.mutex);
    load(s);
    // Removing an absent key leaves the file untouched.
    if (s.values.erase(std::string(key)) > 0) save(s);
}

// Drops changes not yet saved, but leaves the file on disk alone.
void Settings::reset() {
    auto& s = settingsState();
    std::lock_guard lock(s.mutex);
    s.loaded = false;
    s.dirty = false;
    s.file = {};
    s.values = json::object();
}

}  // namespace tavix::platform
