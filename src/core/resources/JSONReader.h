#pragma once
// One parsed JSON document, fetched from a link or parsed from text, with the accessors of the
// resource index ("res1.json"). A document that cannot be fetched (no answer, or a status
// outside 2xx) or parsed holds a null value: every accessor then answers empty.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

class JSONReader {
public:
    static constexpr double kDefaultTimeout = 60;                 // seconds, the platform's default
    static constexpr std::size_t kDefaultMaxBytes = 4u << 20;     // a longer document is refused

    // Synchronous; a document longer than maxBytes is refused like one that cannot be fetched.
    static JSONReader initWithUrl(std::string_view link, double timeoutSeconds = kDefaultTimeout,
                                  std::size_t maxBytes = kDefaultMaxBytes);

    std::string getSourceLink() const;                  // "source"; empty when absent
    std::vector<std::string> idList(std::string_view kindKey) const;
    std::size_t idCount(std::string_view kindKey) const;  // idList(kindKey).size(), without the list

private:
    nlohmann::json jsonValue_;
    std::string jsonString_;

public:
    // The part of this class's interface that only the tests use.
    const nlohmann::json& getJsonValue() const { return jsonValue_; }
    // A kind's "id" text split at ",", in order; no entries when the kind or its "id" is absent
    // (an empty text gives one empty entry).
    std::vector<std::string> getMapIDList() const { return idList("map"); }
    std::vector<std::string> getMapObjectList() const { return idList("mapObject"); }
    std::vector<std::string> getMapIconList() const { return idList("mapicon"); }
    std::vector<std::string> getItemList() const { return idList("item"); }
    std::vector<std::string> getBoostList() const { return idList("boost"); }
    std::vector<std::string> getMagicList() const { return idList("magic"); }
    std::vector<std::string> getGiftList() const { return idList("gift"); }
    static JSONReader initWithData(std::string_view text);  // text, despite the name
    // A kind's "version", and the index's "exchange", as integers (within the int range); 0
    // when absent.
    int getMapVersion() const { return kindVersion("map"); }
    int getItemVersion() const { return kindVersion("item"); }
    int getBoostVersion() const { return kindVersion("boost"); }
    int getGiftVersion() const { return kindVersion("gift"); }
    int kindVersion(std::string_view kindKey) const;
    int getExchangeValue() const;

    // The rest of this class's interface, which the game does not use.
    const std::string& jsonString() const { return jsonString_; }  // the text received (initWithUrl only)
    bool isObject() const { return jsonValue_.is_object(); }
    int getMapObjectVersion() const { return kindVersion("mapObject"); }
    int getMapIconVersion() const { return kindVersion("mapicon"); }
    int getMagicVersion() const { return kindVersion("magic"); }
};

}  // namespace tavix
