#include "core/resources/ResourceArchive.h"

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

#include <unzip.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace tavix {
namespace {

using Archive = std::unique_ptr<void, decltype(&unzClose)>;

Archive openArchive(const std::filesystem::path& path) { return Archive(unzOpen64(path.c_str()), &unzClose); }

constexpr std::size_t kMaxEntryBytes = 64u << 20;  // a larger entry is refused, whatever it claims
constexpr std::size_t kReserveBytes = 1u << 20;

// The current entry's bytes; nullopt when it cannot be read whole or is too large.
std::optional<std::string> readCurrent(unzFile archive, std::uint64_t expectedSize) {
    if (expectedSize > kMaxEntryBytes || unzOpenCurrentFile(archive) != UNZ_OK) return std::nullopt;
    std::string bytes;
    // Room for what the entry claims, up to kReserveBytes: a claim its bytes do not back costs
    // no memory up front; a larger entry grows as it is read.
    bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(expectedSize, kReserveBytes)));
    char buffer[16384];
    int read = 0;
    while ((read = unzReadCurrentFile(archive, buffer, sizeof buffer)) > 0) {
        if (bytes.size() + static_cast<std::size_t>(read) > kMaxEntryBytes) break;  // more than it claimed
        bytes.append(buffer, static_cast<std::size_t>(read));
    }
    const bool whole = unzCloseCurrentFile(archive) == UNZ_OK && read == 0;
    if (!whole) return std::nullopt;
    return bytes;
}

}  // namespace

std::filesystem::path ResourceArchive::bundleArchive() { return platform::Paths::bundle() / "Caches.zip"; }

std::int32_t ResourceArchive::folderItemCount(const std::filesystem::path& folder) {
    std::int32_t count = 0;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        ++count;
    return count;
}

bool ResourceArchive::isPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (const char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

std::optional<std::int32_t> ResourceArchive::entryCount(const std::filesystem::path& archive) {
    Archive zip = openArchive(archive);
    if (!zip) return std::nullopt;
    unz_global_info64 info{};
    if (unzGetGlobalInfo64(zip.get(), &info) != UNZ_OK) return std::nullopt;
    return static_cast<std::int32_t>(std::min<ZPOS64_T>(info.number_entry, INT32_MAX));
}

std::optional<std::int32_t> ResourceArchive::extract(const std::filesystem::path& archive,
                                                     const std::filesystem::path& folder) {
    Archive zip = openArchive(archive);
    if (!zip) return std::nullopt;
    std::int32_t written = 0;
    for (int step = unzGoToFirstFile(zip.get()); step == UNZ_OK; step = unzGoToNextFile(zip.get())) {
        unz_file_info64 info{};
        char nameBuffer[1024] = {};
        if (unzGetCurrentFileInfo64(zip.get(), &info, nameBuffer, sizeof nameBuffer, nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        const std::string name(nameBuffer, std::min<std::size_t>(info.size_filename, sizeof nameBuffer - 1));
        if (name.size() != info.size_filename || !isPlainName(name)) {
            platform::consoleWarning("Resource archive: entry skipped, not a plain file name: " + name);
            continue;
        }
        const auto bytes = readCurrent(zip.get(), info.uncompressed_size);
        if (!bytes) {
            platform::consoleWarning("Resource archive: entry unreadable: " + name);
            continue;
        }
        if (platform::Files::writeAtomically(folder / name, *bytes)) ++written;
    }
    return written;
}

}  // namespace tavix
