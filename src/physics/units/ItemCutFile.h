#pragma once
// The cut file that goes with each paper-doll item picture: signed decimal numbers separated by
// single spaces, each read by its leading digits (a line break is no separator; a field without
// digits reads 0). Eight numbers make one piece: the source rectangle in the item picture
// (left, top, right, bottom; pixels, y down) and the destination rectangle in the 384 x 384
// pose sheet (points, y down). A record whose source left equals its source right is an empty
// piece and is skipped; a trailing group of fewer than eight numbers is ignored. A part's file
// holds a piece per pose, a few hundred bytes; one longer than kMaxFileBytes is refused unread.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace tavix {

struct CutRect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const CutRect&) const = default;
};

struct CutPiece {
    CutRect source;       // in the item picture
    CutRect destination;  // in the pose sheet; only its left and bottom place the piece
    bool operator==(const CutPiece&) const = default;
};

class ItemCutFile {
public:
    // Room for hundreds of pieces: a longer file (a resource host's inflated one) would cost the
    // figure's drawing seconds and a sprite per piece.
    static constexpr std::uintmax_t kMaxFileBytes = 16 * 1024;

    static std::vector<CutPiece> parse(std::string_view text);
    // The pieces of the file; none when it is missing or no regular file, cannot be read, or is
    // longer than kMaxFileBytes (said on the console).
    static std::optional<std::vector<CutPiece>> read(const std::filesystem::path& path);
};

}  // namespace tavix
