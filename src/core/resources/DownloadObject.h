#pragma once
// One resource link to fetch in a resource update.

#include "core/model/RecordField.h"

#include <cstdint>
#include <string>
#include <utility>

namespace tavix {

class Database;

class DownloadObject {
public:
    DownloadObject() = default;
    DownloadObject(std::string link, std::string type, std::int32_t ID, std::int32_t version, bool isUpdate)
        : link_(std::move(link)), type_(std::move(type)), ID_(ID), version_(version), isUpdate_(isUpdate) {}

    TAVIX_OBJECT_FIELD(std::string, link, setLink)          // the full link of the file
    TAVIX_OBJECT_FIELD(std::string, type, setType)          // type tag of its kind ("MAP", "MAPOBJ", ...)
    TAVIX_VALUE_FIELD(std::int32_t, ID, setID, 0)           // the index entry's id
    TAVIX_VALUE_FIELD(std::int32_t, version, setVersion, 0) // the entry's version when newer than the recorded one, else 0
    TAVIX_VALUE_FIELD(bool, isUpdate, setIsUpdate, false)   // newer than recorded: fetched even when cached, version recorded after

    void insertToDatabase(Database& database) const;  // records the version when isUpdate
    void removeFromCache() const;                     // takes the link out of the resource link table
};

}  // namespace tavix
