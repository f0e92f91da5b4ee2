#include "physics/units/ItemCutFile.h"

#include "core/resources/ResourceLists.h"

#include <array>

namespace tavix {

std::vector<CutPiece> ItemCutFile::parse(std::string_view text) {
    std::vector<CutPiece> pieces;
    std::array<std::int32_t, 8> record{};
    std::size_t filled = 0;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t cut = text.find(' ', start);
        if (cut == std::string_view::npos) cut = text.size();
        record[filled++] = ResourceListBuilder::intValue(text.substr(start, cut - start));
        if (filled == record.size()) {
            filled = 0;
            if (record[0] != record[2]) {
                pieces.push_back({{record[0], record[1], record[2], record[3]}, {record[4], record[5], record[6], record[7]}});
            }
        }
        start = cut + 1;
    }
    return pieces;
}

}  // namespace tavix
