#include "platform/foundation/Files.h"

#include "platform/foundation/Log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavix::platform {
namespace fs = std::filesystem;

bool Files::exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

bool Files::isInside(const fs::path& path, const fs::path& folder) {
    std::error_code error;
    const auto base = fs::weakly_canonical(folder, error);
    if (error) return false;
    const auto full = fs::weakly_canonical(path, error);
    if (error) return false;
    auto b = base.begin();
    auto f = full.begin();
    for (; b != base.end(); ++b, ++f)
        if (f == full.end() || *b != *f) return false;
    return f != full.end();
}

std::vector<std::string> Files::list(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> Files::read(const fs::path& path, std::size_t maxBytes) {
    FileRead found = readWhole(path, maxBytes);
    if (found.kind != FileRead::Kind::read) return std::nullopt;
    return std::move(found.bytes);
}

FileRead Files::readWhole(const fs::path& path, std::size_t maxBytes) {
    // Read with the system's calls, which report a failed read (a folder, a file of /proc whose
    // process has just ended, a disk error) where a stream would throw.
    const auto failed = [](std::string reason) { return FileRead{FileRead::Kind::unreadable, {}, std::move(reason)}; };
    const auto failedWith = [&](int error) {
        if (error == ENOENT || error == ENOTDIR) return FileRead{};  // nothing there
        return failed(std::strerror(error));
    };
    const auto notRegular = [&](const struct stat& status) {
        return failed(S_ISDIR(status.st_mode) ? "a folder, not a file" : "not a regular file");
    };
    // What is no regular file is not even opened (opening a pipe waits for its writer, and
    // opening a device may do something); the descriptor is asked again once open, in case the
    // name was given to something else meanwhile. Not blocking either way.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return failedWith(errno);
    if (!S_ISREG(status.st_mode)) return notRegular(status);
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (file < 0) return failedWith(errno);
    struct Closer {
        int file;
        ~Closer() { ::close(file); }
    } closer{file};
    if (::fstat(file, &status) != 0) return failed(std::strerror(errno));
    if (!S_ISREG(status.st_mode)) return notRegular(status);
    const std::string tooLong = "longer than " + std::to_string(maxBytes) + " bytes";
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) return failed(tooLong);
    ::fcntl(file, F_SETFL, ::fcntl(file, F_GETFL) & ~O_NONBLOCK);  // a regular file's reads wait for the disk
    FileRead whole{FileRead::Kind::read, {}, {}};
    whole.bytes.reserve(static_cast<std::size_t>(status.st_size));
    // Up to one byte past the bound, so that a file that grew (or a file of /proc, which says it
    // is empty) past it is told apart from one that ends there.
    char buffer[64 * 1024];
    for (;;) {
        const std::size_t left = maxBytes - whole.bytes.size();
        const ssize_t got = ::read(file, buffer, left < sizeof buffer ? left + 1 : sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return failed(std::strerror(errno));
        if (got == 0) break;
        whole.bytes.append(buffer, static_cast<std::size_t>(got));
        if (whole.bytes.size() > maxBytes) return failed(tooLong);
    }
    return whole;
}

int Files::removeLeftovers(const fs::path& folder) {
    // Temporary names: ".<name>.tmp-<pid>-<n>" (writeAtomically) and ".<name>.part-<pid>-<n>" (downloads).
    int removed = 0;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.front() != '.') continue;
        std::size_t marker = name.rfind(".tmp-");
        if (marker == std::string::npos) marker = name.rfind(".part-");
        if (marker == std::string::npos) continue;
        const std::string pidText = name.substr(name.find('-', marker) + 1, name.rfind('-') - name.find('-', marker) - 1);
        char* pidEnd = nullptr;
        const long pid = std::strtol(pidText.c_str(), &pidEnd, 10);
        if (pidText.empty() || *pidEnd != '\0' || pid <= 0) continue;
        if (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)
            continue;  // its writer may still be at it
        std::error_code ignored;
        if (fs::remove(it->path(), ignored)) ++removed;
    }
    return removed;
}

fs::path Files::temporaryBeside(const fs::path& path, std::string_view kind) {
    static std::atomic<unsigned> counter{0};
    std::string name = ".";
    name += path.filename().string();
    name += '.';
    name += kind;
    name += '-';
    name += std::to_string(::getpid());
    name += '-';
    name += std::to_string(counter.fetch_add(1));
    return path.parent_path() / name;
}

bool Files::writeAtomically(const fs::path& path, std::string_view bytes) {
    const fs::path temporary = temporaryBeside(path, "tmp");
    auto fail = [&](const char* step) {
        consoleWarning("Files: cannot write " + path.string() + " (" + step + "): " + std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    };

    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return fail("create");
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            ::close(fd);
            return fail("write");
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    if (::fsync(fd) != 0) {
        ::close(fd);
        return fail("flush");
    }
    if (::close(fd) != 0) return fail("close");
    if (::rename(temporary.c_str(), path.c_str()) != 0) return fail("rename");
    return true;
}

}  // namespace tavix::platform
