// A damaged "resources.db": the record of resource versions opened from arbitrary bytes. It
// must open (rebuilt when it cannot be read) and answer, and take new versions.
#include "FuzzRoot.h"
#include "core/resources/Database.h"
#include "core/resources/DownloadObject.h"
#include "platform/foundation/Paths.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <filesystem>
#include <fstream>

using namespace tavix;

namespace {

// Nothing here is the code under test: it is built without the sanitizer's and the fuzzer's
// instrumentation, so that its calls cost no more than SQLite's own.
#define TAVIX_FUZZ_PLUMBING __attribute__((no_sanitize("address", "coverage")))

// SQLite's own memory, from blocks of a pool made once and reused input after input (a free list
// per power-of-two size, threaded through the free blocks), instead of the sanitizer's allocator:
// its fresh pages for each connection's caches cost more than the rest of an input. SQLite is not
// instrumented, so little is lost; what the target's own code allocates is still checked.
class SqlitePool {
public:
    static void install() {
        static const sqlite3_mem_methods methods{&allocate, &release, &resize, &sizeOf, &roundUp, &start, &stop, nullptr};
        sqlite3_config(SQLITE_CONFIG_MALLOC, &methods);
    }

private:
    static constexpr std::size_t kHeader = 16;                   // the block's size class, and alignment
    static constexpr std::size_t kPoolBytes = 16 * 1024 * 1024;  // more than two connections to a small file need
    static constexpr int kClasses = 40;

    struct FreeBlock {
        FreeBlock* next;
    };
    struct State {
        std::mutex mutex;
        FreeBlock* free[kClasses] = {};
        std::byte* pool = nullptr;
        std::size_t used = 0;
    };
    TAVIX_FUZZ_PLUMBING static State& state() {
        static State shared;
        return shared;
    }

    TAVIX_FUZZ_PLUMBING static int classOf(std::size_t bytes) {
        int sizeClass = 4;
        while ((std::size_t{1} << sizeClass) < bytes + kHeader) ++sizeClass;
        return sizeClass;
    }
    TAVIX_FUZZ_PLUMBING static void* allocate(int bytes) {
        if (bytes <= 0) return nullptr;
        const int sizeClass = classOf(static_cast<std::size_t>(bytes));
        if (sizeClass >= kClasses) return nullptr;
        auto& s = state();
        std::lock_guard guard(s.mutex);
        std::byte* block = nullptr;
        if (FreeBlock* reused = s.free[sizeClass]) {
            s.free[sizeClass] = reused->next;
            block = reinterpret_cast<std::byte*>(reused);
        } else {
            if (s.pool == nullptr) s.pool = static_cast<std::byte*>(std::malloc(kPoolBytes));
            const std::size_t size = std::size_t{1} << sizeClass;
            if (s.pool == nullptr || kPoolBytes - s.used < size) return nullptr;  // SQLite reports no memory
            block = s.pool + s.used;
            s.used += size;
        }
        *reinterpret_cast<int*>(block) = sizeClass;
        return block + kHeader;
    }
    TAVIX_FUZZ_PLUMBING static void release(void* memory) {
        if (memory == nullptr) return;
        std::byte* block = static_cast<std::byte*>(memory) - kHeader;
        const int sizeClass = *reinterpret_cast<int*>(block);
        auto& s = state();
        std::lock_guard guard(s.mutex);
        auto* freed = reinterpret_cast<FreeBlock*>(block);  // over the header: the class is known again when reused
        freed->next = s.free[sizeClass];
        s.free[sizeClass] = freed;
    }
    TAVIX_FUZZ_PLUMBING static int sizeOf(void* memory) {
        if (memory == nullptr) return 0;
        const int sizeClass = *reinterpret_cast<int*>(static_cast<std::byte*>(memory) - kHeader);
        return static_cast<int>((std::size_t{1} << sizeClass) - kHeader);
    }
    TAVIX_FUZZ_PLUMBING static void* resize(void* memory, int bytes) {
        if (memory != nullptr && bytes <= sizeOf(memory)) return memory;
        void* moved = allocate(bytes);
        if (moved == nullptr) return nullptr;
        if (memory != nullptr) {
            std::memcpy(moved, memory, static_cast<std::size_t>(sizeOf(memory)));
            release(memory);
        }
        return moved;
    }
    TAVIX_FUZZ_PLUMBING static int roundUp(int bytes) {
        return bytes <= 0 ? bytes : static_cast<int>((std::size_t{1} << classOf(static_cast<std::size_t>(bytes))) - kHeader);
    }
    static int start(void*) { return SQLITE_OK; }
    static void stop(void*) {}
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SqlitePool::install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::FuzzRoot root("database");
    const auto file = platform::Paths::caches() / Database::kFileName;
    std::filesystem::create_directories(file.parent_path());
    for (const char* extra : {"-journal", "-wal", "-shm"}) std::filesystem::remove(file.string() + extra);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Database database;
    if (database.open()) {
        database.getVersionOfMap(1);
        database.getVersionOf("ITEM", -7);
        DownloadObject{"http://resources.invalid/res/map/1.png", "MAP", 1, 3, true}.insertToDatabase(database);
        database.close();
    }
    return 0;
}
