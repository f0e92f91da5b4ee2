/*
 * Stores id and version pairs in seven SQLite tables and keeps a copy of them in memory.
 * Construction loads an existing file or creates a new one, and leaves the connection closed
 * either way, so insertTable works only after a further open(). Opening a closed database checks
 * the file and replaces it when the check fails. The look-ups read only the copies that
 * getAllTableDatas fills; insertTable writes to the file and leaves those copies as they were.
 */
#include "core/resources/Database.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

#include <sqlite3.h>

#include <array>
#include <memory>
#include <system_error>

namespace tavix {
namespace {

struct Table {
    const char* name;
    const char* failure;  // console line when the table cannot be created
};

// The seven tables, in the order they are created and loaded.
constexpr std::array<Table, 7> kTables{{
    {"MAP", " --==DATABASE: Failed to create table map"},
    {"MAPOBJ", " --==DATABASE: Failed to create table map object"},
    {"ITEM", " --==DATABASE: Failed to create table items"},
    {"BOOST", " --==DATABASE: Failed to create table boost"},
    {"MAGIC", " --==DATABASE: Failed to create table magic"},
    {"MAPICON", " --==DATABASE: Failed to create table map icon"},
    {"GIFT", " --==DATABASE: Failed to create table gift"},
}};

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// Gives an empty Statement when the SQL cannot be compiled, so callers test it before use. SQLite
// refuses to close a connection that still has unfinalized statements, so a Statement has to go
// out of scope before close().
Statement prepare(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    return Statement(statement, &sqlite3_finalize);
}

bool isDamage(int code) { return code == SQLITE_NOTADB || code == SQLITE_CORRUPT; }

}  // namespace

Database::Database() : databasePath_(platform::Paths::caches() / kFileName) {
    std::error_code error;
    if (std::filesystem::exists(databasePath_, error)) {
        getAllTableDatas();
    } else if (open()) {
        close();
    }
}

Database::~Database() { close(); }

// The match is exact and case-sensitive: "MAP" passes, "map" does not. insertTable depends on it
// before joining a name into SQL text.
bool Database::isTableName(std::string_view table) {
    for (const auto& t : kTables)
        if (table == t.name) return true;
    return false;
}

bool Database::openFile() {
    if (sqlite3_open_v2(databasePath_.c_str(), &resourceDB_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and that handle must be
        // closed; null then marks the database as closed.
        sqlite3_close(resourceDB_);
        resourceDB_ = nullptr;
        return false;
    }
    // A lock held by another connection is waited for up to 2 seconds before a statement fails as
    // busy.
    sqlite3_busy_timeout(resourceDB_, 2000);
    return true;
}

bool Database::open() {
    if (resourceDB_) return true;
    if (!openFile()) {
        platform::consoleWarning(" --== Failed to open/create database");
        return false;
    }
    // A damaged file (not a database, or torn) is replaced by an empty one.
    bool sound = false;
    // The statement lives only inside this block, so it is finalized before rebuild() closes the
    // connection.
    if (Statement check = prepare(resourceDB_, "PRAGMA quick_check(1)")) {
        const int step = sqlite3_step(check.get());
        const auto* answer = step == SQLITE_ROW ? sqlite3_column_text(check.get(), 0) : nullptr;
        sound = answer && std::string_view(reinterpret_cast<const char*>(answer)) == "ok";
    }
    if (!sound || !createTables()) {
        rebuild();
        if (!resourceDB_) return false;
    }
    return true;
}

void Database::rebuild() {
    platform::consoleWarning(" --== Damaged database, made anew: " + databasePath_.string());
    close();
    std::error_code error;
    // The side files go as well, since SQLite could apply a leftover journal to the new file. The
    // error code keeps a failed removal from throwing.
    for (const char* extra : {"", "-journal", "-wal", "-shm"})
        std::filesystem::remove(databasePath_.string() + extra, error);
    if (!openFile()) {
        platform::consoleWarning(" --== Failed to open/create database");
        return;
    }
    createTables();
}

// False only when the file proves damaged; a table that cannot be created for another reason
// is reported and the others still serve.
bool Database::createTables() {
    sqlite3_exec(resourceDB_, "BEGIN", nullptr, nullptr, nullptr);  // one write to the disk for all seven
    for (const auto& table : kTables) {
        // The primary key makes a second insert of the same id fail, which insertTable uses to
        // switch to an update. IF NOT EXISTS keeps the rows of an existing table.
        const std::string sql =
            std::string("CREATE TABLE IF NOT EXISTS ") + table.name + " (ID INTEGER PRIMARY KEY, VERSION INTEGER)";
        char* message = nullptr;
        const int code = sqlite3_exec(resourceDB_, sql.c_str(), nullptr, nullptr, &message);
        sqlite3_free(message);
        if (code != SQLITE_OK) {
            platform::consoleWarning(table.failure);
            if (isDamage(code)) {
                sqlite3_exec(resourceDB_, "ROLLBACK", nullptr, nullptr, nullptr);
                return false;
            }
        }
    }
    sqlite3_exec(resourceDB_, "COMMIT", nullptr, nullptr, nullptr);
    return true;
}

void Database::close() {
    if (!resourceDB_) return;
    sqlite3_close(resourceDB_);
    resourceDB_ = nullptr;
}

void Database::getAllTableDatas() {
    const bool wasOpen = resourceDB_ != nullptr;
    if (!open()) return;
    for (const auto& table : kTables) {
        Statement select = prepare(resourceDB_, std::string("SELECT ID, VERSION FROM ") + table.name);
        // A table that cannot be read is skipped without stopping the load of the others.
        if (!select) continue;
        auto& versions = versions_[table.name];
        auto& rows = rows_[table.name];
        while (sqlite3_step(select.get()) == SQLITE_ROW) {
            const std::int32_t id = sqlite3_column_int(select.get(), 0);
            const std::int32_t version = sqlite3_column_int(select.get(), 1);
            versions.emplace(id, version);
            // Pairs lie flat in one list: rows (3, 1) and (8, 4), read in that order, become 3, 1,
            // 8, 4.
            rows.push_back(id);
            rows.push_back(version);
        }
    }
    // Closes only a connection opened here, so a caller that already had it open can go on using
    // it.
    if (!wasOpen) close();
}

// An unknown table, an unknown id and a stored version of 0 all give 0, so the result does not
// tell them apart.
std::int32_t Database::getVersionOf(std::string_view table, std::int32_t id) const {
    const auto kind = versions_.find(std::string(table));
    if (kind == versions_.end()) return 0;
    const auto found = kind->second.find(id);
    return found == kind->second.end() ? 0 : found->second;
}

bool Database::insertTable(std::string_view table, std::int32_t id, std::int32_t version) {
    if (!resourceDB_ || !isTableName(table)) return false;
    const std::string name(table);  // one of the seven fixed names, never outside text
    if (Statement insert = prepare(resourceDB_, "INSERT INTO " + name + " (ID, VERSION) VALUES (?1, ?2)")) {
        sqlite3_bind_int(insert.get(), 1, id);
        sqlite3_bind_int(insert.get(), 2, version);
        if (sqlite3_step(insert.get()) == SQLITE_DONE) return true;
    }
    // The id has a row already: the insert fails and the row's version is set instead.
    Statement update = prepare(resourceDB_, "UPDATE " + name + " SET VERSION = ?2 WHERE ID = ?1");
    if (!update) return false;
    sqlite3_bind_int(update.get(), 1, id);
    sqlite3_bind_int(update.get(), 2, version);
    // An update that matches no row still ends with SQLITE_DONE, so the change count is what shows
    // that a version was stored.
    return sqlite3_step(update.get()) == SQLITE_DONE && sqlite3_changes(resourceDB_) > 0;
}

// The part of this class's interface that only the tests use.

std::int32_t Database::getVersionOfMap(std::int32_t id) const { return getVersionOf("MAP", id); }
std::int32_t Database::getVersionOfMapObj(std::int32_t id) const { return getVersionOf("MAPOBJ", id); }
std::int32_t Database::getVersionOfItem(std::int32_t id) const { return getVersionOf("ITEM", id); }
std::int32_t Database::getVersionOfBoost(std::int32_t id) const { return getVersionOf("BOOST", id); }

std::int32_t Database::getVersionOfGift(std::int32_t id) const { return getVersionOf("GIFT", id); }

const std::vector<std::int32_t>& Database::rows(std::string_view table) const {
    // One shared empty list lets a reference be returned for a table without an entry, and the
    // const look-up adds none.
    static const std::vector<std::int32_t> none;
    const auto found = rows_.find(std::string(table));
    return found == rows_.end() ? none : found->second;
}

// The rest of this class's interface, which the game does not use.

std::int32_t Database::getVersionOfMagic(std::int32_t id) const { return getVersionOf("MAGIC", id); }
std::int32_t Database::getVersionOfMapIcon(std::int32_t id) const { return getVersionOf("MAPICON", id); }

}  // namespace tavix
