/*
 * Fetches or parses a JSON document and answers questions about it without reporting errors. A
 * failed fetch or parse leaves the value null, and the accessors check for an object before they
 * look anything up, so callers get empty or zero results. Id lists are comma-separated text under
 * a kind's "id" key, split or counted on demand.
 */
#include "core/resources/JSONReader.h"

#include "core/model/ServerBounds.h"
#include "platform/foundation/Http.h"
#include "platform/foundation/Json.h"

#include <algorithm>
#include <optional>

namespace tavix {

JSONReader JSONReader::initWithUrl(std::string_view link, double timeoutSeconds, std::size_t maxBytes) {
    JSONReader reader;
    const auto response = platform::Http::get(link, timeoutSeconds, platform::CachePolicy::Default, maxBytes);
    if (response.status < 200 || response.status > 299) return reader;  // an error page is no document
    // Kept before parsing, so the received text stays available even when it is not valid JSON.
    reader.jsonString_ = response.body;
    if (auto value = platform::Json::parse(response.body)) reader.jsonValue_ = std::move(*value);
    return reader;
}

std::string JSONReader::getSourceLink() const {
    if (!jsonValue_.is_object()) return {};
    return platform::Json::stringAt(jsonValue_, "source");
}

namespace {

// The "id" text of a kind, when the kind has one.
std::optional<std::string> idText(const nlohmann::json& index, std::string_view kindKey) {
    if (!index.is_object()) return std::nullopt;
    const auto kind = index.find(kindKey);
    if (kind == index.end() || !kind->is_object() || !kind->contains("id")) return std::nullopt;
    return platform::Json::stringAt(*kind, "id");
}

}  // namespace

// Splits without trimming or dropping anything: "5,,7" gives "5", an empty entry and "7", and a
// trailing comma adds an empty entry at the end.
std::vector<std::string> JSONReader::idList(std::string_view kindKey) const {
    std::vector<std::string> entries;
    const auto text = idText(jsonValue_, kindKey);
    if (!text) return entries;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text->find(',', start);
        // With no further comma the rest of the text is the last entry.
        entries.push_back(text->substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return entries;
}

// Commas plus one, to agree with idList: "1,2,3" has two commas and gives 3, and an empty text
// gives 1. An absent "id" gives 0.
std::size_t JSONReader::idCount(std::string_view kindKey) const {
    const auto text = idText(jsonValue_, kindKey);
    return text ? 1 + static_cast<std::size_t>(std::count(text->begin(), text->end(), ',')) : 0;
}

// The part of this class's interface that only the tests use.

JSONReader JSONReader::initWithData(std::string_view text) {
    JSONReader reader;
    if (auto value = platform::Json::parse(text)) reader.jsonValue_ = std::move(*value);
    return reader;
}

int JSONReader::kindVersion(std::string_view kindKey) const {
    if (!jsonValue_.is_object()) return 0;
    const auto kind = jsonValue_.find(kindKey);
    if (kind == jsonValue_.end() || !kind->is_object()) return 0;
    // The parsed number is brought into the int range before it is returned as one.
    return bounds::withinInt(platform::Json::intAt(*kind, "version"));
}

int JSONReader::getExchangeValue() const {
    if (!jsonValue_.is_object()) return 0;
    return bounds::withinInt(platform::Json::intAt(jsonValue_, "exchange"));
}

}  // namespace tavix
