#include "core/resources/JSONReader.h"

#include "platform/foundation/Http.h"
#include "platform/foundation/Json.h"

namespace tavix {

JSONReader JSONReader::initWithUrl(std::string_view link, double timeoutSeconds) {
    JSONReader reader;
    const auto response = platform::Http::get(link, timeoutSeconds);
    if (response.status < 200 || response.status > 299) return reader;  // an error page is no document
    reader.jsonString_ = response.body;
    if (auto value = platform::Json::parse(response.body)) reader.jsonValue_ = std::move(*value);
    return reader;
}

JSONReader JSONReader::initWithData(std::string_view text) {
    JSONReader reader;
    if (auto value = platform::Json::parse(text)) reader.jsonValue_ = std::move(*value);
    return reader;
}

std::string JSONReader::getSourceLink() const {
    if (!jsonValue_.is_object()) return {};
    return platform::Json::stringAt(jsonValue_, "source");
}

std::vector<std::string> JSONReader::idList(std::string_view kindKey) const {
    std::vector<std::string> entries;
    if (!jsonValue_.is_object()) return entries;
    const auto kind = jsonValue_.find(kindKey);
    if (kind == jsonValue_.end() || !kind->is_object() || !kind->contains("id")) return entries;
    const std::string text = platform::Json::stringAt(*kind, "id");
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        entries.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return entries;
}

}  // namespace tavix
