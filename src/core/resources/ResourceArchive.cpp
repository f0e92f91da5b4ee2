#include "core/resources/ResourceArchive.h"

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/OffMain.h"
#include "platform/foundation/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace tavix {
namespace {

// The archive file as the unzipper reads it: many small reads (a header field at a time) and
// seeks back and forth, served from one window of the file (at most 64 KiB) read with `pread`,
// so that they cost no system call while they stay inside it. The file is read as long as it was
// when opened; a file cut short under it gives short reads (the unzipper's clean failure).
class BufferedFile {
public:
    static constexpr std::size_t kMaxWindowBytes = 64u << 10;

    BufferedFile(int fd, std::uint64_t size)
        : fd_(fd), end_(size), windowBytes_(static_cast<std::size_t>(std::min<std::uint64_t>(size, kMaxWindowBytes))),
          window_(std::make_unique_for_overwrite<char[]>(windowBytes_)) {}
    ~BufferedFile() { ::close(fd_); }
    BufferedFile(const BufferedFile&) = delete;
    BufferedFile& operator=(const BufferedFile&) = delete;

    std::size_t read(void* into, std::size_t size) {
        auto* out = static_cast<char*>(into);
        std::size_t done = 0;
        while (done < size && position_ < end_) {
            const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(size - done, end_ - position_));
            if (position_ >= windowStart_ && position_ - windowStart_ < windowLength_) {
                const auto offset = static_cast<std::size_t>(position_ - windowStart_);
                const std::size_t count = std::min(wanted, windowLength_ - offset);
                std::memcpy(out + done, window_.get() + offset, count);
                done += count;
                position_ += count;
            } else if (wanted >= windowBytes_) {
                const std::size_t count = readAt(position_, out + done, wanted);  // as large as the window: straight in
                done += count;
                position_ += count;
            } else {
                windowStart_ = position_;
                windowLength_ = readAt(position_, window_.get(), std::min<std::uint64_t>(windowBytes_, end_ - position_));
            }
        }
        return done;
    }
    std::uint64_t tell() const { return position_; }
    // Moves from the start, the current position or the end; false (position kept) when the new
    // position would fall before the start or past what a file offset can hold.
    bool seek(std::int64_t offset, int origin) {
        std::int64_t base = 0;
        if (origin == ZLIB_FILEFUNC_SEEK_CUR)
            base = static_cast<std::int64_t>(position_);
        else if (origin == ZLIB_FILEFUNC_SEEK_END)
            base = static_cast<std::int64_t>(end_);
        else if (origin != ZLIB_FILEFUNC_SEEK_SET)
            return false;
        std::int64_t target = 0;
        if (__builtin_add_overflow(base, offset, &target) || target < 0) return false;
        position_ = static_cast<std::uint64_t>(target);
        return true;
    }
    bool hasFailed() const { return failed_; }

private:
    // `size` bytes at `at`, inside the file's known length; fewer when the file was cut short
    // (its end is then taken where the bytes stopped), none on a read error.
    std::size_t readAt(std::uint64_t at, char* into, std::size_t size) {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t count = ::pread(fd_, into + done, size - done, static_cast<off_t>(at + done));
            if (count < 0 && errno == EINTR) continue;
            if (count < 0) failed_ = true;
            if (count <= 0) {
                end_ = at + done;
                break;
            }
            done += static_cast<std::size_t>(count);
        }
        return done;
    }

    int fd_;
    std::uint64_t end_;  // the file's length
    std::size_t windowBytes_;
    std::unique_ptr<char[]> window_;
    std::uint64_t windowStart_ = 0;
    std::size_t windowLength_ = 0;
    std::uint64_t position_ = 0;
    bool failed_ = false;
};

voidpf openBuffered(voidpf, const void* path, int mode) {
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;  // reading only
    // Not blocking: a pipe or device under the archive's name is refused below, not waited on.
    const int fd = ::open(static_cast<const char*>(path), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return new BufferedFile(fd, static_cast<std::uint64_t>(status.st_size));
}
uLong readBuffered(voidpf, voidpf file, void* into, uLong size) { return static_cast<BufferedFile*>(file)->read(into, size); }
uLong writeRefused(voidpf, voidpf, const void*, uLong) { return 0; }
ZPOS64_T tellBuffered(voidpf, voidpf file) { return static_cast<BufferedFile*>(file)->tell(); }
long seekBuffered(voidpf, voidpf file, ZPOS64_T offset, int origin) {
    // The offset comes as an unsigned number; a step back is its two's complement.
    return static_cast<BufferedFile*>(file)->seek(static_cast<std::int64_t>(offset), origin) ? 0 : -1;
}
int closeBuffered(voidpf, voidpf file) {
    delete static_cast<BufferedFile*>(file);
    return 0;
}
int errorBuffered(voidpf, voidpf file) { return static_cast<BufferedFile*>(file)->hasFailed() ? 1 : 0; }

using Archive = std::unique_ptr<void, decltype(&unzClose)>;

Archive openArchive(const std::filesystem::path& path) {
    zlib_filefunc64_def functions{openBuffered, readBuffered, writeRefused, tellBuffered,
                                  seekBuffered, closeBuffered, errorBuffered, nullptr};
    return Archive(unzOpen2_64(path.c_str(), &functions), &unzClose);
}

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
        if (platform::OffMain::stopping()) break;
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
