#pragma once
// A province: its id and its name, and the program's one list of provinces with the look-up of
// a name by id. The list is the main thread's.
// This record completes the data model; the game does not use it.

#include "core/model/RecordField.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavix::model {

class Province {
public:
    Province() = default;
    Province(std::int8_t pId, std::string name);

    TAVIX_VALUE_FIELD(std::int8_t, pId, setPId, 0)
    TAVIX_OBJECT_FIELD(std::string, name, setName)

public:
    static std::vector<Province>& list();            // the program's list, empty until set
    static void setList(std::vector<Province> provinces);
    // The name of the last province in the list with the id (written to the console), else the
    // id in decimal ("7").
    static std::string getProviceNameWithId(std::int8_t id);
};

}  // namespace tavix::model
