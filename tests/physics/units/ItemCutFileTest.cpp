/*
 * Feeds cut-file text to the parser and compares the whole list of pieces, so a wrong count or
 * order fails as well as a wrong number. Eight numbers make a piece: the source rectangle's left,
 * top, right and bottom, then the destination's.
 */
#include "physics/units/ItemCutFile.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

TEST(ItemCutFileTest, EightNumbersMakeAPieceAndEmptyOrShortRecordsAreSkipped) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<CutPiece> pieces;
    };
    const CutPiece first{{0, 0, 10, 20}, {5, 6, 15, 26}};
    const CutPiece second{{30, 2, 40, 9}, {-4, 7, 6, 14}};
    // In the line-break case "26\n30" is a single field read as 26. The 30 is lost, the next piece
    // starts at 2, and the final 1 completes its eight numbers.
    const std::vector<Case> cases{
        {"one record", "0 0 10 20 5 6 15 26", {first}},
        {"two records", "0 0 10 20 5 6 15 26 30 2 40 9 -4 7 6 14", {first, second}},
        {"an empty piece between", "0 0 10 20 5 6 15 26 7 1 7 9 1 1 1 1 30 2 40 9 -4 7 6 14", {first, second}},
        {"8k + 7 numbers give k pieces", "0 0 10 20 5 6 15 26 30 2 40 9 -4 7 6", {first}},
        {"a line break is no separator", "0 0 10 20 5 6 15 26\n30 2 40 9 -4 7 6 14 1", {first, {{2, 40, 9, -4}, {7, 6, 14, 1}}}},
        {"fields read by their leading digits", "0 0 10x 20 5 6 15 26", {first}},
        {"a field without digits reads 0", "a 0 10 20 5 6 15 26", {first}},
        {"a trailing line end", "0 0 10 20 5 6 15 26\n", {first}},
        {"nothing", "", {}},
        {"a huge number is clamped", "0 0 99999999999 20 5 6 15 26", {{{0, 0, 2147483647, 20}, {5, 6, 15, 26}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ItemCutFile::parse(c.text), c.pieces);
    }
}

}  // namespace
}  // namespace tavix
