// Writes seed files of the `database` target with the client's own code: "resources.db" files
// as resource updates leave them (tables only, a few versions, many versions, versions updated).
//   fuzz_database_seeds <folder>  ->  <folder>/<name>.db
#include "MemoryFolder.h"
#include "core/resources/Database.h"
#include "platform/foundation/Paths.h"

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace tavix;
namespace fs = std::filesystem;

// Each seed is made the same way: the caches folder is emptied, a new Database is opened there,
// the seed's function fills it, and the closed file is copied out under the seed's name. The exit
// code is 2 for a wrong argument count and 1 when a database does not open.
int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const fs::path out = argv[1];
    fs::create_directories(out);
    const fuzz::MemoryFolder root("database-seeds");
    platform::Paths::setRoot(root.path());
    const std::vector<std::pair<std::string, std::function<void(Database&)>>> seeds = {
        {"tables-only", [](Database&) {}},
        {"a-few-versions",
         [](Database& database) {
             database.insertTable("MAP", 1, 3);
             database.insertTable("ITEM", 1201, 2);
             database.insertTable("MAPICON", 1, 1);
             database.insertTable("GIFT", -7, 9);
         }},
        {"every-table",
         [](Database& database) {
             // The id runs on across the tables, so no two rows share one: 7 tables of 12 rows
             // take ids 1 to 84, with versions cycling 1 to 4.
             int id = 1;
             for (const char* table : {"MAP", "MAPOBJ", "ITEM", "BOOST", "MAGIC", "MAPICON", "GIFT"})
                 for (int row = 0; row < 12; ++row, ++id) database.insertTable(table, id, row % 4 + 1);
         }},
        {"versions-updated",
         [](Database& database) {
             // Version is the outer loop, so every id is given again after the other five: 30
             // calls, ending with version 5.
             for (int version = 1; version <= 5; ++version)
                 for (int id = 1; id <= 6; ++id) database.insertTable("ITEM", id, version);
         }},
    };
    for (const auto& [name, fill] : seeds) {
        const auto file = platform::Paths::caches() / Database::kFileName;
        // Without this the next seed would open the previous one's file and keep its rows.
        fs::remove_all(platform::Paths::caches());
        fs::create_directories(platform::Paths::caches());
        {
            Database database;
            if (!database.open()) return 1;
            fill(database);
            // Closed before the copy, which takes this one file and no journal beside it.
            database.close();
        }
        fs::copy_file(file, out / (name + ".db"), fs::copy_options::overwrite_existing);
    }
    return 0;
}
