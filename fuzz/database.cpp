// A damaged "resources.db": the record of resource versions opened from arbitrary bytes. It
// must open (rebuilt when it cannot be read) and answer, and take new versions.
#include "FuzzRoot.h"
#include "core/resources/Database.h"
#include "core/resources/DownloadObject.h"
#include "platform/foundation/Paths.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>

using namespace tavix;

namespace {

// Nothing here is the code under test: it is built without the sanitizer's and the fuzzer's
// instrumentation, so that its calls cost no more than SQLite's own.
#define TAVIX_FUZZ_PLUMBING __attribute__((no_sanitize("address", "coverage")))

// SQLite's own memory, from blocks of a pool made once and reused input after input (a free list
// per power-of-two size, threaded through the free blocks), instead of the sanitizer's allocator:
// its fresh pages for each connection's caches cost more than the rest of an input. SQLite is not
// instrumented, so little is lost; what the target's own code allocates is still checked.
// SQLite is told it runs on one thread (as the target does), so neither it nor the pool locks,
// and keeps no memory statistics (nothing here reads them), so it asks no block's size.
class SqlitePool {
public:
    static void install() {
        static const sqlite3_mem_methods methods{&allocate, &release, &resize, &sizeOf, &roundUp, &start, &stop, nullptr};
        sqlite3_config(SQLITE_CONFIG_SINGLETHREAD);
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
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
        FreeBlock* free[kClasses] = {};
        std::byte* pool = nullptr;
        std::size_t used = 0;
    };
    TAVIX_FUZZ_PLUMBING static State& state() {
        static State shared;
        return shared;
    }

    TAVIX_FUZZ_PLUMBING static int classOf(std::size_t bytes) {
        return 64 - __builtin_clzll(bytes + kHeader - 1);  // the smallest power of two that holds it
    }
    TAVIX_FUZZ_PLUMBING static void* allocate(int bytes) {
        if (bytes <= 0) return nullptr;
        const int sizeClass = classOf(static_cast<std::size_t>(bytes));
        if (sizeClass >= kClasses) return nullptr;
        auto& s = state();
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

// SQLite's files (the database, its journals, its shared memory, its temporary files) in this
// process's memory instead of the disk: the default file layer once installed, so the client's
// code opens its usual path unchanged and every input costs no file work. The input's bytes are
// the database file. Whether the file exists is still what the disk says: the client asks the disk
// (and removes a damaged file there), so an empty file of the same name stands on the disk; when
// SQLite opens the database and that file has gone, the memory file and its journals go too and the
// file is laid again, as a fresh empty database. One thread only; locks are not needed.
class MemoryFiles {
public:
    TAVIX_FUZZ_PLUMBING static void install() {
        static sqlite3_vfs vfs{};
        vfs = *sqlite3_vfs_find(nullptr);  // randomness, time, sleep and libraries stay the disk layer's
        vfs.iVersion = 2;
        vfs.szOsFile = sizeof(Handle);
        vfs.mxPathname = kNameBytes - 1;
        vfs.pNext = nullptr;
        vfs.zName = "tavix-fuzz-memory";
        vfs.xOpen = &open;
        vfs.xDelete = &remove;
        vfs.xAccess = &access;
        vfs.xFullPathname = &fullPathname;
        sqlite3_vfs_register(&vfs, 1);
    }

    // Forgets every file and makes `path` (the disk's empty stand-in laid) hold `bytes`.
    TAVIX_FUZZ_PLUMBING static bool load(const char* path, const std::uint8_t* bytes, std::size_t size) {
        for (int i = 0; i < kFiles; ++i) {
            if (files()[i].openCount > 0) return false;  // a connection left open: not this layer's to end
            forget(files()[i]);
        }
        static const bool laid = layStandIn(path);  // the client's own removal lays it again (see open)
        if (!laid) return false;
        File* file = create(path);
        if (file == nullptr || !file->reserve(size)) return false;
        if (size > 0) std::memcpy(file->data, bytes, size);
        file->size = size;
        return true;
    }

private:
    static constexpr std::size_t kNameBytes = 512;
    static constexpr int kFiles = 16;                                // the database, its journals, temporary files
    static constexpr std::size_t kMaxFileBytes = 64 * 1024 * 1024;  // past it a write reports a full disk
    static constexpr int kShmRegions = 64;                           // regions of the write-ahead log's index

    struct File {
        char name[kNameBytes] = {};  // empty for a temporary file
        bool named = false;          // found by its name (not yet deleted)
        int openCount = 0;
        std::byte* data = nullptr;   // kept from file to file: memory is reused, not freed
        std::size_t size = 0;
        std::size_t capacity = 0;
        void* shm[kShmRegions] = {};

        TAVIX_FUZZ_PLUMBING bool reserve(std::size_t bytes) {
            if (bytes <= capacity) return true;
            if (bytes > kMaxFileBytes) return false;
            std::size_t grown = capacity == 0 ? 64 * 1024 : capacity;
            while (grown < bytes) grown *= 2;
            auto* moved = static_cast<std::byte*>(std::realloc(data, grown));
            if (moved == nullptr) return false;
            data = moved;
            capacity = grown;
            return true;
        }
    };
    struct Handle {
        sqlite3_file base;
        File* file;
        bool deleteOnClose;
    };

    TAVIX_FUZZ_PLUMBING static File* files() {
        static File all[kFiles];
        return all;
    }
    TAVIX_FUZZ_PLUMBING static File* find(const char* name) {
        for (int i = 0; i < kFiles; ++i)
            if (files()[i].named && std::strcmp(files()[i].name, name) == 0) return &files()[i];
        return nullptr;
    }
    TAVIX_FUZZ_PLUMBING static File* create(const char* name) {  // nullptr: a temporary file
        const std::size_t length = name == nullptr ? 0 : std::strlen(name);
        if (length >= kNameBytes) return nullptr;
        for (int i = 0; i < kFiles; ++i) {
            File& file = files()[i];
            if (file.named || file.openCount > 0) continue;
            if (length > 0) std::memcpy(file.name, name, length);
            file.name[length] = '\0';
            file.named = name != nullptr;
            file.size = 0;
            return &file;
        }
        return nullptr;
    }
    TAVIX_FUZZ_PLUMBING static void forget(File& file) {
        file.named = false;
        file.size = 0;
        freeShm(file);
    }
    TAVIX_FUZZ_PLUMBING static void freeShm(File& file) {
        for (void*& region : file.shm)
            if (region != nullptr) {
                std::free(region);
                region = nullptr;
            }
    }
    TAVIX_FUZZ_PLUMBING static bool layStandIn(const char* path) {
        const int descriptor = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (descriptor < 0) return false;
        ::close(descriptor);
        return true;
    }

    // The file layer.
    TAVIX_FUZZ_PLUMBING static int open(sqlite3_vfs*, const char* name, sqlite3_file* opened, int flags, int* outFlags) {
        opened->pMethods = nullptr;
        if (name != nullptr && (flags & SQLITE_OPEN_MAIN_DB) != 0 && ::access(name, F_OK) != 0) {
            // Removed from the disk: the file and everything named after it are gone.
            const std::size_t length = std::strlen(name);
            for (int i = 0; i < kFiles; ++i)
                if (files()[i].named && std::strncmp(files()[i].name, name, length) == 0) {
                    files()[i].named = false;
                    if (files()[i].openCount == 0) forget(files()[i]);
                }
            if ((flags & SQLITE_OPEN_CREATE) == 0 || !layStandIn(name)) return SQLITE_CANTOPEN;
        }
        File* file = name == nullptr ? nullptr : find(name);
        if (file == nullptr) {
            if (name != nullptr && (flags & SQLITE_OPEN_CREATE) == 0) return SQLITE_CANTOPEN;
            file = create(name);
            if (file == nullptr) return SQLITE_CANTOPEN;
        }
        auto* handle = reinterpret_cast<Handle*>(opened);
        handle->file = file;
        handle->deleteOnClose = name == nullptr || (flags & SQLITE_OPEN_DELETEONCLOSE) != 0;
        ++file->openCount;
        static const sqlite3_io_methods methods{2,       &close,      &read,       &write,     &truncate, &sync,
                                                &size,   &lock,       &unlock,     &reserved,  &control,  &sectorSize,
                                                &device, &shmMap,     &shmLock,    &shmBarrier, &shmUnmap, nullptr,
                                                nullptr};
        opened->pMethods = &methods;
        if (outFlags != nullptr) *outFlags = flags;
        return SQLITE_OK;
    }
    TAVIX_FUZZ_PLUMBING static int remove(sqlite3_vfs*, const char* name, int) {
        File* file = find(name);
        if (file == nullptr) return SQLITE_IOERR_DELETE_NOENT;
        file->named = false;
        if (file->openCount == 0) forget(*file);
        return SQLITE_OK;
    }
    TAVIX_FUZZ_PLUMBING static int access(sqlite3_vfs*, const char* name, int flags, int* result) {
        const File* file = find(name);
        // As the disk's layer: a file "exists" when it holds something.
        *result = file != nullptr && (flags != SQLITE_ACCESS_EXISTS || file->size > 0);
        return SQLITE_OK;
    }
    TAVIX_FUZZ_PLUMBING static int fullPathname(sqlite3_vfs*, const char* name, int room, char* out) {
        const std::size_t length = std::strlen(name);
        if (length + 1 > static_cast<std::size_t>(room)) return SQLITE_CANTOPEN;
        std::memcpy(out, name, length + 1);
        return SQLITE_OK;
    }

    TAVIX_FUZZ_PLUMBING static File& of(sqlite3_file* opened) { return *reinterpret_cast<Handle*>(opened)->file; }
    TAVIX_FUZZ_PLUMBING static int close(sqlite3_file* opened) {
        auto* handle = reinterpret_cast<Handle*>(opened);
        File& file = *handle->file;
        if (handle->deleteOnClose) file.named = false;
        if (--file.openCount == 0 && !file.named) forget(file);
        return SQLITE_OK;
    }
    TAVIX_FUZZ_PLUMBING static int read(sqlite3_file* opened, void* buffer, int amount, sqlite3_int64 offset) {
        const File& file = of(opened);
        const auto start = static_cast<std::size_t>(offset);
        const auto wanted = static_cast<std::size_t>(amount);
        const std::size_t left = start >= file.size ? 0 : file.size - start;
        const std::size_t available = left < wanted ? left : wanted;
        if (available > 0) std::memcpy(buffer, file.data + start, available);
        if (available == wanted) return SQLITE_OK;
        std::memset(static_cast<std::byte*>(buffer) + available, 0, wanted - available);
        return SQLITE_IOERR_SHORT_READ;
    }
    TAVIX_FUZZ_PLUMBING static int write(sqlite3_file* opened, const void* buffer, int amount, sqlite3_int64 offset) {
        File& file = of(opened);
        const auto start = static_cast<std::size_t>(offset);
        const std::size_t end = start + static_cast<std::size_t>(amount);
        if (!file.reserve(end)) return SQLITE_FULL;
        if (start > file.size) std::memset(file.data + file.size, 0, start - file.size);
        std::memcpy(file.data + start, buffer, static_cast<std::size_t>(amount));
        if (end > file.size) file.size = end;
        return SQLITE_OK;
    }
    TAVIX_FUZZ_PLUMBING static int truncate(sqlite3_file* opened, sqlite3_int64 bytes) {
        File& file = of(opened);
        const auto wanted = static_cast<std::size_t>(bytes);
        if (!file.reserve(wanted)) return SQLITE_FULL;
        if (wanted > file.size) std::memset(file.data + file.size, 0, wanted - file.size);
        file.size = wanted;
        return SQLITE_OK;
    }
    TAVIX_FUZZ_PLUMBING static int size(sqlite3_file* opened, sqlite3_int64* bytes) {
        *bytes = static_cast<sqlite3_int64>(of(opened).size);
        return SQLITE_OK;
    }
    TAVIX_FUZZ_PLUMBING static int sync(sqlite3_file*, int) { return SQLITE_OK; }
    TAVIX_FUZZ_PLUMBING static int lock(sqlite3_file*, int) { return SQLITE_OK; }
    TAVIX_FUZZ_PLUMBING static int unlock(sqlite3_file*, int) { return SQLITE_OK; }
    TAVIX_FUZZ_PLUMBING static int reserved(sqlite3_file*, int* held) {
        *held = 0;
        return SQLITE_OK;
    }
    TAVIX_FUZZ_PLUMBING static int control(sqlite3_file*, int, void*) { return SQLITE_NOTFOUND; }
    TAVIX_FUZZ_PLUMBING static int sectorSize(sqlite3_file*) { return 4096; }
    TAVIX_FUZZ_PLUMBING static int device(sqlite3_file*) { return SQLITE_IOCAP_POWERSAFE_OVERWRITE; }
    TAVIX_FUZZ_PLUMBING static int shmMap(sqlite3_file* opened, int region, int bytes, int extend, volatile void** mapped) {
        *mapped = nullptr;
        if (region < 0 || region >= kShmRegions) return SQLITE_IOERR_SHMMAP;
        void*& memory = of(opened).shm[region];
        if (memory == nullptr && extend != 0) memory = std::calloc(1, static_cast<std::size_t>(bytes));
        if (memory == nullptr && extend != 0) return SQLITE_IOERR_NOMEM;
        *mapped = memory;
        return SQLITE_OK;
    }
    TAVIX_FUZZ_PLUMBING static int shmLock(sqlite3_file*, int, int, int) { return SQLITE_OK; }
    TAVIX_FUZZ_PLUMBING static void shmBarrier(sqlite3_file*) { __atomic_thread_fence(__ATOMIC_SEQ_CST); }
    // The index is dropped with the last connection to the file (one connection at a time here), as
    // the disk layer's next first connection would clear it anyway; no memory outlives the input.
    TAVIX_FUZZ_PLUMBING static int shmUnmap(sqlite3_file* opened, int) {
        freeShm(of(opened));
        return SQLITE_OK;
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SqlitePool::install();
    MemoryFiles::install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::FuzzRoot root("database");
    static const auto file = platform::Paths::caches() / Database::kFileName;
    static const bool folder = std::filesystem::create_directories(file.parent_path());
    (void)folder;
    if (!MemoryFiles::load(file.c_str(), data, size)) std::abort();
    Database database;
    if (database.open()) {
        database.getVersionOfMap(1);
        database.getVersionOf("ITEM", -7);
        DownloadObject{"http://resources.invalid/res/map/1.png", "MAP", 1, 3, true}.insertToDatabase(database);
        database.close();
    }
    return 0;
}
