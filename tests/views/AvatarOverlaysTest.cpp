// What a waiting room lays over its avatars: the speech bubble (its cut text, facing and fade),
// the player card (its fields, slides and the wait before it goes) and the avatar's pop-up menu
// (its buttons by friendship and ownership, one action each, closing and reopening).

#include "ViewsFixture.h"

#include "core/model/Player.h"
#include "core/social/FriendController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "views/AvatarSubmenu.h"
#include "views/CharacterInfo.h"
#include "views/ChatShowView.h"

#include <limits>
#include <numbers>

namespace tavix::views::test {
namespace {

using namespace platform;
using namespace platform::ui;

// Shared ground for the bubble, card and menu tests. Text is measured with fixed metrics, so
// expected cuts can be counted by hand, and FriendController is reset before and after each test,
// so a friend list filled by one test does not decide the buttons in the next.
class AvatarOverlaysTest : public ViewsTest {
protected:
    void SetUp() override {
        // The base fixture is set up first and torn down last, so the steps in between run while
        // it is in place.
        ViewsTest::SetUp();
        fixedMetrics();
        FriendController::reset();
    }
    void TearDown() override {
        FriendController::reset();
        ViewsTest::TearDown();
    }
    // Advances the views by whole frames at 60 a second. Adding 0.5 rounds to the nearest frame
    // instead of cutting down: 0.25 s gives int(15.5) = 15 frames, and a product that lands just
    // under a whole number does not lose one.
    static void seconds(double s) { frames(int(s * 60 + 0.5)); }
};

// ---- the speech bubble

TEST_F(AvatarOverlaysTest, ABubbleCutsItsTextToThreeLinesWithDots) {
    // Fixed metrics: 7 points a character. A width of 24 takes 3 x 24 - 30 = 42 points: 6 characters.
    struct Case {
        std::string text;
        float width;
        std::string shown;
    };
    const std::string smiles = "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80";  // three characters of two UTF-16 units
    // Worked through: "abcdefg" needs 49 points of the 42 allowed; the dots take 21, which leaves
    // room for three characters, hence "abc...". A width of 10 gives 3 x 10 - 30 = 0 points, so
    // the first character is kept regardless. Each smile counts as one character of 7 points, so
    // six of them and "!" are also 49 points and are cut to three smiles. Empty text gets no dots.
    const Case cases[] = {
        {"abcdef", 24, "abcdef"},                 // exactly the limit: whole
        {"abcdefg", 24, "abc..."},                // one too many: shortened from its end until it fits with "..."
        {"abcdefghijklmnop", 10, "a..."},         // nothing fits: the first character and "..."
        {smiles + smiles + "!", 24, smiles + "..."},  // never half a character
        {smiles, 10, "\xF0\x9F\x98\x80..."},
        {"", 24, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ChatShowView::getTextCanShow(c.text, c.width, 0), c.shown);
    }
}

TEST_F(AvatarOverlaysTest, ABubbleFacesItsWayTurnsTwiceBackAndKeepsItsTextInPlace) {
    const Size picture = layoutPicture(ChatShowView::kBackgroundKey).size();
    // Stops here if the layout has no picture: the sizes expected below are derived from it, and
    // an empty one would make the label's width negative.
    ASSERT_FALSE(picture.empty());
    for (const bool facing : {true, false}) {
        SCOPED_TRACE(facing);
        auto bubble = ChatShowView::initFlip(facing, "hello", {100, 40}, 9);
        EXPECT_EQ(bubble->frame(), (Rect{{100, 40}, picture}));
        EXPECT_EQ(bubble->bg()->frame(), (Rect{{0, 0}, picture}));
        EXPECT_EQ(bubble->bg()->transform().scaleX, facing ? 1 : -1) << "mirrored when not facing";
        // The label is 15 points narrower than the picture. Facing, it leaves 7 on the left and 8
        // on the right; mirrored, the two margins change sides along with the picture.
        const float labelX = facing ? 7 : 8;
        EXPECT_EQ(bubble->label()->frame(), (Rect{labelX, 0, picture.width - 15, picture.height - 12}));
        EXPECT_EQ(bubble->label()->font().size, ChatShowView::kFontSize);
        EXPECT_EQ(bubble->label()->numberOfLines(), 0);
        EXPECT_EQ(bubble->playerId(), 9);
        // Turning mirrors only the background through its scaleX. A label inside the mirrored view
        // would show its text backwards.
        bubble->flip();
        EXPECT_EQ(bubble->isFlip(), !facing);
        EXPECT_EQ(bubble->bg()->transform().scaleX, facing ? -1 : 1);
        // A second turn must restore the first state, so flip() toggles relative to the current
        // facing and does not set a fixed one.
        bubble->flip();
        EXPECT_EQ(bubble->bg()->transform().scaleX, facing ? 1 : -1);
        EXPECT_EQ(bubble->label()->frame().minX(), labelX);
    }
}

TEST_F(AvatarOverlaysTest, ABubbleFadesAfterTwoSecondsAndLeavesWhateverHappensMeanwhile) {
    auto said = ChatShowView::initFlip(true, "hello", {100, 40}, 9);
    auto empty = ChatShowView::initFlip(false, "", {200, 40}, 10);
    gl().addSubview(said);
    gl().addSubview(empty);
    seconds(1);
    // Moving and turning the bubble halfway through its wait must neither restart nor cancel it.
    // Counted afresh from here, the two seconds would end at 3 s, well after the last check.
    said->setFrame({{20, 60}, said->frame().size});  // the seats changed
    said->flip();
    // Now at 2.2 s: the fade has begun but not finished. The presented alpha is the value on
    // screen during the animation. At 2.4 s the bubble must be gone.
    seconds(1.2);
    EXPECT_EQ(said->superview(), &gl()) << "still fading";
    EXPECT_LT(said->presentedAlpha(), 1);
    seconds(0.2);
    // The test's own shared pointers keep both bubbles alive after they leave the view, so they
    // can still be asked for their superview.
    EXPECT_EQ(said->superview(), nullptr);
    EXPECT_EQ(empty->superview(), nullptr) << "an empty bubble goes the same way";
}

// ---- the player card

std::shared_ptr<Player> sample() {
    // Each call builds a new record, so a test can change the id and name of one player without
    // touching the one already on a card.
    auto record = std::make_shared<Player>();
    Player& player = *record;
    player.setIDDB(31);
    player.setUsername("Mia");
    LevelDetail level;
    level.setLv(12);
    player.setLevel(level);
    player.setAttack(120);
    player.setExtraAttack(15);
    // The extra for defence is left unset on purpose of the expected text: the card then shows
    // "85+0%".
    player.setDefend(85);
    player.setHp(900);
    player.setExtraHp(3);
    player.setAccurcy(40);
    player.setExtraAccuaracy(2);
    player.setEvade(7);
    player.setExtraAvade(1);
    player.setStreng(60);
    player.setExtraSrength(9);
    player.setWinRate(57.5f);
    return record;
}

TEST_F(AvatarOverlaysTest, TheCardShowsEachStatWithItsExtraAndTheWinRateInPercent) {
    const struct {
        std::int32_t base, extra;
        const char* text;
    } stats[] = {{120, 15, "120+15%"}, {85, 0, "85+0%"}, {0, 0, "0+0%"}, {-5, 2, "-5+2%"}};
    // The sign of a negative base is kept and a zero extra is still written out, so every stat has
    // the same shape.
    for (const auto& s : stats) EXPECT_EQ(CharacterInfo::statText(s.base, s.extra), s.text);
    const struct {
        float rate;
        const char* text;
    } rates[] = {{57.5f, "57.50 %"}, {0, "0.00 %"}, {100, "100.00 %"}, {33.333f, "33.33 %"},
                 // a server value that is no number reads "-", never "nan %" or "inf %"
                 {std::numeric_limits<float>::quiet_NaN(), "-"}, {std::numeric_limits<float>::infinity(), "-"},
                 {-std::numeric_limits<float>::infinity(), "-"}};
    for (const auto& r : rates) EXPECT_EQ(CharacterInfo::winRateText(r.rate), r.text);

    CharacterInfo card({0, 320, 180, 128});
    // Filling the card needs neither a superview nor a running animation; the labels can be read
    // straight away.
    card.setPlayerData(*sample());
    EXPECT_EQ(card.playerId(), 31);
    // The stats all differ, so a label wired to the wrong field shows up as a wrong text.
    const std::pair<Label*, const char*> lines[] = {
        {card.mAttack(), "120+15%"}, {card.mDefend(), "85+0%"}, {card.mHp(), "900+3%"}, {card.mAccuracy(), "40+2%"},
        {card.mEvade(), "7+1%"},     {card.mStrength(), "60+9%"}, {card.mName(), "Mia"}, {card.mLevel(), "Level 12"},
        {card.mWinRate(), "57.50 %"},
    };
    for (const auto& [label, text] : lines) EXPECT_EQ(label->text(), text);
    EXPECT_EQ(card.mAttack()->frame(), GameController::getResourceRectByKey("CHARACTOR_INFO_ATTACT_RECT"));
    EXPECT_EQ(card.mAttack()->textColor(), CharacterInfo::kStatColour);
    EXPECT_EQ(card.mName()->frame().size.width, 180) << "centred over the card's width";
    EXPECT_EQ(card.mName()->textAlignment(), TextAlign::Center);
    EXPECT_EQ(card.mName()->textColor(), CharacterInfo::kNameColour);
    EXPECT_EQ(card.mLevel()->textColor(), CharacterInfo::kLevelColour);
}

TEST_F(AvatarOverlaysTest, TheCardRisesFromTheBottomStaysFourSecondsAndLetsTouchesThrough) {
    auto card = std::make_shared<CharacterInfo>(Rect{0, 0, 180, 128});
    // The frame passed here replaces the one from construction. It starts at y = 320, and rising
    // by the card's height of 128 brings it to 192.
    card->showWithPlayer(sample(), {150, 320, 180, 128});
    EXPECT_EQ(card->superview(), &gl());
    EXPECT_TRUE(card->isShow());
    seconds(0.3);
    EXPECT_EQ(card->frame(), (Rect{150, 192, 180, 128})) << "its bottom on the bottom edge";
    // This point lies inside the card, which now covers x 150 to 330 and y 192 to 320, so the game
    // layer can count the touch only if the card lets it pass.
    tap({200, 250});
    EXPECT_EQ(layer->began, 1) << "the touch reaches the game below the card";

    // Brings the time since showing to about 3.9 s, just inside the stay; the next half second
    // covers the end of the wait and the slide out.
    seconds(3.6);
    EXPECT_TRUE(card->isShow());
    seconds(0.5);
    EXPECT_FALSE(card->isShow());
    EXPECT_EQ(card->superview(), nullptr);
    EXPECT_EQ(card->frame().minY(), 320) << "slid below the edge";
}

TEST_F(AvatarOverlaysTest, AskingForAnotherPlayerSwapsTheCardAndWaitsAfreshFromItsNewSlide) {
    auto card = std::make_shared<CharacterInfo>(Rect{0, 0, 180, 128});
    card->showWithPlayer(sample(), {150, 320, 180, 128});
    seconds(3);
    auto other = sample();
    other->setIDDB(44);
    other->setUsername("Tom");
    // Called while the card is up, this first slides the old card out, and only then puts in the
    // new player's data and position. Both are therefore checked after the 0.25 s below.
    card->showWithPlayer(other, {10, 320, 180, 128});
    EXPECT_EQ(card->mName()->text(), "Mia") << "the first player's card slides out first";
    seconds(0.25);
    EXPECT_EQ(card->mName()->text(), "Tom");
    EXPECT_EQ(card->playerId(), 44);
    EXPECT_EQ(card->frame().minX(), 10);
    // At 4.05 s after the second request the card must still be up, and at 4.55 s gone. A wait
    // left over from the first player would have taken it away during this stretch.
    seconds(3.8);  // 4 s after the first in-slide have long passed
    EXPECT_TRUE(card->isShow());
    EXPECT_EQ(card->superview(), &gl());
    seconds(0.5);
    EXPECT_FALSE(card->isShow());
}

TEST_F(AvatarOverlaysTest, TheSocialCardStaysUntilHidden) {
    auto card = std::make_shared<CharacterInfo>(Rect{100, 320, 180, 128});
    card->setPlayerData(*sample());
    // Unlike showWithPlayer(), show_social() is used here with a card that the caller has already
    // filled and added to the view.
    gl().addSubview(card);
    card->show_social();
    // Six seconds is well past the four after which a card shown with showWithPlayer() leaves by
    // itself.
    seconds(6);
    EXPECT_TRUE(card->isShow());
    EXPECT_EQ(card->frame().minY(), 192);
    card->hide();
    seconds(0.3);
    EXPECT_FALSE(card->isShow());
    EXPECT_EQ(card->superview(), nullptr);
}

// ---- the avatar's pop-up menu

class AvatarMenuTest : public AvatarOverlaysTest {
protected:
    void SetUp() override {
        // Must come before the list is filled, because the base set-up resets FriendController.
        AvatarOverlaysTest::SetUp();
        auto friendEntry = std::make_shared<FriendPlayer>();
        friendEntry->setIDDB(5);
        friendEntry->setFriendType(FriendTypeFriend);
        auto request = std::make_shared<FriendPlayer>();
        request->setIDDB(6);
        request->setFriendType(FriendTypeRequest);
        // Player 5 is a friend, player 6 has only a request pending, and player 8, used below, is
        // not listed at all.
        FriendController::getInstance().friendList() = {friendEntry, request};
        menu = AvatarSubmenu::initWithPostion({100, 50});
        gl().addSubview(menu);
        // Builds an action that reads the player id when it runs, not when it is made. An entry
        // such as "kick 8" therefore also proves that the menu still knew its player at that
        // moment.
        const auto record = [this](const char* what) {
            return [this, what] { done.push_back(what + (" " + std::to_string(menu->getPlayerId()))); };
        };
        menu->setTarget(owner, record("kick"), record("info"), record("add"), record("unfriend"), record("trade"));
    }
    // Opens in the order the menu needs: the player and position first, which also settles the
    // friend button, then the showing. Half a second lets the opening effect finish.
    void open(std::int32_t playerId, bool kick) {
        menu->resetPosition({100, 50}, playerId);
        menu->showWithKickButton(kick);
        seconds(0.5);
    }
    static void press(Button* button) {
        // A hidden button would still accept an action sent from code, so its visibility is
        // checked first. A failure leaves only this helper, and the test goes on.
        ASSERT_FALSE(button->isHidden());
        button->sendActionsForControlEvents(TouchUpInside);
    }

    std::shared_ptr<AvatarSubmenu> menu;
    // Stands for the object the actions belong to. The fixture holds it so that a test can drop it
    // and see whether the menu still acts.
    std::shared_ptr<int> owner = std::make_shared<int>(0);
    std::vector<std::string> done;
};

TEST_F(AvatarMenuTest, TheRingCarriesFourButtonsAroundItWithinItsMargin) {
    const Size ring = picture(AvatarSubmenu::kRingImage).size();
    const Size button = picture("i_icon_kick_ban.png").size();
    const float W = ring.width, H = ring.height, w = button.width, h = button.height;
    // The menu is 7 points larger than the ring on every side. The buttons sit against its outer
    // edges, so each reaches 7 points beyond the ring.
    EXPECT_EQ(menu->frame(), (Rect{100, 50, W + 14, H + 14}));
    EXPECT_EQ(menu->ring()->frame(), (Rect{7, 7, W, H}));
    EXPECT_EQ(menu->subviews().front().get(), menu->ring()) << "under the buttons";
    EXPECT_EQ(menu->kickButton()->frame(), (Rect{(W - w) / 2 + 7, 0, w, h}));
    EXPECT_EQ(menu->addFriendButton()->frame(), (Rect{W - w + 14, (H - h) / 2 + 7, w, h}));
    // Both friend buttons share one place, since only one of them is shown at a time.
    EXPECT_EQ(menu->unFriendButton()->frame().origin, menu->addFriendButton()->frame().origin);
    EXPECT_EQ(menu->showInfoButton()->frame(), (Rect{(W - w) / 2 + 7, H - h + 14, w, h}));
    EXPECT_EQ(menu->tradeButton()->frame(), (Rect{0, (H - h) / 2 + 7, w, h}));
    seconds(2.5);
    // Half a turn in 150 frames is about 0.021 radians a frame, so the tolerance allows for
    // roughly two frames.
    EXPECT_NEAR(menu->ring()->presentedTransform().rotation, -std::numbers::pi_v<float>, 0.05f)
        << "half a turn, backwards, in 2.5 s";
}

TEST_F(AvatarMenuTest, AFriendGetsUnfriendAnyoneElseAddFriendAndOnlyTheOwnerKicks) {
    const struct {
        std::int32_t player;
        bool kick;
        bool isFriend;
    } cases[] = {{5, true, true}, {6, false, false}, {8, true, false}, {-1, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.player);
        open(c.player, c.kick);
        EXPECT_FALSE(menu->isHidden());
        EXPECT_EQ(menu->getPlayerId(), c.player);
        EXPECT_EQ(menu->unFriendButton()->isHidden(), !c.isFriend);
        EXPECT_EQ(menu->addFriendButton()->isHidden(), c.isFriend) << "exactly one of the two";
        EXPECT_EQ(menu->kickButton()->isHidden(), !c.kick);
        EXPECT_FALSE(menu->showInfoButton()->isHidden());
        EXPECT_FALSE(menu->tradeButton()->isHidden());
    }
    // The answer is taken when the player is set.
    FriendController::getInstance().friendList().clear();
    EXPECT_FALSE(menu->addFriendButton()->isHidden());
}

TEST_F(AvatarMenuTest, EachButtonRunsItsOneActionForThePlayerThenTheMenuCloses) {
    const struct {
        std::int32_t player;
        // A pointer to the getter lets one loop press a different button for each row. Unfriending
        // uses player 5, because that button is hidden for anyone who is not a friend.
        Button* (AvatarSubmenu::*button)() const;
        const char* action;
    } cases[] = {
        {8, &AvatarSubmenu::kickButton, "kick 8"},           {8, &AvatarSubmenu::showInfoButton, "info 8"},
        {8, &AvatarSubmenu::addFriendButton, "add 8"},       {5, &AvatarSubmenu::unFriendButton, "unfriend 5"},
        {8, &AvatarSubmenu::tradeButton, "trade 8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        // Cleared for each row so that comparing the whole list also catches a second, unwanted
        // action.
        done.clear();
        open(c.player, true);
        press(((*menu).*c.button)());
        EXPECT_EQ(done, std::vector<std::string>{c.action}) << "the player is still there while it runs";
        EXPECT_EQ(menu->getPlayerId(), c.player) << "until the menu has shrunk away";
        // Closing takes effect only once the shrinking ends: then the menu hides, forgets its
        // player and returns to its plain transform.
        seconds(0.3);
        EXPECT_TRUE(menu->isHidden());
        EXPECT_EQ(menu->getPlayerId(), -1);
        EXPECT_EQ(menu->transform(), ViewTransform{}) << "ready for the next opening";
    }
    // The log is not cleared here and still holds "trade 8" from the last row. An action that ran
    // after its target was gone would add a second entry.
    owner.reset();
    open(8, true);
    press(menu->tradeButton());
    EXPECT_EQ(done, std::vector<std::string>{"trade 8"}) << "no action once its target is gone";
}

TEST_F(AvatarMenuTest, ATouchOnTheRingBesideTheButtonsClosesTheMenuWithoutAnAction) {
    open(8, true);
    // The centre of the menu, clear of the buttons, which sit at its four edges.
    const Point ringMiddle{100 + menu->frame().size.width / 2, 50 + menu->frame().size.height / 2};
    tap(ringMiddle);
    seconds(0.3);
    EXPECT_TRUE(menu->isHidden());
    EXPECT_TRUE(done.empty());
    EXPECT_EQ(layer->began, 0) << "the touch was the menu's";
}

TEST_F(AvatarMenuTest, ReopeningOnAnotherAvatarMovesItWithoutClosingFirst) {
    open(8, true);
    menu->resetPosition({300, 120}, 5);
    menu->showWithKickButton(false);
    // Read before another frame runs, so this is the scale from which the opening effect starts.
    EXPECT_FLOAT_EQ(menu->transform().scaleX, AvatarSubmenu::kLargest) << "the opening effect again";
    seconds(0.5);
    EXPECT_FALSE(menu->isHidden());
    EXPECT_EQ(menu->frame().origin, (Point{300, 120}));
    EXPECT_EQ(menu->getPlayerId(), 5);
    EXPECT_FALSE(menu->unFriendButton()->isHidden());
    EXPECT_TRUE(menu->kickButton()->isHidden());
    EXPECT_EQ(menu->transform(), ViewTransform{});

    // Reopened while it shrinks away: it stays open for the new player.
    menu->hide();
    // Part of the way through closing, which the tests above give 0.3 s to finish.
    seconds(0.1);
    menu->resetPosition({300, 120}, 8);
    menu->showWithKickButton(true);
    // Long enough for the interrupted closing to have ended. Its last step, which hides the menu
    // and sets the player to -1, must not reach the reopened menu.
    seconds(0.5);
    EXPECT_FALSE(menu->isHidden());
    EXPECT_EQ(menu->getPlayerId(), 8);
}

}  // namespace
}  // namespace tavix::views::test
