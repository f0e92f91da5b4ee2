/*
 * Holds the program's one list of provinces and looks names up in it.
 */
#include "core/model/Province.h"

#include "platform/foundation/Log.h"

#include <utility>

namespace tavix::model {

Province::Province(std::int8_t pId, std::string name) : pId_(pId), name_(std::move(name)) {}

std::vector<Province>& Province::list() {
    static std::vector<Province> provinces;
    return provinces;
}

void Province::setList(std::vector<Province> provinces) { list() = std::move(provinces); }

std::string Province::getProviceNameWithId(std::int8_t id) {
    const auto& provinces = list();
    // Walking from the back makes a later entry win: of two provinces with id 7, the one added
    // last gives the name.
    for (auto it = provinces.rbegin(); it != provinces.rend(); ++it) {
        if (it->pId() != id) continue;
        platform::consoleDebug("name: " + it->name());
        return it->name();
    }
    return std::to_string(int(id));
}

}  // namespace tavix::model
