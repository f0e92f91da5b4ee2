#pragma once
// The resource version database "resources.db" in the caches folder: per type tag (MAP,
// MAPOBJ, ITEM, BOOST, MAGIC, MAPICON, GIFT; one table each, columns ID and VERSION) the
// version of each id's files last downloaded as newer. The versions are loaded into memory
// when the object is made and answered from there; versions recorded later are seen by the
// next object only. Every open creates the seven tables when they are absent; a file that is
// not a sound database is removed and made anew (its versions are lost, so the next update
// fetches every versioned file again). Statements are prepared with bound values and
// only the seven table names are ever written into them.
//
// One object per resource update, used on that update's thread only.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace tavix {

class Database {
public:
    static constexpr const char* kFileName = "resources.db";

    Database();                                      // the path, then the recorded versions (creating the file when absent)
    ~Database();                                     // closes
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool open();                                     // opens (and when needed rebuilds) the file, creates absent tables
    void close();
    void getAllTableDatas();                         // adds every row of the seven tables to the loaded versions

    std::int32_t getVersionOf(std::string_view table, std::int32_t id) const;  // 0 for an unknown table or id

    // Records the id's version: insert, and when the id has a row already, update it.
    // False (nothing written) for a table outside the seven or when the statement fails.
    bool insertTable(std::string_view table, std::int32_t id, std::int32_t version);

    static bool isTableName(std::string_view table);  // one of the seven

private:
    bool openFile();
    bool createTables();
    void rebuild();

    sqlite3* resourceDB_ = nullptr;
    std::filesystem::path databasePath_;
    std::unordered_map<std::string, std::unordered_map<std::int32_t, std::int32_t>> versions_;  // table -> id -> version
    std::unordered_map<std::string, std::vector<std::int32_t>> rows_;  // table -> id, version, ...

public:
    // The part of this class's interface that only the tests use.
    const std::filesystem::path& databasePath() const { return databasePath_; }
    bool isOpen() const { return resourceDB_ != nullptr; }
    std::int32_t getVersionOfMap(std::int32_t id) const;
    std::int32_t getVersionOfMapObj(std::int32_t id) const;
    std::int32_t getVersionOfItem(std::int32_t id) const;
    std::int32_t getVersionOfBoost(std::int32_t id) const;
    std::int32_t getVersionOfGift(std::int32_t id) const;
    // A table's rows as loaded, flattened into id, version, id, version, ... in the query's order;
    // rows recorded later are not in them.
    const std::vector<std::int32_t>& getMap() const { return rows("MAP"); }
    const std::vector<std::int32_t>& getItem() const { return rows("ITEM"); }
    const std::vector<std::int32_t>& getGift() const { return rows("GIFT"); }
    const std::vector<std::int32_t>& rows(std::string_view table) const;  // the getters' common part

    // The rest of this class's interface, which the game does not use.
    std::int32_t getVersionOfMagic(std::int32_t id) const;
    std::int32_t getVersionOfMapIcon(std::int32_t id) const;
    const std::vector<std::int32_t>& getMapObj() const { return rows("MAPOBJ"); }
    const std::vector<std::int32_t>& getBoost() const { return rows("BOOST"); }
    const std::vector<std::int32_t>& getMagic() const { return rows("MAGIC"); }
    const std::vector<std::int32_t>& getMapIcon() const { return rows("MAPICON"); }
};

}  // namespace tavix
