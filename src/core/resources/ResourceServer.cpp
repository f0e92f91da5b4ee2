/*
 * Works out the links a resource update starts from and checks the texts that tell it where to go
 * next. The host comes from a setting or its default, and the index path is appended to it. The
 * base link and the game server's address are each either accepted whole or turned into nullopt.
 */
#include "core/resources/ResourceServer.h"

#include "core/GameController.h"
#include "platform/foundation/Settings.h"

#include <cctype>
#include <vector>

namespace tavix {
namespace {

// Blank-only text gives an empty view, which the caller refuses as a missing host or port.
std::string_view trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool isHostCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
}

}  // namespace

// An empty setting counts as a missing one. Closing slashes are dropped because `kIndexPath`
// begins with one.
std::string ResourceServer::resourceHost(bool vietnamese) {
    const char* key = vietnamese ? kVietnameseHostKey : kEnglishHostKey;
    std::string host = platform::Settings::getString(key).value_or("");
    if (host.empty()) host = vietnamese ? kVietnameseHostDefault : kEnglishHostDefault;
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host;
}

std::string ResourceServer::indexLink(bool vietnamese) { return resourceHost(vietnamese) + kIndexPath; }

std::string ResourceServer::indexLink() { return indexLink(GameController::isServerVietNam()); }

std::optional<std::string> ResourceServer::acceptSourceLink(std::string_view link) {
    // The cast matters where char is signed: bytes from 0x80 up would otherwise be negative and be
    // refused as control characters.
    for (const char c : link)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return std::nullopt;
    std::string lower(link.substr(0, 8));
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::size_t schemeEnd = 0;
    if (lower.starts_with("http://")) schemeEnd = 7;
    else if (lower.starts_with("https://")) schemeEnd = 8;
    else return std::nullopt;
    const std::string_view rest = link.substr(schemeEnd);
    // The authority ends at the first "/", "?" or "#", so an "@" later in the path is still
    // accepted.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) return std::nullopt;
    std::string_view host = authority;
    // A bracketed host holds colons itself: "[::1]:8080" must give "::1", not be cut at its first
    // colon.
    if (!host.empty() && host.front() == '[') {
        if (host.find(']') == std::string_view::npos) return std::nullopt;
        host = host.substr(1, host.find(']') - 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    if (host.empty()) return std::nullopt;
    return std::string(link);
}

// For example, "a|game.example : 7000|b" gives host "game.example" and port 7000. The second bar
// may be absent; the field then runs to the end of the text.
std::optional<ServerAddress> ResourceServer::parseServerAddress(std::string_view text) {
    const auto firstBar = text.find('|');
    if (firstBar == std::string_view::npos) return std::nullopt;
    std::string_view field = text.substr(firstBar + 1);
    field = field.substr(0, field.find('|'));
    // Split at the first colon; a further one lands in the port and fails the digit test.
    const auto colon = field.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view host = trimmed(field.substr(0, colon));
    const std::string_view port = trimmed(field.substr(colon + 1));
    if (host.empty() || host.size() > 253) return std::nullopt;
    for (const char c : host)
        if (!isHostCharacter(c)) return std::nullopt;
    // At most five digits keeps the sum below at 99999 or less, so it cannot overflow before the
    // range check.
    if (port.empty() || port.size() > 5) return std::nullopt;
    std::int32_t value = 0;
    for (const char c : port) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return std::nullopt;
    return ServerAddress{std::string(host), value};
}

}  // namespace tavix
