// Every test program writes its scratch files (gtest's TempDir) in a folder of its own, made as it
// starts and removed as it ends: the entries ctest runs at once (a program's shards, its
// Vietnamese runs, the same test in both languages) never meet one another's files.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class OwnTempFolder {
public:
    OwnTempFolder() {
        const char* base = std::getenv("TEST_TMPDIR");
        std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/tavix-test-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) return;  // the shared folder, then
        folder_ = pattern;
        ::setenv("TEST_TMPDIR", folder_.c_str(), 1);
    }
    ~OwnTempFolder() {
        // A forked child that ends through exit() leaves the folder to its parent.
        if (folder_.empty() || ::getpid() != owner_) return;
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    OwnTempFolder(const OwnTempFolder&) = delete;
    OwnTempFolder& operator=(const OwnTempFolder&) = delete;

private:
    std::string folder_;
    pid_t owner_ = ::getpid();
};

const OwnTempFolder ownTempFolder;

}  // namespace
