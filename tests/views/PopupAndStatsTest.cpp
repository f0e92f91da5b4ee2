// The confirmation pop-up's two variants (OK wiring, outside touches, fields and their limits)
// and the item stats panel.

#include "ViewsFixture.h"

#include "core/model/ItemInfo.h"
#include "platform/engine/Overlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "views/InfoView.h"
#include "views/PopupView.h"

namespace tavix::views::test {
namespace {

using namespace platform;
using namespace platform::ui;

// The base fixture is used as it stands, with no fixed text metrics, so frames here are mostly
// checked against the layout's rectangles by key rather than against measured text.
class PopupAndStatsTest : public ViewsTest {};

TEST_F(PopupAndStatsTest, AMessageShowsItsTextAndOkSlidesBackBeforeTheAction) {
    platform::ui::Window::setKeyboardHeight(162);  // a phone's keyboard, which the pop-up rises above
    auto owner = std::make_shared<int>(0);
    auto popup = PopupView::initHasTextField(false);
    gl().addSubview(popup);
    std::vector<std::string> log;
    // This action must never run: it logs its own line, so a second set-up that added to the first
    // instead of replacing it would show in the log.
    popup->setTitle("", "Welcome!", true, true, owner, [&] { log.push_back("first action"); });
    EXPECT_FALSE(popup->textLabel()->isHidden());
    EXPECT_EQ(popup->textLabel()->text(), "Welcome!");
    EXPECT_EQ(popup->titleView(), nullptr) << "the empty title makes no plate";
    EXPECT_EQ(popup->okButton()->frame(), GameController::getResourceRectByKey("POPUP_OK_RECT"));
    EXPECT_EQ(popup->okButton()->currentTitle(), "OK");
    EXPECT_EQ(popup->getName(), "");
    EXPECT_EQ(popup->getPass(), "") << "no fields: no text";

    // The string logged tells when the action runs. The frame reads y 0 as soon as the slide back
    // is started, while isAnimating stays true until it ends, so both together mean "started but
    // not finished".
    popup->setTitle("Again", "Second", true, true, owner, [&] {
        log.push_back(popup->frame().minY() == 0 && popup->isAnimating() ? "action, sliding back" : "action");
        popup->removeFromSuperview();  // the action takes it away
    });
    // Without this lift the pop-up would have nowhere to slide back from. Settling ends the upward
    // move first, so an animation seen inside the action can only be the return.
    popup->moveUpAnimation(100);
    settle();
    popup->okButton()->sendActionsForControlEvents(TouchUpInside);
    EXPECT_EQ(log, std::vector<std::string>{"action, sliding back"}) << "only the newest pair runs";
    EXPECT_EQ(popup->superview(), nullptr);
}

// A message's one answer is its OK (the town's welcome): Return presses it, as a tap would;
// a prompt's fields are a choice, so Return there waits for the field being edited.
TEST_F(PopupAndStatsTest, ReturnPressesTheOkOfAMessage) {
    // One counter serves both halves: the message raises it to 1, and the prompt must leave it
    // there.
    int runs = 0;
    auto message = PopupView::initHasTextField(false);
    auto owner = std::make_shared<int>(0);
    message->setTitle("", "Welcome!", true, true, owner, [&] {
        ++runs;
        // Taking the message away also keeps it from answering the second Return, which must reach
        // the prompt alone.
        message->removeFromSuperview();
    });
    gl().addSubview(message);
    settle();
    platform::Director::instance().keyDown(KeyReturn);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(message->superview(), nullptr);

    auto prompt = PopupView::initHasTextField(true);
    prompt->setTitle("Room", "", false, false, owner, [&] { ++runs; });
    gl().addSubview(prompt);
    settle();
    // Neither field has been made first responder, so there is no edit for Return to finish, and
    // the prompt's action must stay unrun.
    platform::Director::instance().keyDown(KeyReturn);
    EXPECT_EQ(runs, 1);
}

TEST_F(PopupAndStatsTest, APromptShowsItsEmptyFieldsWithTheirPlaceholders) {
    platform::ui::Window::setKeyboardHeight(162);  // a phone's keyboard, which the pop-up rises above
    auto popup = PopupView::initHasTextField(true);
    gl().addSubview(popup);
    // The first flag decides whether the room field is hidden: false shows it here, and the set-up
    // at the end of the test passes true and finds it hidden.
    popup->setTitle("Room", "not shown", false, false, {}, [] {});
    EXPECT_TRUE(popup->textLabel()->isHidden()) << "the message shows only without fields";
    ASSERT_NE(popup->roomField(), nullptr);
    EXPECT_FALSE(popup->roomField()->isHidden());
    EXPECT_FALSE(popup->passField()->isHidden());
    EXPECT_EQ(popup->roomField()->placeholder(), "Room number");
    EXPECT_EQ(popup->passField()->placeholder(), "Password");
    EXPECT_TRUE(popup->passField()->isSecureTextEntry());
    EXPECT_EQ(popup->roomField()->frame(), GameController::getResourceRectByKey("POPUP_TEXT_ROOM"));

    popup->roomField()->becomeFirstResponder();
    settle();
    // The lift depends on the field being edited: 100 points for the room, 140 for the password.
    EXPECT_EQ(popup->frame().minY(), -100) << "lifted above the keyboard";
    popup->roomField()->insertText("12");
    popup->textFieldShouldReturn(*popup->roomField());
    EXPECT_TRUE(popup->passField()->isFirstResponder()) << "return moves on to the password";
    settle();
    EXPECT_EQ(popup->frame().minY(), -140);
    popup->passField()->insertText("pw");
    // Return on the last field ends the editing: the pop-up comes back to y 0 and what was typed
    // stays readable through getName and getPass.
    popup->textFieldShouldReturn(*popup->passField());
    settle();
    EXPECT_EQ(popup->frame().minY(), 0);
    EXPECT_EQ(popup->getName(), "12");
    EXPECT_EQ(popup->getPass(), "pw");

    popup->setTitle("Room", "", true, false, {}, [] {});
    EXPECT_TRUE(popup->roomField()->isHidden());
    EXPECT_EQ(popup->getPass(), "") << "a new set-up empties the fields";
}

TEST_F(PopupAndStatsTest, TheFieldsTakeSixAndFifteenCharacters) {
    auto popup = PopupView::initHasTextField(true);
    struct Case {
        bool password;
        std::size_t length;
        TextRange range;
        bool accepted;
    };
    // Each row offers the one-character text "b" for a range given as location and length. The
    // resulting length is the old one, less the range's length, plus 1: for the password 5 - 0 + 1
    // = 6 fits, 6 - 0 + 1 = 7 does not, and 6 - 1 + 1 = 6 fits again.
    const Case cases[] = {
        {true, 5, {5, 0}, true},     // a sixth character
        {true, 6, {6, 0}, false},    // a seventh
        {true, 6, {5, 1}, true},     // deleting or replacing one
        {true, 6, {0, 6}, true},     // replacing a selection
        {false, 14, {14, 0}, true},  // a fifteenth
        {false, 15, {15, 0}, false},  // a sixteenth without a selection
    };
    for (const auto& c : cases) {
        TextField& field = c.password ? *popup->passField() : *popup->roomField();
        field.setText(std::string(c.length, 'a'));
        EXPECT_EQ(popup->shouldChangeCharactersInRange(field, c.range, "b"), c.accepted)
            << (c.password ? "password " : "room ") << c.length << " " << c.range.location << "+" << c.range.length;
    }
    // A field that is not one of the pop-up's own has no limit, whatever the range: even location
    // 99 in an empty text is accepted.
    TextField other;
    EXPECT_TRUE(popup->shouldChangeCharactersInRange(other, {99, 0}, "b"));
    // Typing goes through the same rule.
    gl().addSubview(popup);
    popup->passField()->setText("123456");
    popup->passField()->becomeFirstResponder();
    // The field is already at its six characters, so the insertion is refused whole and the text
    // stays as it was.
    popup->passField()->insertText("7");
    EXPECT_EQ(popup->passField()->text(), "123456");
}

TEST_F(PopupAndStatsTest, ATouchOutsideTakesThePopupAwayWithoutItsAction) {
    int runs = 0;
    // "POPUP_TOUCH_RECT" is in the engine's coordinates: (25, 21, 430, 289) from the bottom left.
    const std::pair<Point, bool> cases[] = {{{240, 160}, true}, {{30, 15}, true}, {{30, 305}, false}, {{10, 160}, false}};
    // On a view 320 high the rectangle covers x 25 to 455 and, counted from the top, y 10 to 299.
    // So (30, 15) is inside, (30, 305) is below it and (10, 160) is left of it. Reading the
    // rectangle without turning y over would swap the answers for the second and third points.
    for (const auto& [point, stays] : cases) {
        auto popup = PopupView::initHasTextField(false);
        popup->setTitle("", "Sure?", true, true, {}, [&] { ++runs; });
        gl().addSubview(popup);
        tap(point);
        EXPECT_EQ(popup->superview() != nullptr, stays) << point.x << "," << point.y;
        // A pop-up that stayed must go before the next case, or it would still be there to take
        // the next tap.
        popup->removeFromSuperview();
    }
    EXPECT_EQ(runs, 0);
}

TEST_F(PopupAndStatsTest, ANotificationSpeaksThroughItsCharacterAndHandsOverItsButton) {
    // The picture's 720 x 480 pixels become 360 x 240 points, and standing on the bottom edge of a
    // 320-point view puts its top at 320 - 240 = 80.
    auto popup = PopupView::initPopupWith_NPCImageResource("CHAT_BACKGROUND");
    ASSERT_NE(popup->npcView(), nullptr);
    EXPECT_EQ(popup->npcView()->frame(), (Rect{0, 80, 360, 240})) << "chat_background.png, 720 x 480, at the left edge";
    EXPECT_TRUE(popup->textLabel()->isHidden());
    Button* pressed = nullptr;
    auto owner = std::make_shared<int>(0);
    // This form of setTitle takes no flags and its action receives the pressed button. It also
    // brings out the text label, hidden until now, in a rectangle of its own.
    popup->setTitle("Done", "Your staff is stronger.", owner, [&](Button& button) { pressed = &button; });
    EXPECT_FALSE(popup->textLabel()->isHidden());
    EXPECT_EQ(popup->textLabel()->frame(), GameController::getResourceRectByKey("UPGRADE_POPUP_TEXT_RECT"));
    popup->okButton()->sendActionsForControlEvents(TouchUpInside);
    EXPECT_EQ(pressed, popup->okButton());
}

TEST_F(PopupAndStatsTest, TheStatsPanelShowsBaseAndExtraSideBySide) {
    InfoView panel(Rect{0, 0, 150, 150});
    EXPECT_EQ(panel.lbItemName()->text(), "");
    EXPECT_EQ(panel.statLine(0)->text(), "");
    EXPECT_FALSE(panel.khamnamIconView()->isHidden()) << "the fire element's icon until the first record";
    EXPECT_EQ(panel.levelView()->frame(), GameController::getResourceRectByKey("UPGRADE_RESET_LEVEL_VIEW_RECT"));

    ItemInfo staff;
    // Defence, accuracy and evasion get no extra value, so their lines must read "+ 0%" instead of
    // dropping the second part.
    staff.setItemName("Oak staff");
    staff.setItemLevelRequire(25);
    staff.setIncreaseStatsLevel(0);
    staff.setAttack(120);
    staff.setExtraAttack(15);
    staff.setDefend(8);
    staff.setHp(300);
    staff.setExtraHp(2);
    staff.setAccuracy(40);
    staff.setEvade(7);
    staff.setStrength(90);
    staff.setExtraStrength(5);
    panel.updateInfoWithItemInfo(staff);
    EXPECT_EQ(panel.lbItemName()->text(), "Oak staff");
    EXPECT_EQ(panel.lbLevel()->text(), "Lv 25");
    EXPECT_EQ(panel.lbCuongHoaLevel()->text(), "0");
    // The lines run attack, defence, hit points, accuracy, evasion, strength: the base as a plain
    // number, the extra as a percentage.
    const char* lines[] = {"120 + 15%", "8 + 0%", "300 + 2%", "40 + 0%", "7 + 0%", "90 + 5%"};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(panel.statLine(i)->text(), lines[i]) << i;
    EXPECT_TRUE(panel.khamnamIconView()->isHidden()) << "no magic stone";
    EXPECT_TRUE(panel.lbKhamnamLevel()->isHidden());
    // Half of the panel's width of 150.
    EXPECT_EQ(panel.levelView()->center().x, 75) << "the level group moves to the middle";

    // The same panel is filled again, so this second update has to undo what the first one did:
    // show the hidden icon and move the level group back from the middle.
    staff.setMagicType(104);
    staff.setMagicLevel(3);
    staff.setMagicBasicPoint(10);
    staff.setMagicExtraPoint(5);
    panel.updateInfoWithItemInfo(staff);
    EXPECT_FALSE(panel.khamnamIconView()->isHidden());
    // The magic level comes first, then the basic and extra points in brackets as percentages: 3,
    // 10 and 5.
    EXPECT_EQ(panel.lbKhamnamLevel()->text(), "3(10%+5%)");
    EXPECT_EQ(panel.levelView()->frame(), GameController::getResourceRectByKey("UPGRADE_RESET_LEVEL_VIEW_RECT"))
        << "back at its layout place";
}

}  // namespace
}  // namespace tavix::views::test
