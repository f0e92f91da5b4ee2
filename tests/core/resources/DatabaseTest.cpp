/*
 * Checks the SQLite file that records which version of each resource is stored, with one table per
 * kind. Creating a Database makes the file and its tables if needed and loads the rows into
 * memory, and the version getters answer from those loaded rows. Writing needs open() first and
 * goes to the file, so a new Database object is needed to see what was written. Several tests
 * therefore write in an inner block and read with a second object, or look into the file directly
 * through SQLite.
 */
#include "core/resources/Database.h"

#include "core/CoreTestSupport.h"
#include "platform/foundation/Files.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace tavix {
namespace {

using DatabaseTest = testing::CoreFixture;

// Names of the tables in the file, sorted.
std::vector<std::string> tablesIn(const std::filesystem::path& path) {
    sqlite3* db = nullptr;
    std::vector<std::string> names;
    // Opening read-only keeps the check from creating a file that is not there. In that case the
    // list stays empty.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name", -1, &statement, nullptr);
        // A failed prepare leaves the statement null, and then there is nothing to step through.
        while (statement && sqlite3_step(statement) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    // SQLite may hand out a handle even when opening fails, so it is closed on both paths. Closing
    // null does nothing.
    sqlite3_close(db);
    return names;
}

// Kept in alphabetical order, because tablesIn() returns the names sorted and the vectors are
// compared place by place.
const std::vector<std::string> kSevenTables{"BOOST", "GIFT", "ITEM", "MAGIC", "MAP", "MAPICON", "MAPOBJ"};

TEST_F(DatabaseTest, AFirstStartCreatesTheSevenTablesAndKnowsNoVersion) {
    Database database;
    EXPECT_EQ(database.databasePath(), platform::Paths::caches() / "resources.db");
    EXPECT_EQ(tablesIn(database.databasePath()), kSevenTables);
    // Version 0 stands for an id that is not recorded.
    EXPECT_EQ(database.getVersionOfMap(12), 0);
    EXPECT_EQ(database.getVersionOfGift(12), 0);
    // Creation sets up the tables and leaves the connection closed, so a writer has to call open()
    // itself.
    EXPECT_FALSE(database.isOpen());
}

TEST_F(DatabaseTest, VersionsAreRecordedPerKindAndSeenByTheNextDatabase) {
    {
        Database database;
        ASSERT_TRUE(database.open());
        EXPECT_TRUE(database.insertTable("MAP", 12, 3));
        EXPECT_TRUE(database.insertTable("MAP", 12, 4));  // the same id again: its row is updated
        EXPECT_TRUE(database.insertTable("ITEM", -5, 7));
        EXPECT_EQ(database.getVersionOfMap(12), 0);        // not seen by the object that wrote it
        database.close();
    }
    Database next;
    EXPECT_EQ(next.getVersionOfMap(12), 4);
    EXPECT_EQ(next.getVersionOfMapObj(12), 0);            // each kind has its own table
    EXPECT_EQ(next.getVersionOfItem(-5), 7);
    EXPECT_EQ(next.getVersionOf("MAP", 13), 0);
    // An unknown table name reads as version 0, the same answer as an unknown id.
    EXPECT_EQ(next.getVersionOf("NOPE", 12), 0);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(next.databasePath().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    // Read straight from the file: a second row for id 12 would give a count of 2, which the
    // getter alone would not reveal.
    sqlite3_prepare_v2(db, "SELECT COUNT(*), MAX(VERSION) FROM MAP WHERE ID = 12", -1, &count, nullptr);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), 1);
    EXPECT_EQ(sqlite3_column_int(count, 1), 4);
    sqlite3_finalize(count);
    sqlite3_close(db);
}

TEST_F(DatabaseTest, TheRowsLoadedAtCreationComeAsIdVersionPairs) {
    {
        Database writer;
        ASSERT_TRUE(writer.open());
        writer.insertTable("MAP", 12, 3);
        writer.insertTable("MAP", 14, 1);
        writer.insertTable("GIFT", 2, 9);
    }
    Database database;
    // Ids and versions alternate in one flat list: 12 has version 3, then 14 has version 1.
    EXPECT_EQ(database.getMap(), (std::vector<std::int32_t>{12, 3, 14, 1}));
    EXPECT_EQ(database.getGift(), (std::vector<std::int32_t>{2, 9}));
    EXPECT_TRUE(database.getItem().empty());
    ASSERT_TRUE(database.open());
    database.insertTable("ITEM", 5, 5);
    EXPECT_TRUE(database.getItem().empty()) << "a row recorded later is not in the lists";
}

TEST_F(DatabaseTest, OnlyTheSevenTableNamesAreWritten) {
    Database database;
    ASSERT_TRUE(database.open());
    // A table name cannot be bound as a parameter in SQL, so it has to match one of the seven
    // names exactly. Lower case and a trailing space are already refused.
    for (const char* name : {"map", "MAP; DROP TABLE ITEM", "sqlite_master", "", "MAP "})
        EXPECT_FALSE(database.insertTable(name, 1, 1)) << name;
    EXPECT_FALSE(Database::isTableName("ITEM--"));
    database.close();
    EXPECT_EQ(tablesIn(database.databasePath()), kSevenTables);
}

TEST_F(DatabaseTest, AnExistingFileWithoutTablesGetsThemOnOpen) {
    const auto path = platform::Paths::caches() / "resources.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE MAP (ID INTEGER PRIMARY KEY, VERSION INTEGER); INSERT INTO MAP VALUES (1, 2)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);

    Database database;
    // Creation reads the row already in the file, even though six of the seven tables were missing
    // from it.
    EXPECT_EQ(database.getVersionOfMap(1), 2);
    ASSERT_TRUE(database.open());
    EXPECT_TRUE(database.insertTable("GIFT", 3, 1));
    database.close();
    EXPECT_EQ(tablesIn(path), kSevenTables);
}

TEST_F(DatabaseTest, ADamagedFileIsMadeAnewNotACrash) {
    const auto path = platform::Paths::caches() / "resources.db";
    {
        Database database;  // creates the file
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // A single transaction commits the 200 rows together instead of once per row, which would
        // be much slower.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int id = 0; id < 200; ++id)
            sqlite3_exec(db, ("INSERT INTO ITEM VALUES (" + std::to_string(id) + ", 1)").c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    const std::string whole = *platform::Files::read(path);
    // The torn case keeps the first 4096 bytes and overwrites the rest, so the file has to be
    // longer than that to be damaged at all.
    ASSERT_GT(whole.size(), 4096u);
    const std::vector<std::pair<std::string, std::string>> damages{
        {"not a database", "this is not a database file at all, just text"},
        {"truncated", whole.substr(0, 100)},
        {"torn pages", whole.substr(0, 4096) + std::string(whole.size() - 4096, '\x5a')},
        {"empty", ""},
    };
    for (const auto& [what, bytes] : damages) {
        // Each round replaces the file that the round before had repaired, so the cases do not
        // depend on each other.
        ASSERT_TRUE(platform::Files::writeAtomically(path, bytes));
        Database database;  // loads what it can
        // Id 150 was in the undamaged file with version 1, so 0 shows that its row is gone and
        // that loading coped with the damage.
        EXPECT_EQ(database.getVersionOfItem(150), 0) << what;
        ASSERT_TRUE(database.open()) << what;
        EXPECT_TRUE(database.insertTable("ITEM", 5, 2)) << what;
        database.close();
        EXPECT_EQ(tablesIn(path), kSevenTables) << what;
        // A new object loads its rows from the file, so this proves that the write reached a
        // working database.
        EXPECT_EQ(Database().getVersionOfItem(5), 2) << what;
    }
}

}  // namespace
}  // namespace tavix
