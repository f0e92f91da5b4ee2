#include "platform/foundation/PropertyList.h"

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

#include <plist/plist.h>

#include <cstdlib>
#include <limits>
#include <memory>

namespace tavix::platform {
namespace {

constexpr int kMaximumDepth = 512;  // deeper nesting is refused rather than recursed into

struct NodeDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using OwnedNode = std::unique_ptr<void, NodeDeleter>;

std::optional<PlistValue> convert(plist_t node, int depth) {
    if (depth > kMaximumDepth) return std::nullopt;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        std::uint8_t flag = 0;
        plist_get_bool_val(node, &flag);
        return PlistValue(flag != 0);
    }
    case PLIST_UINT: {
        std::uint64_t number = 0;
        plist_get_uint_val(node, &number);
        return PlistValue(static_cast<std::int64_t>(number));  // negative integers are stored two's-complement
    }
    case PLIST_UID: {
        std::uint64_t number = 0;
        plist_get_uid_val(node, &number);
        return PlistValue(static_cast<std::int64_t>(number));
    }
    case PLIST_REAL: {
        double number = 0;
        plist_get_real_val(node, &number);
        return PlistValue(number);
    }
    case PLIST_DATE: {  // seconds since the reference date, as a real
        std::int32_t seconds = 0, microseconds = 0;
        plist_get_date_val(node, &seconds, &microseconds);
        return PlistValue(seconds + microseconds / 1e6);
    }
    case PLIST_STRING:
    case PLIST_KEY: {
        std::uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        return PlistValue(text ? std::string(text, length) : std::string());
    }
    case PLIST_DATA: {
        std::uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        PlistValue::Data data;
        if (bytes) data.assign(bytes, bytes + length);
        return PlistValue(std::move(data));
    }
    case PLIST_ARRAY: {
        PlistValue::Array items;
        const std::uint32_t count = plist_array_get_size(node);
        items.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            auto item = convert(plist_array_get_item(node, i), depth + 1);
            if (!item) return std::nullopt;
            items.push_back(std::move(*item));
        }
        return PlistValue(std::move(items));
    }
    case PLIST_DICT: {
        PlistValue::Dictionary entries;
        plist_dict_iter iterator = nullptr;
        plist_dict_new_iter(node, &iterator);
        std::unique_ptr<void, decltype(&std::free)> ownedIterator(iterator, &std::free);
        while (iterator) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, iterator, &key, &value);
            std::unique_ptr<char, decltype(&std::free)> ownedKey(key, &std::free);
            if (!value) break;
            auto converted = convert(value, depth + 1);
            if (!converted) return std::nullopt;
            entries.insert_or_assign(key ? std::string(key) : std::string(), std::move(*converted));
        }
        return PlistValue(std::move(entries));
    }
    default:
        return PlistValue();
    }
}

}  // namespace

std::optional<PlistValue> PropertyList::parse(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &root);
    if (!root) return std::nullopt;
    OwnedNode owned(root);
    return convert(root, 0);
}

PlistValue PropertyList::readFile(const std::filesystem::path& path) {
    auto bytes = Files::read(path);
    if (!bytes) {
        consoleLog("PropertyList: cannot read " + path.string());
        return {};
    }
    auto value = parse(*bytes);
    if (!value) {
        consoleLog("PropertyList: not a property list: " + path.string());
        return {};
    }
    return std::move(*value);
}

PlistValue PropertyList::readBundle(std::string_view fileName) {
    return readFile(Paths::bundle() / fileName);
}

}  // namespace tavix::platform
