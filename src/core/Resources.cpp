/*
 * Serves one lazily made holder of the bundle's tables. The constructor reads three tables and
 * settles the language; the language table stays empty until a load call swaps it in. One mutex
 * covers making and dropping the instance, a member mutex covers the language and its table, and
 * the other tables are not changed after construction, so they are read without a lock.
 */
#include "core/Resources.h"

#include "core/SettingsKeys.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Settings.h"

#include <cstdlib>
#include <memory>

namespace tavix {
using platform::PlistValue;

namespace {

std::mutex& instanceMutex() {
    static std::mutex mutex;
    return mutex;
}

std::unique_ptr<Resources>& instance() {
    static std::unique_ptr<Resources> made;
    return made;
}

PlistValue bundleTable(const std::filesystem::path& bundle, std::string_view name) {
    const auto file = bundle / std::string(name);
    return platform::Files::exists(file) ? platform::PropertyList::readFile(file) : PlistValue();
}

// "en" or "vi": the saved setting, else the first of the desktop's languages.
std::string deviceLanguage() {
    std::string language = platform::Settings::getString(settings_keys::DEVICE_LANGUAGE).value_or("");
    if (language.empty()) {
        // The first variable that is set and not empty decides, even when its language is neither
        // of the two. Two characters are enough: "vi_VN.UTF-8" gives "vi", while "de_DE" gives
        // "de" and so ends as "en".
        for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(variable);
            if (value != nullptr && *value != '\0') {
                language = std::string(value).substr(0, 2);
                break;
            }
        }
    }
    return language == "vi" ? "vi" : "en";
}

}  // namespace

Resources& Resources::getInstance() {
    std::lock_guard lock(instanceMutex());
    auto& made = instance();
    if (!made) made = std::make_unique<Resources>();
    return *made;
}

// path_ must stay declared before the tables: members are initialised in declaration order, and
// bundleTable() needs it.
Resources::Resources()
    : path_(platform::Paths::bundle()),
      xDictEmotion_(bundleTable(path_, "emotions.plist")),
      TavixConfig_(bundleTable(path_, "VelkorConfig.plist")),
      vkResourcePosition_(bundleTable(path_, "ResourceLocation.plist")),
      currentLanguage_(deviceLanguage()) {
    platform::consoleDebug("da khoi tao resources...");
}

// The part of this class's interface that only the tests use.

void Resources::reset() {
    // References handed out earlier by getInstance() end here.
    std::lock_guard lock(instanceMutex());
    instance().reset();
}

// The rest of this class's interface, which the game does not use.

void Resources::loadLanguage() { loadLanguageWithPath(currentLanguage()); }

void Resources::loadLanguageWithPath(std::string_view name) {
    // The file is read before the lock is taken, so readers wait only for the swap; a missing file
    // leaves an empty table.
    PlistValue table = bundleTable(path_, std::string(name) + ".plist");
    std::lock_guard lock(mutex_);
    TavixLanguage_ = std::move(table);
}

std::optional<std::string> Resources::getNameWithKey(std::string_view key) const {
    // The lock lasts until the string is built, because text points into a table that a load may
    // replace.
    std::lock_guard lock(mutex_);
    const PlistValue* text = TavixLanguage_.find(key);
    if (text == nullptr) return std::nullopt;
    return text->asString();
}

std::string Resources::currentLanguage() const {
    std::lock_guard lock(mutex_);
    return currentLanguage_;
}

void Resources::setCurrentLanguage(std::string language) {
    std::lock_guard lock(mutex_);
    currentLanguage_ = std::move(language);
}

}  // namespace tavix
