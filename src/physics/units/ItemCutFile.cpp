/*
 * Reads a cut file in two steps: read vets the path and size before loading, then parse walks the
 * text once, reusing one eight-number record and adding a piece when it fills.
 */
#include "physics/units/ItemCutFile.h"

#include "core/resources/ResourceLists.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"

#include <array>

namespace tavix {

std::vector<CutPiece> ItemCutFile::parse(std::string_view text) {
    std::vector<CutPiece> pieces;
    std::array<std::int32_t, 8> record{};
    std::size_t filled = 0;
    // At start == size one last empty field is still read, so a trailing space counts as a number;
    // "1  2" likewise gives three fields.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t cut = text.find(' ', start);
        if (cut == std::string_view::npos) cut = text.size();
        record[filled++] = ResourceListBuilder::intValue(text.substr(start, cut - start));
        if (filled == record.size()) {
            // Reset before the skip test, so a skipped record also leaves the next group aligned.
            filled = 0;
            if (record[0] != record[2]) {
                pieces.push_back({{record[0], record[1], record[2], record[3]}, {record[4], record[5], record[6], record[7]}});
            }
        }
        start = cut + 1;
    }
    return pieces;
}

std::optional<std::vector<CutPiece>> ItemCutFile::read(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;  // missing, a folder, a pipe
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // Tested before the size, since a failed file_size returns the largest value and would be
    // reported as too long.
    if (error) return std::nullopt;
    if (size > kMaxFileBytes) {
        platform::consoleWarning("Cut file refused, " + std::to_string(size) + " bytes: " + path.string());
        return std::nullopt;
    }
    const std::optional<std::string> text = platform::Files::read(path, kMaxFileBytes);  // none if grown since
    if (!text) return std::nullopt;
    return parse(*text);
}

}  // namespace tavix
