#pragma once
// The resource archive of the bundle ("Caches", of type "zip"): files under their cache names,
// unpacked into the caches folder on a first start. Only entries whose name is a plain file
// name at the archive's top level are written; any other entry (a folder, a path, "..", an
// absolute name) is skipped and logged, so nothing lands outside the caches folder.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace tavix {

class ResourceArchive {
public:
    static std::filesystem::path bundleArchive();  // the bundle's "Caches.zip"
    // Entries under `folder`, counted recursively (files and folders); 0 when unreadable.
    static std::int32_t folderItemCount(const std::filesystem::path& folder);
    // nullopt: cannot be opened (missing, unreadable, not a plain file, not an archive).
    static std::optional<std::int32_t> entryCount(const std::filesystem::path& archive);
    // Writes every plain top-level entry into `folder`, replacing files of the same name;
    // the number of files written, or nullopt when the archive cannot be opened. At the game's
    // quit (OffMain::stopping) it stops between entries: the next start unpacks it again.
    static std::optional<std::int32_t> extract(const std::filesystem::path& archive, const std::filesystem::path& folder);
    static bool isPlainName(std::string_view name);
};

}  // namespace tavix
