/*
 * Looks up one key of the bundle's Info.plist through value, on which the typed readers build;
 * they hold no defaults of their own, so PlistValue's conversions decide what an absent key reads
 * as.
 */
#include "platform/foundation/BundleInfo.h"

#include "platform/foundation/Files.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"

namespace tavix::platform {

PlistValue BundleInfo::value(std::string_view key) {
    const auto path = Paths::bundle() / "Info.plist";
    if (!Files::exists(path)) return {};  // a bundle without a list has every flag off
    return PropertyList::readFile(path)[key];
}

bool BundleInfo::boolValue(std::string_view key) { return value(key).asBool(); }
std::int64_t BundleInfo::intValue(std::string_view key) { return value(key).asInt(); }
std::string BundleInfo::stringValue(std::string_view key) { return value(key).asString(); }

}  // namespace tavix::platform
