/*
 * Turns keys into texts, points, rectangles, image names and numbers by reading property lists
 * from the bundle. Text and layout lookups go through table(), which parses a file when its name
 * is first asked for and afterwards hands out the same read-only tree. Small helpers then pick the
 * wanted node and convert it. Texts ask GameController for the language at each call, so a change
 * of language shows at the next lookup. The table cache sits behind one mutex, the spell-character
 * flag is a separate atomic, and reset() clears both.
 */
#include "core/GameResources.h"

#include "core/GameController.h"
#include "core/Resources.h"
#include "core/SettingsKeys.h"
#include "core/UIDeviceHardware.h"
#include "core/Util.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Settings.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <regex>

namespace tavix {
using platform::PlistValue;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

// The mutex guards the map, not the trees in it. Those are const and shared, so a caller can go on
// reading one after the lock is released, or after reset() has emptied the map. std::less<> lets
// find() take a string_view without building a string.
struct Tables {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const PlistValue>, std::less<>> byName;
};

// Built on the first call, which C++ makes thread-safe, so it does not depend on the order in
// which static objects are initialised.
Tables& tables() {
    static Tables instance;
    return instance;
}

std::atomic<bool> spellCharactersLoaded{false};

// The named bundle table, read on first use; none when the file does not exist.
std::shared_ptr<const PlistValue> table(std::string_view name) {
    auto& t = tables();
    {
        // Held for the search only. The file is read without the lock, so a slow parse does not
        // hold up lookups in other tables.
        std::lock_guard lock(t.mutex);
        if (auto found = t.byName.find(name); found != t.byName.end()) return found->second;
    }
    const auto path = platform::Paths::bundle() / std::string(name);
    // A missing file is cached too, as an empty value, so the disk is not asked again for that
    // name until reset().
    auto value = std::make_shared<const PlistValue>(platform::Files::exists(path) ? platform::PropertyList::readFile(path)
                                                                                : PlistValue());
    std::lock_guard lock(t.mutex);
    // Two threads can both miss and parse the same file. emplace() leaves an entry that is already
    // there, so the later thread drops its own copy and returns the first one.
    return t.byName.emplace(std::string(name), std::move(value)).first->second;
}

// Null means the number is absent, which pointOf() must tell apart from a stored 0.
const PlistValue* position(const PlistValue& entry, std::string_view name) {
    return entry["iPhonePosition"].find(name);
}

// One missing coordinate discards the other: x = 40 without y gives (0, 0), while entryFrame()
// would keep the 40.
Point pointOf(const PlistValue& entry) {
    const auto* x = position(entry, "x");
    const auto* y = position(entry, "y");
    if (x == nullptr || y == nullptr) return {};
    return {static_cast<float>(x->asReal()), static_cast<float>(y->asReal())};
}

std::optional<std::string> imageOf(const PlistValue& entry) {
    const auto* image = entry.find("Image");
    if (image == nullptr) return std::nullopt;
    return image->asString();
}

}  // namespace

std::optional<std::string> GameResources::getText(std::string_view key) {
    const auto language = GameController::getLanguage();
    // An empty name must stop here, because the path built from it would be the bundle directory
    // itself.
    if (!language || language->empty()) return std::nullopt;
    // Held in a local so that the tree outlives the `text` pointer into it, even if reset() runs
    // meanwhile.
    const auto texts = table(*language);
    const auto* text = texts->find(key);
    if (text == nullptr) return std::nullopt;
    return text->asString();
}

std::string GameResources::textOf(std::string_view key) { return getText(key).value_or(std::string(key)); }

std::vector<std::string> GameResources::frameNames(const std::string& format, int count, bool reverse) {
    // Matches a bare placeholder only, and only the first one is replaced. "%02d" does not match,
    // so such a format comes back unchanged for each number.
    static const std::regex placeholder(R"(%(d|i|@|s))");
    const auto named = [&](int i) {
        std::string number = std::to_string(i);
        // The padding follows the count, not the number itself, and is two digits wide at most: 9
        // frames give 1 to 9, 12 give 01 to 12, and 100 give 01 to 99, then 100.
        if (count >= 10 && i < 10) number.insert(number.begin(), '0');
        std::smatch match;
        if (!std::regex_search(format, match, placeholder)) return format;
        return match.prefix().str() + number + match.suffix().str();
    };
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back(named(i));
    // The way back starts at the last frame again, so 3 frames give 1 2 3 3 2 1. A count of 0 or
    // less gives an empty list.
    if (reverse)
        for (int i = count; i >= 1; --i) names.push_back(named(i));
    return names;
}

PlistValue GameResources::entry(std::string_view key, std::string_view tableName) { return (*table(tableName))[key]; }

Point GameResources::getPositionOf(std::string_view key) { return getPositionOf(key, kMainTable); }
Point GameResources::getPositionOf(std::string_view key, std::string_view tableName) {
    return pointOf((*table(tableName))[key]);
}

Rect GameResources::entryFrame(const PlistValue& entry) {
    return {valueOfMeta(entry, "x"), valueOfMeta(entry, "y"), valueOfMeta(entry, "w"), valueOfMeta(entry, "h")};
}

Rect GameResources::getFrameParentKey1(std::string_view group1, std::string_view group2, std::string_view key) {
    return entryFrame((*table(kMainTable))[group1][group2][key]);
}

float GameResources::valueOfMeta(const PlistValue& entry, std::string_view name) {
    const auto* value = position(entry, name);
    return value != nullptr ? static_cast<float>(value->asReal()) : 0.0f;
}

std::optional<std::string> GameResources::getImageNameOf(std::string_view key) { return getImageNameOf(key, kMainTable); }
std::optional<std::string> GameResources::getImageNameOf(std::string_view key, std::string_view tableName) {
    return imageOf((*table(tableName))[key]);
}

// The button is half the image's size, so its centre lies a quarter of the image from its corner.
// A 200 x 80 image at (100, 50) gives (50, 30, 100, 40).
Rect GameResources::centredButtonFrame(Point p, Size image) {
    return {p.x - image.width / 4, p.y - image.height / 4, image.width / 2, image.height / 2};
}

Rect GameResources::topLeftButtonFrame(Point p, Size image) { return {p.x, p.y, image.width / 2, image.height / 2}; }

// The integer division drops the part of a second: 1999 becomes 1.
std::string GameResources::getDateWithDateFormat(std::string_view format, std::int64_t milliseconds) {
    return Util::formatDate(format, static_cast<std::time_t>(milliseconds / 1000));
}

bool GameResources::isVietNamLocale() {
    // No SIM on this platform: a country code exists only when a setting supplies one.
    return platform::Settings::getString(settings_keys::SIM_COUNTRY_CODE) == "452";
}

bool GameResources::flatformIsIphone() { return UIDeviceHardware::isPhone(); }

// Only records the state; the sprites themselves are neither loaded nor dropped here.
void GameResources::setIsLoadSpellCharacter(bool loaded) { spellCharactersLoaded.store(loaded); }

// The part of this class's interface that only the tests use.

bool GameResources::isLoadSpellCharacter() { return spellCharactersLoaded.load(); }

void GameResources::reset() {
    spellCharactersLoaded.store(false);
    Resources::reset();
    auto& t = tables();
    // Taken only after Resources::reset() has returned: the mutex is not recursive, so a table
    // lookup by this thread under the lock would hang.
    std::lock_guard lock(t.mutex);
    t.byName.clear();
}

Rect GameResources::getFrameParentKey(std::string_view group, std::string_view key) {
    return entryFrame((*table(kMainTable))[group][key]);
}

PlistValue GameResources::getMetaPlistResourcesWithFile(std::string_view tableName) { return *table(tableName); }

int GameResources::getFontSize(std::string_view key) {
    return static_cast<int>((*table(kMainTable))["GAME_FONT"][key].asInt());
}

// The rest of this class's interface, which the game does not use.

std::shared_ptr<const PlistValue> GameResources::resourcesAll() { return table(kMainTable); }

// The returned pointer is dropped, but the cache keeps its own, so the table stays loaded.
void GameResources::initResourcesAll() { table(kMainTable); }

Point GameResources::getPosWithParentKey(std::string_view group, std::string_view key) {
    return pointOf((*table(kMainTable))[group][key]);
}

std::string GameResources::posKey() {
    // The device is asked once, at the first call, and the answer is kept for the run.
    static const std::string key = UIDeviceHardware::isTablet() ? "iPadPosition" : "iPhonePosition";
    return key;
}

PlistValue GameResources::getMetaPlistResources() { return *table(kMainTable); }

}  // namespace tavix
