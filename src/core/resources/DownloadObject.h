#pragma once
// One resource link to fetch in a resource update.

#include <cstdint>
#include <string>

namespace tavix {

class Database;

struct DownloadObject {
    std::string link;           // the full link of the file
    std::string type;           // type tag of its kind ("MAP", "MAPOBJ", ...)
    std::int32_t ID = 0;        // the index entry's id
    std::int32_t version = 0;   // the entry's version when newer than the recorded one, else 0
    bool isUpdate = false;      // newer than recorded: fetched even when cached, version recorded after

    void insertToDatabase(Database& database) const;  // records the version when isUpdate
    void removeFromCache() const;                     // takes the link out of the resource link table
};

}  // namespace tavix
