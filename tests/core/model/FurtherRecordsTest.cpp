// The two records of the data model with behaviour of their own: a board's stake text is
// formatted once and kept, and a province's name is looked up by id in the program's list.

#include "core/model/Board.h"
#include "core/model/Province.h"
#include "platform/foundation/Log.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tavix::model {
namespace {

TEST(BoardTest, TheStakeTextIsFormattedOnceAndKept) {
    Board fresh;
    fresh.setMoney(1500);
    EXPECT_EQ(fresh.getMoney(), "") << "a new board already holds a text: the empty one";

    Board board;
    board.setMoney(1234567);
    // Clearing the optional is what lets the next getMoney() format the amount. While a text is
    // held, even an empty one, the amount is not looked at.
    board.setStrMoney(std::nullopt);
    EXPECT_EQ(board.getMoney(), "1,234,567");
    board.setMoney(5);
    EXPECT_EQ(board.getMoney(), "1,234,567") << "kept, not formatted again";
    EXPECT_EQ(board.strMoney(), std::optional<std::string>("1,234,567"));

    // A text set from outside wins over the amount, which is 5 by now.
    board.setStrMoney("given");
    EXPECT_EQ(board.getMoney(), "given");
}

class ProvinceTest : public ::testing::Test {
protected:
    // The list is static and outlives a test, so it is emptied for the next one, which may count
    // on starting without provinces.
    void TearDown() override { Province::setList({}); }
};

TEST_F(ProvinceTest, ANameIsLookedUpByIdAndAnUnknownIdReadsAsItsNumber) {
    EXPECT_EQ(Province::getProviceNameWithId(7), "7") << "an empty list";
    EXPECT_EQ(Province::getProviceNameWithId(-3), "-3");

    // Id 1 appears twice on purpose, to pin down which entry a lookup returns.
    Province::setList({Province(1, "North"), Province(4, "Coast"), Province(1, "Highlands")});
    ASSERT_EQ(Province::list().size(), 3u);
    ::testing::internal::CaptureStderr();
    // A successful lookup writes the name it found as a debug line. Verbose output is on for this
    // one call, so the captured text must be exactly one line.
    platform::setConsoleVerbose(true);
    EXPECT_EQ(Province::getProviceNameWithId(1), "Highlands") << "the later of two with the same id";
    platform::setConsoleVerbose(false);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "name: Highlands\n");
    EXPECT_EQ(Province::getProviceNameWithId(4), "Coast");
    EXPECT_EQ(Province::getProviceNameWithId(9), "9") << "an id the list does not hold";

    Province::setList({Province(9, "Delta")});
    EXPECT_EQ(Province::getProviceNameWithId(1), "1") << "the list was replaced";
    EXPECT_EQ(Province::getProviceNameWithId(9), "Delta");
}

}  // namespace
}  // namespace tavix::model
