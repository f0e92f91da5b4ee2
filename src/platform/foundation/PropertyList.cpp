#include "platform/foundation/PropertyList.h"

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

#include <plist/plist.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <set>

namespace tavix::platform {
namespace {

constexpr int kMaximumDepth = 512;  // deeper nesting is refused rather than recursed into

struct NodeDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using OwnedNode = std::unique_ptr<void, NodeDeleter>;

// Reads a big-endian unsigned number of `size` bytes at `at`; nullopt past the end or for a
// size over 8.
std::optional<std::uint64_t> bigEndian(std::string_view bytes, std::uint64_t at, std::uint64_t size) {
    if (size == 0 || size > 8 || at > bytes.size() || bytes.size() - at < size) return std::nullopt;
    std::uint64_t value = 0;
    for (std::uint64_t i = 0; i < size; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The binary reader of the system's property-list library takes a dictionary whose keys are
// not texts and then stops the program when the dictionary is read. A binary list is read only
// when its objects lie apart between its header and its offset table and every dictionary in it
// has distinct text keys.
bool binaryDictionariesHaveTextKeys(std::string_view bytes) {
    if (bytes.size() < 8 + 32) return false;
    const std::uint64_t trailer = bytes.size() - 32;
    const auto offsetSize = bigEndian(bytes, trailer + 6, 1);
    const auto refSize = bigEndian(bytes, trailer + 7, 1);
    const auto objects = bigEndian(bytes, trailer + 8, 8);
    const auto table = bigEndian(bytes, trailer + 24, 8);
    if (!offsetSize || !refSize || !objects || !table || *offsetSize == 0 || *offsetSize > 8 || *refSize == 0 ||
        *refSize > 8 || *objects > bytes.size() || *table > trailer || (trailer - *table) / *offsetSize < *objects)
        return false;
    // Objects lie between the header and the offset table, each at an offset of its own.
    const auto markerOf = [&](std::uint64_t object) -> std::optional<std::uint8_t> {
        const auto offset = bigEndian(bytes, *table + object * *offsetSize, *offsetSize);
        if (!offset || *offset < 8 || *offset >= *table) return std::nullopt;
        return static_cast<std::uint8_t>(bytes[*offset]);
    };
    // A key is an ASCII or UTF-16 text that lies before the offset table and holds no NUL: the
    // library stops the program on a key whose length is not the length of its C string.
    const auto keyIsText = [&](std::uint64_t object) {
        const auto offset = bigEndian(bytes, *table + object * *offsetSize, *offsetSize);
        const auto marker = markerOf(object);
        if (!offset || !marker || ((*marker >> 4) != 0x5 && (*marker >> 4) != 0x6)) return false;
        const std::uint64_t unit = (*marker >> 4) == 0x5 ? 1 : 2;
        std::uint64_t length = *marker & 0xF;
        std::uint64_t text = *offset + 1;
        if (length == 0xF) {
            const auto intMarker = bigEndian(bytes, text, 1);
            if (!intMarker || (*intMarker >> 4) != 0x1 || (*intMarker & 0xF) > 3) return false;
            const std::uint64_t intSize = std::uint64_t{1} << (*intMarker & 0xF);
            const auto counted = bigEndian(bytes, text + 1, intSize);
            if (!counted) return false;
            length = *counted;
            text += 1 + intSize;
        }
        if (length > *table || text > *table || (*table - text) / unit < length) return false;
        for (std::uint64_t i = 0; i < length; ++i) {
            bool zero = true;
            for (std::uint64_t b = 0; b < unit; ++b) zero = zero && bytes[text + i * unit + b] == 0;
            if (zero) return false;
        }
        return true;
    };
    std::set<std::uint64_t> offsets;
    for (std::uint64_t object = 0; object < *objects; ++object) {
        const auto offset = bigEndian(bytes, *table + object * *offsetSize, *offsetSize);
        const auto marker = markerOf(object);
        if (!offset || !marker || !offsets.insert(*offset).second) return false;
        if ((*marker >> 4) != 0xD) continue;  // not a dictionary
        std::uint64_t count = *marker & 0xF;
        std::uint64_t keys = *offset + 1;
        if (count == 0xF) {  // the count follows as an integer object
            const auto intMarker = bigEndian(bytes, keys, 1);
            if (!intMarker || (*intMarker >> 4) != 0x1 || (*intMarker & 0xF) > 3) return false;
            const std::uint64_t intSize = std::uint64_t{1} << (*intMarker & 0xF);
            const auto counted = bigEndian(bytes, keys + 1, intSize);
            if (!counted) return false;
            count = *counted;
            keys += 1 + intSize;
        }
        if (count > bytes.size()) return false;
        std::set<std::uint64_t> keysSeen;  // a dictionary names each key once
        for (std::uint64_t i = 0; i < count; ++i) {
            const auto key = bigEndian(bytes, keys + i * *refSize, *refSize);
            if (!key || *key >= *objects || !keysSeen.insert(*key).second) return false;
            if (!keyIsText(*key)) return false;
        }
    }
    return true;
}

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
    if (bytes.starts_with("bplist00") && !binaryDictionariesHaveTextKeys(bytes)) return std::nullopt;
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &root);
    if (!root) return std::nullopt;
    OwnedNode owned(root);
    return convert(root, 0);
}

PlistValue PropertyList::readFile(const std::filesystem::path& path) {
    const FileRead found = Files::readWhole(path, kMaxFileBytes);
    if (found.kind != FileRead::Kind::read) {
        consoleWarning("PropertyList: cannot read " + path.string() + ": " + found.whyNotRead());
        return {};
    }
    auto value = parse(found.bytes);
    if (!value) {
        consoleWarning("PropertyList: not a property list: " + path.string());
        return {};
    }
    return std::move(*value);
}

// The part of this class's interface that only the tests use.

PlistValue PropertyList::readBundle(std::string_view fileName) {
    return readFile(Paths::bundle() / fileName);
}

}  // namespace tavix::platform
