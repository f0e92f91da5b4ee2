/*
 * Checks the values the controller keeps for the whole game: what they start as, how they take
 * nil, and how long they may point at other objects. All of it is static, so the fixture resets it
 * before and after each test, and the launch values can only be read right after such a reset.
 */
#include "core/GameController.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavix {
namespace {

class GameControllerTest : public ::testing::Test {
protected:
    void SetUp() override { GameController::reset(); }
    void TearDown() override { GameController::reset(); }
};

TEST_F(GameControllerTest, NilArgumentsFollowEachValuesRule) {
    GameController::setRoomPass(std::string("abc"));
    GameController::setRoomPass(std::nullopt);
    EXPECT_EQ(GameController::getRoomPass(), "abc") << "a nil room password keeps the previous one";

    GameController::setUserName(std::string("mage"));
    GameController::setUserName(std::nullopt);
    EXPECT_EQ(GameController::getUserName(), "") << "a nil user name becomes empty text";

    // The comparison is with a filled optional, so an error turned into nil would fail although
    // both look empty.
    GameController::setError(std::string(""));
    EXPECT_EQ(GameController::getError(), std::optional<std::string>("")) << "empty text stays apart from nil";
}

TEST_F(GameControllerTest, LaunchValuesAndFloatFlags) {
    // Start values differ: -1 for the channels and the bonus type, 0 for the room id, nil for the
    // room name. A check for an untouched value has to use the right one.
    EXPECT_EQ(GameController::getBossChannelId(), -1);
    EXPECT_EQ(GameController::getGameChannelId(), -1);
    EXPECT_EQ(GameController::getBonusTypeCurrent(), -1);
    EXPECT_EQ(GameController::getRoomID(), 0);
    EXPECT_FALSE(GameController::getRoomName().has_value());
    EXPECT_EQ(GameController::myInfo(), nullptr);

    GameController::setWinTeam(2);
    EXPECT_FLOAT_EQ(GameController::getWinTeam(), 2.0f);
    GameController::setAlreadyShowWelcome(1);
    EXPECT_FLOAT_EQ(GameController::getAlreadyShowWelcome(), 1.0f);
}

TEST_F(GameControllerTest, ScreenSlotsNeverOutliveTheirScreens) {
    auto social = std::make_unique<Screen>();
    auto current = std::make_unique<Screen>();
    GameController::setSocialScreen(social.get());
    GameController::setScreen(current.get());
    // Destroying a screen empties the slot that points at it and leaves the other slot alone.
    social.reset();
    EXPECT_EQ(GameController::getSocialScreen(), nullptr);
    EXPECT_EQ(GameController::getScreen(), current.get());
    // Leaving is enough to empty the slot, even though the screen object is still alive here.
    current->leave();
    EXPECT_EQ(GameController::getScreen(), nullptr);
}

TEST_F(GameControllerTest, InAppGoldIsTakenFromTheChosenButton) {
    struct Button : InAppButton {
        int gold() const override { return 50000; }
    };
    {
        Button button;
        // The gold amount has to be taken during this call; the button is destroyed at the closing
        // brace, and reading it later would use a dead object.
        GameController::setInAppCurrent(&button);
    }  // the button may go before the payment answer arrives
    EXPECT_EQ(GameController::getGoldInAppCurrent(), 50000);
    GameController::setInAppCurrent(nullptr);
    EXPECT_EQ(GameController::getGoldInAppCurrent(), 0);
}

TEST_F(GameControllerTest, MagicCardIdsByElement) {
    // Elements outside 101 to 105 give 0, which means no card item.
    const std::pair<int, int> cards[] = {{101, 199}, {102, 204}, {103, 203}, {104, 205}, {105, 241}, {106, 0}, {0, 0}};
    for (auto [element, item] : cards) EXPECT_EQ(GameController::magicCardItemId(element), item) << element;
}

}  // namespace
}  // namespace tavix
