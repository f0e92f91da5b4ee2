// The waiting rooms' own views on their own: the button bar for owners and guests, normal and
// boss tables, the ready and start button's word and glow, and the kick question.

#include "rooms/RoomsFixture.h"

#include "core/UIController.h"
#include "core/model/Player.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "rooms/ConfirmKickDialog.h"
#include "rooms/WaitingReadyButton.h"
#include "rooms/WaitingView.h"
#include "views/Widgets.h"

namespace tavix::rooms::test {
namespace {

using platform::Point;
using platform::ui::TouchUpInside;

// Every test starts from a fresh player with id 77, which the ready button compares with the owner
// id: owner 77 makes this player the owner, any other id a guest.
class WaitingViewsTest : public RoomsTest {
protected:
    void SetUp() override {
        RoomsTest::SetUp();
        // Null drops the player an earlier test may have left. The next line dereferences
        // myInfo(), so it must hand back a player even after that.
        UIController::setMyInfo(nullptr);
        UIController::myInfo()->setIDDB(77);
    }
};

TEST_F(WaitingViewsTest, TheBarShowsTheOwnersControlsOnceAndABossTableHasNoBet) {
    // The bet has to be stored before the bar is made, because the label takes its text while the
    // bar is being built.
    GameController::setBetMoney(300);
    auto bar = platform::ui::make<WaitingView>(true);
    EXPECT_EQ(bar->mapNameButton()->currentTitle(), GameResources::textOf(WaitingView::kRandomMapKey));
    EXPECT_EQ(bar->betMoneyLabel()->text(), "300") << "the bet stored when the bar was built";
    EXPECT_TRUE(bar->betTypeIcon()->image().empty()) << "no currency before the bet is drawn";
    EXPECT_EQ(bar->frame().size.height, WaitingView::kBetAt.y + bar->betButton()->frame().size.height)
        << "the bet button lies inside the bar";

    // Guest comes first, so the settings button is seen to be missing until the owner's screen
    // asks for it. The second owner call below must keep the same pointer.
    bar->showOwnerScreen(false);
    EXPECT_EQ(bar->roomSettingButton(), nullptr);
    EXPECT_FALSE(bar->mapNameButton()->isUserInteractionEnabled());
    EXPECT_FALSE(bar->mapFrame()->isAnimating()) << "a guest's map frame stands still";
    bar->showOwnerScreen(true);
    auto* settings = bar->roomSettingButton();
    ASSERT_NE(settings, nullptr);
    bar->showOwnerScreen(true);
    EXPECT_EQ(bar->roomSettingButton(), settings) << "made once";
    EXPECT_TRUE(bar->mapFrame()->isAnimating());

    // Type 1 alone picks the first picture. Type 7, a value with no picture of its own, falls back
    // to the one for 0.
    const struct {
        int type;
        const char* icon;
    } bets[] = {{1, "i_icon_vang.png"}, {0, "i_icon_da.png"}, {7, "i_icon_da.png"}};
    for (const auto& bet : bets) {
        GameController::setBetType(bet.type);
        bar->updateBetMoney();
        EXPECT_EQ(bar->betTypeIcon()->image(), views::picture(bet.icon)) << bet.type;
    }

    // A bar built with false has no bet button, label or hint, so the two bet calls below must
    // cope with those views being null.
    auto boss = platform::ui::make<WaitingView>(false);
    boss->showOwnerScreen(true);
    EXPECT_EQ(boss->betButton(), nullptr);
    EXPECT_EQ(boss->betMoneyLabel(), nullptr);
    boss->updateBetMoney();
    boss->showFirstBet();
    EXPECT_EQ(boss->betHint(), nullptr);
}

TEST_F(WaitingViewsTest, TheBigButtonSaysReadyOrStartInTheLanguageAndItsGlowNeverBlocksAPress) {
    const struct {
        const char* language;
        int owner;
        const char* word;
    } cases[] = {{"VNTexts.plist", 77, "i_button_bat_dau.png"},  {"VNTexts.plist", 9, "i_button_san_sang.png"},
                 {"EnglistTexts.plist", 77, "i_button_start.png"}, {"EnglistTexts.plist", 9, "i_button_ready.png"}};
    for (const auto& c : cases) {
        GameController::setLanguage(c.language);
        GameController::setOwnerID(c.owner);
        // The button is built anew for each row, after language and owner are set, since its word
        // is read straight after construction.
        WaitingReadyButton button(false);
        EXPECT_EQ(button.wordView()->image(), views::picture(c.word)) << c.language << " " << c.owner;
    }
    GameController::setLanguage("EnglistTexts.plist");

    auto normal = platform::ui::make<WaitingReadyButton>(false);
    auto boss = platform::ui::make<WaitingReadyButton>(true);
    EXPECT_EQ(normal->frame().origin, Point(190, 190));
    EXPECT_EQ(boss->frame().origin, Point(370, 190));
    normal->sendActionsForControlEvents(TouchUpInside);  // no target yet: nothing
    int presses = 0;
    // The empty guard does not count as an owner that has gone: the press below still reaches the
    // callback.
    normal->setTarget({}, [&presses] { ++presses; });
    // Being ready stops the glow, and enable(true) starts it again without clearing the ready
    // flag, so the two states must be kept apart.
    normal->setMineReady(true);
    EXPECT_FALSE(normal->glowing());
    normal->sendActionsForControlEvents(TouchUpInside);
    EXPECT_EQ(presses, 1) << "a stopped glow still takes the press";
    normal->enable(true);
    EXPECT_TRUE(normal->glowing());
    EXPECT_TRUE(normal->isReady()) << "the glow leaves the flag";
}

TEST_F(WaitingViewsTest, TheKickQuestionNamesTheLastPlayerAskedForAndOnlyOkKicks) {
    int kicks = 0;
    auto dialog = platform::ui::make<ConfirmKickDialog>(platform::ui::LifeGuard{}, [&kicks] { ++kicks; });
    dialog->showWithPlayerName("Bao", 9001);
    // The second showing comes without closing the first and must replace both the name and the
    // id, or the question would name one player and kick another.
    dialog->showWithPlayerName("Linh", 9002);
    EXPECT_EQ(dialog->mainText()->text(), "Remove Linh from the room?");
    EXPECT_EQ(dialog->getPlayerId(), 9002);
    dialog->cancelButton()->sendActionsForControlEvents(TouchUpInside);
    EXPECT_EQ(kicks, 0);
    EXPECT_FALSE(dialog->isShow());
    // The name itself holds format marks. They must come out as typed, so the name may be inserted
    // into the sentence but not used as a format.
    dialog->showWithPlayerName("%@ %d", 9003);
    EXPECT_EQ(dialog->mainText()->text(), "Remove %@ %d from the room?") << "a name is only ever a value";
    dialog->okTouched();
    EXPECT_EQ(kicks, 1);
    EXPECT_FALSE(dialog->isShow());
}

}  // namespace
}  // namespace tavix::rooms::test
