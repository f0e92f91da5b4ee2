#pragma once
// Where the resource update looks: the resource host of the Vietnamese-language or the
// English-language server (settings "RESOURCE_HOST_VN" and "RESOURCE_HOST_EN", each a link
// such as "http://127.0.0.1:8080", with a built-in default), the index under it, the index's
// base link ("source", only an http or https link with a host) and the game server's address
// in "brenmoserver.txt" at that base.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavix {

struct ServerAddress {
    std::string host;
    std::int32_t port = 0;  // 1..65535
    bool operator==(const ServerAddress&) const = default;
};

class ResourceServer {
public:
    static constexpr const char* kVietnameseHostKey = "RESOURCE_HOST_VN";
    static constexpr const char* kEnglishHostKey = "RESOURCE_HOST_EN";
    static constexpr const char* kVietnameseHostDefault = "http://vn.resources.tavix.example";
    static constexpr const char* kEnglishHostDefault = "http://en.resources.tavix.example";
    static constexpr const char* kIndexPath = "/resources/velkor/res1.json";
    static constexpr const char* kAddressFile = "brenmoserver.txt";

    static std::string resourceHost(bool vietnamese);   // the setting, else the default; no trailing "/"
    static std::string indexLink(bool vietnamese);       // host + kIndexPath
    static std::string indexLink();                      // for the language setting
    // The base link when it is an http or https link with a host; nullopt otherwise.
    static std::optional<std::string> acceptSourceLink(std::string_view link);
    // The second "|" field of the address file as "host:port": a host of letters, digits, dots
    // and hyphens and a decimal port 1..65535 (blanks around either are ignored); nullopt otherwise.
    static std::optional<ServerAddress> parseServerAddress(std::string_view text);
};

}  // namespace tavix
