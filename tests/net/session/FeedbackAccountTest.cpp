/*
 * Checks that the feedback account is recognised by its id alone, that stored settings replace the
 * default id and name, and that unusable settings bring the defaults back.
 */
#include "net/FeedbackAccount.h"

#include "platform/foundation/Settings.h"
#include "support/TempRoot.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

TEST(FeedbackAccount, RecognisedByIdWithDefaultsThatSettingsCanReplace) {
    // Declared first so that it lasts until the final reset has run.
    testing::TempRoot root;
    platform::Settings::reset();
    EXPECT_EQ(FeedbackAccount::id(), 21651404);
    EXPECT_EQ(FeedbackAccount::name(), "velkor");
    EXPECT_TRUE(FeedbackAccount::isFeedbackAccount(21651404));
    EXPECT_FALSE(FeedbackAccount::isFeedbackAccount(42));  // a player who named himself "velkor" is not it

    // Once the id is replaced, the default id must stop matching; the two are never both valid.
    platform::Settings::setInt(FeedbackAccount::idKey, 777);
    platform::Settings::setString(FeedbackAccount::nameKey, "support");
    EXPECT_TRUE(FeedbackAccount::isFeedbackAccount(777));
    EXPECT_FALSE(FeedbackAccount::isFeedbackAccount(21651404));
    EXPECT_EQ(FeedbackAccount::name(), "support");

    platform::Settings::setInt(FeedbackAccount::idKey, -5);  // no such account: the default stands
    platform::Settings::setString(FeedbackAccount::nameKey, "");
    EXPECT_EQ(FeedbackAccount::id(), 21651404);
    EXPECT_EQ(FeedbackAccount::name(), "velkor");
    platform::Settings::reset();
}

}  // namespace
}  // namespace tavix
